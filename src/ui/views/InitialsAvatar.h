#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace vorimo {

// A round avatar of diameter `size`: the name's initials on a gradient of the name's own colour.
class InitialsAvatar final : public QWidget {
    Q_OBJECT

public:
    InitialsAvatar(const QString& name, qreal size, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    QString initials() const;
    // Paints the avatar of `name` filling the circle of `box`: what the widget shows, for a view
    // that draws many avatars itself.
    static void paint(QPainter& painter, const QRectF& box, const QString& name);
    // The two layers of paint(), for a view that keeps the disc's picture (a handful of colours
    // serve any number of names): the disc on the gradient of `base`, and the initials over it.
    static void paintDisc(QPainter& painter, const QRectF& box, const QColor& base);
    static void paintInitials(QPainter& painter, const QRectF& box, const QString& name);
    // The name's colour, and the ink of the initials over it: dark over a light colour
    // (relative luminance above 0.55), else white.
    QColor base() const;
    static QColor inkOver(const QColor& base);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    qreal m_size;
};

} // namespace vorimo
