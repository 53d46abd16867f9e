/*
 * Shows the group's logins and roles from one provider and leads to the sheet that adds or edits a
 * login. Each answer is used twice: the async view turns it into the page through buildList(), and
 * a watch on the same provider updates the add button and m_roles. The button and the row taps
 * meet in edit(), which starts runEdit() as a detached coroutine. After a save that coroutine
 * invalidates the provider, so changes come back as a new answer and the rows are not patched in
 * place.
 */
#include "ui/account/UsersScreen.h"

#include "session/reporting/DetachedTask.h"
#include "session/server/GroupUsersProvider.h"
#include "ui/account/UserSheet.h"
#include "ui/blocks/AsyncView.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconView.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/routing/Router.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/SectionHeader.h"
#include "ui/views/StatusPill.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kUsersMaxWidth = 720;
constexpr QRgb kInactive = AppColors::red;
constexpr QRgb kLocked = AppColors::orange;

// The login goes on the first line and the roles on the second, as in "ann" over "Admin, Member".
// An empty part is left out, so no blank line appears.
QString subtitleOf(const GroupUser& user) {
    QStringList lines;
    if (!user.userName.isEmpty())
        lines << user.userName;
    const QString roles = user.roles.join(QStringLiteral(", "));
    if (!roles.isEmpty())
        lines << roles;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

UsersScreen::UsersScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router) {
    setAccessibleName(QStringLiteral("Users & roles"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Users & roles"), this);
    bar->setBackVisible(true);
    connect(bar, &TopBar::backRequested, this, [this] {
        // When this page was opened with nothing beneath it there is nothing to pop, so back leads
        // to the profile page.
        if (m_router.canPop())
            m_router.pop();
        else
            m_router.go(QStringLiteral("/profile"));
    });
    layout->addWidget(bar);

    // Created before the list because the watch callback and placeAddButton() use m_add without a
    // null test.
    m_add = new Button(Button::Kind::Filled, QStringLiteral("Add user"), Icon::named("person_add"), this);
    m_add->setAccessibleName(QStringLiteral("Add user"));
    m_add->hide();
    // m_roles is read at the click, so the sheet offers the roles of the latest answer.
    connect(m_add, &Button::clicked, this, [this] { edit(m_roles); });

    auto* list = new AsyncView<Json>(container, groupUsersProvider,
                                     [this](const Json& answer) { return buildList(answer); });
    // The pull asks for a reload and ends at once; the list follows when it arrives.
    ProviderContainer* c = &container;
    list->setOnRefresh([c]() -> QCoro::Task<void> {
        c->invalidate(groupUsersProvider);
        co_return;
    });
    list->setParent(this);
    m_list = list;
    layout->addWidget(list, 1);
    // The button follows the value: there only while a list is shown.
    list->ref()->watch(groupUsersProvider, [this](const AsyncValue<Json>& value) {
        // A value can be held together with an error, for instance an old one after a failed
        // reload; the button is hidden then too.
        m_add->setVisible(value.hasValue() && !value.hasError());
        if (const Json* answer = value.valueOrNull())
            m_roles = groupRolesOf(*answer);
        placeAddButton();
    });
}

AsyncViewBase* UsersScreen::listView() const {
    // The cast is valid only because the constructor alone sets m_list, to an AsyncView. Storing
    // another kind of widget there would make it undefined.
    return static_cast<AsyncViewBase*>(m_list);
}

QString UsersScreen::countText(qsizetype users) {
    // Only exactly 1 takes the singular, so zero reads "0 users".
    return QString::number(users) + (users == 1 ? QStringLiteral(" user") : QStringLiteral(" users"));
}

QWidget* UsersScreen::buildList(const Json& answer) {
    // Both lists come from the same answer, so the rows below offer the roles that arrived with
    // them, not whatever m_roles holds.
    const QList<GroupUser> users = groupUsersOf(answer);
    const QList<GroupRole> roles = groupRolesOf(answer);
    // Room at the foot for the floating button.
    auto* scroll = new ScrollColumn(QMargins(16, 8, 16, 96), kUsersMaxWidth);
    QVBoxLayout* column = scroll->column();
    column->setSpacing(10);
    column->addWidget(new SectionHeader(QStringLiteral("People who sign in"), countText(users.size())));
    if (users.isEmpty()) {
        column->addWidget(
            new EmptyState(Icon::named("group"), QStringLiteral("No users yet"),
                           QStringLiteral("Add your officials and members so they can sign in.")));
    } else {
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(0);
        for (const GroupUser& user : users) {
            auto* row = new ListRow(user.displayName(), subtitleOf(user));
            row->setAccessibleName(user.displayName());
            row->titleLabel()->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 700));
            row->setLeading(new InitialsAvatar(user.displayName(), 40));
            // Inactive is tested before locked, so a login that is both shows only "Inactive". The
            // chevron appears just on rows without a pill, yet every row can be tapped.
            if (!user.isActive)
                row->setTrailing(new StatusPill(QStringLiteral("Inactive"), QColor::fromRgba(kInactive)));
            else if (user.isLockedOut)
                row->setTrailing(new StatusPill(QStringLiteral("Locked"), QColor::fromRgba(kLocked)));
            else
                row->setChevron(true);
            row->setInteractive(true);
            // Copied for the handler, since `user` refers into a local list that no longer exists
            // when the tap comes.
            const GroupUser edited = user;
            connect(row, &ListRow::clicked, this, [this, roles, edited] { edit(roles, edited); });
            rowsLayout->addWidget(row);
        }
        column->addWidget(new AppCard(rows, QMargins(8, 8, 8, 8)));
    }
    // This section is added whether or not there are users, so the roles can be read before the
    // first login is made.
    column->addWidget(new SectionHeader(QStringLiteral("Roles")));
    for (const GroupRole& role : roles) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        // Aligned to the top so that the icon stays beside the name when a long description wraps.
        row->addWidget(new IconView(Icon::named(role.isAdministrative ? "admin_panel_settings" : "badge"),
                                    &ColorScheme::primary, 24, 28),
                       0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new TextLabel(role.name, TextStyle::BodyLarge);
        name->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 700));
        texts->addWidget(name);
        if (!role.description.isEmpty()) {
            auto* description = new TextLabel(role.description, TextStyle::BodySmall);
            description->setColorOf(TextLabel::onSurfaceVariant());
            description->setWordWrap(true);
            texts->addWidget(description);
        }
        row->addLayout(texts, 1);
        auto* card = new AppCard(box, QMargins(16, 14, 16, 14));
        card->setAccessibleName(role.name);
        column->addWidget(card);
    }
    // The stretch takes up leftover height and keeps a short list at the top.
    column->addStretch(1);
    return scroll;
}

