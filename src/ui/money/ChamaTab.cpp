/*
 * Shows a group's payout rotation and lets an officer with the permission act on it. An AsyncView
 * over chamaProvider hands each page to build(), which lays out the buttons, wheel, totals and two
 * payout lists. Taps and buttons go through actOn() and openPayoutSheet(), which share the
 * m_acting flag and start a detached coroutine on the tab. A change of the payout permission
 * replaces the whole body, because the buttons and the row taps depend on it.
 */
#include "ui/money/ChamaTab.h"

#include "session/auth/SessionProviders.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/FigureTile.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/money/PayoutActions.h"
#include "ui/sheets/PayoutSheet.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/PayoutTile.h"
#include "ui/tiles/RotationWheel.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"
#include "ui/views/SectionHeader.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A payout tile's height before the first one is measured.
constexpr int kPayoutTileHeight = 64;

// Runs fill before returning, so a lambda passed here may capture locals by reference. The widget
// comes back without a parent, and the caller has to place it in one.
QWidget* column(const std::function<void(QVBoxLayout*)>& fill) {
    auto* widget = new QWidget();
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fill(layout);
    return widget;
}

TextLabel* centred(const QString& text, TextStyle style, int weight, bool muted) {
    auto* label = new TextLabel(text, style);
    label->setFontOverride(TypeScale::font(style, weight));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    if (muted)
        label->setColorOf(TextLabel::onSurfaceVariant());
    return label;
}

} // namespace

const QString ChamaTab::kLevelSentence =
    QStringLiteral("Everyone is level - a new cycle starts with the next payout.");
const QString ChamaTab::kAheadNote =
    QStringLiteral("Paying someone ahead of their turn needs the chairperson's say-so - the web app asks "
                   "before allowing it.");

// Names are joined in the order given: "A" and "B" end the sentence as "A, B". An empty list means
// nobody is owed a turn and gives the level sentence instead.
QString ChamaTab::owedSentence(const QStringList& owed) {
    if (owed.isEmpty())
        return kLevelSentence;
    return QStringLiteral("Still to receive this cycle: ") + owed.join(QStringLiteral(", "));
}

QString ChamaTab::noneScheduledText(bool manage) {
    return manage ? QStringLiteral("Nobody is scheduled. Tap \"Next winner\" to line up the coming turns.")
                  : QStringLiteral("Nobody is scheduled yet.");
}

ChamaTab::ChamaTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    m_ref = new ViewRef(container, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Read before the first rebuild(), since build() looks at m_manage to decide on the buttons,
    // the row taps and the text of an empty list.
    m_manage = m_ref->read(permissionsProvider).canManagePayouts();
    rebuild();
    // Permissions can change in ways that don't matter here. Only a flip of canManagePayouts
    // rebuilds, so other changes leave the body and its rows in place.
    m_ref->listen(permissionsProvider, [this](const Permissions&, const Permissions& next) {
        if (next.canManagePayouts() == m_manage)
            return;
        m_manage = next.canManagePayouts();
        rebuild();
    });
}

void ChamaTab::rebuild() {
    // The old body is hidden at once, so it takes no room beside the new one, but deleted only
    // from the event loop, as code running in one of its widgets may still be on the stack.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new AsyncView<ChamaPage>(m_container, chamaProvider,
                                      [this](const ChamaPage& page) { return build(page); });
    m_layout->addWidget(m_body);
}

// Checks the permission again at the time of the tap, as a row may have been built earlier. The
// m_acting test drops a second tap instead of queueing it.
void ChamaTab::actOn(const Payout& payout) {
    if (!m_manage || m_acting)
        return;
    startDetached(act(payout));
}

// The payout is taken by value, so the coroutine frame holds its own copy and a reload that
// deletes the tapped row can't pull it away. A QCoro task runs at once up to its first suspension,
// so m_acting is already true when actOn() returns and the next tap is refused.
QCoro::Task<void> ChamaTab::act(Payout payout) {
    m_acting = true;
    // The reset is tied to the coroutine's scope and not written after the co_await, so an
    // exception leaving the action also frees the tab for the next one.
    const BusyGuard idle(this, [this] { m_acting = false; });
    QCoro::Task<void> running = PayoutActions::run(this, m_ref, std::move(payout), m_scheduled);
    co_await std::move(running);
}

void ChamaTab::openPayoutSheet(bool scheduled) {
    if (!m_manage || m_acting)
        return;
    startDetached(openSheet(scheduled));
}

// Takes the same m_acting flag as act(), so a sheet and a row action exclude each other. The sheet
// gets std::nullopt in place of a payout, as no row was chosen.
QCoro::Task<void> ChamaTab::openSheet(bool scheduled) {
    m_acting = true;
    const BusyGuard idle(this, [this] { m_acting = false; });
    QCoro::Task<void> sheet = showPayoutSheet(this, m_container, std::nullopt, scheduled);
    co_await std::move(sheet);
}

