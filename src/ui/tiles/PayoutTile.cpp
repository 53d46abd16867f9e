/*
 * Fills a record row from a payout, with a round painted mark at its start. Whether the payout is
 * scheduled runs through the whole file: it picks the mark's text and colours, the order of the
 * subtitle and whether the place in the queue is spoken. The mark's text is worked out once and
 * kept, so markText returns what was painted. The row is built first and its accessible name
 * replaced afterwards.
 */
#include "ui/tiles/PayoutTile.h"

#include "data/util/Fmt.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/state/MoneyRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/SubtitleList.h"

#include <QPainter>

namespace vorimo {
namespace {

constexpr int kMarkDiameter = 40;

// The round mark at the start of the row: a tinted circle with a short text.
class PayoutMark final : public QWidget {
public:
    PayoutMark(const QString& text, QRgb fill, QRgb ink)
        : m_text(text)
        , m_fill(QColor::fromRgba(fill))
        , m_ink(QColor::fromRgba(ink)) {
        setFixedSize(kMarkDiameter, kMarkDiameter);
        // Lets a click on the circle reach the row beneath, which may carry the tap action.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The paint reads the active theme afresh, so a repaint is all a theme change needs.
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Leaves the circle without an outline; the pen is set again below, before the text is
        // drawn.
        painter.setPen(Qt::NoPen);
        // On the dark theme the tints need more light to read, as the badges do.
        const bool dark = AppTheme::active().isDark();
        painter.setBrush(withOpacity(m_fill, dark ? 0.22 : 0.16));
        painter.drawEllipse(QRectF(rect()));
        // A colour with its own ink in the theme takes it; the others lighten toward white in dark.
        const QColor ink = AppTheme::ink(m_ink);
        // An ink equal to m_ink means the theme has no replacement for it. Only then, and only in
        // dark, is it lightened, so a colour chosen by the theme is kept as it is.
        painter.setPen(dark && ink == m_ink ? blend(m_ink, Qt::white, 0.3) : ink);
        painter.setFont(TypeScale::font(TextStyle::TitleMedium, 800));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_fill;
    QColor m_ink;
};

} // namespace

PayoutTile::PayoutTile(const ViewRef& ref, const Payout& payout, std::optional<qint64> position,
                       std::function<void()> onTap, QWidget* parent)
    : RecordRow(parent)
    , m_mark(markOf(payout, position)) {
    auto* leading = new PayoutMark(m_mark, markColorOf(payout), markInkOf(payout));
    const QString figure = money(ref, payout.amount);
    auto* amount = new TextLabel(figure, TextStyle::BodyLarge);
    amount->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 800));
    // Borrows the ref for the subtitleOf call below, which uses it at once; it is not kept.
    const MoneyText inCurrency = [&ref](double value) { return money(ref, value); };
    build(leading, payout.memberName, 700, subtitleOf(payout, inCurrency), amount, figure, std::move(onTap));
    // Must follow build, which sets a name from the title and the figure alone and would overwrite
    // this one.
    row()->setAccessibleName(spokenName(payout, position, figure));
}

QString PayoutTile::spokenName(const Payout& payout, std::optional<qint64> position, const QString& figure) {
    QStringList parts{payout.memberName};
    // Once the payout is made the position is ignored, even if the caller passes one.
    if (payout.isScheduled && position)
        parts << Fmt::ordinal(*position) + QStringLiteral(" in the rotation");
    // An empty figure would leave a trailing comma, and one equal to the name would be heard
    // twice.
    if (!figure.isEmpty() && figure != payout.memberName)
        parts << figure;
    return parts.join(QStringLiteral(", "));
}

QString PayoutTile::markOf(const Payout& payout, std::optional<qint64> position) {
    // The number comes from different places: a planned payout at position 3 in round 1 shows "3",
    // and once made it shows "1".
    if (payout.isScheduled)
        return position ? QString::number(*position) : QStringLiteral("\u2022");
    return payout.round ? QString::number(*payout.round) : QString();
}

QRgb PayoutTile::markColorOf(const Payout& payout) {
    return payout.isScheduled ? AppColors::indigo : AppColors::gold;
}

QRgb PayoutTile::markInkOf(const Payout& payout) {
    // Differs from the fill for a payout already made: orange text on a gold tint. A planned one
    // uses indigo for both.
    return payout.isScheduled ? AppColors::indigo : AppColors::orange;
}

QString PayoutTile::subtitleOf(const Payout& payout, const MoneyText& money) {
    const QString fee = QStringLiteral("fee ") + money(payout.serviceFee);
    std::optional<QString> day;
    if (payout.paidOn)
        day = Fmt::date(*payout.paidOn);
    if (payout.isScheduled) {
        // Without a day the word keeps its blank: "planned ".
        return SubtitleList::join({QStringLiteral("planned ") + day.value_or(QString()), fee, payout.notes});
    }
    // The month leads here, while a planned payout opens with its day.
    return SubtitleList::join({payout.month, day, fee});
}

} // namespace vorimo
