#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace vorimo {

// A thin linear progress bar for work of unknown length: a rounded segment in the primary colour
// sweeps along a faint track while the bar is shown. With motion off it stands still in the
// middle. It reads "Working" to a screen reader and never takes the mouse.
class BusyBar final : public QWidget {
    Q_OBJECT

public:
    explicit BusyBar(QWidget* parent = nullptr);

    // True while the segment moves.
    bool isSweeping() const;
    QSize sizeHint() const override { return {200, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_phase; // 0..1 over one sweep
    QPointer<QVariantAnimation> m_sweep;
};

} // namespace vorimo