void UsersScreen::edit(const QList<GroupRole>& roles, const std::optional<GroupUser>& user) {
    // The screen can be destroyed while the sheet is open, so the coroutine gets a guarded pointer
    // to it and a separate pointer to the container.
    startDetached(runEdit(QPointer<UsersScreen>(this), &m_container, roles, user));
}

QCoro::Task<void> UsersScreen::runEdit(QPointer<UsersScreen> self, ProviderContainer* container,
                                       QList<GroupRole> roles, std::optional<GroupUser> user) {
    // Noted before `user` is moved into the sheet, because the toast at the end needs it.
    const bool fresh = !user.has_value();
    QCoro::Task<bool> sheet = showUserSheet(self, *container, std::move(roles), std::move(user));
    const bool saved = co_await std::move(sheet);
    // A sheet closed without saving changes nothing, so there is neither a reload nor a toast.
    if (!saved)
        co_return;
    // The reload does not need this screen and happens even if it has gone; only the toast does.
    container->invalidate(groupUsersProvider);
    if (self)
        showToast(self, fresh ? QStringLiteral("User added.") : QStringLiteral("User saved."));
}

void UsersScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAddButton();
}

// The button floats outside the layout, so it is placed by hand, 20 pixels from the right and
// bottom edges. With a width of 800 and a hint of 140 it sits at x = 640. The list becomes a child
// after the button and would cover it without raise(). It runs on each resize and each new value.
void UsersScreen::placeAddButton() {
    const QSize hint = m_add->sizeHint();
    m_add->resize(hint);
    m_add->move(width() - hint.width() - 20, height() - hint.height() - 20);
    m_add->raise();
}

} // namespace vorimo
