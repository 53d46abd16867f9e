/*
 * Shows one optional message in a tinted box and hides itself when there is none. setMessage sets
 * the text and visibility on each call, but announces, counts and animates only a message that
 * differs from the last value. The banner itself paints the fill and border, behind its child
 * m_box and at that child's geometry.
 */
#include "ui/account/ErrorBanner.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"
#include "ui/theme/Motion.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// Looks up the theme at each paint, so a repaint is enough to take on a new error colour.
class ErrorIcon final : public QWidget {
public:
    explicit ErrorIcon(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = AppTheme::active();
        QPainter p(this);
        Icon::named("error_outline").paint(p, QRectF(rect()), 20, theme.color(theme.scheme.error));
    }
};

} // namespace

ErrorBanner::ErrorBanner(QWidget* parent)
    : LiveMessage(Tone::Error, parent) {
    setObjectName(QStringLiteral("errorBanner"));
    auto* outer = new QVBoxLayout(this);
    // The 14 px below the box belong to the banner, so the gap to the next widget disappears when
    // the banner hides.
    outer->setContentsMargins(0, 0, 0, 14);
    m_box = new QWidget(this);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new ErrorIcon(m_box), 0, Qt::AlignTop);
    m_text = new TextLabel(QString(), TextStyle::BodyMedium, m_box);
    m_text->setWordWrap(true);
    m_text->setColorOf(TextLabel::error());
    row->addWidget(m_text, 1);
    outer->addWidget(m_box);
    setVisible(false);
}

void ErrorBanner::setMessage(const std::optional<QString>& message) {
    // Compared before m_message is overwritten. Clearing counts as a change, so the same text
    // shakes again after it: "A", "A", none, "A" raises the count by two.
    const bool changed = message != m_message;
    m_message = message;
    m_text->setText(message.value_or(QString()));
    setVisible(message.has_value());
    if (!message)
        setAccessibleName(QString());
    if (message && changed) {
        announce(*message);
        ++m_shown;
        Motion::fade(m_box, 0.0, 1.0, 250);
        Motion::shake(m_box, 8, 380);
    }
    update();
}

void ErrorBanner::paintEvent(QPaintEvent*) {
    if (!m_message)
        return;
    const Theme& theme = AppTheme::active();
    const QColor error = theme.color(theme.scheme.error);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withOpacity(error, 0.3), 1));
    p.setBrush(withOpacity(error, 0.08));
    // Drawn around m_box and not the whole banner, which leaves the bottom margin unpainted.
    p.drawRoundedRect(QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

} // namespace vorimo
