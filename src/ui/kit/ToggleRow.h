#pragma once

#include <QWidget>

namespace vorimo {

class CheckBox;
class Switch;
class TapSurface;
class TextLabel;

// A row that turns one setting on or off: a title with a line under it and, at the end, a check
// box or a switch. A click anywhere on the row flips it, as does Space or Enter on the control,
// which carries the title as its accessible name and the line as its description. The row has
// no inner padding at its sides, so its texts line up with the fields above and below it.
class ToggleRow final : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Check, Switch };

    ToggleRow(Kind kind, const QString& title, const QString& line, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    QString title() const;
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* lineLabel() const { return m_line; }
    // The check box or switch: the focus and the accessible control of the row.
    TapSurface* control() const;

signals:
    // The user flipped it.
    void toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Kind m_kind;
    TextLabel* m_title = nullptr;
    TextLabel* m_line = nullptr;
    CheckBox* m_check = nullptr;
    Switch* m_switch = nullptr;
    bool m_pressed = false;
};

} // namespace vorimo
