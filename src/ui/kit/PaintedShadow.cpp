#include "ui/kit/PaintedShadow.h"

#include "ui/kit/Shadow.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <tuple>

namespace vorimo {
namespace {

// The rounded shape the shadow falls from; only the picture below paints one.
class ShadowCaster final : public QWidget {
public:
    ShadowCaster(qreal radius, QWidget* parent)
        : QWidget(parent)
        , m_radius(radius) {}

    static QPainterPath outline(const QRectF& rect, qreal radius) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline(QRectF(rect()), m_radius), Qt::black);
    }

private:
    qreal m_radius;
};

// The blur comes from Qt's own drop-shadow effect, applied once to a caster off screen; the
// caster's own shape is then cut out, so only the shadow around it is left.
QImage paintedShadowPicture(QSize size, qreal radius, int level, qreal dpr, int reach) {
    QImage picture = Shadow::picture(size, reach, dpr, [radius, level](QWidget* holder) {
        auto* caster = new ShadowCaster(radius, holder);
        Shadow::elevation(caster, level);
        return caster;
    });
    QPainter cut(&picture);
    cut.setRenderHint(QPainter::Antialiasing);
    cut.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    cut.fillPath(ShadowCaster::outline(QRectF(QPointF(reach, reach), QSizeF(size)), radius), Qt::black);
    return picture;
}

} // namespace

PaintedShadow::PaintedShadow(QWidget* target, int level, qreal radius)
    : QWidget(target->parentWidget())
    , m_target(target)
    , m_level(level)
    , m_radius(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
    follow();
}

void PaintedShadow::setRadius(qreal radius) {
    if (radius == m_radius)
        return;
    m_radius = radius;
    update();
}

int PaintedShadow::reach() const {
    // Offset and blur of the deepest level, with room for the blur's soft edge.
    return 8 + 18 + 2;
}

QImage PaintedShadow::picture(qreal devicePixelRatio) const {
    if (!m_target)
        return {};
    // Shadow::elevation draws in the theme's shadow colour, so the picture is the theme's too.
    using Key = std::tuple<int, int, qreal, int, qreal, QRgb>;
    static std::map<Key, QImage> pictures;
    const Key key{m_target->width(), m_target->height(), m_radius,
                  m_level,           devicePixelRatio,   AppTheme::active().scheme.shadow};
    if (const auto it = pictures.find(key); it != pictures.end())
        return it->second;
    QImage made = paintedShadowPicture(m_target->size(), m_radius, m_level, devicePixelRatio, reach());
    pictures.emplace(key, made);
    return made;
}

bool PaintedShadow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaintedShadow::follow() {
    if (!m_target)
        return;
    const int r = reach();
    setGeometry(m_target->geometry().adjusted(-r, -r, r, r));
    setVisible(m_target->isVisibleTo(parentWidget()));
    stackUnder(m_target);
}

void PaintedShadow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture(devicePixelRatioF()));
}

} // namespace vorimo
