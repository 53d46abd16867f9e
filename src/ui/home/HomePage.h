#pragma once

#include "data/models/Me.h"
#include "session/state/ProviderContainer.h"
#include "ui/layout/BuiltScrollArea.h"
#include "ui/layout/ContentSlot.h"

#include <QColor>
#include <QList>

#include <functional>
#include <optional>
#include <string_view>

class QHBoxLayout;
class QVBoxLayout;

namespace vorimo {

class QuickAction;
class ViewRef;

// The scrolling page of either home screen: built from the signed-in user and the demo flag,
// and built again, in the same scroll place and without replaying entrances, whenever either
// changes. Without a user (the moment after a sign-out) it shows an empty page.
class HomePage : public BuiltScrollArea {
    Q_OBJECT

public:
    ViewRef& ref() const { return *m_ref; }
    const std::optional<Me>& me() const { return m_me; }
    bool isDemo() const { return m_demo; }
    QList<QuickAction*> quickActions() const { return m_actions; }

protected:
    HomePage(ProviderContainer& container, QWidget* parent = nullptr);

    // Called once at the end of the subclass's constructor: follows the user and the flag and
    // builds the first page.
    void start();
    // The page for this user; forget() drops what the last one pointed at first.
    virtual QWidget* buildPage(const Me& me) = 0;
    virtual void forget() = 0;

    ProviderContainer& container() const { return *m_container; }

    // A column without margins, `spacing` apart, as `owner`'s layout.
    static QVBoxLayout* plainColumn(QWidget* owner, int spacing = 0);
    // Adds the column of sections under the header: centred, `maxWidth` at most, with the
    // page's section margins, and the free space below it.
    static QVBoxLayout* addSections(QVBoxLayout* page, int maxWidth);
    // Adds a quick action to `row`, with an equal share of its width.
    void addQuickAction(QHBoxLayout* row, std::string_view icon, const QString& label, const QColor& color,
                        std::function<void()> onTap);

private:
    void rebuild();

    ProviderContainer* m_container;
    ViewRef* m_ref = nullptr;
    QList<QuickAction*> m_actions;
    ContentSlot m_page;
    std::optional<Me> m_me;
    bool m_demo = false;
    bool m_started = false;
    bool m_built = false;
};

} // namespace vorimo
