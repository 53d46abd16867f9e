#include "ui/documents/PdfContent.h"

#include "ui/documents/NotShownContent.h"
#include "ui/documents/PdfModule.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QFrame>

namespace vorimo {

PdfContent::PdfContent(const PdfModule& module, const DocumentFile& file)
    : m_module(module)
    , m_name(file.fileName)
    , m_bytes(std::make_unique<QBuffer>()) {
    m_bytes->setData(file.bytes);
    m_bytes->open(QIODevice::ReadOnly);
    m_document.reset(m_module.openDocument(m_bytes.get()));
    m_document->setObjectName(m_name);
    // Only the first settled status counts.
    if (!settleWhenRead())
        m_module.onStatusChanged(m_document.get(), this, [this] {
            if (m_showing == DocumentShowing::Loading && settleWhenRead())
                emit settled();
        });
}

PdfContent::~PdfContent() {
    // A document going away may tell its status once more: nothing of this content hears it.
    QObject::disconnect(m_document.get(), nullptr, this, nullptr);
    // The view first (its renderer's thread ends with it), then the document, then its bytes.
    m_view.reset();
    m_document.reset();
    m_bytes.reset();
}

bool PdfContent::settleWhenRead() {
    const PdfModule::Status status = m_module.status(m_document.get());
    if (status == PdfModule::Status::Loading)
        return false;
    if (status != PdfModule::Status::Ready || m_module.pageCount(m_document.get()) <= 0) {
        m_view = NotShownContent::card(m_name);
        m_showing = DocumentShowing::Other;
        return true;
    }
    QAbstractScrollArea* pages = m_module.makePageView(m_document.get());
    m_view.reset(pages);
    pages->setAccessibleName(m_name);
    pages->setFrameShape(QFrame::NoFrame);
    // Pages on the theme's deepest surface, not the style's dark grey.
    const auto paint = [pages] {
        QPalette p = pages->palette();
        p.setColor(QPalette::Dark, QColor::fromRgba(AppTheme::active().scheme.surfaceContainerHighest));
        pages->setPalette(p);
        pages->viewport()->update();
    };
    paint();
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, pages, paint);
    m_showing = DocumentShowing::Pdf;
    return true;
}

} // namespace vorimo
