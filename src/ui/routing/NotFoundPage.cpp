#include "ui/routing/NotFoundPage.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// The icon in its tinted circle.
class IconCircle final : public QWidget {
public:
    explicit IconCircle(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(88, 88);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = AppTheme::active();
        const QColor primary = theme.color(theme.scheme.primary);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(primary, 0.08));
        p.drawEllipse(rect());
        Icon::named("search_off").paint(p, QRectF(rect()), 40, primary);
    }
};

} // namespace

NotFoundPage::NotFoundPage(const QString& location, QWidget* parent)
    : QWidget(parent)
    , m_location(location) {
    setAccessibleName(title());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 48, 32, 48);
    column->setSpacing(0);
    column->addStretch(1);
    auto* circle = new IconCircle(this);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    auto* heading = new TextLabel(title(), TextStyle::TitleMedium, this);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    column->addSpacing(6);
    auto* where = new TextLabel(location, TextStyle::BodyMedium, this);
    where->setColorOf(TextLabel::onSurfaceVariant());
    where->setAlignment(Qt::AlignHCenter);
    where->setWordWrap(true);
    where->setObjectName(QStringLiteral("notFoundLocation"));
    column->addWidget(where);
    column->addStretch(1);
}

} // namespace vorimo
