/*
 * Builds a card for one count in the constructor: badge, caption and number are stacked in a plain
 * body widget, the body goes into an AppCard, and a layout without margins makes that card fill
 * the figure. The number is set here once and has no setter; value() reads it back from the label
 * that shows it.
 */
#include "ui/recon/ReportFigure.h"

#include "ui/kit/FitLabel.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"

#include <QVBoxLayout>

namespace vorimo {

ReportFigure::ReportFigure(const QString& label, int value, const Icon& icon, const QColor& color,
                           QWidget* parent)
    : QWidget(parent)
    , m_labelText(label) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new IconBadge(icon, color, 28, body), 0, Qt::AlignLeft);
    column->addSpacing(8);
    auto* caption = new TextLabel(label, TextStyle::BodySmall, body);
    caption->setColorOf(TextLabel::onSurfaceVariant());
    caption->setWordWrap(true);
    column->addWidget(caption);
    column->addSpacing(2);
    const QFont figure = TypeScale::font(TypeScale::spec(TextStyle::TitleLarge).size, 800, -0.3);
    m_value = new FitLabel(QString::number(value), figure, TextLabel::onSurface(), body);
    column->addWidget(m_value);
    auto* card = new AppCard(body, QMargins(14, 14, 14, 12), {}, std::nullopt, this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
    // Equal thirds of whatever width the row has.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Caption and count are joined into one name, so the label "Different" with the value 3 is
    // named "Different 3".
    setAccessibleName(label + QLatin1Char(' ') + QString::number(value));
}

QString ReportFigure::value() const {
    return m_value->text();
}

} // namespace vorimo
