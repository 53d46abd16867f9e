/*
 * Shows one optional message in a tinted box whose colour is looked up from the active theme
 * whenever it is needed. setMessage() drives everything: it stores the text, shows or hides the
 * widget and announces a new message, while paintEvent() draws the box behind the icon and label.
 */
#include "ui/account/AuthMessage.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"
#include "ui/theme/ThemeSignals.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// Asks its owner for the glyph and the tone at each paint, so it stores no colour that a theme
// change could make stale. The owner outlives it as its ancestor.
class ToneIcon final : public QWidget {
public:
    ToneIcon(const AuthMessage* owner, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner) {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Icon::outlined(m_owner->isInfo() ? "info" : "error_outline")
            .paint(p, QRectF(rect()), 20, m_owner->tone());
    }

private:
    const AuthMessage* m_owner;
};

} // namespace

AuthMessage::AuthMessage(bool info, QWidget* parent)
    : LiveMessage(info ? Tone::Notice : Tone::Error, parent)
    , m_info(info) {
    auto* outer = new QVBoxLayout(this);
    // The 16 units below the box are part of this widget, so they disappear with it when it is
    // hidden.
    outer->setContentsMargins(0, 0, 0, 16);
    m_box = new QWidget(this);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(10);
    row->addWidget(new ToneIcon(this, m_box), 0, Qt::AlignTop);
    m_text = new TextLabel(QString(), TextStyle::BodyMedium, m_box);
    m_text->setWordWrap(true);
    m_text->setColorOf([this](const Theme&) { return tone(); });
    m_text->setAccessibleName(QString());
    row->addWidget(m_text, 1);
    outer->addWidget(m_box);
    setVisible(false);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, [this] { update(); });
}

QColor AuthMessage::tone() const {
    const Theme& theme = AppTheme::active();
    return theme.color(m_info ? theme.scheme.primary : theme.scheme.error);
}

void AuthMessage::setMessage(const std::optional<QString>& message) {
    // Must be worked out before m_message is overwritten. AuthMessages sets both boxes on every
    // change, so an unchanged error arrives here again when only the information changes, and it
    // must not be announced twice.
    const bool changed = message != m_message;
    m_message = message;
    m_text->setText(message.value_or(QString()));
    // A hidden widget takes no room in its layout.
    setVisible(message.has_value());
    if (!message)
        setAccessibleName(QString());
    else if (changed)
        announce(*message);
    m_text->setTextStyle(TextStyle::BodyMedium); // picks the tone up again
    update();
}

void AuthMessage::paintEvent(QPaintEvent*) {
    if (!m_message)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor t = tone();
    p.setPen(QPen(withOpacity(t, 0.25), 1));
    p.setBrush(withOpacity(t, 0.09));
    // The half-unit inset keeps the 1-unit edge, which is centred on its path, inside the box: at
    // a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    p.drawRoundedRect(QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

} // namespace vorimo
