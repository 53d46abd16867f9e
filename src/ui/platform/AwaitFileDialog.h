#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QFileDialog;

namespace vorimo {

// Opens the dialog window-modally without a nested event loop (QFileDialog::open) and answers the
// chosen paths, or none when it was cancelled or destroyed first. The dialog deletes itself once
// it is finished.
QCoro::Task<std::optional<QStringList>> awaitFileDialog(QFileDialog* dialog);

// Where a file dialog opens: the user's documents folder, else (on a fresh account it may not
// exist yet) the home folder, never the program's working folder.
QString fileDialogFolder();

} // namespace vorimo
