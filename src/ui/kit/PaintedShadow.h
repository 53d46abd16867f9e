#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace vorimo {

// A soft elevation shadow under a rounded widget, painted from a kept picture by a sibling that
// stays just below it and follows its geometry and visibility. A drop-shadow effect renders its
// widget again for every repaint of what lies around it: under a floating button over a list that
// scrolls, that was a render of the button in every frame. Pictures are kept per size, corner,
// level, colour and pixel ratio, and the colour follows the theme.
class PaintedShadow final : public QWidget {
    Q_OBJECT

public:
    // `target` must have a parent; the shadow becomes its sibling. `level` as Shadow::elevation.
    PaintedShadow(QWidget* target, int level, qreal radius);

    void setRadius(qreal radius);
    // How far the shadow reaches beyond each edge of the target.
    int reach() const;
    // The shadow of a `size` rectangle with `radius` corners, `reach()` larger on every side,
    // empty where the rectangle itself lies (the target covers it).
    QImage picture(qreal devicePixelRatio) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
    int m_level;
    qreal m_radius;
};

} // namespace vorimo
