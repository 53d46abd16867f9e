#include "ui/loans/LoanHeaderCard.h"

#include "ui/blocks/BrandBacking.h"
#include "ui/blocks/HeroFigure.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/loans/LoanFigures.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr qreal kRadius = 24;
constexpr int kPanelInset = 8;
// The repaid line's ink, as faint as the figure's caption.
constexpr qreal kFaintInk = 0.88;

// The status in a fully rounded pill: on the navy of the penalty gradient filled with white at
// 18 %, on the brand's navy panel outlined in white, for a white layer there would ask the panel
// to be darker still.
class StatusCapsule final : public QWidget {
public:
    StatusCapsule(const QString& text, bool filled)
        : m_filled(filled) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 10, 4);
        auto* label = new TextLabel(text, TextStyle::LabelMedium);
        label->setFontOverride(TypeScale::font(12, 700));
        label->setColorOf(TextLabel::fixed(Qt::white));
        row->addWidget(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(Qt::white, 0.18));
        } else {
            painter.setPen(QPen(withOpacity(Qt::white, 0.55), 1));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
    }

private:
    bool m_filled;
};

// The repaid share: gold on white at 18 %, 8 high and fully rounded.
class RepaidBar final : public QWidget {
public:
    explicit RepaidBar(double fraction)
        : m_fraction(fraction) {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(track, withOpacity(Qt::white, 0.18));
        const qreal w = width() * m_fraction;
        if (w <= 0)
            return;
        painter.setClipPath(track);
        painter.setBrush(QColor::fromRgba(AppColors::gold));
        painter.drawRoundedRect(QRectF(0, 0, w, height()), std::min<qreal>(4, w / 2), 4);
    }

private:
    double m_fraction;
};

} // namespace

QList<QRgb> LoanHeaderCard::gradientOf(const Loan& loan) {
    if (loan.onPenaltyRate)
        return {0xFF0B4A8F, AppColors::navy, 0xFF021B38};
    return {AppColors::amber, AppColors::brand, AppColors::brown};
}

LoanHeaderCard::LoanHeaderCard(const Loan& loan, const QString& title, const MoneyText& money,
                               QWidget* parent)
    : QWidget(parent)
    , m_gradient(gradientOf(loan))
    , m_fraction(LoanFigures::toTotal(loan))
    , m_status(loan.statusName.value_or(QString()).trimmed()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The stops keep the focus ring's room round what they hold: the card's edge is that much
    // nearer for them, and the repaid bar keeps it as its own inset, so all stay aligned.
    constexpr int ring = FocusRing::kRoom;
    constexpr int pad = 20 - ring - kPanelInset;
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    // On the brand gradient everything lies on one panel of navy, inset in the card: white on its
    // amber end would not read. The fainter lines, under a stop's white focus layer, set how
    // strong the navy is.
    m_panel = new BrandBacking(content, QMargins(), kRadius - kPanelInset);
    if (!loan.onPenaltyRate)
        m_panel->setColor(BrandBacking::navyFor(withOpacity(Qt::white, kFaintInk),
                                                withOpacity(Qt::white, ReadingStop::kFocusLayer)));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(kPanelInset, kPanelInset, kPanelInset, kPanelInset);
    frame->addWidget(m_panel);

    // What a keyboard or screen reader user reaches by Tab, in the order the eye reads it: who or
    // what the loan is with its status, the figure, then how much is repaid.
    auto* titleRow = new QWidget();
    auto* top = new QHBoxLayout(titleRow);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    m_title = new TextLabel(title, TextStyle::TitleMedium);
    m_title->setFontOverride(TypeScale::font(16, 800));
    m_title->setColorOf(TextLabel::fixed(Qt::white));
    m_title->setWordWrap(true);
    top->addWidget(m_title, 1);
    top->addWidget(new StatusCapsule(loan.statusName.value_or(QString()), loan.onPenaltyRate), 0,
                   Qt::AlignVCenter);
    m_titleStop = new ReadingStop(titleRow);
    m_titleStop->setFocusTint(Qt::white);
    FocusKey::set(m_titleStop, QStringLiteral("loan:title"));
    column->addWidget(m_titleStop);
    setTitle(title);

    // The title's stop and the figure's each keep the ring's room.
    column->addSpacing(18 - 2 * ring);
    m_hero =
        loan.isOpen
            ? new HeroFigure(QStringLiteral("Balance"), money(loan.balance), LoanFigures::heroNote(loan))
            : new HeroFigure(QStringLiteral("Principal"), money(loan.amount), LoanFigures::heroNote(loan));
    // On the navy penalty gradient the note keeps the gold accent, on as much navy as its light
    // end needs for the gold to read.
    if (loan.onPenaltyRate) {
        const QColor gold = withOpacity(QColor::fromRgba(AppColors::gold), 0.95);
        const QColor navy = QColor::fromRgba(AppColors::navy);
        m_hero->setNoteColor(gold);
        m_hero->setNoteBacking(
            withOpacity(navy, leastBacking(navy, QColor::fromRgba(m_gradient.first()), gold, 4.6)));
    }
    // The figure is a Tab stop: a screen reader follows the focus, and says it with its label.
    m_heroStop = new ReadingStop(m_hero);
    m_heroStop->setFocusTint(Qt::white);
    FocusKey::set(m_heroStop, QStringLiteral("loan:figure"));
    column->addWidget(m_heroStop);

    column->addSpacing(16 - ring);
    auto* repaid = new QVBoxLayout();
    repaid->setContentsMargins(ring, 0, ring, 0);
    repaid->setSpacing(0);
    column->addLayout(repaid);
    repaid->addWidget(new RepaidBar(m_fraction));
    repaid->addSpacing(6 - ring);
    m_repaid =
        new TextLabel(money(loan.totalRepaid) + QStringLiteral(" repaid of ") + money(loan.totalPayable),
                      TextStyle::LabelMedium);
    m_repaid->setFontOverride(TypeScale::font(12.5, 600));
    m_repaid->setColorOf(TextLabel::fixed(withOpacity(Qt::white, kFaintInk)));
    m_repaidStop = new ReadingStop(m_repaid);
    m_repaidStop->setReading(m_repaid->text());
    m_repaidStop->setFocusTint(Qt::white);
    FocusKey::set(m_repaidStop, QStringLiteral("loan:repaid"));
    column->addWidget(m_repaidStop);
}

void LoanHeaderCard::setTitle(const QString& title) {
    m_title->setText(title);
    m_titleStop->setReading(m_status.isEmpty() ? title : title + QStringLiteral(", ") + m_status);
}

void LoanHeaderCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(m_gradient[0]));
    gradient.setColorAt(0.55, QColor::fromRgba(m_gradient[1]));
    gradient.setColorAt(1, QColor::fromRgba(m_gradient[2]));
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(shape, gradient);
}

} // namespace vorimo
