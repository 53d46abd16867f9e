#include "ui/tour/TourOverlay.h"

#include "ui/kit/Button.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/IconView.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/Paragraph.h"
#include "ui/kit/ReaderNotice.h"
#include "ui/kit/Shadow.h"
#include "ui/kit/TabStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/platform/Haptics.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"
#include "ui/theme/TypeScale.h"
#include "ui/tour/AccessibleTourOverlay.h"
#include "ui/tour/TourGeometry.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kFadeMs = 260;
const QColor kDim(0, 0, 0, static_cast<int>(0.62 * 255));
constexpr qreal kBodyLineHeight = 1.4;

// The card's surface: the scheme's surface colour, rounded by 24.
class CardSurface final : public QWidget {
public:
    explicit CardSurface(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 24, 24);
        painter.fillPath(path, QColor::fromRgba(AppTheme::active().scheme.surface));
    }
};

} // namespace

TourOverlay::TourOverlay(QList<TourStep> steps, QWidget* area, std::shared_ptr<Haptics> haptics,
                         std::function<void()> onDone)
    : QWidget(area->parentWidget())
    , m_steps(std::move(steps))
    , m_area(area)
    , m_haptics(std::move(haptics))
    , m_onDone(std::move(onDone)) {
    AccessibleTourOverlay::install();
    setObjectName(QStringLiteral("tourOverlay"));
    setAccessibleName(QStringLiteral("App tour"));
    // While the tour shows, the page below is out of a screen reader's reach.
    KitAccessibility::setCoversPages(this, true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);

    m_card = new CardSurface(this);
    Shadow::elevation(m_card, 12);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(18, 16, 12, 10);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    m_iconBox = new IconView(Icon(), &ColorScheme::primary, 22, 24, m_card);
    head->addWidget(m_iconBox, 0, Qt::AlignVCenter);
    m_title = new TextLabel(QString(), TextStyle::TitleMedium, m_card);
    m_title->setFontOverride(TypeScale::font(17, 600));
    m_title->setWordWrap(true);
    head->addWidget(m_title, 1);
    m_counter = new TextLabel(QString(), TextStyle::LabelMedium, m_card);
    m_counter->setFontOverride(TypeScale::font(12, 400));
    m_counter->setColorOf(TextLabel::onSurfaceVariant());
    head->addWidget(m_counter, 0, Qt::AlignVCenter);
    column->addLayout(head);
    column->addSpacing(6);
    m_body = new Paragraph(QString(), TypeScale::font(TextStyle::BodyMedium), kBodyLineHeight,
                           TextLabel::onSurfaceVariant(), m_card);
    column->addWidget(m_body);
    column->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    m_skip = new Button(Button::Kind::Text, QStringLiteral("Skip tour"), m_card);
    m_next = new Button(Button::Kind::Filled, QStringLiteral("Next"), m_card);
    buttons->addWidget(m_skip);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    column->addLayout(buttons);
    // Screen readers hear each step once, whole, as it appears (focus stays on "Next", so nothing
    // else would say it). The card's texts are no nodes of their own: a reader entering the
    // dialog would read them again as its labels, and again around the button's focus.
    for (QWidget* text : std::initializer_list<QWidget*>{m_iconBox, m_title, m_counter, m_body})
        KitAccessibility::leaveOutOfTree(text);
    connect(m_skip, &Button::clicked, this, &TourOverlay::skip);
    connect(m_next, &Button::clicked, this, &TourOverlay::next);

    m_remeasure = new QTimer(this);
    m_remeasure->setSingleShot(true);
    m_remeasure->setInterval(kRemeasureMs);
    connect(m_remeasure, &QTimer::timeout, this, &TourOverlay::relayout);

    if (QWidget* frame = parentWidget())
        frame->installEventFilter(this);
    // Where the user was: the tour's end puts them back there.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == window())
        m_before = FocusPlace::of(focused);
    showStep();
    show();
    raise();
    // The tour takes the keyboard from the page at once: Enter means "Next".
    QTimer::singleShot(0, m_next, [next = QPointer<Button>(m_next)] {
        if (next)
            next->setFocus(Qt::OtherFocusReason);
    });
    Motion::fade(this, 0, 1, kFadeMs);
}

