#pragma once

#include "data/errors/ApiException.h"
#include "ui/platform/FileSharer.h"

#include <QList>

#include <optional>

namespace vorimo::test {

// The file sharer's test double: records every file shared with its title, and answers as
// scripted: handed over (the default), cancelled, or failing with `failure`.
class RecordingFileSharer final : public FileSharer {
public:
    struct Share {
        SharedFile file;
        QString title;
    };

    QCoro::Task<bool> share(QWidget*, SharedFile file, QString title) override {
        Share share;
        share.file = file;
        share.title = title;
        m_shares.append(share);
        if (failure)
            throw ApiException(*failure);
        co_return !cancel;
    }

    bool cancel = false;
    std::optional<QString> failure;
    const QList<Share>& shares() const { return m_shares; }

private:
    QList<Share> m_shares;
};

} // namespace vorimo::test
