#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class OverlayPanel;

// The panel of a sheet or a dialog: a modal dialog named by its content (its accessible name,
// else its first heading, the sheet's title), with a "Close" action while the user may dismiss
// it, besides Escape.
class AccessibleOverlayPanel final : public QAccessibleWidget {
public:
    static QString closeAction();

    explicit AccessibleOverlayPanel(OverlayPanel* panel);

    QString text(QAccessible::Text t) const override;
    // While an overlay is open above this one, it is the panel's one child: the content below
    // is out of reach.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    QString localizedActionName(const QString& actionName) const override;
    void doAction(const QString& actionName) override;

private:
    bool canClose() const;
    QAccessibleInterface* above() const;
};

} // namespace vorimo