QString TourOverlay::counterText() const {
    return QString::number(m_index + 1) + QLatin1Char('/') + QString::number(stepCount());
}

void TourOverlay::showStep() {
    const TourStep& step = m_steps[m_index];
    m_iconBox->setIcon(step.icon);
    m_title->setText(step.title);
    m_body->setText(step.body);
    m_counter->setText(counterText());
    const bool last = m_index == stepCount() - 1;
    m_next->setText(last ? QStringLiteral("Done") : QStringLiteral("Next"));
    m_next->setAccessibleName(m_next->text());
    relayout();
    // Told once the program's events are quiet, so the first step after the tour has shown.
    ReaderNotice::tell(this, stepReading());
}

QString TourOverlay::stepReading() const {
    const TourStep& step = m_steps[m_index];
    return step.title + QStringLiteral(". ") + counterText() + QStringLiteral(". ") + step.body;
}

void TourOverlay::relayout() {
    if (m_area)
        setGeometry(m_area->geometry());
    const TourStep& step = m_steps[m_index];
    m_spotlight.reset();
    if (step.key && step.key->isVisible() && step.key->window() == window()) {
        const QPoint origin = mapFromGlobal(step.key->mapToGlobal(QPoint(0, 0)));
        m_spotlight = spotlightRect(QRectF(origin, QSizeF(step.key->size())), step.slot, step.slotCount);
    }
    const qreal width = std::min<qreal>(440, std::max(0, this->width() - 32));
    const int cardHeight = m_card->layout()->hasHeightForWidth()
                               ? m_card->layout()->totalHeightForWidth(static_cast<int>(width))
                               : m_card->sizeHint().height();
    m_card->setGeometry(cardRect(QSizeF(size()), m_spotlight, cardHeight).toRect());
    update();
}

void TourOverlay::next() {
    if (m_finished)
        return;
    if (m_haptics)
        m_haptics->selectionClick();
    if (m_index < stepCount() - 1) {
        ++m_index;
        showStep();
        m_remeasure->start();
        return;
    }
    finish();
}

void TourOverlay::skip() {
    finish();
}

void TourOverlay::finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_remeasure->stop();
    KitAccessibility::setCoversPages(this, false);
    hide();
    // Back where the user was, when that was a control or a heading; a page still loading when
    // the tour came held the focus itself, an unnamed container: the page's landing then.
    const bool restored = m_before.restore(m_area);
    const QWidget* now = QApplication::focusWidget();
    const bool named = now && (TabStop::takesTab(now) || FocusLanding::isHeading(now));
    if ((!restored || !named) && m_area)
        FocusLanding::focusIn(m_area);
    if (m_onDone)
        m_onDone();
}

void TourOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath dim;
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(QRectF(rect()));
    if (m_spotlight)
        dim.addRoundedRect(*m_spotlight, kSpotlightRadius, kSpotlightRadius);
    painter.fillPath(dim, kDim);
    if (m_spotlight) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(*m_spotlight, kSpotlightRadius, kSpotlightRadius);
    }
}

void TourOverlay::mousePressEvent(QMouseEvent* event) {
    // Presses on the card's own surface do nothing; everything else belongs to the tour.
    m_pressedOffCard = !m_card->geometry().contains(event->position().toPoint());
    event->accept();
}

void TourOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (m_pressedOffCard && !m_card->geometry().contains(event->position().toPoint()))
        next();
    m_pressedOffCard = false;
}

void TourOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        skip();
        return;
    }
    // No key reaches the page below while the tour shows.
    event->accept();
}

bool TourOverlay::event(QEvent* event) {
    // Keys meant for the window's shortcuts stay with the tour.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool TourOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        relayout();
    return QWidget::eventFilter(watched, event);
}

bool TourOverlay::focusNextPrevChild(bool forward) {
    // Tab walks between the card's two buttons and never leaves the card.
    QWidget* current = focusWidget();
    QWidget* target = current == m_next ? m_skip : m_next;
    if (!forward && current == m_skip)
        target = m_next;
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace vorimo
