#pragma once

#include <QColor>
#include <QWidget>

namespace vorimo {

// A figure or sentence a keyboard user reaches by Tab, so that a screen reader (which follows the
// focus in a desktop program) says it with its label: "Balance KES 32,800 ...". It holds one
// child, is read by its reading alone (no role said after it), and tints its rounded box while it
// shows the focus ring (FocusRing). The child sits the ring's room inside the stop, so that the
// ring runs round its text, never across it. It does nothing on a press: it only reads.
class ReadingStop final : public QWidget {
    Q_OBJECT

public:
    // How strong the focus layer is, of its tint.
    static constexpr qreal kFocusLayer = 0.12;

    explicit ReadingStop(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // What a screen reader says on arriving; empty reads the content's own accessible name (a
    // label's: its text).
    void setReading(const QString& reading);
    QString reading() const;
    // The tint of the focus layer (the text colour it sits under; the theme's by default).
    void setFocusTint(const QColor& tint);
    // For a content with its own rounded edge and padding (a card): the ring runs along that edge,
    // with the given corner radius, and the content fills the stop.
    void setRingAlongContent(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* m_content = nullptr;
    QString m_reading;
    QColor m_tint;
    qreal m_radius = 0;
};

} // namespace vorimo
