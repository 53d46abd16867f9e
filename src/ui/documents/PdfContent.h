#pragma once

#include "data/repository/ChamaRepository.h"
#include "ui/documents/DocumentContent.h"

#include <QString>

#include <memory>

class QBuffer;

namespace vorimo {

class PdfModule;

// A PDF's pages in the PDF module's page view. It owns the bytes, the document that reads them and
// the view that reads the document, and destroys them in that reverse order, so none outlives what
// it reads: the view renders pages from the document on a thread of its own until the view is gone.
// While the module reads the document the content is Loading; then it shows the pages (Pdf) or,
// for a document that does not open or has no page, the card of files not shown (Other).
class PdfContent final : public DocumentContent {
    Q_OBJECT

public:
    PdfContent(const PdfModule& module, const DocumentFile& file);
    ~PdfContent() override;

    DocumentShowing showing() const override { return m_showing; }
    QWidget* view() const override { return m_view.get(); }
    // The module's document (a QPdfDocument), named with the downloaded file's name.
    QObject* document() const { return m_document.get(); }

private:
    // Settles once the document is read; false while it is still being read.
    bool settleWhenRead();

    const PdfModule& m_module;
    QString m_name;
    // Declared in the order they are made: each member reads the one before it.
    std::unique_ptr<QBuffer> m_bytes;
    std::unique_ptr<QObject> m_document;
    std::unique_ptr<QWidget> m_view;
    DocumentShowing m_showing = DocumentShowing::Loading;
};

} // namespace vorimo
