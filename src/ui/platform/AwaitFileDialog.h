#pragma once

#include <QCoroTask>
#include <QStringList>

#include <optional>

class QFileDialog;

namespace vorimo {

// Opens the dialog window-modally without a nested event loop (QFileDialog::open) and answers the
// chosen paths, or none when it was cancelled or destroyed first. The dialog deletes itself once
// it is finished.
QCoro::Task<std::optional<QStringList>> awaitFileDialog(QFileDialog* dialog);

} // namespace vorimo
