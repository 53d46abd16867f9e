#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QWidget>

namespace vorimo {

class TextLabel;

// A status pill whose text may run long: a tinted, rounded box with the icon and the text in the
// tint, the text wrapping onto further lines rather than widening the screen.
class NoticePill final : public QWidget {
    Q_OBJECT

public:
    // The corner radius of a pill of one line (a taller one keeps it).
    static constexpr qreal kRadius = 14;

    NoticePill(const QString& text, const QColor& color, const Icon& icon, QWidget* parent = nullptr);

    QString text() const;
    // As wide as the text on one line; narrower where the room is, the text then wrapping.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    TextLabel* m_label = nullptr;
};

} // namespace vorimo
