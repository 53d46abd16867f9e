#pragma once

#include "ui/theme/Icon.h"

#include <QWidget>

namespace vorimo {

class Button;

// The save button at the foot of a record sheet: 22 free above a full-width filled button with an
// icon (a check mark unless given) and the label. While busy it is drawn disabled with a spinner
// in the icon's place, and ignores clicks and keys, so a save cannot start twice.
class SaveButton final : public QWidget {
    Q_OBJECT

public:
    explicit SaveButton(const QString& label, const Icon& icon = Icon::named("check"),
                        QWidget* parent = nullptr);

    bool isBusy() const;
    void setBusy(bool busy);
    Button* button() const { return m_button; }

signals:
    // Pressed while not busy.
    void pressed();

private:
    Button* m_button = nullptr;
};

} // namespace vorimo
