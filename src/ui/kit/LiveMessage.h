#pragma once

#include <QWidget>

namespace vorimo {

// A message screen readers hear when it appears, without taking focus (a toast, an error
// banner): a node named by the message, an alert for an error and a notification otherwise.
// Subclasses show themselves, then announce().
class LiveMessage : public QWidget {
    Q_OBJECT

public:
    enum class Tone { Notice, Error };

    Tone tone() const { return m_tone; }

protected:
    explicit LiveMessage(Tone tone, QWidget* parent = nullptr);

    void setTone(Tone tone) { m_tone = tone; }
    // Names the node by `message` and, while it shows, tells screen readers of it (a name change
    // and an alert on the node), each time anew, also when the text is the same.
    void announce(const QString& message);

private:
    Tone m_tone;
};

} // namespace vorimo