QWidget* ChamaTab::build(const ChamaPage& page) {
    // Kept outside the widgets because act() hands this list to the payout action, which may be
    // started from either list below. It has to be refreshed with each page, or an action would
    // work from the previous plan.
    m_scheduled = page.scheduled;
    auto* list = new ScrollColumn(QMargins(16, 4, 16, 24));
    if (m_manage) {
        auto* buttons = new QWidget();
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* next =
            new Button(Button::Kind::Outlined, QStringLiteral("Next winner"), Icon::named("event_repeat"));
        auto* pay = new Button(Button::Kind::Filled, QStringLiteral("Pay out"), Icon::named("autorenew"));
        connect(next, &Button::clicked, this, [this] { openPayoutSheet(true); });
        connect(pay, &Button::clicked, this, [this] { openPayoutSheet(false); });
        row->addWidget(next, 1);
        row->addWidget(pay, 1);
        list->addWidget(buttons);
        list->addSpacing(14);
    }

    // The lambda captures page by reference, which holds only because column() calls it before
    // returning.
    QWidget* wheel = column([&](QVBoxLayout* c) {
        c->addWidget(new RotationWheel(page.rotation, 280), 0, Qt::AlignHCenter);
        c->addSpacing(14);
        c->addWidget(centred(owedSentence(page.rotation.owed), TextStyle::BodyMedium, 600, false));
        c->addSpacing(6);
        c->addWidget(centred(kAheadNote, TextStyle::BodySmall, 400, true));
    });
    list->addWidget(new AppCard(wheel));
    list->addSpacing(14);

    auto* figures = new QWidget();
    auto* row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new FigureTile(QStringLiteral("Paid out"), money(*m_ref, page.netPaid),
                                  Icon::named("autorenew"), QColor::fromRgba(AppColors::indigo)),
                   1);
    row->addWidget(new FigureTile(QStringLiteral("Service fees"), money(*m_ref, page.fees),
                                  Icon::named("receipt_long"), QColor::fromRgba(AppColors::orange)),
                   1);
    list->addWidget(figures);

    list->addSpacing(18);
    list->addWidget(new SectionHeader(QStringLiteral("Next winners"),
                                      QStringLiteral("Planned turns - not money out until paid")));
    const QPointer<ChamaTab> self = this;
    // Gives an empty function when the officer can't manage payouts, so the tile gets no action.
    // Otherwise the callback holds its own copy of the payout and a QPointer to the tab, and does
    // nothing once the tab is gone.
    const auto tapFor = [this, self](const Payout& payout) -> std::function<void()> {
        if (!m_manage)
            return {};
        return [self, payout] {
            if (self)
                self->actOn(payout);
        };
    };
    if (!page.scheduled.isEmpty()) {
        // The row builders run after build() has returned, when the page reference may no longer
        // be valid, so they capture this copy. QList shares its data, so copying it into the
        // lambdas is cheap.
        const QList<Payout> scheduled = page.scheduled;
        const ViewRef* ref = m_ref;
        auto* rows = new LazyColumn(
            static_cast<int>(scheduled.size()),
            [ref, scheduled, tapFor](int i) {
                // The planned place counts from 1: row 0 gets 1, row 1 gets 2. Tiles in the list
                // of payouts made get std::nullopt instead.
                return new PayoutTile(*ref, scheduled[i], i + 1, tapFor(scheduled[i]));
            },
            kPayoutTileHeight);
        // Built from the payout's id and not its index, so a payout with id 7 stays "payout:7"
        // when it moves up the list.
        rows->setRowKeys([scheduled](int i) { return QStringLiteral("payout:%1").arg(scheduled[i].id); });
        FocusKey::set(rows, QStringLiteral("list:scheduled"));
        list->addWidget(new AppCard(rows, QMargins(4, 6, 4, 6)));
    } else {
        auto* text = new TextLabel(noneScheduledText(m_manage), TextStyle::BodyMedium);
        text->setColorOf(TextLabel::onSurfaceVariant());
        text->setWordWrap(true);
        list->addWidget(new AppCard(text));
    }

    list->addSpacing(18);
    list->addWidget(new SectionHeader(QStringLiteral("Payouts")));
    if (!page.payouts.isEmpty()) {
        // Every payout of the group's years: the tiles are built as they come into view.
        const QList<Payout> payouts = page.payouts;
        const ViewRef* ref = m_ref;
        auto* rows = new LazyColumn(
            static_cast<int>(payouts.size()),
            [ref, payouts, tapFor](int i) {
                return new PayoutTile(*ref, payouts[i], std::nullopt, tapFor(payouts[i]));
            },
            kPayoutTileHeight);
        rows->setRowKeys([payouts](int i) { return QStringLiteral("payout:%1").arg(payouts[i].id); });
        FocusKey::set(rows, QStringLiteral("list:payouts"));
        list->addWidget(new AppCard(rows, QMargins(4, 6, 4, 6)));
    } else {
        list->addWidget(new EmptyState(Icon::named("autorenew"), QStringLiteral("No payouts yet")));
    }
    list->addStretch();
    return list;
}

} // namespace vorimo
