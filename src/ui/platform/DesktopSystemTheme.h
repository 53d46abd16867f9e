#pragma once

#include "ui/platform/SystemTheme.h"

#include <QPalette>
#include <QVariant>

#include <optional>

class QDBusMessage;

namespace vorimo {

// The real system preference. On Windows it is the user's app theme setting
// (Personalize\AppsUseLightTheme), read again whenever the system announces a theme or palette
// change. Where the desktop portal answers (Linux desktops), it is the portal's
// "org.freedesktop.appearance" "color-scheme", followed through its SettingChanged signal.
// Elsewhere, and while the portal has no preference, it is the platform palette the program
// started with. Make it before the application's own theme replaces that palette.
class DesktopSystemTheme final : public SystemTheme {
    Q_OBJECT

public:
    explicit DesktopSystemTheme(QObject* parent = nullptr);

    bool prefersDark() const override { return m_dark; }

    // A palette is dark when its window is darker than the text drawn on it.
    static bool isDarkPalette(const QPalette& palette);
    // The portal's colour scheme: 1 prefers dark, 2 prefers light, anything else has no preference.
    static std::optional<bool> portalPrefersDark(const QVariant& colorScheme);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The portal's SettingChanged(namespace, key, value).
    void portalSettingChanged(const QDBusMessage& message);

private:
    void readPlatform();
    void followPortal();
    void setDark(bool dark);

    bool m_startDark = false;
    bool m_dark = false;
};

} // namespace vorimo
