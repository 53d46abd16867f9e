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
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    QString localizedActionName(const QString& actionName) const override;
    void doAction(const QString& actionName) override;

private:
    bool canClose() const;
};

} // namespace vorimo
