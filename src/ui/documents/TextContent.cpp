/*
 * Decodes the bytes once, while being constructed, into a text view that the content owns and
 * lends out.
 */
#include "ui/documents/TextContent.h"

#include "ui/blocks/ReadingText.h"

namespace vorimo {

TextContent::TextContent(const QByteArray& bytes, const QString& downloadedName)
    : m_view(std::make_unique<ReadingText>(QString::fromUtf8(bytes), false)) {
    m_view->setMargin(18);
    m_view->setAccessibleName(downloadedName);
}

// Defined here, where ReadingText is a complete type: the header only declares it, and unique_ptr
// could not delete it there.
TextContent::~TextContent() = default;

QWidget* TextContent::view() const {
    return m_view.get();
}

} // namespace vorimo
