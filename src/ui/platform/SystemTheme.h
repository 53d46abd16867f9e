#pragma once

#include <QObject>

namespace vorimo {

// The operating system's light or dark preference, which the "Auto" theme mode follows: asked at
// any time, and told whenever the user changes it while the program runs. Read through
// systemThemeProvider; tests override it with a ScriptedSystemTheme.
class SystemTheme : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool prefersDark() const = 0;

signals:
    // The preference changed; prefersDark() answers the new one.
    void changed();
};

} // namespace vorimo
