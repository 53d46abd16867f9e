#include "support/ui/FocusChecks.h"

#include "ui/blocks/QuickAction.h"
#include "ui/members/MemberChip.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"

#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The indigo texts and icons, each drawn as its screen draws it.
enum class IndigoUse { TurnsPill, ApplyForLoanIcon };

struct IndigoDrawing {
    std::unique_ptr<QWidget> widget;
    // Where the indigo ink is drawn, on its tinted fill.
    QRect inkArea;
    qreal fillOpacity = 0;
};

IndigoDrawing drawIndigo(IndigoUse use) {
    const QColor indigo = QColor::fromRgba(AppColors::indigo);
    IndigoDrawing d;
    if (use == IndigoUse::TurnsPill) {
        // The member card's turns pill.
        d.widget = std::make_unique<MemberChip>(Icon::named("autorenew"), QStringLiteral("0 turns"), indigo);
        d.widget->resize(d.widget->sizeHint());
        d.inkArea = d.widget->rect().adjusted(12, 3, -12, -3);
        d.fillOpacity = 0.10;
    } else {
        // My home's "Apply for a loan" quick action: the icon in its square.
        d.widget = std::make_unique<QuickAction>(Icon::named("request_quote"),
                                                 QStringLiteral("Apply for\na loan"), indigo);
        d.widget->resize(d.widget->sizeHint());
        d.inkArea = QRect((d.widget->width() - 54) / 2 + 8, 14, 38, 38);
        d.fillOpacity = 0.12;
    }
    return d;
}

} // namespace

class TestIndigoInk final : public QObject {
    Q_OBJECT

private slots:
    void readsInDarkAndStaysInLight_data() {
        QTest::addColumn<int>("use");
        QTest::addColumn<bool>("onCard");
        QTest::addColumn<qreal>("least");
        QTest::newRow("member card turns pill, text") << int(IndigoUse::TurnsPill) << true << 4.5;
        QTest::newRow("my home apply for a loan, icon") << int(IndigoUse::ApplyForLoanIcon) << false << 3.0;
    }
    void readsInDarkAndStaysInLight() {
        QFETCH(int, use);
        QFETCH(bool, onCard);
        QFETCH(qreal, least);
        const auto restore = qScopeGuard([] { AppTheme::apply(*qApp, AppTheme::light()); });
        const QColor indigo = QColor::fromRgba(AppColors::indigo);
        for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            AppTheme::apply(*qApp, AppTheme::build(brightness));
            const Theme& theme = AppTheme::active();
            const QColor surface = onCard ? theme.card.color : theme.pageBackground;
            IndigoDrawing d = drawIndigo(static_cast<IndigoUse>(use));
            // The widget's own tint over the surface it sits on.
            const QColor fill = blend(surface, indigo, d.fillOpacity);
            const QImage shot = d.widget->grab().toImage();
            QColor ink = fill;
            bool namedIndigo = false;
            for (int y = d.inkArea.top(); y <= d.inkArea.bottom(); ++y)
                for (int x = d.inkArea.left(); x <= d.inkArea.right(); ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    namedIndigo = namedIndigo || pixel.rgb() == indigo.rgb();
                    if (contrastRatio(pixel, fill) > contrastRatio(ink, fill))
                        ink = pixel;
                }
            if (brightness == Brightness::Light) {
                QCOMPARE(AppTheme::ink(indigo), indigo);
                QVERIFY2(namedIndigo, "light draws the named indigo itself");
            } else {
                QVERIFY2(!namedIndigo, "dark draws no named indigo");
                QVERIFY2(contrastRatio(ink, fill) >= least, qPrintable(QStringLiteral("%1 on %2: %3")
                                                                           .arg(ink.name(), fill.name())
                                                                           .arg(contrastRatio(ink, fill))));
                QVERIFY(contrastRatio(AppTheme::ink(indigo), surface) >= least);
            }
        }
    }

    // Only indigo changes: every other named colour is drawn as it is, in both themes.
    void otherColoursUnchanged() {
        const auto restore = qScopeGuard([] { AppTheme::apply(*qApp, AppTheme::light()); });
        for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            AppTheme::apply(*qApp, AppTheme::build(brightness));
            for (const QRgb named :
                 {AppColors::brand, AppColors::green, AppColors::orange, AppColors::blue, AppColors::red})
                QCOMPARE(AppTheme::ink(QColor::fromRgba(named)), QColor::fromRgba(named));
        }
    }
};

QTEST_MAIN(TestIndigoInk)
#include "TestIndigoInk.moc"
