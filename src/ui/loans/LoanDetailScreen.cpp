#include "ui/loans/LoanDetailScreen.h"

#include "data/errors/DescribeError.h"
#include "data/models/Lookups.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/AsyncView.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/loans/LoanDetailBody.h"
#include "ui/loans/LoanFigures.h"
#include "ui/routing/Router.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/RepaySheet.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace vorimo {
namespace {

// Reloads the loan and the pick lists; ends with the loan's next result.
QCoro::Task<void> reloadWithLookups(ProviderContainer* container, qint64 id) {
    container->refresh(lookupsProvider);
    container->refresh(loanDetailProvider(id));
    QCoro::Task<LoanDetail> next = container->future(loanDetailProvider(id));
    co_await std::move(next);
}

} // namespace

LoanDetailScreen::LoanDetailScreen(ProviderContainer& container, Router* router, qint64 id, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_id(id) {
    m_ref = new ViewRef(container, this);
    // Pushed above the shell: the page hides what lies beneath.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = new TopBar(QStringLiteral("Loan"));
    m_topBar->setBackVisible(true);
    connect(m_topBar, &TopBar::backRequested, this, [this] {
        if (m_router && m_router->canPop())
            m_router->pop();
    });
    layout->addWidget(m_topBar);
    // The body follows the loan from the screen's first show (showEvent).
    // Built inside the view it is shown in, so that it is styled once.
    m_body = new AsyncView<LoanDetail>(
        [this](const LoanDetail& detail) { return new LoanDetailBody(m_container, this, detail, m_body); });
    // A pull reloads the pick lists too: the roll-over's question waits for their rules.
    ProviderContainer* shared = &container;
    m_body->setOnRefresh([shared, id] { return reloadWithLookups(shared, id); });
    layout->addWidget(m_body, 1);
    m_ref->watch(loanDetailProvider(id), [this](const AsyncValue<LoanDetail>& value) {
        const LoanDetail* detail = value.valueOrNull();
        m_topBar->setTitle(detail ? detail->loan.code : QStringLiteral("Loan"));
        // The heading tells a screen reader whose loan it is ("L004, Faith Mutua").
        if (detail && !detail->loan.memberName.isEmpty())
            m_topBar->titleLabel()->setAccessibleName(detail->loan.code + QStringLiteral(", ") +
                                                      detail->loan.memberName);
    });
}

void LoanDetailScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Built once the screen is in its window: a body built before is styled again there, widget
    // by widget.
    m_ref->watch(loanDetailProvider(m_id),
                 [this](const AsyncValue<LoanDetail>& value) { m_body->setValue(value); });
}

void LoanDetailScreen::setRolling(bool rolling) {
    if (m_rolling == rolling)
        return;
    m_rolling = rolling;
    emit rollingChanged(rolling);
}

void LoanDetailScreen::startRollOver(const Loan& loan) {
    if (m_asking || m_rolling)
        return;
    startDetached(rollOver(loan));
}

QCoro::Task<void> LoanDetailScreen::rollOver(Loan given) {
    // Parameters moved into locals first: GCC 12 may destroy them twice on an early co_return.
    const Loan loan = std::move(given);
    const QPointer<LoanDetailScreen> self = this;
    ProviderContainer* container = &m_container;
    m_asking = true;
    const BusyGuard idle(this, [this] {
        m_asking = false;
        setRolling(false);
    });
    // The question states the group's rates, so it waits for them; without them it asks nothing.
    Rules rules;
    std::exception_ptr failure;
    // Pick lists that failed earlier are asked for again, or the old failure would answer.
    const AsyncValue<Lookups> now = container->read(lookupsProvider);
    if (now.hasError() && !now.isLoading())
        container->refresh(lookupsProvider);
    try {
        QCoro::Task<Lookups> loading = container->future(lookupsProvider);
        const Lookups lookups = co_await std::move(loading);
        if (lookups.rules)
            rules = *lookups.rules;
    } catch (const std::logic_error&) {
        throw;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_asking = false;
        showToast(this, describeError(failure), true);
        co_return;
    }
    const auto inCurrency = [this](double amount) { return money(*m_ref, amount); };
    QCoro::Task<bool> asking =
        confirm(this, LoanFigures::rollOverTitle(loan), LoanFigures::rollOverMessage(loan, inCurrency, rules),
                QStringLiteral("Roll over"));
    const bool yes = co_await std::move(asking);
    if (!self)
        co_return;
    m_asking = false;
    if (!yes || !isStillShown(QPointer<QWidget>(this)))
        co_return;
    setRolling(true);
    const std::shared_ptr<ChamaRepository> repository = container->read(repositoryProvider);
    std::optional<Loan> next;
    try {
        QCoro::Task<Loan> rolling = repository->rollOver(loan.id);
        Loan made = co_await std::move(rolling);
        next = std::move(made);
    } catch (const std::logic_error&) {
        throw;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // The roll-over has landed whether or not the screen is still there: the data follows it.
    if (next)
        refreshChama(*container);
    if (!self)
        co_return;
    setRolling(false);
    if (!isStillShown(QPointer<QWidget>(this)))
        co_return;
    if (next)
        showToast(this, LoanFigures::rolledText(*next));
    else
        showToast(this, describeError(failure), true);
}

void LoanDetailScreen::openRepayment(const Loan& loan) {
    if (m_opening)
        return;
    m_opening = true;
    auto open = [](QPointer<LoanDetailScreen> self, ProviderContainer* container,
                   Loan loan) -> QCoro::Task<void> {
        const BusyGuard idle(self, [screen = self.data()] { screen->m_opening = false; });
        QCoro::Task<void> sheet = showRepaySheet(self, *container, std::move(loan));
        co_await std::move(sheet);
    };
    startDetached(open(QPointer<LoanDetailScreen>(this), &m_container, loan));
}

void LoanDetailScreen::openMpesa(const Loan& loan) {
    if (m_opening)
        return;
    m_opening = true;
    MpesaSheet::Start start;
    start.purpose = PaymentPurpose::repayment();
    start.amount = LoanFigures::mpesaAmount(loan);
    auto open = [](QPointer<LoanDetailScreen> self, ProviderContainer* container,
                   MpesaSheet::Start start) -> QCoro::Task<void> {
        const BusyGuard idle(self, [screen = self.data()] { screen->m_opening = false; });
        QCoro::Task<void> sheet = showMpesaSheet(self, *container, std::move(start));
        co_await std::move(sheet);
    };
    startDetached(open(QPointer<LoanDetailScreen>(this), &m_container, start));
}

} // namespace vorimo
