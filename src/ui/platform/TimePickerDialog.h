#pragma once

#include <QTime>
#include <QWidget>

class QTimeEdit;

namespace vorimo {

class Button;

// The content of the time picker dialog: hours and minutes on a 24-hour clock, and "Cancel"
// and "OK". Enter picks. Closes its dialog with the picked QTime.
class TimePickerDialog final : public QWidget {
    Q_OBJECT

public:
    explicit TimePickerDialog(const QTime& initial, QWidget* parent = nullptr);

    QTimeEdit* timeEdit() const { return m_edit; }
    QWidget* focusTarget() const;
    Button* okButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick();

    QTimeEdit* m_edit = nullptr;
    Button* m_ok = nullptr;
};

} // namespace vorimo
