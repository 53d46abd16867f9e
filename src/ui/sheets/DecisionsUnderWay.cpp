#include "ui/sheets/DecisionsUnderWay.h"

#include "session/reporting/DetachedTask.h"

namespace vorimo {

DecisionsUnderWay::DecisionsUnderWay(ProviderContainer& container, QWidget* screen)
    : QObject(screen)
    , m_container(container)
    , m_screen(screen) {}

void DecisionsUnderWay::listGiven() {
    QList<qint64> landed;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it)
        if (it.value() == State::Landed)
            landed << it.key();
    for (qint64 id : landed)
        setState(id, State::None);
}

void DecisionsUnderWay::setState(qint64 id, State state) {
    if (stateOf(id) == state)
        return;
    if (state == State::None)
        m_states.remove(id);
    else
        m_states.insert(id, state);
    emit changed(id);
}

void DecisionsUnderWay::start(qint64 id, QCoro::Task<std::optional<QString>> action, QString success) {
    setState(id, State::Running);
    startDetached(runOne(QPointer<DecisionsUnderWay>(this), m_screen, &m_container, id, std::move(action),
                         std::move(success)));
}

QCoro::Task<std::optional<QString>>
DecisionsUnderWay::noteLanding(QPointer<DecisionsUnderWay> self, qint64 id,
                               QCoro::Task<std::optional<QString>> action) {
    std::optional<QString> text = co_await std::move(action);
    // Before runAction refreshes the data: whatever list is given after this shows the decision.
    if (self)
        self->setState(id, State::Landed);
    co_return text;
}

QCoro::Task<void> DecisionsUnderWay::runOne(QPointer<DecisionsUnderWay> self, QPointer<QWidget> screen,
                                            ProviderContainer* container, qint64 id,
                                            QCoro::Task<std::optional<QString>> action, QString success) {
    QCoro::Task<std::optional<QString>> noted = noteLanding(self, id, std::move(action));
    QCoro::Task<void> running =
        detail::runAction(screen, container, std::move(noted), std::move(success), false);
    try {
        co_await std::move(running);
    } catch (...) {
        // A programming error: the record's actions come back, and the error goes on to the reporter.
        if (self && self->isRunning(id))
            self->setState(id, State::None);
        throw;
    }
    // A failure leaves the record as it was: its actions come back.
    if (self && self->isRunning(id))
        self->setState(id, State::None);
}

} // namespace vorimo
