#pragma once

#include "ui/documents/DocumentContent.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace vorimo {

// The card of a file the viewer does not show (a kind it has no view for, an image that does not
// decode, a PDF that does not open or whose module does not load): the downloaded file's name and
// a pointer to sharing. Not an error: the file can still be shared to another app.
class NotShownContent final : public DocumentContent {
    Q_OBJECT

public:
    explicit NotShownContent(const QString& downloadedName);
    ~NotShownContent() override;

    DocumentShowing showing() const override { return DocumentShowing::Other; }
    QWidget* view() const override { return m_card.get(); }

    // The card alone, for a content that settles on it.
    static std::unique_ptr<QWidget> card(const QString& downloadedName);

private:
    std::unique_ptr<QWidget> m_card;
};

} // namespace vorimo
