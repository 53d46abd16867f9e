#pragma once

#include <QWidget>

namespace vorimo {

// The logo tile at any size, with its amber shadow; on the brand gradient (`onDark`) it also
// has a faint white edge along the inside of its outline.
class AppLogo final : public QWidget {
    Q_OBJECT

public:
    explicit AppLogo(qreal size = 44, bool onDark = false, QWidget* parent = nullptr);

    qreal logoSize() const { return m_size; }
    bool isOnDark() const { return m_onDark; }
    // Width of the light edge: 0.02 × size on dark, none otherwise.
    qreal edgeWidth() const { return m_onDark ? 0.02 * m_size : 0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
    bool m_onDark;
};

} // namespace vorimo
