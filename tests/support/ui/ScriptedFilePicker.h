#pragma once

#include "data/errors/ApiException.h"
#include "ui/platform/FilePicker.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vorimo::test {

// The file picker's test double: records the extensions of every request and answers the file
// scripted in `next` (nothing, as if cancelled, when none), at once. Counts the reads of the
// files it handed out, so a test can tell whether a file was read at all.
class ScriptedFilePicker final : public FilePicker {
public:
    QCoro::Task<QList<PickedFile>> pickFiles(QWidget*, QStringList extensions) override {
        m_requests.append(extensions);
        if (std::exchange(failNext, false))
            throw std::logic_error("the file dialog broke");
        QList<PickedFile> files;
        if (next) {
            const std::shared_ptr<int> reads = m_reads;
            const PickedFile file = *next;
            files.append(PickedFile(file.name(), file.size(), [reads, file] {
                ++*reads;
                return file.read();
            }));
        }
        co_return files;
    }

    // Scripts a file holding these bytes.
    void offer(const QString& name, const QByteArray& bytes) { next = PickedFile(name, bytes); }
    // Scripts a file of `size` bytes on disk, which fails to read when `readable` is false; its
    // bytes are made only when read.
    void offer(const QString& name, qint64 size, bool readable) {
        next = PickedFile(name, size, [name, size, readable] {
            if (!readable)
                throw ApiException(QStringLiteral("The file %1 could not be opened.").arg(name));
            return QByteArray(size, 'x');
        });
    }

    std::optional<PickedFile> next;
    // The next request fails with a programming error instead of answering.
    bool failNext = false;
    const QList<QStringList>& requests() const { return m_requests; }
    int reads() const { return *m_reads; }

private:
    QList<QStringList> m_requests;
    std::shared_ptr<int> m_reads = std::make_shared<int>(0);
};

} // namespace vorimo::test
