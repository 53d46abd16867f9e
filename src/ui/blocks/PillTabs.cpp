#include "ui/blocks/PillTabs.h"

#include "ui/blocks/PillTab.h"
#include "ui/blocks/TabController.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/Shadow.h"
#include "ui/layout/SideScrollArea.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"
#include "ui/theme/ThemeSignals.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <tuple>

namespace vorimo {
namespace {

constexpr int kSideSpace = 16;
constexpr int kTopSpace = 4;
constexpr int kBottomSpace = 8;
constexpr int kInset = 3; // between the track's edge and the tabs
constexpr int kSlideMs = 250;
// Short of width, the tabs from four on give up room around their labels down to this, before
// the bar scrolls.
constexpr int kLeastPadding = 6;

// The pill as the indicator paints it, shadowed by a drop-shadow effect.
class PillTabsPillFace final : public QWidget {
public:
    PillTabsPillFace(const QColor& fill, QWidget* parent)
        : QWidget(parent)
        , m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    QColor m_fill;
};

// The filled pill of `pill` size with its soft shadow, kIndicatorReach wider on each side. A
// live drop-shadow effect blurs on every paint of the bar, and the bar is built anew with each
// page, so the picture is drawn once through the effect per size, colour and pixel ratio. The
// slide passes through many sizes: the pictures are few enough to forget all at once.
QImage pillTabsIndicatorPicture(const QSize& pill, const QColor& fill, qreal dpr) {
    using Key = std::tuple<int, int, QRgb, qreal>;
    static std::map<Key, QImage> pictures;
    const Key key{pill.width(), pill.height(), fill.rgba(), dpr};
    if (const auto it = pictures.find(key); it != pictures.end())
        return it->second;
    if (pictures.size() >= 64)
        pictures.clear();
    const QImage picture = Shadow::picture(pill, PillTabs::kIndicatorReach, dpr, [&fill](QWidget* holder) {
        auto* face = new PillTabsPillFace(fill, holder);
        Shadow::apply(face, withOpacity(fill, 0.3), QPointF(0, 3), 8);
        return face;
    });
    pictures.emplace(key, picture);
    return picture;
}

// The filled pill behind the selected tab with its shadow around it: its geometry is the pill's
// box grown by kIndicatorReach on each side.
class PillTabsIndicator final : public QWidget {
public:
    explicit PillTabsIndicator(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const int reach = PillTabs::kIndicatorReach;
        const QSize pill = size() - QSize(2 * reach, 2 * reach);
        if (pill.isEmpty())
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0),
                          pillTabsIndicatorPicture(pill, QColor::fromRgba(AppTheme::active().scheme.primary),
                                                   devicePixelRatioF()));
    }
};

QRect pillTabsIndicatorBox(const QRect& pill) {
    const int reach = PillTabs::kIndicatorReach;
    return pill.adjusted(-reach, -reach, reach, reach);
}

} // namespace

