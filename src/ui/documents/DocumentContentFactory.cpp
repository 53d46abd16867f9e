/*
 * Turns a document kind and the downloaded file into the content that shows it. A case that can
 * show the file returns its own content; one that cannot breaks out of the switch to the shared
 * card at the end, so make never returns null.
 */
#include "ui/documents/DocumentContentFactory.h"

#include "ui/documents/ImageContent.h"
#include "ui/documents/NotShownContent.h"
#include "ui/documents/PdfContent.h"
#include "ui/documents/PdfModuleLoader.h"
#include "ui/documents/TextContent.h"

#include <QImage>

namespace vorimo {

DocumentContentFactory::DocumentContentFactory()
    : DocumentContentFactory(&PdfModuleLoader::module) {}

DocumentContentFactory::DocumentContentFactory(PdfModuleSource pdfModule)
    : m_pdfModule(std::move(pdfModule)) {}

std::unique_ptr<DocumentContent> DocumentContentFactory::make(DocumentKind kind,
                                                              const DocumentFile& file) const {
    switch (kind) {
    case DocumentKind::Pdf:
        // Without the module (a damaged installation) the file can still be shared to another app.
        if (const PdfModule* pdf = m_pdfModule())
            return std::make_unique<PdfContent>(*pdf, file);
        break;
    case DocumentKind::Image: {
        // No format is passed, so the decoder goes by the bytes: a JPEG whose record says "png"
        // still decodes.
        QImage image = QImage::fromData(file.bytes);
        if (!image.isNull())
            return std::make_unique<ImageContent>(std::move(image));
        break;
    }
    case DocumentKind::Text:
        return std::make_unique<TextContent>(file.bytes, file.fileName);
    case DocumentKind::Other:
        break;
    }
    return std::make_unique<NotShownContent>(file.fileName);
}

} // namespace vorimo
