#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace vorimo {

// A member's figure as a small pill: the icon and the bold text in `color`, on `color` at 10 %.
class MemberChip final : public QWidget {
    Q_OBJECT

public:
    MemberChip(const Icon& icon, const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    QString m_text;
    QColor m_color;
};

} // namespace vorimo
