/*
 * Turns one AsyncValue of a device summary into a card. show() settles whether to draw a
 * placeholder, a failure line or the full summary, builds that widget tree from nothing and puts
 * it in the slot through a Swap. The static helpers make the texts from plain values, so they need
 * no card. The chip and pill pointers belong to the tree of the latest show(), so callers must
 * fetch them again after each one.
 */
#include "ui/recon/DeviceCard.h"

#include "data/errors/DescribeError.h"
#include "data/util/Fmt.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/FlowLayout.h"
#include "ui/recon/NoticePill.h"
#include "ui/recon/ReconLabels.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"
#include "ui/views/Skeleton.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace vorimo {

namespace {
const QString kDot = QStringLiteral(" \u00b7 ");
} // namespace

QString DeviceCard::detailLine(const DeviceSummary& summary) {
    QString synced = QStringLiteral("never synced");
    if (summary.lastSyncAt) {
        // The whole text has to fit the pattern: "2026-03-05T14:07:00" parses, while the same text
        // with a trailing "Z" gives an invalid date and is shown just as it was stored.
        const QDateTime at =
            QDateTime::fromString(*summary.lastSyncAt, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        synced = QStringLiteral("last synced ") + (at.isValid() ? Fmt::dateTime(at) : *summary.lastSyncAt);
    }
    return summary.storeKind + kDot + synced;
}

QString DeviceCard::pendingText(int count) {
    return QString::number(count) +
           QStringLiteral(" record(s) made on this device are not on the server yet");
}

QString DeviceCard::inDoubtText(int count) {
    return QString::number(count) + QStringLiteral(" record(s) sent, not yet confirmed by the server");
}

// The card stays empty until the first show(). The layout has no margins because the AppCard put
// in the slot brings its own padding.
DeviceCard::DeviceCard(QWidget* parent)
    : QWidget(parent) {
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_slot = ContentSlot(fill);
}

// Must keep the same "label count" form and order as the chips built in show(), since this text is
// read in their place. No counts give an empty text.
QString DeviceCard::countsReading(const DeviceSummary& summary) {
    QStringList counts;
    for (const auto& [label, count] : summary.counts)
        counts << label + QLatin1Char(' ') + QString::number(count);
    return counts.join(QStringLiteral(", "));
}

void DeviceCard::show(const AsyncValue<DeviceSummary>& value) {
    // A reload builds the card anew under a keyboard user reading it: the new card takes its
    // place in the Tab order and the focus goes back to the same line.
    ContentSlot::Swap swap(m_slot, this);
    // Reset before any branch: the loading branch returns early, and the getters would otherwise
    // still hand out widgets of the previous tree.
    m_chips.clear();
    m_pending = nullptr;
    m_inDoubt = nullptr;
    m_failure.clear();
    // A failure wins over the data it may still carry; while a reload runs the last value stays.
    const bool failed = value.hasError() && (!value.isLoading() || !value.hasValue());
    // An error with an old value gives the failure once loading has ended, but the old value while
    // a retry runs. An error without a value stays a failure even during the retry.
    const DeviceSummary* summary = failed ? nullptr : value.valueOrNull();
    // Neither an error nor a value: the first load is still under way.
    if (!summary && !failed) {
        auto* loading = new Skeleton(std::nullopt, 120, 10);
        loading->setAccessibleName(QStringLiteral("Loading"));
        swap.put(loading);
        return;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // The stops keep their room round their texts: the lines stand 12 apart.
    column->setSpacing(0);
    // The space a reading stop keeps round its text. Gaps and paddings below subtract it, so that
    // distances are measured from text to text.
    const int room = ReconLabels::kRoom;
    if (!summary) {
        m_failure = describeError(value.error());
        ReadingStop* failure = ReconLabels::small(m_failure, body);
        FocusKey::set(failure, QStringLiteral("device:failure"));
        column->addWidget(failure);
    } else {
        auto* head = new QHBoxLayout();
        head->setSpacing(12 - room);
        auto* badge = new QVBoxLayout();
        // The badge is in no stop, so it gets the room by hand at the left and top; otherwise it
        // would stand out of line with the texts.
        badge->setContentsMargins(room, room, 0, 0);
        badge->addWidget(
            new IconBadge(Icon::named("phone_android"), QColor::fromRgba(AppColors::brand), 40, body));
        // Holds the badge at the top when the heading beside it grows taller.
        badge->addStretch(1);
        head->addLayout(badge);
        const ReconLabels::Heading title = ReconLabels::heading(
            QStringLiteral("This device") + kDot + summary->chamaName, detailLine(*summary), body);
        FocusKey::set(title.stop, QStringLiteral("device:title"));
        head->addWidget(title.stop, 1);
        column->addLayout(head);

        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 8, 8);
        for (const auto& [label, count] : summary->counts) {
            auto* chip = new Chip(label + QLatin1Char(' ') + QString::number(count), chips);
            // The chips only display: the stop round them takes the focus, so none of them may be
            // a Tab stop of its own.
            chip->setInteractive(false);
            chip->setFocusPolicy(Qt::NoFocus);
            flow->addWidget(chip);
            m_chips.append(chip);
        }
        // The counts are one stop, read in their order.
        auto* counts = new ReadingStop(chips, body);
        counts->setReading(countsReading(*summary));
        FocusKey::set(counts, QStringLiteral("device:counts"));
        column->addWidget(counts);
        // Each pill as wide as its text, wrapping only when the card is narrower; each a stop
        // read by its text.
        const auto addPill = [&](const QString& text, QRgb colour, const char* icon, const QString& key) {
            auto* pill = new NoticePill(text, QColor::fromRgba(colour), Icon::named(icon));
            auto* stop = new ReadingStop(pill, body);
            stop->setRingAlongContent(NoticePill::kRadius);
            FocusKey::set(stop, key);
            auto* hug = new QHBoxLayout();
            hug->setContentsMargins(room, room, room, room);
            hug->addWidget(stop);
            hug->addStretch(1);
            column->addLayout(hug);
            return pill;
        };
        // A count of zero adds no pill and leaves its pointer null: with 3 pending and 0 in doubt,
        // only the pending pill appears and inDoubtPill() is null.
        if (summary->pendingCount > 0)
            m_pending = addPill(pendingText(summary->pendingCount), AppColors::orange, "cloud_upload",
                                QStringLiteral("device:pending"));
        if (summary->inDoubtCount > 0)
            m_inDoubt = addPill(inDoubtText(summary->inDoubtCount), AppColors::blue, "hourglass_top",
                                QStringLiteral("device:inDoubt"));
    }
    // Padding and stop room add up to 18: with a room of 4, say, the card pads 14 and the stop
    // adds the other 4.
    swap.put(new AppCard(body, QMargins(18 - room, 18 - room, 18 - room, 18 - room), {}, std::nullopt));
}

} // namespace vorimo
