#pragma once

#include <QWidget>

namespace vorimo {

// A message screen readers hear when it appears, without taking focus (a toast, an error
// banner): a notification node named by the message, described "Error" for an error (AT-SPI
// readers read a notification that shows, never an alert inside a window). Subclasses show
// themselves, then announce(); the announcement waits for the program's events to go quiet.
class LiveMessage : public QWidget {
    Q_OBJECT

public:
    enum class Tone { Notice, Error };

    Tone tone() const { return m_tone; }

protected:
    explicit LiveMessage(Tone tone, QWidget* parent = nullptr);

    void setTone(Tone tone) { m_tone = tone; }
    // Names the node by `message` and, while it shows, tells screen readers of it (the node shown
    // anew, a name change and an alert) once the events are quiet, each time anew, also when the
    // text is the same.
    void announce(const QString& message);

private:
    Tone m_tone;
};

} // namespace vorimo
