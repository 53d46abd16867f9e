#pragma once

#include <QString>

class QWidget;

namespace vorimo {

// The one way the program shows a short confirmation or error: on the toast layer of the window
// that holds `context`, which hides the toast shown now first. A confirmation shows a check
// circle, an error the outlined error circle.
void showToast(const QWidget* context, const QString& message, bool error = false);

} // namespace vorimo
