/*
 * Looks up an icon's code point by name and draws it as text in the font of its style. The pixmaps
 * and the QIcon are built through paint(), which takes its font from font() and its text from
 * glyph(). Fonts::load() has to succeed first, because the family name is empty until then.
 */
#include "ui/theme/Icon.h"

#include "ui/theme/IconCodepoints.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>

namespace vorimo {
namespace {

Q_LOGGING_CATEGORY(lcIcon, "vorimo.theme.icon")

} // namespace

Icon Icon::named(std::string_view name, IconStyle style) {
    const char32_t cp = iconCodepoint(name);
    if (cp == 0)
        qCWarning(lcIcon) << "unknown icon"
                          << QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
    return Icon{cp, style};
}

QString Icon::glyph() const {
    if (isNull())
        return {};
    // A code point above U+FFFF becomes a surrogate pair here, which a single QChar could not
    // hold.
    const char32_t cp[] = {codepoint};
    return QString::fromUcs4(cp, 1);
}

QFont Icon::font(qreal size) const {
    QFont f(Fonts::iconFamily(style));
    // Qt refuses pixel sizes below 1, so a size of 0.3, which rounds to 0, is raised to 1.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

void Icon::paint(QPainter& painter, const QRectF& box, qreal size, const QColor& color) const {
    if (isNull())
        return;
    const QFont f = font(size);
    const QFontMetricsF metrics(f);
    const QString text = glyph();
    // Each glyph is drawn on a square em box resting on the baseline: centring the line box
    // centres the symbol.
    const QPointF origin(box.center().x() - metrics.horizontalAdvance(text) / 2.0,
                         box.center().y() + (metrics.ascent() - metrics.descent()) / 2.0);
    painter.save();
    painter.setFont(f);
    painter.setPen(color);
    // The point is the baseline: with ascent 20 and descent 4 it lies 8 below the box's centre.
    painter.drawText(origin, text);
    painter.restore();
}

QPixmap Icon::pixmap(int size, const QColor& color, qreal devicePixelRatio) const {
    // Size 24 at ratio 2 allocates 48 by 48 device pixels, while painting stays in 24 logical
    // ones.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRectF(0, 0, size, size), size, color);
    return pm;
}

QIcon Icon::qicon(int size, const QColor& color) const {
    QIcon icon;
    icon.addPixmap(pixmap(size, color, 1.0));
    icon.addPixmap(pixmap(size, color, 2.0));
    return icon;
}

} // namespace vorimo
