#pragma once

#include "ui/platform/LinkOpener.h"

#include <QList>

namespace vorimo {

// The test double: remembers every link it was asked to open and answers `answer`.
class RecordingLinkOpener final : public LinkOpener {
public:
    bool open(const QUrl& url) override {
        m_opened.append(url);
        return m_answer;
    }
    const QList<QUrl>& opened() const { return m_opened; }
    void setAnswer(bool answer) { m_answer = answer; }

private:
    QList<QUrl> m_opened;
    bool m_answer = true;
};

} // namespace vorimo
