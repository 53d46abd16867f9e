/*
 * Checks that a fractional scale factor reaches the widgets unrounded: logical lengths stay as
 * set, while the grabbed pixels multiply. The parent run starts its own executable once per factor
 * and hands the factor over in an environment variable. In the child, main copies it to
 * QT_SCALE_FACTOR before the application exists, and the measuring slot compares sizes. The
 * child's exit code decides the parent's row, and its merged output becomes the failure message.
 */
#include "ui/kit/Button.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Fonts.h"
#include "ui/theme/Motion.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

using namespace vorimo;

namespace {

// Set in the child runs: the scale factor the child was started with.
const char* const kScaleVariable = "VORIMO_TEST_SCALE";

} // namespace

class TestHighDpi final : public QObject {
    Q_OBJECT

private slots:
    // Each factor runs in a child process, since the factor is fixed when the application starts.
    void fractionalScalesPassThrough_data() {
        QTest::addColumn<QString>("factor");
        QTest::newRow("125 %") << QStringLiteral("1.25");
        QTest::newRow("150 %") << QStringLiteral("1.5");
    }
    void fractionalScalesPassThrough() {
        QFETCH(QString, factor);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kScaleVariable), factor);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The slot's name as argument makes Qt Test run that slot alone, so the child starts no
        // children of its own.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("measureAtScale")});
        // False on a timeout and on a failed start alike, so a hung child fails the row after 60
        // seconds.
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
    }

    void measureAtScale() {
        const QByteArray factorText = qgetenv(kScaleVariable);
        if (factorText.isEmpty())
            QSKIP("runs in the child processes only");
        const qreal factor = factorText.toDouble();
        QCOMPARE(qApp->devicePixelRatio(), factor);
        Motion::setEnabled(false);
        AppTheme::apply(*qApp, AppTheme::light());
        // Lengths stay logical; only the pixels multiply, unrounded.
        Button button(Button::Kind::Filled, QStringLiteral("Save"));
        button.resize(200, 56);
        button.show();
        QCOMPARE(button.height(), 56);
        const QImage picture = button.grab().toImage();
        // At 1.25 the picture is 70 pixels high and 250 wide, at 1.5 it is 84 by 300.
        QCOMPARE(picture.height(), qRound(56 * factor));
        QCOMPARE(picture.width(), qRound(200 * factor));
        QCOMPARE(TypeScale::font(TextStyle::BodyLarge).pixelSize(), 16);
    }
};

int main(int argc, char** argv) {
    // Qt reads the scale while QApplication is constructed, so the variable has to be set above
    // that line.
    const QByteArray factor = qgetenv(kScaleVariable);
    if (!factor.isEmpty())
        qputenv("QT_SCALE_FACTOR", factor);
    AppTheme::prepareApplication();
    QApplication app(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestHighDpi.moc"
