#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class TapSurface;

// The accessible interface of every TapSurface: its role follows its class (push button, check
// box, list item), its name is its accessible name or else the text it shows, and press (toggle
// for a check box) clicks it as a tap would.
class AccessibleTapSurface final : public QAccessibleWidget {
public:
    explicit AccessibleTapSurface(TapSurface* surface);

    // A surface with this property (a bool, true while chosen) is one of a set of choices (a
    // segment of a SegmentedButton): a radio button, checked while chosen.
    static constexpr const char* kOneOfSet = "vorimoOneOfSet";

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TapSurface* surface() const;
    bool canAct() const;
    bool isCheckBox() const;
    bool isOneOfSet() const;
    bool isChecked() const;
};

} // namespace vorimo
