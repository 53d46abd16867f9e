// The PDF module's side of ui/documents/PdfModule.h: Qt Pdf's document and the page view.
#include "pdf/PdfExport.h"
#include "pdf/PdfPageView.h"
#include "ui/documents/PdfModule.h"

#include <QIODevice>
#include <QPdfDocument>

#include <type_traits>

namespace vorimo {
namespace {

// Gives null for a null pointer or an object of another type, and the callers below rely on that.
QPdfDocument* asPdf(QObject* document) {
    return qobject_cast<QPdfDocument*>(document);
}

const QPdfDocument* asPdf(const QObject* document) {
    return qobject_cast<const QPdfDocument*>(document);
}

// Keeps no state of its own: each call works on the document passed in, which callers hold as a
// plain QObject. One constant instance can therefore serve them all.
class QtPdfModule final : public PdfModule {
public:
    QObject* openDocument(QIODevice* bytes) const override {
        // Created without a parent, so nothing here deletes it.
        auto* document = new QPdfDocument();
        document->load(bytes);
        return document;
    }

    Status status(const QObject* document) const override {
        const QPdfDocument* pdf = asPdf(document);
        if (!pdf)
            return Status::Failed;
        switch (pdf->status()) {
        case QPdfDocument::Status::Ready:
            return Status::Ready;
        case QPdfDocument::Status::Error:
            return Status::Failed;
        // Every state that is neither ready nor failed is reported as loading, including a
        // document that has not been loaded yet.
        case QPdfDocument::Status::Null:
        case QPdfDocument::Status::Loading:
        case QPdfDocument::Status::Unloading:
            break;
        }
        return Status::Loading;
    }

    int pageCount(const QObject* document) const override {
        const QPdfDocument* pdf = asPdf(document);
        return pdf ? pdf->pageCount() : 0;
    }

    void onStatusChanged(QObject* document, QObject* context, std::function<void()> changed) const override {
        // The connection ends when either the document or the context is destroyed, so the
        // callback does not outlive the context.
        if (QPdfDocument* pdf = asPdf(document))
            QObject::connect(pdf, &QPdfDocument::statusChanged, context,
                             [changed = std::move(changed)] { changed(); });
    }

    QAbstractScrollArea* makePageView(QObject* document) const override {
        auto* view = new PdfPageView();
        // An object that is not a PDF document leaves the view with a null document.
        view->setDocument(asPdf(document));
        return view;
    }
};

} // namespace
} // namespace vorimo

// C linkage keeps the symbol's name plain, so it can be looked up by that name.
extern "C" VORIMO_PDF_EXPORT const vorimo::PdfModule* vorimoPdfModule(int interfaceVersion) {
    static const vorimo::QtPdfModule module;
    // A caller built for another interface version gets null instead of an object whose virtual
    // functions it might call wrongly.
    return interfaceVersion == vorimo::PdfModule::kInterfaceVersion ? &module : nullptr;
}

// A C symbol carries no parameter types, so a mismatch would otherwise go unnoticed until the
// call.
static_assert(std::is_same_v<decltype(&vorimoPdfModule), vorimo::PdfModuleEntry>,
              "the entry the program looks up by name has the type it calls it by");
