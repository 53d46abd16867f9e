/*
 * Shows the signed-in user, the group with its rules and rates, the theme choice and the account
 * actions, and runs what those start. Watched providers queue a rebuild(), which replaces the
 * whole column through buildContent() from the values current at that moment. What must survive a
 * rebuild, such as m_rules, m_visited and the busy flags, therefore lives in the screen. Refresh,
 * sign-out and theme changes run as detached coroutines that hold the screen in a QPointer,
 * because it may be destroyed while they wait; the container is a plain pointer and has to outlast
 * them.
 */
#include "ui/profile/ProfileScreen.h"

#include "data/errors/DescribeError.h"
#include "data/models/Me.h"
#include "data/util/Fmt.h"
#include "session/auth/AuthController.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "session/settings/AppSettingsController.h"
#include "ui/blocks/Entrance.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/IconView.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/SegmentedButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/FlowLayout.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/profile/ProfileRules.h"
#include "ui/routing/Router.h"
#include "ui/sheets/InterestRateSheet.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/RulesSheet.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"
#include "ui/tour/AppTour.h"
#include "ui/views/AppCard.h"
#include "ui/views/AppWordmark.h"
#include "ui/views/InfoRow.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/SectionHeader.h"
#include "ui/views/StatusPill.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace vorimo {
namespace {

constexpr int kProfileMaxWidth = 640;
constexpr QRgb kRolePill = AppColors::brand;
constexpr QRgb kNumberPill = AppColors::indigo;
constexpr QRgb kDemoPill = AppColors::green;
constexpr QRgb kSignOutRed = AppColors::red;

// The order is tied to themeIndex() and themeAt(): 0 is System, 1 is Light, 2 is Dark. Moving a
// label means changing both functions.
const QStringList kThemeLabels{QStringLiteral("Auto"), QStringLiteral("Light"), QStringLiteral("Dark")};

int themeIndex(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::Light:
        return 1;
    case ThemeMode::Dark:
        return 2;
    // System shares the final return with a value outside the enum, so both select the first
    // segment.
    case ThemeMode::System:
        break;
    }
    return 0;
}

// The reverse of themeIndex(). An index other than 1 or 2, -1 included, means System.
ThemeMode themeAt(int index) {
    return index == 1 ? ThemeMode::Light : index == 2 ? ThemeMode::Dark : ThemeMode::System;
}

QWidget* cardOf(QWidget* content, QMargins padding = QMargins(10, 8, 10, 8)) {
    return new AppCard(content, padding);
}

// Stacks the rows without gaps. Adding a row to the layout makes the box its parent, so callers
// can create rows without one.
QWidget* columnOf(const QList<QWidget*>& rows) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* row : rows)
        column->addWidget(row);
    return box;
}

ListRow* actionRow(const Icon& icon, const QString& title, const QString& subtitle, bool chevron,
                   std::function<void()> onTap) {
    auto* row = new ListRow(title, subtitle);
    row->setLeadingIcon(icon);
    row->setChevron(chevron);
    row->setInteractive(true);
    row->setAccessibleName(title);
    // The key comes from the title, so the row that a rebuild puts in this one's place gets the
    // same key. Two rows with one title would share a key.
    FocusKey::set(row, QStringLiteral("profile:") + title);
    // The row is also the context object, so the connection and the stored callback end with it.
    // An empty callback, as the device row passes, makes the click do nothing.
    QObject::connect(row, &ListRow::clicked, row, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return row;
}

} // namespace

