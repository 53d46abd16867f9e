/*
 * Stacks an icon circle, a title and the optional parts in a column that is kept in the middle of
 * the view, then animates that column once. The constructor decides for good which optional parts
 * exist: an empty message or a null action adds neither a widget nor its gap. showEvent() later
 * starts the entrance, guarded by m_entered.
 */
#include "ui/views/EmptyState.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"
#include "ui/theme/ThemeSignals.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kCircle = 88;
constexpr qreal kIconSize = 40;
constexpr int kEnterMs = 300;

// The icon in its primary-tinted circle.
class IconCircle final : public QWidget {
public:
    IconCircle(const Icon& icon, QWidget* parent)
        : QWidget(parent)
        , m_icon(icon) {
        setFixedSize(kCircle, kCircle);
        // The colour is read from the active theme in each paintEvent, so a theme change needs
        // only a repaint. The connection ends with this widget, which is its receiver.
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor primary = QColor::fromRgba(AppTheme::active().scheme.primary);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(primary, 0.08));
        painter.drawEllipse(QRectF(rect()));
        m_icon.paint(painter, QRectF(rect()), kIconSize, primary);
    }

private:
    Icon m_icon;
};

} // namespace

EmptyState::EmptyState(const Icon& icon, const QString& title, const QString& message, QWidget* action,
                       QWidget* parent)
    : QWidget(parent)
    , m_action(action) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 48, 32, 48);
    // This stretch and the equal one after the column share the spare height, which keeps the
    // column vertically centred. With none to spare, the 48 px margins still hold.
    outer->addStretch(1);
    m_column = new QWidget(this);
    outer->addWidget(m_column);
    outer->addStretch(1);

    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new IconCircle(icon, m_column), 0, Qt::AlignHCenter);
    column->addSpacing(18);
    m_title = new TextLabel(title, TextStyle::TitleMedium, m_column);
    m_title->setHeading(true);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    if (!message.isEmpty()) {
        column->addSpacing(6);
        m_message = new TextLabel(message, TextStyle::BodyMedium, m_column);
        m_message->setColorOf(TextLabel::onSurfaceVariant());
        m_message->setAlignment(Qt::AlignHCenter);
        m_message->setWordWrap(true);
        column->addWidget(m_message);
    }
    // Reparenting hands the action to the column, so it is destroyed with the view and fades and
    // scales with the other parts. A caller can create it without a parent.
    if (m_action) {
        column->addSpacing(18);
        m_action->setParent(m_column);
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }
}

void EmptyState::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event whenever it becomes visible again, for instance on returning to
    // its page. The flag keeps the entrance from replaying then.
    if (m_entered)
        return;
    m_entered = true;
    // Both effects run on the inner column and share one duration, so they end together and the
    // view's own geometry stays out of it.
    Motion::fade(m_column, 0.0, 1.0, kEnterMs);
    Motion::scale(m_column, 0.96, 1.0, kEnterMs);
}

} // namespace vorimo
