#pragma once

#include "ui/kit/LiveMessage.h"

namespace vorimo {

// Tells screen readers a refused save's message for a field that already holds the focus.
// Moving focus to a field reads its message out with it; focus that stays is not read again, and
// Qt's description-change event carries no text for a reader to speak. So the message is
// announced as a notification named by the field's label and the message ("Amount: Enter an
// amount above zero"), from a node of no size the eye never sees (the field shows the message),
// kept outside any dialog so that nothing but the message is read.
class FieldAlert final : public LiveMessage {
    Q_OBJECT

public:
    // Announces `message` of the field labelled `label` in `root`, from an alert kept at the top of
    // root's window.
    static void tell(QWidget* root, const QString& label, const QString& message);

private:
    explicit FieldAlert(QWidget* root);
};

} // namespace vorimo
