#pragma once

// Shared by the view tests: a themed, motion-free application and screenshots under the build
// folder (VORIMO_SCREENSHOT_DIR, else the current folder).

#include "ui/theme/AppTheme.h"
#include "ui/theme/Fonts.h"
#include "ui/theme/Motion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace vorimo::test {

inline void prepareViews(Brightness brightness = Brightness::Light) {
    Motion::setEnabled(false);
    QVERIFY(Fonts::load());
    AppTheme::apply(*qApp, AppTheme::build(brightness));
}

// Where a screenshot named <name> is saved: <name>.png in VORIMO_SCREENSHOT_DIR (else the current
// folder), made if it is not there.
inline QString screenshotPath(const QString& name) {
    const QByteArray env = qgetenv("VORIMO_SCREENSHOT_DIR");
    const QString dir = env.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(env);
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

// Lays the widget out at `size`, paints it and saves it as <name>.png; returns the path.
inline QString saveScreenshot(QWidget& widget, const QString& name, const QSize& size) {
    widget.resize(size);
    widget.show();
    // Park the pointer in a corner, so no control is caught in its hover state.
    QTest::mouseMove(&widget, QPoint(size.width() - 1, size.height() - 1));
    QCoreApplication::processEvents();
    const QString path = screenshotPath(name);
    const bool saved = widget.grab().save(path);
    if (!saved)
        qWarning("could not save %s", qPrintable(path));
    return saved ? path : QString();
}

// True when there is at least one path and each names a picture whose save succeeded (an empty
// path is a failed save) and that is on disk: what a test checks of the screenshots it takes for a
// look. Its size is not read: copies of a test running at once rewrite the same files.
inline bool screenshotsWritten(const QStringList& paths) {
    if (paths.isEmpty())
        return false;
    for (const QString& path : paths) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            return false;
    }
    return true;
}

} // namespace vorimo::test
