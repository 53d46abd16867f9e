#pragma once

#include "ui/kit/LiveMessage.h"

namespace vorimo {

// Tells screen readers a change that no focus event carries (the date picker's grid turned to
// another month under the same focused day): a notification node of no size the eye never
// sees, since the screen shows the change itself.
class ReaderNotice final : public LiveMessage {
    Q_OBJECT

public:
    // Announces `text` from a notice kept at the top of root's window (outside any dialog, so
    // that nothing but the text is read).
    static void tell(QWidget* root, const QString& text);

private:
    explicit ReaderNotice(QWidget* root);
};

} // namespace vorimo
