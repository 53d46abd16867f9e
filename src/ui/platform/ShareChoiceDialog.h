#pragma once

#include "ui/platform/DesktopFileSharer.h"

#include <QWidget>

namespace vorimo {

class Button;

// The dialog of a share: the share's title and the file's name, then "Save as…", "Open with the
// default app" (only when offered) and "Cancel". Closes its overlay with the chosen
// DesktopFileSharer::Choice; Cancel dismisses it.
class ShareChoiceDialog final : public QWidget {
    Q_OBJECT

public:
    ShareChoiceDialog(const QString& title, const QString& fileName, bool canOpen, QWidget* parent = nullptr);

    Button* saveButton() const { return m_save; }
    // Null when opening is not offered.
    Button* openButton() const { return m_open; }

private:
    void choose(DesktopFileSharer::Choice choice);

    Button* m_save = nullptr;
    Button* m_open = nullptr;
};

} // namespace vorimo
