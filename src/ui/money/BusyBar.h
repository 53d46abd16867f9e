#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace vorimo {

// An indeterminate linear progress bar, 4 high: a segment in primary sweeping along a soft
// track while shown (still, a third of the way in, with motion off).
class BusyBar final : public QWidget {
    Q_OBJECT

public:
    explicit BusyBar(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {120, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_phase = 0.35;
    QPointer<QVariantAnimation> m_sweep;
};

} // namespace vorimo
