/*
 * Shows the members behind a debounced search, rebuilding the list for each new query. A keystroke
 * goes through onSearch(), which only stores the text and restarts the timer; the timeout runs
 * applyQuery(), which compares the trimmed text with m_query and calls showList() on a difference.
 * showList() replaces the AsyncView, whose callback buildList() turns the loaded members into a
 * summary and lazily built cards. m_query has to be set before showList(), as both the provider
 * entry and the empty message are taken from it. The clear button lies over the search field
 * outside any layout, so the event filter keeps it in place.
 */
#include "ui/members/MembersScreen.h"

#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/members/MemberCard.h"
#include "ui/routing/Router.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// Side of the square clear button in pixels; the editor's text margin and placeClear() both derive
// from it.
constexpr int kClearSize = 40;
// A member card's height before the first one is measured.
constexpr int kMemberCardHeight = 120;

} // namespace

MembersScreen::MembersScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router) {
    setAccessibleName(QStringLiteral("Members"));
    m_ref = new ViewRef(container, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TopBar(QStringLiteral("Members"), this));

    auto* strip = new QWidget(this);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(16, 0, 16, 8);
    m_search = new TextField(QString(), strip);
    m_search->setHint(QStringLiteral("Search by name, number or phone"));
    m_search->setLeadingIcon(Icon::named("search"));
    m_search->setAccessibleName(QStringLiteral("Search by name, number or phone"));
    // Reserves 40 - 8 = 32 pixels at the editor's right end, so that long text does not run under
    // the clear button laid over it.
    m_search->editor()->setTextMargins(0, 0, kClearSize - 8, 0);
    stripLayout->addWidget(m_search);
    layout->addWidget(strip);

    m_clear = new IconButton(Icon::named("close"), m_search);
    m_clear->setToolTip(QStringLiteral("Clear search"));
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->setFixedSize(kClearSize, kClearSize);
    m_clear->hide();
    // No layout manages the button, so the field's own resize and layout events are what tell
    // eventFilter() to move it.
    m_search->installEventFilter(this);
    connect(m_clear, &IconButton::clicked, this, [this] {
        m_search->setText(QString());
        // Clearing takes the same delayed path as typing: the full list returns when the timer
        // fires, not on the click.
        onSearch(QString());
        m_search->editor()->setFocus();
    });

    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kSearchDelayMs);
    connect(m_debounce, &QTimer::timeout, this, [this] { applyQuery(m_pendingText); });
    connect(m_search, &TextField::textChanged, this, &MembersScreen::onSearch);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    // Last, because showList() adds to m_body and ends in updateClear(), which uses m_search and
    // m_clear.
    showList();
}

MembersScreen::~MembersScreen() {
    // No query may be set once the screen is going.
    m_debounce->stop();
}

bool MembersScreen::isClearShown() const {
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false while
    // the screen is not on display.
    return !m_clear->isHidden();
}

void MembersScreen::onSearch(const QString& text) {
    m_pendingText = text;
    // Starting a running timer begins its interval again: "a" at 0 ms and "an" at 200 ms give one
    // query, "an", at 500 ms.
    m_debounce->start();
}

void MembersScreen::applyQuery(const QString& text) {
    const QString query = text.trimmed();
    if (query != m_query) {
        m_query = query;
        showList();
    }
    // Needed even when the query stays the same: a field holding only spaces trims to "", which
    // reloads nothing, yet there is text to clear.
    updateClear();
}

void MembersScreen::showList() {
    // The old view goes first, and with it the watch of the previous query's entry.
    if (m_list)
        delete static_cast<QWidget*>(m_list.data());
    auto* list =
        new AsyncView<QList<Member>>(m_container, membersProvider(m_query),
                                     [this](const QList<Member>& members) { return buildList(members); });
    list->setParent(this);
    m_list = list;
    m_body->addWidget(list);
    // setParent() leaves a widget hidden, so a view that replaces another has to be shown
    // explicitly.
    list->show();
    updateClear();
}

QWidget* MembersScreen::buildList(const QList<Member>& members) {
    updateClear();
    // The list and its empty state scroll alike, so that the pull to refresh works on both.
    auto* scroll = new ScrollColumn(QMargins(16, 8, 16, 24), ScrollColumn::kFullWidth);
    QVBoxLayout* column = scroll->column();
    if (members.isEmpty()) {
        const QString message = emptyMessage(m_query);
        column->addWidget(
            new EmptyState(Icon::named("person_search"), QStringLiteral("No members found"), message));
        return scroll;
    }
    column->setSpacing(10);
    auto* summary = new TextLabel(
        summaryText(members, [this](double amount) { return money(*m_ref, amount); }), TextStyle::BodySmall);
    summary->setObjectName(QStringLiteral("membersSummary"));
    summary->setFontOverride(TypeScale::font(TextStyle::BodySmall, 600));
    summary->setColorOf(TextLabel::onSurfaceVariant());
    summary->setWordWrap(true);
    summary->setContentsMargins(0, 0, 0, 4);
    column->addWidget(summary);
    const QString currency = m_container.read(currencyProvider);
    // A card per member, built as it comes into view.
    Router* router = &m_router;
    // Runs long after buildList() has returned, so it captures the members, the currency and the
    // router pointer by value and nothing of this function's locals by reference.
    const auto cardOf = [members, currency, router](int i) -> QWidget* {
        const qint64 id = members[i].id;
        AppCard* card = makeMemberCard(members[i], currency, [router, id] {
            router->push(QStringLiteral("/member/") + QString::number(id));
        });
        return rowEntrance(card, i, 1);
    };
    auto* cards = new LazyColumn(static_cast<int>(members.size()), cardOf, kMemberCardHeight, 10);
    // Keys follow the member's id, not the position, so a row keeps its key when a reload changes
    // the order.
    cards->setRowKeys([members](int i) { return QStringLiteral("member:%1").arg(members[i].id); });
    column->addWidget(cards);
    column->addStretch(1);
    return scroll;
}

QString MembersScreen::summaryText(const QList<Member>& members,
                                   const std::function<QString(double)>& money) {
    double saved = 0;
    double onLoan = 0;
    for (const Member& member : members) {
        saved += member.totalSaved;
        onLoan += member.loanBalance;
    }
    // Only a count of exactly 1 drops the "s"; an empty list would read "0 members", but
    // buildList() returns before asking for that.
    const qsizetype n = members.size();
    return QString::number(n) + QStringLiteral(" member") + (n == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" \u00b7 ") + money(saved) + QStringLiteral(" saved \u00b7 ") + money(onLoan) +
           QStringLiteral(" on loan");
}

QString MembersScreen::emptyMessage(const QString& query) {
    if (query.isEmpty())
        return QString();
    return QStringLiteral("Nothing matches \"") + query + QStringLiteral("\".");
}

void MembersScreen::updateClear() {
    const bool show = !m_search->text().isEmpty();
    m_clear->setVisible(show);
    if (show)
        placeClear();
}

void MembersScreen::placeClear() {
    const QRect editor = m_search->editor()->geometry();
    // In a field 400 wide the button starts at 400 - 40 - 6 = 354, leaving 6 pixels to the right
    // edge; vertically it is centred on the editor, not on the whole field.
    m_clear->move(m_search->width() - kClearSize - 6, editor.center().y() - kClearSize / 2);
    m_clear->raise();
}

bool MembersScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeClear();
    // The event is only observed: it goes on to the base class, so the field still handles its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace vorimo