ProfileScreen::ProfileScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router) {
    setAccessibleName(QStringLiteral("Profile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TopBar(QStringLiteral("Profile"), this));
    m_scroll = new ScrollColumn(QMargins(16, 8, 16, 32), kProfileMaxWidth, this);
    layout->addWidget(m_scroll, 1);

    // The watches come after m_scroll is set, because scheduleRebuild() drops a request made while
    // it is null.
    m_ref = new ViewRef(container, this);
    m_ref->watch(meProvider, [this](const std::optional<Me>&) { scheduleRebuild(); });
    m_ref->watch(appSettingsProvider, [this](const AppSettings&) { scheduleRebuild(); });
    m_ref->watch(isDemoProvider, [this](bool) { scheduleRebuild(); });
    m_ref->watch(lookupsProvider, [this](const AsyncValue<Lookups>& lookups) {
        // The last rules loaded stay while the lists reload or fail.
        if (const Lookups* loaded = lookups.valueOrNull(); loaded && loaded->rules)
            m_rules = loaded->rules;
        scheduleRebuild();
    });
    // The first content is built directly, without waiting for the event loop.
    rebuild();
}

void ProfileScreen::scheduleRebuild() {
    // Changes arrive together (a sign-in moves several providers) and may arrive from inside a
    // control's own handler: rebuild once, after the handler has returned.
    if (m_rebuildQueued || !m_scroll)
        return;
    m_rebuildQueued = true;
    // A zero timer fires once control is back in the event loop. With the screen as its context,
    // the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

void ProfileScreen::rebuild() {
    // Cleared before the build starts, so a change reported during it queues another pass instead
    // of being lost.
    m_rebuildQueued = false;
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The old control goes with the old column, and buildContent() can return before it makes a
    // new one. Null keeps runTheme() from using the old one.
    m_theme = nullptr;
    m_scroll->replaceColumn([this](QVBoxLayout* column) {
        // The top cards enter on the first visit only: settled before the column is shown (the
        // scroll area shows it as it takes it), a rebuild after that visit plays nothing.
        if (m_visited)
            settleEntrances(column->parentWidget());
        buildContent(column);
    });
    // Puts the reader back where they were. The scroll bar clamps the value to its range, so a
    // column that became shorter ends up at its bottom.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void ProfileScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Set on showing, not on building: content built before the first show still plays its
    // entrance, and only later rebuilds settle it.
    m_visited = true;
}

void ProfileScreen::buildContent(QVBoxLayout* column) {
    column->setSpacing(12);

    // A plain read is enough in this method, since the watches from the constructor bring a new
    // build when one of these values changes.
    const std::optional<Me> signedIn = m_container.read(meProvider);
    if (!signedIn)
        return; // the router leaves this screen at once
    const Me& me = *signedIn;
    const bool demo = m_container.read(isDemoProvider);
    const Permissions& can = me.permissions;
    const QString currency = me.chama.currency;
    // The group's own name, else the tenant, else an empty text, which the Chama row below
    // receives as no value at all.
    const QString groupName = me.chama.name.value_or(me.tenant.value_or(QString()));

    // Who is signed in.
    {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addWidget(new InitialsAvatar(me.displayName, 60, box), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new TextLabel(me.displayName, TextStyle::TitleLarge, box);
        name->setFontOverride(TypeScale::font(TextStyle::TitleLarge, 800));
        name->setWordWrap(true);
        auto* user = new TextLabel(me.userName, TextStyle::BodySmall, box);
        user->setColorOf(TextLabel::onSurfaceVariant());
        user->setWordWrap(true);
        texts->addWidget(name);
        texts->addWidget(user);
        texts->addSpacing(8);
        auto* pills = new QWidget(box);
        pills->setObjectName(QStringLiteral("profilePills"));
        auto* flow = new FlowLayout(pills, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        QStringList roles = me.roles;
        if (roles.isEmpty())
            roles << (me.isOfficer ? QStringLiteral("Officer") : QStringLiteral("Member"));
        for (const QString& role : roles)
            flow->addWidget(new StatusPill(role, QColor::fromRgba(kRolePill), {}, pills));
        if (me.memberNumber)
            flow->addWidget(new StatusPill(*me.memberNumber, QColor::fromRgba(kNumberPill), {}, pills));
        if (demo)
            flow->addWidget(new StatusPill(QStringLiteral("Demo"), QColor::fromRgba(kDemoPill), {}, pills));
        texts->addWidget(pills);
        row->addLayout(texts, 1);
        // Only this card and the group card below get an entrance, with 0 and 1 as their places in
        // it; the later cards are added plainly.
        column->addWidget(entrance(cardOf(box, QMargins(18, 18, 18, 18)), 0));
    }

    // Which group.
    {
        QList<QWidget*> rows;
        rows << new InfoRow(Icon::named("groups"), QStringLiteral("Chama"),
                            groupName.isEmpty() ? std::nullopt : std::optional<QString>(groupName));
        rows << new InfoRow(Icon::named("payments"), QStringLiteral("Currency"), currency);
        // A number made of blanks counts as none and gets no row.
        if (me.chama.telephone && !me.chama.telephone->trimmed().isEmpty())
            rows << new InfoRow(Icon::named("call"), QStringLiteral("Chama phone"),
                                Fmt::phone(me.chama.telephone));
        column->addWidget(entrance(cardOf(columnOf(rows)), 1));
    }

    // Until rules have been loaded once, both sections are left out; the watch on lookupsProvider
    // brings the rebuild that adds them.
    if (m_rules) {
        // A copy, because the Edit handler captures it and runs later, when m_rules may already
        // hold newer rules. The sheet thus opens on the rules this column shows.
        const Rules rules = *m_rules;
        // Editing the rules and the rates is for those who may change the group's settings.
        const bool edit = can.can(QStringLiteral("canManageSettings"));
        ProviderContainer* container = &m_container;
        // The edit right decides the label and the handler together, so a user without it gets an
        // empty label and an empty handler.
        auto* rulesHeader =
            new SectionHeader(QStringLiteral("Group rules"), rules.description.value_or(QString()),
                              edit ? QStringLiteral("Edit") : QString(),
                              edit ? std::function<void()>([this, container, rules] {
                                  startDetached(showRulesSheet(this, *container, rules));
                              })
                                   : std::function<void()>());
        FocusKey::set(rulesHeader->actionButton(), QStringLiteral("profile:rules"));
        column->addWidget(rulesHeader);
        QList<QWidget*> rows;
        for (const RuleRow& rule : ruleRows(rules, currency))
            rows << new InfoRow(rule.icon, rule.label, rule.value);
        column->addWidget(cardOf(columnOf(rows)));

        auto* ratesHeader = new SectionHeader(QStringLiteral("Loan interest rates"),
                                              QStringLiteral("Chosen when applying for a loan"),
                                              edit ? QStringLiteral("Add") : QString(),
                                              edit ? std::function<void()>([this, container] {
                                                  startDetached(showInterestRateSheet(this, *container));
                                              })
                                                   : std::function<void()>());
        FocusKey::set(ratesHeader->actionButton(), QStringLiteral("profile:rates"));
        column->addWidget(ratesHeader);
        QList<QWidget*> rates;
        for (const RateRow& rate : rateRows(rules)) {
            std::function<void()> open;
            // The two fixed rows from rateRows() carry no rate, so they open nothing even for a
            // user who may edit.
            if (edit && rate.rate) {
                const InterestRate chosen = *rate.rate;
                open = [this, container, chosen] {
                    startDetached(showInterestRateSheet(this, *container, chosen));
                };
            }
            auto* row = new InfoRow(Icon::named(rate.reducing ? "trending_down" : "trending_up"), rate.label,
                                    rate.value, std::move(open));
            // The row is not in the list yet, so the size is its own index: the first row gets
            // "profile:rate:0", the second "profile:rate:1".
            FocusKey::set(row, QStringLiteral("profile:rate:%1").arg(rates.size()));
            rates << row;
        }
        column->addWidget(cardOf(columnOf(rates)));
    }

    // The colour theme.
    {
        column->addWidget(new SectionHeader(QStringLiteral("Appearance")));
        m_theme = new SegmentedButton(kThemeLabels);
        m_theme->setAccessibleName(QStringLiteral("Theme"));
        FocusKey::set(m_theme, QStringLiteral("profile:theme"));
        // Set before the signal is connected, so showing the stored mode cannot reach
        // chooseTheme() and start a save.
        m_theme->setCurrentIndex(themeIndex(m_container.read(appSettingsProvider).themeMode));
        connect(m_theme, &SegmentedButton::chosen, this, &ProfileScreen::chooseTheme);
        column->addWidget(cardOf(m_theme, QMargins(14, 14, 14, 14)));
    }

    // The account.
    {
        column->addWidget(new SectionHeader(QStringLiteral("Account")));
        QList<QWidget*> rows;
        Router* router = &m_router;
        // The demo leaves user management out, whatever the permissions say.
        if (!demo && can.canManageUsers())
            rows << actionRow(Icon::named("manage_accounts"), QStringLiteral("Users & roles"),
                              QStringLiteral("Add officials and members, set their roles"), true,
                              [router] { router->push(QStringLiteral("/users")); });
        ProviderContainer* container = &m_container;
        rows << actionRow(Icon::named("tour"), QStringLiteral("Show the app tour"), QString(), false,
                          [this, container] { AppTour::replay(this, *container); });
        rows << actionRow(Icon::named("lock_reset"), QStringLiteral("Change password"), QString(), true,
                          [router] { router->push(QStringLiteral("/change-password")); });
        // Both conditions are needed: a plain member of a local group gets the device row below
        // but not this one.
        if (me.isLocal && me.isOfficer)
            rows << actionRow(Icon::named("sync"), QStringLiteral("App recon & sync"),
                              QStringLiteral("Compare with the server, sync, export or import a file"), true,
                              [router] { router->push(QStringLiteral("/recon")); });
        if (me.isLocal) {
            ListRow* device =
                actionRow(Icon::named("phone_android"), QStringLiteral("Chama on this device"),
                          groupName + QStringLiteral(" \u00b7 ") + me.tenant.value_or(QString()), false, {});
            // actionRow() makes its rows interactive; this one only states a fact, so that is
            // taken back.
            device->setInteractive(false);
            rows << device;
        }
        rows << actionRow(Icon::named("refresh"), QStringLiteral("Refresh my access"),
                          QStringLiteral("After the treasurer changes your role"), false,
                          [this] { refreshAccess(); });
        const QString signOutTitle = demo ? QStringLiteral("Leave the demo") : QStringLiteral("Sign out");
        // The icon is left empty here because the red one needs its own view, which setLeading()
        // puts in its place below.
        ListRow* out = actionRow(Icon(), signOutTitle, QString(), false, [this] { signOut(); });
        out->setLeading(new IconView(Icon::named("logout"), QColor::fromRgba(kSignOutRed), 22, 24));
        out->titleLabel()->setColorOf(TextLabel::fixed(QColor::fromRgba(kSignOutRed)));
        out->titleLabel()->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 700));
        rows << out;
        column->addWidget(cardOf(columnOf(rows)));
    }

    column->addSpacing(12);
    column->addWidget(new AppWordmark(34), 0, Qt::AlignHCenter);
    auto* version = new TextLabel(QStringLiteral("Version 2.0.0"), TextStyle::BodySmall);
    version->setColorOf(TextLabel::onSurfaceVariant());
    version->setAlignment(Qt::AlignHCenter);
    column->addWidget(version);
    // Takes the height left over on a tall window, so the cards keep their size and stay at the
    // top.
    column->addStretch(1);
}

void ProfileScreen::refreshAccess() {
    if (m_refreshing)
        return;
    // Set before the coroutine starts, so a second tap during the refresh returns at the check
    // above.
    m_refreshing = true;
    startDetached(runRefresh(QPointer<ProfileScreen>(this), &m_container));
}

QCoro::Task<void> ProfileScreen::runRefresh(QPointer<ProfileScreen> self, ProviderContainer* container) {
    BusyGuard idle(self, [screen = self.data()] { screen->m_refreshing = false; });
    try {
        QCoro::Task<> refresh = container->notifier(authControllerProvider).refreshProfile();
        co_await std::move(refresh);
    } catch (const std::exception& error) {
        idle.release();
        if (self)
            showToast(self, describeError(error), true);
        co_return;
    }
    // Reached only when the profile was refreshed. The lookups were loaded under the earlier
    // access, so they are invalidated as well. This needs only the container, so it happens even
    // if the screen has gone.
    container->invalidate(lookupsProvider);
    idle.release();
    if (self)
        showToast(self, QStringLiteral("Your access is up to date."));
}

void ProfileScreen::signOut() {
    if (m_signingOut)
        return;
    const std::optional<Me> me = m_container.read(meProvider);
    if (!me)
        return;
    // Set before the question is asked, so another press cannot stack a second dialog on the
    // first. The demo and local flags are read here too and passed by value, so they describe the
    // session as it was at the press.
    m_signingOut = true;
    startDetached(runSignOut(QPointer<ProfileScreen>(this), &m_container, m_container.read(isDemoProvider),
                             me->isLocal));
}

QCoro::Task<void> ProfileScreen::runSignOut(QPointer<ProfileScreen> self, ProviderContainer* container,
                                            bool demo, bool local) {
    // The two flags act separately: demo chooses the title and the button, local chooses the
    // message. A local demo asks "Leave the demo?" and says that the records stay on this device.
    const QString title = demo ? QStringLiteral("Leave the demo?") : QStringLiteral("Sign out?");
    const QString message = local ? QStringLiteral("Your records stay on this device.")
                                  : QStringLiteral("You will need your password to sign in again.");
    const QString label = demo ? QStringLiteral("Leave") : QStringLiteral("Sign out");
    BusyGuard idle(self, [screen = self.data()] { screen->m_signingOut = false; });
    QCoro::Task<bool> asking = confirm(self, title, message, label);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed)
        co_return;
    // A sign-out the device cannot finish (a keychain that refuses) keeps the user signed in and
    // says why; the next press tries again.
    std::exception_ptr failure;
    // Kept apart because the two kinds end differently: a failure is told to the user in a toast,
    // a programming error is thrown on to the detached task.
    std::exception_ptr programmingError;
    // std::logic_error derives from std::exception, so its handler has to come first; in the other
    // order a programming error would end as a toast.
    try {
        QCoro::Task<> leaving = container->notifier(authControllerProvider).signOut();
        co_await std::move(leaving);
    } catch (const std::logic_error&) {
        programmingError = std::current_exception();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    idle.release();
    if (self && failure)
        showToast(self, describeError(failure), true);
    // Rethrown as the last step, after the guard has been released, and also when the screen no
    // longer exists.
    if (programmingError)
        std::rethrow_exception(programmingError);
}

void ProfileScreen::chooseTheme(int index) {
    startDetached(runTheme(QPointer<ProfileScreen>(this), &m_container, index));
}

QCoro::Task<void> ProfileScreen::runTheme(QPointer<ProfileScreen> self, ProviderContainer* container,
                                          int index) {
    // Success needs no step here, since a changed setting reaches the screen through its watch on
    // appSettingsProvider. Only a failure has to put the control right by hand.
    try {
        QCoro::Task<> saving = container->notifier(appSettingsProvider).setThemeMode(themeAt(index));
        co_await std::move(saving);
    } catch (const std::exception& error) {
        // The screen may have gone during the save, so it is checked before use. m_theme is tested
        // separately, because a rebuild without a signed-in user leaves it null.
        if (!self)
            co_return;
        // The stored mode stays, and so does its segment.
        if (self->m_theme)
            self->m_theme->setCurrentIndex(themeIndex(container->read(appSettingsProvider).themeMode));
        showToast(self, describeError(error), true);
    }
}

} // namespace vorimo
