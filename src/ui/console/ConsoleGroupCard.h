#pragma once

#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QMenu;

namespace vorimo {

class IconButton;

// One group of the platform on the console: its avatar, name, member and user counts, a
// "Suspended" pill when it is, and a menu with the one entry that flips it ("Suspend" or
// "Re-activate"). The entry acts at once and the list loads again; a refusal toasts the server's
// message and reloads nothing. A choice while the card's own request runs sends nothing.
class ConsoleGroupCard final : public QWidget {
    Q_OBJECT

public:
    ConsoleGroupCard(ProviderContainer& container, const Json& group, QWidget* parent = nullptr);

    qint64 groupId() const { return m_id; }
    QString name() const { return m_name; }
    bool isSuspended() const { return m_suspended; }
    bool isRunning() const { return m_running; }
    IconButton* menuButton() const { return m_menuButton; }
    // The entry's text: "Re-activate" for a suspended group, else "Suspend".
    QString entryText() const;

    // Opens the menu at its button without waiting for it (never exec()); answers it.
    QMenu* openMenu();
    // What the menu's entry does.
    void startToggle();

private:
    QCoro::Task<> toggle();

    ProviderContainer& m_container;
    qint64 m_id = 0;
    QString m_name;
    bool m_suspended = false;
    bool m_running = false;
    IconButton* m_menuButton = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace vorimo
