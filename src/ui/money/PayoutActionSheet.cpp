/*
 * Builds the sheet's rows from one payout and turns a click into a string result. Each choice goes
 * through `addChoice`, which styles the row, connects it and records it in `m_rows`. The sheet
 * changes no data itself: the value passed to the overlay's `close` is what PayoutActions::run
 * compares, so the strings must agree in both places.
 */
#include "ui/money/PayoutActionSheet.h"

#include "data/util/Fmt.h"
#include "ui/frame/Overlay.h"
#include "ui/kit/IconView.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/state/MoneyRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Icon.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A one-pixel rule in the theme's divider colour.
class Rule final : public QWidget {
public:
    Rule() {
        setFixedHeight(1);
        // The colour is read at paint time, so a theme change needs only a repaint.
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::active().divider.color);
    }
};

} // namespace

QString PayoutActionSheet::subtitleOf(const Payout& payout, const QString& amount) {
    // Collecting the parts first puts the separator only between those present: code "P7" and
    // amount "KES 500" without a day give "P7 · KES 500".
    QStringList parts;
    if (payout.code)
        parts << *payout.code;
    parts << amount;
    if (payout.paidOn)
        parts << Fmt::date(*payout.paidOn);
    return parts.join(QStringLiteral(" · "));
}

QString PayoutActionSheet::deleteLabel(const Payout& payout) {
    return payout.isScheduled ? QStringLiteral("Remove from next winners") : QStringLiteral("Delete payout");
}

PayoutActionSheet::PayoutActionSheet(const ViewRef& ref, const Payout& payout, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    m_header = new ListRow(payout.memberName, subtitleOf(payout, money(ref, payout.amount)));
    m_header->titleLabel()->setFontOverride(TypeScale::font(TextStyle::TitleMedium, 800));
    m_header->titleLabel()->setHeading(true);
    column->addWidget(m_header);
    column->addWidget(new Rule());
    column->addSpacing(4);
    // A payout that is not scheduled gets two choices, so a row's index in `m_rows` depends on the
    // payout.
    if (payout.isScheduled)
        column->addWidget(addChoice(QStringLiteral("Mark paid today"), "check_circle", AppColors::green,
                                    QStringLiteral("pay")));
    column->addWidget(addChoice(QStringLiteral("Edit"), "edit", 0, QStringLiteral("edit")));
    ListRow* remove =
        addChoice(deleteLabel(payout), "delete_outline", AppColors::red, QStringLiteral("delete"));
    remove->titleLabel()->setColorOf(TextLabel::fixed(QColor::fromRgba(AppColors::red)));
    column->addWidget(remove);
    column->addSpacing(8);
}

ListRow* PayoutActionSheet::addChoice(const QString& title, std::string_view icon, QRgb color,
                                      const QString& value) {
    auto* row = new ListRow(title);
    // A colour of 0 stands for "none given" and takes the plain leading icon, as the "Edit" row
    // does.
    if (color != 0)
        row->setLeading(new IconView(Icon::named(icon), QColor::fromRgba(color), 24, 24));
    else
        row->setLeadingIcon(Icon::named(icon));
    row->setInteractive(true);
    row->setFocusPolicy(Qt::StrongFocus);
    row->setAccessibleName(title);
    // The overlay is looked up at the click, not while the sheet is being built. Without one the
    // click does nothing.
    connect(row, &ListRow::clicked, this, [this, value] {
        if (Overlay* overlay = Overlay::of(this))
            overlay->close(value);
    });
    m_rows << row;
    return row;
}

} // namespace vorimo
