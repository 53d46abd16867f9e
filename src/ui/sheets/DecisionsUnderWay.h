#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/sheets/RecordActions.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace vorimo {

// The decisions being saved on the records of one list (welfare claims, loan applications),
// kept by the screen that lists them, not by a record's card: a lazily built list may let a
// card go and build it again while its decision is out, and the outcome (the toast, the error)
// is the screen's to tell. A card asks here whether its record's decision is running (it shows
// it under way) or has landed: then its buttons stay away until the list is given anew, since
// the record on screen is the one from before the decision and a second press would be refused.
class DecisionsUnderWay final : public QObject {
    Q_OBJECT

public:
    enum class State { None, Running, Landed };

    // `screen` is where the outcome is told; it owns this.
    DecisionsUnderWay(ProviderContainer& container, QWidget* screen);

    State stateOf(qint64 id) const { return m_states.value(id, State::None); }
    bool isRunning(qint64 id) const { return stateOf(id) == State::Running; }
    // Whether the record's actions are held back: its decision runs or has landed.
    bool holdsBack(qint64 id) const { return stateOf(id) != State::None; }

    // Saves the decision `action` (a callable answering a QCoro::Task) on record `id` through
    // runAction from the screen, with `success` as its toast and no closing. False, and nothing
    // runs, while the record's actions are held back.
    template <class F> bool run(qint64 id, F action, QString success) {
        if (holdsBack(id))
            return false;
        QCoro::Task<std::optional<QString>> text = detail::actionText(std::move(action));
        start(id, std::move(text), std::move(success));
        return true;
    }

    // The list was given anew (its reload landed): the landed decisions show in its records now.
    void listGiven();

signals:
    // The state of record `id` changed.
    void changed(qint64 id);

private:
    void start(qint64 id, QCoro::Task<std::optional<QString>> action, QString success);
    void setState(qint64 id, State state);

    static QCoro::Task<std::optional<QString>> noteLanding(QPointer<DecisionsUnderWay> self, qint64 id,
                                                           QCoro::Task<std::optional<QString>> action);
    static QCoro::Task<void> runOne(QPointer<DecisionsUnderWay> self, QPointer<QWidget> screen,
                                    ProviderContainer* container, qint64 id,
                                    QCoro::Task<std::optional<QString>> action, QString success);

    ProviderContainer& m_container;
    QPointer<QWidget> m_screen;
    QHash<qint64, State> m_states;
};

} // namespace vorimo
