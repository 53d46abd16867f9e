#pragma once

#include "data/errors/ApiException.h"
#include "support/ui/Gate.h"
#include "ui/platform/FileSharer.h"

#include <QCoroSignal>
#include <QList>

#include <memory>
#include <optional>

namespace vorimo::test {

// The file sharer's test double: records every file shared with its title, and answers as
// scripted: handed over (the default), cancelled, or failing with `failure`. With `hold` set, the
// answer waits until that gate opens, as a save dialog left open would.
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
        const std::shared_ptr<Gate> gate = hold;
        if (gate) {
            auto opened = qCoro(gate.get(), &Gate::opened);
            co_await opened;
        }
        if (failure)
            throw ApiException(*failure);
        co_return !cancel;
    }

    QString lastSavedName() const override { return savedAs; }

    bool cancel = false;
    // The name the user "saved" the file under; empty: the sharer cannot tell.
    QString savedAs;
    std::optional<QString> failure;
    std::shared_ptr<Gate> hold;
    const QList<Share>& shares() const { return m_shares; }

private:
    QList<Share> m_shares;
};

} // namespace vorimo::test
