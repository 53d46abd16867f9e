#pragma once

#include "session/secrets/MemorySecureStore.h"

#include <QSet>
#include <QStringList>

namespace vorimo {

// A test double: a memory store whose chosen operations fail, for every key or for some keys,
// and which logs every call ("read lumeko_user", "write lumeko_token", "remove ...").
class FailingSecureStore final : public SecureStore {
public:
    enum Operation { Read = 1, Write = 2, Remove = 4 };

    // Fails the operations in the mask; with keys, only for those keys.
    explicit FailingSecureStore(int failing = Read | Write | Remove, QSet<QString> keys = {},
                                bool unavailable = false)
        : m_failing(failing)
        , m_keys(std::move(keys))
        , m_unavailable(unavailable) {}

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    void setFailing(int failing) { m_failing = failing; }
    const QStringList& calls() const { return m_calls; }
    MemorySecureStore& inner() { return m_inner; }

private:
    void maybeFail(Operation operation, const QString& key) const;

    MemorySecureStore m_inner;
    int m_failing;
    QSet<QString> m_keys;
    bool m_unavailable;
    QStringList m_calls;
};

} // namespace vorimo
