#pragma once

#include <functional>

class QAbstractScrollArea;
class QIODevice;
class QObject;

namespace vorimo {

// The document viewer's PDF pages, from a module of their own (src/pdf). Qt Pdf, with the PDF
// engine inside it, is the largest library the program uses and only this viewer needs it, so
// the program loads the module when the first PDF is opened (PdfModuleLoader) instead of at
// every start. The program reaches the module only through this class's virtual functions,
// so it links nothing of Qt Pdf; a document is a plain QObject to it.
class PdfModule {
public:
    enum class Status { Loading, Ready, Failed };

    // Raised whenever this class changes: a module built against another version refuses to
    // hand itself out (its entry returns null), so an old file beside a new program is not called.
    static constexpr int kInterfaceVersion = 1;

    virtual ~PdfModule() = default;

    // A document reading `bytes`, which must outlive it; the caller deletes it.
    virtual QObject* openDocument(QIODevice* bytes) const = 0;
    virtual Status status(const QObject* document) const = 0;
    virtual int pageCount(const QObject* document) const = 0;
    // Calls `changed` after each change of the document's status, while `context` lives.
    virtual void onStatusChanged(QObject* document, QObject* context,
                                 std::function<void()> changed) const = 0;
    // The document's pages one below the other, fitted to the width (PdfPageView); the document
    // must outlive the view.
    virtual QAbstractScrollArea* makePageView(QObject* document) const = 0;
};

// The module's one exported function, `extern "C"` under this name: the module for the interface
// version asked for, or null when it was built for another.
using PdfModuleEntry = const PdfModule* (*)(int interfaceVersion);
inline constexpr char kPdfModuleEntryName[] = "vorimoPdfModule";

} // namespace vorimo
