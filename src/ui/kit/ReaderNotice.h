#pragma once

#include "ui/kit/LiveMessage.h"

namespace vorimo {

// Tells screen readers what no focus event carries, from a notification node of no size the eye
// never sees (the screen shows the change itself), kept at the top of the window, outside any
// dialog, so that nothing but the text is read: the date picker's grid turned to another month
// under the same focused day (a notice), or a refused save's message for a field that already
// holds the focus (an error: moving focus to a field reads its message with it, focus that stays
// is not read again, and Qt's description-change event carries no text for a reader to speak).
// One node of each tone a window.
class ReaderNotice final : public LiveMessage {
    Q_OBJECT

public:
    // Announces `text` in the tone given, from the notice of root's window.
    static void tell(QWidget* root, const QString& text, Tone tone = Tone::Notice);
    // Announces a field's message named by its label ("Amount: Enter an amount above zero").
    static void tellFieldError(QWidget* root, const QString& label, const QString& message);

private:
    ReaderNotice(Tone tone, QWidget* root);
};

} // namespace vorimo
