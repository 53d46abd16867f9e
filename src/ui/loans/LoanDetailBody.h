#pragma once

#include "data/models/Rules.h"
#include "data/repository/ChamaRepository.h"
#include "session/state/ProviderContainer.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace vorimo {

class Button;
class LoanDetailScreen;
class LoanHeaderCard;
class ProgressTrack;
class ReadingStop;
class ScrollColumn;
class TextLabel;
class ViewRef;

// The content of a loan's detail for one loaded value: the header card, this month's minimum
// and the actions (open loans only), the details and the repayments, in one scrolling column at
// most 720 wide. The minimum's sentences follow the group's rules as they load; the actions
// follow the user's role, permissions and sign-in.
class LoanDetailBody final : public QWidget {
    Q_OBJECT

public:
    LoanDetailBody(ProviderContainer& container, LoanDetailScreen* screen, const LoanDetail& detail,
                   QWidget* parent = nullptr);

    // Which actions an open loan offers.
    enum class Actions { None, Officer, Mpesa };
    static Actions actionsFor(bool isOpen, bool officer, bool canManageLoans, bool isMember, bool isLocal);

    // The header's title: the borrower for an officer; else the rate's name, or "My loan".
    static QString titleFor(const Loan& loan, bool officer);

    const Loan& loan() const { return m_detail.loan; }
    LoanHeaderCard* header() const { return m_header; }
    // Null for a closed loan.
    QWidget* minimumCard() const { return m_minimumCard; }
    TextLabel* minimumTitle() const { return m_minimumTitle; }
    TextLabel* minimumNote() const { return m_minimumNote; }
    // The minimum card's Tab stop, read as its title and sentence.
    ReadingStop* minimumStop() const { return m_minimumStop; }
    ProgressTrack* minimumTrack() const { return m_minimumTrack; }
    Actions actions() const { return m_actions; }
    // Null unless offered.
    Button* repaymentButton() const { return m_repay; }
    Button* rollOverButton() const { return m_rollOver; }
    Button* mpesaButton() const { return m_mpesa; }

private:
    void showRules(const Rules& rules);
    void fillActions();
    void followRolling(bool rolling);
    void addDetails(ScrollColumn* list);
    void addRepayments(ScrollColumn* list);

    ViewRef* m_ref = nullptr;
    QPointer<LoanDetailScreen> m_screen;
    LoanDetail m_detail;
    LoanHeaderCard* m_header = nullptr;
    QWidget* m_minimumCard = nullptr;
    TextLabel* m_minimumTitle = nullptr;
    TextLabel* m_minimumNote = nullptr;
    ReadingStop* m_minimumStop = nullptr;
    ProgressTrack* m_minimumTrack = nullptr;
    QWidget* m_actionArea = nullptr;
    Actions m_actions = Actions::None;
    Button* m_repay = nullptr;
    Button* m_rollOver = nullptr;
    Button* m_mpesa = nullptr;
};

} // namespace vorimo
