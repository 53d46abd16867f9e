#pragma once

#include "data/exchange/ReconReport.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

namespace vorimo {

// What the recon screen's actions need of the screen they run for, so that they can run, and be
// tested, without it: its busy state, a word to the user, a yes-or-no question and the comparison
// shown under the cards.
class ReconPort {
public:
    virtual ~ReconPort() = default;

    // On for the span of one action: every action button waits meanwhile.
    virtual void setBusy(bool busy) = 0;
    // A short word: an ordinary or an error toast.
    virtual void tell(const QString& message, bool error) = 0;
    // A question answered true only by the button `yes`; any other way of closing it answers false.
    virtual QCoro::Task<bool> ask(const QString& title, const QString& text, const QString& yes) = 0;
    // Shows `report` under `title`, in place of the comparison and sync outcome shown before.
    virtual void showComparison(const ReconReport& report, const QString& title) = 0;
};

// A port as an action holds it: the user may leave while the action runs, and the port is there
// only as long as the object that owns it (the screen is both). Copies share the one owner.
class ReconPortRef final {
public:
    ReconPortRef() = default;
    ReconPortRef(QObject* owner, ReconPort* port)
        : m_owner(owner)
        , m_port(port) {}

    // The port, or null once its owner is gone.
    ReconPort* get() const { return m_owner ? m_port : nullptr; }
    QObject* owner() const { return m_owner; }

private:
    QPointer<QObject> m_owner;
    ReconPort* m_port = nullptr;
};

} // namespace vorimo
