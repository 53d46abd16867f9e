#include "ui/blocks/HeroFigure.h"

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/theme/ColorMath.h"

#include <QVBoxLayout>

namespace vorimo {

HeroFigure::HeroFigure(const QString& label, const QString& value, const QString& note, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_label = new ElidedLabel(label, TypeScale::font(13, 600), TextLabel::fixed(withOpacity(Qt::white, 0.78)),
                              this);
    column->addWidget(m_label);
    column->addSpacing(4);
    m_value = new FitLabel(value, TypeScale::font(32, 800, -0.5), TextLabel::fixed(Qt::white), this);
    column->addWidget(m_value);
    column->addSpacing(2);
    // An empty note still holds its line: the label's height is that of its font.
    m_note = new ElidedLabel(note, TypeScale::font(12.5, 600), TextLabel::fixed(Qt::white), this);
    column->addWidget(m_note);
    setAccessibleName(label + QLatin1Char(' ') + value +
                      (note.isEmpty() ? QString() : QLatin1Char(' ') + note));
}

void HeroFigure::setNoteColor(const QColor& color) {
    m_note->setColorOf(TextLabel::fixed(color));
}

} // namespace vorimo
