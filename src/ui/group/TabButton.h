#pragma once

#include "data/models/Me.h"
#include "data/models/Permissions.h"
#include "session/state/ProviderContainer.h"
#include "ui/blocks/ExtendedFab.h"
#include "ui/theme/Icon.h"

#include <QPointer>

#include <optional>

namespace vorimo {

class TabController;
class ViewRef;

// The group screen's floating button, following the selected tab: "New meeting", "New claim" or
// "New document", each offered only to a user who may add one, and opening that record's sheet.
class TabButton final : public ExtendedFab {
    Q_OBJECT

public:
    struct Action {
        QString label;
        Icon icon;
        bool shown = false;
    };

    // What the button offers on `tab`: meetings need canManageMeetings, documents
    // canManageDocuments; welfare needs the user to be a member (no user: no member).
    static Action actionFor(int tab, const Permissions& permissions, const std::optional<Me>& me);

    TabButton(ProviderContainer& container, TabController* tabs, QWidget* parent = nullptr);

private:
    void refresh(bool animate);
    void press();

    ProviderContainer& m_container;
    ViewRef* m_ref = nullptr;
    QPointer<TabController> m_tabs;
    Permissions m_permissions;
    std::optional<Me> m_me;
    bool m_busy = false;
};

} // namespace vorimo
