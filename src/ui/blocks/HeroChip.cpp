#include "ui/blocks/HeroChip.h"

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kPad = 12;
constexpr qreal kHeroIconSize = 20;
constexpr qreal kCaptionOpacity = 0.88;

// The chip's fill: navy, as strong as its caption (the faintest thing on it) needs to stand out
// by 4.5:1 where the brand gradient is lightest, under the focus's white layer too; its figure
// and icon then stand out by more.
QColor heroChipFill() {
    const QColor navy = QColor::fromRgba(AppColors::navy);
    return withOpacity(navy,
                       leastBacking(navy, AppColors::brandLightest(), withOpacity(Qt::white, kCaptionOpacity),
                                    4.6, withOpacity(Qt::white, TapSurface::kFocusLayer)));
}

} // namespace

HeroChip::HeroChip(const Icon& icon, const QString& label, const QString& value, std::function<void()> onTap,
                   QWidget* parent)
    : TapSurface(parent)
    , m_icon(icon)
    , m_onTap(std::move(onTap)) {
    setRadius(18);
    setStateColor(Qt::white);
    // Without an action it is a plain panel: no focus, no hover, no ripple.
    setInteractive(static_cast<bool>(m_onTap));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // The icon is painted in the left part of the padding.
    row->setContentsMargins(kPad + static_cast<int>(kHeroIconSize) + 10, kPad, kPad, kPad);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_label = new ElidedLabel(label, TypeScale::font(11.5, 600),
                              TextLabel::fixed(withOpacity(Qt::white, kCaptionOpacity)), this);
    m_value = new FitLabel(value, TypeScale::font(15, 800), TextLabel::fixed(Qt::white), this);
    texts->addWidget(m_label);
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    setAccessibleName(label + QLatin1Char(' ') + value);
    connect(this, &TapSurface::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

void HeroChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    static const QColor fill = heroChipFill();
    painter.fillPath(shape(), fill);
    paintStates(painter);
    const QRectF box(kPad, (height() - kHeroIconSize) / 2, kHeroIconSize, kHeroIconSize);
    // White: gold on the brand gradient cannot be told from it.
    m_icon.paint(painter, box, kHeroIconSize, Qt::white);
}

} // namespace vorimo
