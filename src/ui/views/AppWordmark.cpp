/*
 * Builds one brand block in which the logo, the gap and the name all scale from a single size,
 * while the tag keeps its own font. The constructor does the whole assembly: a row with no spacing
 * holds the logo, an explicit gap and a column with the name over the tag. After that the layouts
 * place everything.
 */
#include "ui/views/AppWordmark.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppLogo.h"
#include "ui/views/ProductTag.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace vorimo {

AppWordmark::AppWordmark(qreal size, bool onDark, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_logo = new AppLogo(size, onDark, this);
    row->addWidget(m_logo, 0, Qt::AlignVCenter);
    // gap() reads m_size, which the initialiser list has already set. For size 44 it is 12.32, so
    // the row gets 12 px.
    row->addSpacing(static_cast<int>(std::round(gap())));

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_name = new TextLabel(QStringLiteral("Vorimo"), TextStyle::TitleLarge, this);
    // For size 44 the font is 22 and the fixed height set below is 24.2 rounded up to 25.
    m_name->setFontOverride(nameFont(size));
    if (onDark)
        m_name->setColorOf(TextLabel::fixed(Qt::white));
    // Line height 1.1 of the font size.
    m_name->setFixedHeight(static_cast<int>(std::ceil(0.5 * size * 1.1)));
    m_tag = new ProductTag(onDark, this);
    column->addWidget(m_name, 0, Qt::AlignLeft);
    column->addSpacing(4);
    column->addWidget(m_tag, 0, Qt::AlignLeft);
    row->addLayout(column);
}

QFont AppWordmark::nameFont(qreal size) {
    return TypeScale::font(0.5 * size, 800, -0.3);
}

} // namespace vorimo
