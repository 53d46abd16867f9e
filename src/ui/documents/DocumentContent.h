#pragma once

#include "ui/documents/DocumentShowing.h"

#include <QObject>

class QWidget;

namespace vorimo {

// The viewer's content area for a downloaded file: one class for each way of showing a document
// (DocumentContentFactory picks it by the document's kind). A content owns its view and whatever
// the view reads, also once the view sits in the viewer's layout: delete the content before the
// widget that holds its view.
class DocumentContent : public QObject {
    Q_OBJECT

public:
    ~DocumentContent() override;

    // Loading while the content cannot tell yet how it shows the file (a PDF the module is still
    // reading); then, for good, Pdf, Image, Text or Other.
    virtual DocumentShowing showing() const = 0;
    // The view for the content area; null while Loading.
    virtual QWidget* view() const = 0;

signals:
    // Once, when a content that was Loading has settled.
    void settled();

protected:
    DocumentContent() = default;
};

} // namespace vorimo
