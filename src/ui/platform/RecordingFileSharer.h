#pragma once

#include "data/errors/ApiException.h"
#include "ui/platform/FileSharer.h"

#include <QList>

#include <optional>

namespace vorimo {

// The test double: remembers every file shared and the plan the desktop sharer would follow;
// with a failure set, every share ends with it.
class RecordingFileSharer final : public FileSharer {
public:
    struct Share {
        SharedFile file;
        SharePlan plan;
    };

    QCoro::Task<void> share(QWidget* /*context*/, SharedFile file) override {
        Share entry{file, SharePlan::of(file)};
        m_shares.append(std::move(entry));
        if (m_failure)
            throw *m_failure;
        co_return;
    }

    void failWith(const QString& message) { m_failure = ApiException(message); }
    const QList<Share>& shares() const { return m_shares; }

private:
    QList<Share> m_shares;
    std::optional<ApiException> m_failure;
};

} // namespace vorimo