PillTabs::PillTabs(const QStringList& labels, TabController* controller, QWidget* parent)
    : QWidget(parent)
    , m_labels(labels) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    m_strip = new QWidget;
    // The tabs stand in a page-tab list: a screen reader says "2 of 4" and which is selected.
    KitAccessibility::markTabList(m_strip);
    auto* row = new QHBoxLayout(m_strip);
    row->setSpacing(0);
    if (isScrollable()) {
        outer->setContentsMargins(kSideSpace, kTopSpace, kSideSpace, kBottomSpace);
        m_scroll = new SideScrollArea(this);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->viewport()->setAutoFillBackground(false);
        // Its strip is made transparent by the application's style sheet: a sheet of its own would
        // restyle the bar's whole subtree each time the page is reparented.
        m_scroll->setObjectName(QStringLiteral("vorimoPillTabsScroll"));
        row->setContentsMargins(kInset, kInset, kInset, kInset);
        m_scroll->setWidget(m_strip);
        outer->addWidget(m_scroll);
    } else {
        // The tabs lie straight on the track, so the indicator's shadow is not cut.
        outer->setContentsMargins(0, 0, 0, 0);
        row->setContentsMargins(kSideSpace + kInset, kTopSpace + kInset, kSideSpace + kInset,
                                kBottomSpace + kInset);
        m_strip->setParent(this);
        outer->addWidget(m_strip);
    }
    m_indicator = new PillTabsIndicator(m_strip);
    for (int i = 0; i < labels.size(); ++i) {
        auto* tab = new PillTab(labels[i], m_strip);
        // Shared equally up to three; from four on each keeps its natural width.
        tab->setSizePolicy(isScrollable() ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(tab, isScrollable() ? 0 : 1);
        connect(tab, &TapSurface::clicked, this, [this, i] { select(i, false); });
        connect(tab, &PillTab::stepRequested, this, [this, i](int step) { select(i + step, true); });
        m_tabs.append(tab);
    }
    if (isScrollable())
        row->addStretch(1);
    m_indicator->lower();
    if (controller)
        attach(controller);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

void PillTabs::attach(TabController* controller) {
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    connect(controller, &TabController::currentChanged, this, [this] { sync(true); });
    sync(false);
}

void PillTabs::select(int index, bool focus) {
    if (index < 0 || index >= m_tabs.size())
        return;
    if (!m_controller)
        attach(new TabController(static_cast<int>(m_tabs.size()), this));
    m_controller->setCurrentIndex(index);
    if (focus)
        m_tabs[index]->setFocus(Qt::TabFocusReason);
}

void PillTabs::sync(bool animate) {
    const int current = m_controller ? m_controller->currentIndex() : 0;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setSelected(i == current);
    if (m_tabs.isEmpty()) {
        m_indicator->hide();
        return;
    }
    PillTab* tab = m_tabs.value(current, m_tabs.first());
    if (m_strip->layout())
        m_strip->layout()->activate();
    const QRect target = pillTabsIndicatorBox(tab->geometry());
    if (animate && isVisible() && m_indicator->geometry().isValid() && !m_indicator->geometry().isEmpty()) {
        auto* slide = new QPropertyAnimation(m_indicator, "geometry", m_indicator);
        slide->setDuration(kSlideMs);
        slide->setStartValue(m_indicator->geometry());
        slide->setEndValue(target);
        slide->setEasingCurve(Motion::easeOut());
        Motion::run(slide);
    } else {
        m_indicator->setGeometry(target);
    }
    if (m_scroll)
        m_scroll->ensureWidgetVisible(tab, kSideSpace, 0);
}

QRect PillTabs::trackRect() const {
    return rect().adjusted(kSideSpace, kTopSpace, -kSideSpace, -kBottomSpace);
}

QRect PillTabs::indicatorRect() const {
    const int reach = kIndicatorReach;
    return QRect(m_indicator->mapTo(this, QPoint(reach, reach)),
                 m_indicator->size() - QSize(2 * reach, 2 * reach));
}

QSize PillTabs::sizeHint() const {
    int natural = 0;
    for (const PillTab* tab : m_tabs)
        natural += tab->sizeHint().width();
    return {natural + 2 * (kSideSpace + kInset), kHeight};
}

QSize PillTabs::minimumSizeHint() const {
    return {2 * (kSideSpace + kInset), kHeight};
}

void PillTabs::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_controller) {
        if (TabController* enclosing = TabController::of(parentWidget()))
            attach(enclosing);
        else
            attach(new TabController(static_cast<int>(m_tabs.size()), this));
    }
    fitTabs();
    sync(false);
}

void PillTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitTabs();
    sync(false);
}

void PillTabs::fitTabs() {
    if (!isScrollable() || m_tabs.isEmpty())
        return;
    const int room = width() - 2 * (kSideSpace + kInset);
    int labels = 0;
    for (const PillTab* tab : m_tabs)
        labels += tab->labelWidth();
    const auto count = static_cast<int>(m_tabs.size());
    const int padding = std::clamp((room - labels) / (2 * count), kLeastPadding, PillTab::kPadding);
    for (PillTab* tab : m_tabs)
        tab->setPadding(padding);
    if (m_strip->layout())
        m_strip->layout()->activate();
}

bool PillTabs::isScrolling() const {
    return m_scroll && m_scroll->canScroll();
}

void PillTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(QColor::fromRgba(AppTheme::active().scheme.onSurface), 0.05));
    painter.drawRoundedRect(QRectF(trackRect()), 14, 14);
}

} // namespace vorimo
