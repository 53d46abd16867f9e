/*
 * Turns the dashboard's figures into the rows an officer should act on. Each figure is tested by
 * itself and adds at most one row, so the order of the tests is the order on screen. The caller
 * supplies the money formatting as a function, which keeps currency out of this code.
 */
#include "ui/home/AttentionRow.h"

#include "data/models/InterestRate.h"
#include "ui/theme/AppColors.h"

namespace vorimo {
namespace {

// "1 loan application to decide", "2 loan applications to decide".
QString counted(qint64 n, const QString& noun, const QString& rest) {
    // Only 1 takes the bare noun: 1 gives "1 welfare claim waiting", 3 gives "3 welfare claims
    // waiting". The rest brings its own leading space.
    return QString::number(n) + QLatin1Char(' ') + noun + (n == 1 ? QString() : QStringLiteral("s")) + rest;
}

AttentionRow row(AttentionRow::Kind kind, QString text, QRgb color, std::string_view icon, QString location) {
    AttentionRow out;
    out.kind = kind;
    out.text = std::move(text);
    out.color = color;
    out.icon = Icon::named(icon);
    out.location = std::move(location);
    return out;
}

} // namespace

QList<AttentionRow> AttentionRow::listFor(const Figures& figures, const MoneyText& money,
                                          double penaltyRate) {
    QList<AttentionRow> rows;
    const QString loans = QStringLiteral("/money?tab=loans");
    if (const qint64 n = figures.pendingLoanApplications(); n > 0)
        rows << row(Kind::Applications,
                    counted(n, QStringLiteral("loan application"), QStringLiteral(" to decide")),
                    AppColors::indigo, "request_quote", QStringLiteral("/money?tab=applications"));
    if (const qint64 n = figures.pendingWelfareClaims(); n > 0)
        rows << row(Kind::Welfare, counted(n, QStringLiteral("welfare claim"), QStringLiteral(" waiting")),
                    AppColors::orange, "volunteer_activism", QStringLiteral("/group?tab=welfare"));
    if (const qint64 n = figures.overdueLoans(); n > 0)
        rows << row(Kind::Overdue,
                    counted(n, QStringLiteral("overdue loan"),
                            QStringLiteral(" \u00B7 ") + money(figures.overdueAmount())),
                    AppColors::red, "warning_amber", loans);
    // Rests on the names, not on a count, since the text lists them.
    if (const QStringList names = figures.membersOnPenaltyRate(); !names.isEmpty())
        rows << row(Kind::Penalty, penaltyText(names, penaltyRate), AppColors::orange, "percent", loans);
    // Built without counted, because "savings" reads the same for one and for many.
    if (const qint64 n = figures.pendingContributions(); n > 0)
        rows << row(Kind::PendingSavings,
                    QString::number(n) + QStringLiteral(" savings still pending this month"), AppColors::blue,
                    "hourglass_top", QStringLiteral("/money?tab=savings"));
    return rows;
}

// Also called by DashboardBody to reword a row already on screen, so both wordings stay equal.
QString AttentionRow::penaltyText(const QStringList& names, double penaltyRate) {
    return QStringLiteral("On the ") + InterestRate::percent(penaltyRate) +
           QStringLiteral(" penalty rate: ") + names.join(QStringLiteral(", "));
}

} // namespace vorimo
