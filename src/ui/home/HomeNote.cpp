/*
 * Puts a badge, a wrapping sentence and, if there is something to tap, a chevron into one card.
 * The given colour is used for the badge, the chevron and, at a tenth of its strength, the card's
 * tint.
 */
#include "ui/home/HomeNote.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vorimo {

HomeNote::HomeNote(const Icon& icon, const QColor& color, const QString& text, bool semiBold,
                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconBadge(icon, color, 40), 0, Qt::AlignVCenter);
    m_text = new TextLabel(text, TextStyle::BodyMedium);
    if (semiBold)
        m_text->setFontOverride(TypeScale::font(TextStyle::BodyMedium, 600));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    // Tested before the card is made, because onTap is moved into the card below and must not be
    // relied on after that.
    const bool tappable = static_cast<bool>(onTap);
    if (tappable) {
        auto* chevron = new QLabel();
        chevron->setPixmap(Icon::named("chevron_right").pixmap(22, color, devicePixelRatioF()));
        // The label lets the mouse through, so a click on the chevron reaches the card, which
        // holds the tap.
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_chevron = chevron;
        row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    }
    m_card = new AppCard(content, QMargins(16, 14, 14, 14), std::move(onTap), withOpacity(color, 0.1));
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_card);
}

bool HomeNote::isTappable() const {
    return m_card->isTappable();
}

} // namespace vorimo
