#pragma once

#include <QString>
#include <QStringList>

namespace vorimo {

// The kinds of file the group keeps as documents, as extensions without the dot, in the order
// the upload picker offers them: pdf, doc, docx, xls, xlsx, ppt, pptx, csv, txt, png, jpg, jpeg,
// gif, webp.
const QStringList& documentFileKinds();

// Whether the name, made safe as a file name, ends in one of those kinds (in any case). Only such
// a file is handed to another application to open.
bool isDocumentFileName(const QString& name);

} // namespace vorimo
