#pragma once

#include "ui/documents/DocumentContent.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace vorimo {

class ReadingText;

// A text file's bytes read as UTF-8, selectable and scrolling, with room around the text.
// Malformed sequences become replacement characters rather than failing the file.
class TextContent final : public DocumentContent {
    Q_OBJECT

public:
    TextContent(const QByteArray& bytes, const QString& downloadedName);
    ~TextContent() override;

    DocumentShowing showing() const override { return DocumentShowing::Text; }
    QWidget* view() const override;

private:
    std::unique_ptr<ReadingText> m_view;
};

} // namespace vorimo
