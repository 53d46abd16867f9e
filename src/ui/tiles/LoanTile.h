#pragma once

#include "data/models/Loan.h"
#include "data/models/Lookups.h"

#include <QPointer>
#include <QRgb>
#include <QWidget>

#include <functional>
#include <optional>

namespace vorimo {

class AppCard;
class ProgressTrack;
class TextLabel;
class ViewRef;

// A loan on a card: the member (avatar and name) or the loan code, its rate and due day, the
// balance of an open loan or the amount of a closed one over its status. An open loan adds its
// progress towards the group's minimum repayment and a sentence on it; the minimum's
// percentage follows the group's rules from the pick lists, 20 % until they arrive.
class LoanTile final : public QWidget {
    Q_OBJECT

public:
    using MoneyText = std::function<QString(double)>;

    static constexpr double kDefaultMinimumRate = 0.2;

    LoanTile(const ViewRef& ref, const Loan& loan, std::function<void()> onTap = {}, bool showMember = false,
             QWidget* parent = nullptr);

    // totalRepaid over minimumDue clamped to 0..1; full when nothing is due.
    static double progressOf(const Loan& loan);
    static QString titleOf(const Loan& loan, bool showMember);
    static QString subtitleOf(const Loan& loan, bool showMember);
    static double figureOf(const Loan& loan);
    static QRgb progressColorOf(const Loan& loan);
    // The group's minimum repayment rate from its rules, or 20 % without them.
    static double minimumRateOf(const std::optional<Lookups>& lookups);
    static QString sentenceOf(const Loan& loan, const MoneyText& money, double minimumRate);

    AppCard* card() const { return m_card; }
    // Null for a closed loan.
    ProgressTrack* track() const { return m_track; }
    TextLabel* sentence() const { return m_sentence; }

private:
    AppCard* m_card = nullptr;
    ProgressTrack* m_track = nullptr;
    TextLabel* m_sentence = nullptr;
};

} // namespace vorimo
