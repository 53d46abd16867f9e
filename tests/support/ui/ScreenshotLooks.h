#pragma once

// The four looks a screen is pictured in to be looked at by eye: light and dark, at 420×860
// (narrow) and 1280×800 (wide). As a test's table (a row a look) or as a loop over one widget.

#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/theme/AppTheme.h"

#include <QApplication>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <optional>

namespace vorimo::test {

struct ScreenshotLook {
    bool dark = false;
    QSize size;

    Brightness brightness() const { return dark ? Brightness::Dark : Brightness::Light; }
    QString tone() const { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }
    bool wide() const { return size.width() > 1000; }
    // "light narrow", the row of a test's table.
    QString row() const { return tone() + (wide() ? QStringLiteral(" wide") : QStringLiteral(" narrow")); }
    // <base>-light-420x860, a file name by the size.
    QString sized(const QString& base) const {
        return QStringLiteral("%1-%2-%3x%4").arg(base, tone()).arg(size.width()).arg(size.height());
    }
    // <base>-light-narrow, a file name by the width's name.
    QString named(const QString& base) const {
        return base + QLatin1Char('-') + tone() +
               (wide() ? QStringLiteral("-wide") : QStringLiteral("-narrow"));
    }
};

// Light before dark, narrow before wide.
inline QList<ScreenshotLook> screenshotLooks() {
    return {{false, QSize(420, 860)},
            {false, QSize(1280, 800)},
            {true, QSize(420, 860)},
            {true, QSize(1280, 800)}};
}

// A test's table of the looks: the columns "dark" (bool) and "size" (QSize), and a row a look
// ("light narrow" and so on).
inline void addScreenshotLookColumns() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
}
// The rows alone, after addScreenshotLookColumns() and any columns of the test's own, whose
// values a row gets from `more`.
inline void addScreenshotLookRows(const std::function<void(QTestData&, const ScreenshotLook&)>& more = {}) {
    for (const ScreenshotLook& look : screenshotLooks()) {
        QTestData& row = QTest::newRow(qPrintable(look.row())) << look.dark << look.size;
        if (more)
            more(row, look);
    }
}
inline void addScreenshotLookTable() {
    addScreenshotLookColumns();
    addScreenshotLookRows();
}

// Runs `picture` once a look, the look's theme applied and `widget` at its size; the theme and the
// size of before come back afterwards.
inline void inEachScreenshotLook(QWidget& widget, const std::function<void(const ScreenshotLook&)>& picture) {
    // Lets the new theme and size settle (deleteLater() included, which waits for an event loop a
    // test never returns to).
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    const QSize before = widget.size();
    const Brightness brightness = AppTheme::active().brightness;
    std::optional<bool> dark;
    for (const ScreenshotLook& look : screenshotLooks()) {
        // Once a tone: applying a theme restyles every widget anew.
        if (dark != look.dark)
            AppTheme::apply(*qApp, AppTheme::build(look.brightness()));
        dark = look.dark;
        widget.resize(look.size);
        settle();
        picture(look);
    }
    AppTheme::apply(*qApp, AppTheme::build(brightness));
    widget.resize(before);
    settle();
}

// Saves `widget` in each look as <name>-light-narrow.png and so on; answers the paths (an empty
// one for a save that failed). `drawn`, when given, is the state a look is saved in, waited for
// after each change of theme and size: what a screen draws later than its layout (a PDF page
// rendered on a thread) is only in the picture once it holds. A look it never holds in is not
// saved (an empty path).
inline QStringList screenshotsInEachLook(QWidget& widget, const QString& name,
                                         const std::function<bool()>& drawn = {}) {
    QStringList paths;
    inEachScreenshotLook(widget, [&](const ScreenshotLook& look) {
        if (drawn && !waitUntil(drawn)) {
            qWarning("%s: not drawn in time", qPrintable(look.named(name)));
            paths << QString();
            return;
        }
        paths << saveScreenshot(widget, look.named(name), look.size);
    });
    return paths;
}

} // namespace vorimo::test
