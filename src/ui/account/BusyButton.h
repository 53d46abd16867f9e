#pragma once

#include <QWidget>

#include <functional>

namespace vorimo {

class Button;

// An account screen's main action: a full-width filled button at least 56 high. While busy it is
// disabled and its label gives way to the kit's busy spinner; it ignores presses (a press and
// Enter alike); without an action it is disabled.
class BusyButton final : public QWidget {
    Q_OBJECT

public:
    BusyButton(const QString& label, std::function<void()> onPressed = {}, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setOnPressed(std::function<void()> onPressed);
    Button* button() const { return m_button; }

private:
    void refresh();

    Button* m_button = nullptr;
    std::function<void()> m_onPressed;
    bool m_busy = false;
};

} // namespace vorimo
