#pragma once

#include "data/errors/ApiException.h"
#include "ui/platform/FilePicker.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace vorimo::test {

// The file picker's test double: records the extensions of every request and answers the file
// scripted in `next` (nothing, as if cancelled, when none), at once.
class ScriptedFilePicker final : public FilePicker {
public:
    QCoro::Task<QList<PickedFile>> pickFiles(QWidget*, QStringList extensions) override {
        m_requests.append(extensions);
        QList<PickedFile> files;
        if (next)
            files.append(*next);
        co_return files;
    }

    std::optional<PickedFile> next;
    const QList<QStringList>& requests() const { return m_requests; }

private:
    QList<QStringList> m_requests;
};

} // namespace vorimo::test
