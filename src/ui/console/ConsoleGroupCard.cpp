/*
 * Shows one group read from JSON and lets its menu switch the suspension. A choice in the menu
 * goes through startToggle into a coroutine that sends the request, invalidates the group list and
 * shows a toast. The card does not change its own suspended flag after an answer; it keeps what it
 * was built with. Since the card may be destroyed while the request is pending, the coroutine
 * works on local copies and checks a guarded pointer before it touches the card.
 */
#include "ui/console/ConsoleGroupCard.h"

#include "data/errors/ApiException.h"
#include "data/util/Fmt.h"
#include "data/util/JsonRead.h"
#include "session/reporting/DetachedTask.h"
#include "session/server/AccountApi.h"
#include "session/server/AccountProviders.h"
#include "ui/console/ConsoleProviders.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/TextLabel.h"
#include "ui/views/AppCard.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/StatusPill.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <stdexcept>

namespace vorimo {

ConsoleGroupCard::ConsoleGroupCard(ProviderContainer& container, const Json& group, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    const JsonRead read(group);
    m_id = read.integer("id");
    m_name = read.str("name");
    m_suspended = read.flag("isSuspended");

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new InitialsAvatar(m_name, 44, body));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title =
        new ElidedLabel(m_name, TypeScale::font(TextStyle::TitleMedium, 700), TextLabel::onSurface(), body);
    texts->addWidget(title);
    auto* counts = new ElidedLabel(
        Fmt::count(static_cast<double>(read.integer("members"))) + QStringLiteral(" members · ") +
            QString::number(read.integer("users")) + QStringLiteral(" users"),
        TypeScale::font(TextStyle::BodyMedium), TextLabel::onSurfaceVariant(), body);
    counts->setObjectName(QStringLiteral("counts"));
    texts->addWidget(counts);
    row->addLayout(texts, 1);
    if (m_suspended)
        row->addWidget(StatusPill::status(QStringLiteral("Suspended"), body), 0, Qt::AlignVCenter);
    m_menuButton = new IconButton(Icon::named("more_vert"), body);
    m_menuButton->setAccessibleName(QStringLiteral("Actions for ") + m_name);
    m_menuButton->setToolTip(PlainToolTip::of(QStringLiteral("Actions for ") + m_name));
    row->addWidget(m_menuButton, 0, Qt::AlignVCenter);

    auto* card = new AppCard(body, QMargins(16, 14, 8, 14), {}, std::nullopt, this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
    setAccessibleName(m_name);
    connect(m_menuButton, &IconButton::clicked, this, [this] { openMenu(); });
}

QString ConsoleGroupCard::entryText() const {
    return m_suspended ? QStringLiteral("Re-activate") : QStringLiteral("Suspend");
}

QMenu* ConsoleGroupCard::openMenu() {
    // Closing also deletes the earlier menu, because of WA_DeleteOnClose, and the QPointer then
    // turns null, so m_menu does not dangle.
    if (m_menu)
        m_menu->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Actions for ") + m_name);
    QAction* entry = menu->addAction(entryText());
    connect(entry, &QAction::triggered, this, &ConsoleGroupCard::startToggle);
    m_menu = menu;
    // The point (0, height) is the button's lower left corner, so the menu opens beneath it.
    // popup() returns at once, unlike exec().
    menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    return menu;
}

void ConsoleGroupCard::startToggle() {
    // The flag is set at the start of toggle() and cleared at its end, so a second choice in
    // between is dropped, not queued.
    if (m_running)
        return;
    startDetached(toggle());
}

QCoro::Task<> ConsoleGroupCard::toggle() {
    m_running = true;
    // From the co_await on, members may be gone. Id, old state and container reference are
    // therefore taken beforehand, and the shared pointer keeps the interface alive during the
    // wait. The container itself must outlive the request.
    QPointer<ConsoleGroupCard> self(this);
    ProviderContainer& container = m_container;
    const bool wasSuspended = m_suspended;
    const qint64 id = m_id;
    const std::shared_ptr<AccountApi> api = container.read(accountApiProvider);
    std::exception_ptr other;
    try {
        // Thrown inside the try so that this case also passes the code that clears m_running.
        if (!api)
            throw std::runtime_error("no account interface for this session");
        // Sends the opposite of the state at the start: a suspended group sends false.
        QCoro::Task<Json> call = api->suspendGroup(id, !wasSuspended);
        const Json answer = co_await std::move(call);
        // Must come before the invalidate: if it throws, neither the reload nor the success toast
        // happens.
        AccountApi::ensureAccepted(answer);
        // Goes through the local reference, so the list is renewed even when this card no longer
        // exists.
        container.invalidate(consoleGroupsProvider);
        if (self)
            showToast(this, wasSuspended ? QStringLiteral("Group re-activated.")
                                         : QStringLiteral("Group suspended."));
    } catch (const ApiException& e) {
        if (self)
            showToast(this, e.message(), true);
    } catch (...) {
        // Other errors are held until m_running is cleared, then passed on to whoever runs the
        // task; rethrowing here would leave the card blocked for further choices.
        other = std::current_exception();
    }
    if (self)
        m_running = false;
    if (other)
        std::rethrow_exception(other);
}

} // namespace vorimo
