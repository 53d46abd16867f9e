#pragma once

#include "data/repository/ChamaRepository.h"
#include "ui/documents/DocumentContent.h"
#include "ui/documents/DocumentKind.h"

#include <functional>
#include <memory>

namespace vorimo {

class PdfModule;

// Picks the content for a downloaded file by the kind of the record's file name (the downloaded
// name does not count): a PDF's pages, an image, text, or the card of a file not shown for every
// other kind, for an image that does not decode and for a PDF without a PDF module that loads.
class DocumentContentFactory final {
public:
    // The PDF module, or null when none loads. Asked for a PDF only: loading the module costs
    // its time at the first PDF the user opens, never at another kind of file.
    using PdfModuleSource = std::function<const PdfModule*()>;

    // With the module the program loads (PdfModuleLoader::module).
    DocumentContentFactory();
    explicit DocumentContentFactory(PdfModuleSource pdfModule);

    std::unique_ptr<DocumentContent> make(DocumentKind kind, const DocumentFile& file) const;

private:
    PdfModuleSource m_pdfModule;
};

} // namespace vorimo
