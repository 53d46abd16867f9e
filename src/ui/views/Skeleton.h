#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractAnimation;

namespace vorimo {

// A placeholder box that pulses while content loads: on-surface at opacity 0.07, its opacity
// running 0.45 → 1 → 0.45 (850 ms each way, ease-in-out) for as long as it is shown. Without a
// width it takes the width its parent gives. With motion off it stands still at full opacity.
class Skeleton final : public QWidget {
    Q_OBJECT

public:
    explicit Skeleton(std::optional<qreal> width, qreal height, qreal radius = 10, QWidget* parent = nullptr);

    // The pulse's current opacity factor, 0.45 to 1.
    qreal pulse() const { return m_pulse; }
    bool isPulsing() const;
    qreal radius() const { return m_radius; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<qreal> m_width;
    qreal m_height;
    qreal m_radius;
    qreal m_pulse = 1;
    QPointer<QAbstractAnimation> m_animation;
};

} // namespace vorimo
