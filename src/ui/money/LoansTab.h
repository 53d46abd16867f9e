#pragma once

#include "data/models/Loan.h"
#include "session/state/ProviderContainer.h"
#include "ui/layout/ContentSlot.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace vorimo {

class Chip;
class Router;
class ViewRef;
template <class T> class AsyncView;

// The officer's Loans tab: a strip of four filters (Open first), then the loans the repository
// gives for the chosen one, headed by their number and the balance still outstanding. A loan
// opens its detail. A chip is chosen, never cleared; every filter has its own list, and the
// strip stays usable while a list fails.
class LoansTab final : public QWidget {
    Q_OBJECT

public:
    using MoneyText = std::function<QString(double)>;

    LoansTab(ProviderContainer& container, Router* router, QWidget* parent = nullptr);

    // ("open", "Open"), ("overdue", "Overdue"), ("closed", "Closed"), ("all", "All").
    static const QList<std::pair<QString, QString>>& filters();
    // "1 loan · KES 1,000 outstanding", "2 loans": the balance of open loans only.
    static QString countLine(const QList<Loan>& loans, const MoneyText& money);

    QString filter() const { return m_filter; }
    void setFilter(const QString& key);
    QList<Chip*> chips() const { return m_chips; }
    AsyncView<QList<Loan>>* body() const { return m_body; }

private:
    QWidget* build(const QList<Loan>& loans);
    void showFilter();

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    ViewRef* m_ref = nullptr;
    QString m_filter = QStringLiteral("open");
    QList<Chip*> m_chips;
    QVBoxLayout* m_layout = nullptr;
    ContentSlot m_bodySlot;
    AsyncView<QList<Loan>>* m_body = nullptr;
};

} // namespace vorimo
