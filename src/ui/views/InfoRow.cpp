/*
 * Combines laid-out text with painted icons: the labels sit in a layout whose side margins leave
 * room for what paintEvent() draws there. Whether a callback was given decides everything about
 * tapping, from the interactive state and the click connection to the chevron and its margin. That
 * choice is made at construction and holds for the row's life.
 */
#include "ui/views/InfoRow.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// The constructor's margins and the boxes in paintEvent() both build on these sizes, so the text
// keeps clear of the icons when they change.
constexpr qreal kInfoIconSize = 20;
constexpr qreal kChevronSize = 20;
constexpr int kInfoGap = 14;

} // namespace

InfoRow::InfoRow(const Icon& icon, const QString& label, const std::optional<QString>& value,
                 std::function<void()> onTap, QWidget* parent)
    : TapSurface(parent)
    , m_icon(icon)
    , m_onTap(std::move(onTap)) {
    setRadius(12);
    // Tests the member, not the parameter, whose content was moved away in the initialiser list.
    setInteractive(static_cast<bool>(m_onTap));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The left margin comes to 20 + 14 = 34. With a callback the right one is 20 + 8 = 28, and as
    // the chevron's box spans from 24 to 4 px before the edge, 4 px stay free on both its sides.
    auto* row = new QHBoxLayout(this);
    // The icon is painted in the left margin, the chevron in the right one.
    row->setContentsMargins(static_cast<int>(kInfoIconSize) + kInfoGap, 10,
                            m_onTap ? static_cast<int>(kChevronSize) + 8 : 0, 10);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_label = new TextLabel(label, TextStyle::LabelSmall, this);
    m_label->setColorOf(TextLabel::onSurfaceVariant());
    m_value = new TextLabel(shownValue(value), TextStyle::BodyLarge, this);
    m_value->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 600));
    m_value->setWordWrap(true);
    texts->addWidget(m_label);
    texts->addWidget(m_value);
    row->addLayout(texts, 1);

    // Built from the text on show, so a missing value is announced with the same dash that is
    // seen.
    setAccessibleName(label + QLatin1Char(' ') + m_value->text());
    if (m_onTap)
        connect(this, &TapSurface::clicked, this, [this] { m_onTap(); });
}

QString InfoRow::shownValue(const std::optional<QString>& value) {
    // The test for an absent value must come first, since the second one dereferences the
    // optional. Trimming serves the test alone: three spaces give the dash, but " a " comes back
    // with its spaces.
    if (!value || value->trimmed().isEmpty())
        return QStringLiteral("\u2014");
    return *value;
}

void InfoRow::paintEvent(QPaintEvent*) {
    const QColor muted = QColor::fromRgba(AppTheme::active().scheme.onSurfaceVariant);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn first so that the icon and the chevron lie on top of it.
    paintStates(painter);
    // Both icons centre on the row's height, which grows when the value wraps: at 60 px the icon
    // spans 20 to 40.
    const qreal mid = height() / 2.0;
    m_icon.paint(painter, QRectF(0, mid - kInfoIconSize / 2, kInfoIconSize, kInfoIconSize), kInfoIconSize,
                 muted);
    if (m_onTap) {
        const QRectF box(width() - kChevronSize - 4, mid - kChevronSize / 2, kChevronSize, kChevronSize);
        Icon::named("chevron_right").paint(painter, box, kChevronSize, muted);
    }
}

} // namespace vorimo
