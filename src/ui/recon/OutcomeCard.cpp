/*
 * Turns the outcome of a sync into one tinted card, built once in the constructor. The lines go
 * into a single column from the headline down to the problems, and an optional part adds a widget
 * only when it has something to tell. The lines and the notice list carry focus keys, which name
 * them by place and not by widget. The finished column goes into an AppCard that fills this
 * widget.
 */
#include "ui/recon/OutcomeCard.h"

#include "ui/kit/FocusKey.h"
#include "ui/kit/TextLabel.h"
#include "ui/recon/ReconLabels.h"
#include "ui/recon/SyncNoticeList.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/views/AppCard.h"

#include <QVBoxLayout>

namespace vorimo {

namespace {
const QString kOutcomeDot = QStringLiteral(" \u00b7 ");
} // namespace

QString OutcomeCard::headline(const SyncOutcome& outcome) {
    QString text = QStringLiteral("Sent %1").arg(outcome.sent) + kOutcomeDot +
                   QStringLiteral("received %1").arg(outcome.received) + kOutcomeDot +
                   QStringLiteral("updated %1").arg(outcome.updated);
    // Zero new codes are left out, while the three counts above are shown even at zero.
    if (outcome.newCodes >= 1)
        text += kOutcomeDot + QStringLiteral("%1 new code(s)").arg(outcome.newCodes);
    return text;
}

// m_notices is set only when the outcome has notices, so null stands for an empty list.
QList<ReadingStop*> OutcomeCard::noticeStops() const {
    return m_notices ? m_notices->stops() : QList<ReadingStop*>{};
}

OutcomeCard::OutcomeCard(const SyncOutcome& outcome, QWidget* parent)
    : QWidget(parent)
    , m_headline(headline(outcome)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // Each line keeps the ring's room round its text: 12 apart, the card's padding that room less.
    column->setSpacing(0);
    // Each line a reading stop (ReconLabels), found again by its place after a rebuild.
    ReadingStop* first = ReconLabels::bold(m_headline, body);
    FocusKey::set(first, QStringLiteral("outcome:headline"));
    column->addWidget(first);
    if (outcome.notSent) {
        ReadingStop* notSent = ReconLabels::small(*outcome.notSent, body);
        FocusKey::set(notSent, QStringLiteral("outcome:notSent"));
        column->addWidget(notSent);
    }
    if (!outcome.notices.isEmpty()) {
        m_notices = new SyncNoticeList(outcome.notices, body);
        FocusKey::set(m_notices, QStringLiteral("outcome:notices"));
        column->addWidget(m_notices);
    }
    // mid copes with a shorter list: 3 problems give 3 lines, 25 give the first 20.
    for (const QString& problem : outcome.problems.mid(0, kProblemsShown)) {
        m_bullets.append(QStringLiteral("\u2022 ") + problem);
        auto* line = ReconLabels::small(m_bullets.last(), body);
        ReconLabels::labelOf(line)->setObjectName(QStringLiteral("problem"));
        // The size is taken after the append, so the keys count from 1 and the first bullet is
        // outcome:problem:1.
        FocusKey::set(line, QStringLiteral("outcome:problem:%1").arg(m_bullets.size()));
        column->addWidget(line);
    }
    const QRgb tint = outcome.problems.isEmpty() ? AppColors::green : AppColors::orange;
    const int room = ReconLabels::kRoom;
    m_card = new AppCard(body, QMargins(16 - room, 14 - room, 16 - room, 14 - room), {},
                         withOpacity(QColor::fromRgba(tint), 0.08), this);
    m_card->setAccessibleName(m_headline);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_card);
}

} // namespace vorimo
