/*
 * Keeps track of whether the system prefers dark colours and emits changed when that answer flips.
 * The constructor takes a first value from the platform palette, lets the Windows setting replace
 * it, and then subscribes to the desktop portal on the session bus. Later news comes through the
 * event filter, the portal's reply or its signal, and all of it goes through setDark, which drops
 * repeats.
 */
#include "ui/platform/DesktopSystemTheme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSettings>

#ifdef QT_DBUS_LIB
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#endif

namespace vorimo {
namespace {

#ifdef QT_DBUS_LIB
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

// The portal wraps a setting's value in one or two variants.
QVariant unwrapped(QVariant value) {
    // A number inside two variants takes two turns of the loop; a bare number passes through
    // untouched.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
#endif

} // namespace

DesktopSystemTheme::DesktopSystemTheme(QObject* parent)
    : SystemTheme(parent) {
    // Without a GUI application there is no palette to ask, and the start value is light.
    // m_startDark is not changed afterwards: it is the fallback whenever the portal states no
    // preference.
    m_startDark = qGuiApp && isDarkPalette(QGuiApplication::palette());
    m_dark = m_startDark;
    readPlatform();
#ifdef Q_OS_WIN
    // Windows announces a new app theme with a theme change to every window.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
#endif
    followPortal();
}

bool DesktopSystemTheme::isDarkPalette(const QPalette& palette) {
    // The comparison is strict, so equal lightness counts as light. A black window (0.0) with
    // white text (1.0) is dark.
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

std::optional<bool> DesktopSystemTheme::portalPrefersDark(const QVariant& colorScheme) {
    bool ok = false;
    const uint value = colorScheme.toUInt(&ok);
    // A value that is not a number gives none, just as 0 does; both callers then fall back to
    // m_startDark.
    if (!ok)
        return std::nullopt;
    if (value == 1)
        return true;
    if (value == 2)
        return false;
    return std::nullopt;
}

void DesktopSystemTheme::setDark(bool dark) {
    if (dark == m_dark)
        return;
    // The field is set before the signal, so a slot that calls prefersDark() already sees the new
    // value.
    m_dark = dark;
    emit changed();
}

void DesktopSystemTheme::readPlatform() {
#ifdef Q_OS_WIN
    // 0 means the user chose dark for apps; an absent value means light.
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    // With the default of 1, a missing value compares as 1 == 0 and gives light.
    setDark(personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0);
#endif
}

// A filter on the application sees the events of its other objects too, hence the tests on
// `watched`. The event is only observed and still goes on to the base class.
bool DesktopSystemTheme::eventFilter(QObject* watched, QEvent* event) {
    // The system tells each window of a theme change; a palette change reaches the application.
    const bool themed = event->type() == QEvent::ThemeChange && watched->isWindowType();
    const bool repainted =
        event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance();
    if (themed || repainted)
        readPlatform();
    return SystemTheme::eventFilter(watched, event);
}

void DesktopSystemTheme::followPortal() {
#ifdef QT_DBUS_LIB
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribing comes before reading, so a change made while the read is under way is not
    // missed.
    bus.connect(kPortalService, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QDBusMessage)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings, QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    // Asked without waiting: a session bus without the portal must not hold up the start.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QVariant> reply = *call;
        // An error, such as no portal on the bus, leaves the current value alone.
        if (!reply.isError())
            setDark(portalPrefersDark(unwrapped(reply.value())).value_or(m_startDark));
        call->deleteLater();
    });
#endif
}

void DesktopSystemTheme::portalSettingChanged(const QDBusMessage& message) {
#ifdef QT_DBUS_LIB
    // The signal is sent for other settings as well, so namespace and key are compared; the size
    // test must come first to keep the indexing in range.
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 3 || arguments[0].toString() != kAppearance ||
        arguments[1].toString() != kColorScheme)
        return;
    setDark(portalPrefersDark(unwrapped(arguments[2])).value_or(m_startDark));
#else
    Q_UNUSED(message)
#endif
}

} // namespace vorimo
