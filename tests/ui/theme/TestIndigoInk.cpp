/*
 * Measures how readable indigo is by drawing real widgets and reading their pixels. For each use,
 * drawIndigo builds the widget and tells where its ink lies and how strong its tint is; the test
 * then blends that tint over the surface, grabs the widget and searches the area for the pixel
 * that contrasts most with the fill. Light has to show the named indigo itself, dark a replacement
 * ink that reaches the row's contrast. The theme is shared by the whole application, so it is
 * applied before a widget is built and set back to light afterwards.
 */
#include "support/ui/FocusChecks.h"

#include "ui/blocks/QuickAction.h"
#include "ui/group/MeetingDateBadge.h"
#include "ui/home/DateBadge.h"
#include "ui/kit/TextLabel.h"
#include "ui/members/MemberChip.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"
#include "ui/views/IconBadge.h"
#include "ui/views/StatusPill.h"

#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The indigo texts and icons, each drawn as its screen draws it.
enum class IndigoUse {
    TurnsPill,
    ApplyForLoanIcon,
    RolledOverPill,
    ApologyPill,
    ApplicationBadge,
    HomeDateBadge,
    MeetingDateBadge,
    FigureNote
};

// Move-only, since it owns its widget. The widget has no parent and is deleted with the drawing at
// the end of each theme's pass.
struct IndigoDrawing {
    std::unique_ptr<QWidget> widget;
    // Where the indigo ink is drawn, on its tinted fill.
    QRect inkArea;
    qreal fillOpacity = 0;
};

// Expects the theme to be applied already, as some tints differ between light and dark. Each
// branch sizes the widget before taking the ink area, because most areas are insets of the final
// rectangle. The last branch takes whatever use is not named above it, which is ApplyForLoanIcon;
// a new enum value without a branch would land there too.
IndigoDrawing drawIndigo(IndigoUse use) {
    const QColor indigo = QColor::fromRgba(AppColors::indigo);
    IndigoDrawing d;
    if (use == IndigoUse::TurnsPill) {
        // The member card's turns pill.
        d.widget = std::make_unique<MemberChip>(Icon::named("autorenew"), QStringLiteral("0 turns"), indigo);
        d.widget->resize(d.widget->sizeHint());
        d.inkArea = d.widget->rect().adjusted(12, 3, -12, -3);
        d.fillOpacity = 0.10;
    } else if (use == IndigoUse::RolledOverPill || use == IndigoUse::ApologyPill) {
        // A status pill: the word and its icon on the pill's own tint.
        d.widget.reset(StatusPill::status(use == IndigoUse::RolledOverPill ? QStringLiteral("rolled over")
                                                                           : QStringLiteral("Apology")));
        d.widget->resize(d.widget->sizeHint());
        d.inkArea = d.widget->rect().adjusted(9, 4, -9, -4);
        d.fillOpacity = AppTheme::active().isDark() ? 0.22 : 0.11;
    } else if (use == IndigoUse::ApplicationBadge) {
        // A loan application's badge in my money: the icon in its tinted square.
        d.widget = std::make_unique<IconBadge>(Icon::named("request_quote"), indigo, 40);
        d.widget->resize(d.widget->sizeHint());
        d.inkArea = QRect(10, 10, 20, 20);
        d.fillOpacity = AppTheme::active().isDark() ? 0.22 : 0.12;
    } else if (use == IndigoUse::HomeDateBadge) {
        // The next meeting's day on the home screen.
        d.widget = std::make_unique<DateBadge>(QDate(2026, 3, 14));
        d.widget->resize(d.widget->sizeHint());
        d.inkArea = d.widget->rect().adjusted(6, 6, -6, -6);
        d.fillOpacity = AppTheme::active().isDark() ? 0.28 : 0.12;
    } else if (use == IndigoUse::MeetingDateBadge) {
        // A scheduled meeting's day on its card.
        d.widget =
            std::make_unique<vorimo::MeetingDateBadge>(QStringLiteral("MAR"), QStringLiteral("14"), indigo);
        d.widget->resize(d.widget->sizeHint());
        d.inkArea = d.widget->rect().adjusted(6, 6, -6, -6);
        d.fillOpacity = 0.10;
    } else if (use == IndigoUse::FigureNote) {
        // A text in a named colour: the merry-go-round tile's turns note.
        auto label = std::make_unique<TextLabel>(QStringLiteral("2 turns"), TextStyle::LabelSmall);
        label->setColorOf(TextLabel::fixed(indigo));
        label->resize(label->sizeHint());
        // Taken before the move below, after which label is null.
        d.inkArea = label->rect();
        d.widget = std::move(label);
        // Without a tint the blended fill is the bare surface.
        d.fillOpacity = 0;
    } else {
        // My home's "Apply for a loan" quick action: the icon in its square.
        d.widget = std::make_unique<QuickAction>(Icon::named("request_quote"),
                                                 QStringLiteral("Apply for\na loan"), indigo);
        d.widget->resize(d.widget->sizeHint());
        // The 38 wide area lies 8 in from either side of a 54 wide span centred in the widget. In
        // a widget 100 wide the span starts at (100 - 54) / 2 = 23 and the area at 31.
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
        // The use travels as an int and is cast back in the test. onCard picks the card colour or
        // the page background as the surface, and least is the contrast dark has to reach: 4.5 for
        // the texts, 3.0 for the icons.
        QTest::newRow("member card turns pill, text") << int(IndigoUse::TurnsPill) << true << 4.5;
        QTest::newRow("my home apply for a loan, icon") << int(IndigoUse::ApplyForLoanIcon) << false << 3.0;
        QTest::newRow("status pill rolled over, text") << int(IndigoUse::RolledOverPill) << true << 4.5;
        QTest::newRow("attendance apology pill, text") << int(IndigoUse::ApologyPill) << true << 4.5;
        QTest::newRow("application badge, icon") << int(IndigoUse::ApplicationBadge) << true << 3.0;
        QTest::newRow("home date badge, text") << int(IndigoUse::HomeDateBadge) << true << 4.5;
        QTest::newRow("meeting date badge, text") << int(IndigoUse::MeetingDateBadge) << true << 4.5;
        QTest::newRow("figure tile note, text") << int(IndigoUse::FigureNote) << false << 4.5;
    }
    void readsInDarkAndStaysInLight() {
        QFETCH(int, use);
        QFETCH(bool, onCard);
        QFETCH(qreal, least);
        // A failing QCOMPARE or QVERIFY returns from the slot at once. The guard still runs then,
        // so a failure in the dark pass does not leave dark on for the next row.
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
            // Starting from the fill gives the search the lowest possible contrast, 1, so
            // whichever pixel differs in luminance replaces it. Antialiased edges lie between fill
            // and ink, so the strongest pixel is the full ink.
            QColor ink = fill;
            bool namedIndigo = false;
            // The bounds are inclusive because QRect's bottom() and right() name the last row and
            // column inside it. Logical coordinates serve as pixel coordinates here, which needs a
            // device pixel ratio of 1.
            for (int y = d.inkArea.top(); y <= d.inkArea.bottom(); ++y)
                for (int x = d.inkArea.left(); x <= d.inkArea.right(); ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    namedIndigo = namedIndigo || pixel.rgb() == indigo.rgb();
                    if (contrastRatio(pixel, fill) > contrastRatio(ink, fill))
                        ink = pixel;
                }
            if (brightness == Brightness::Light) {
                // In light the ink lookup returns its input, and at least one pixel has to match
                // it exactly, not just come close.
                QCOMPARE(AppTheme::ink(indigo), indigo);
                QVERIFY2(namedIndigo, "light draws the named indigo itself");
            } else {
                QVERIFY2(!namedIndigo, "dark draws no named indigo");
                QVERIFY2(contrastRatio(ink, fill) >= least, qPrintable(QStringLiteral("%1 on %2: %3")
                                                                           .arg(ink.name(), fill.name())
                                                                           .arg(contrastRatio(ink, fill))));
                // The ink is also held to the limit on the untinted surface, apart from the
                // widget's own fill.
                QVERIFY(contrastRatio(AppTheme::ink(indigo), surface) >= least);
                // One indigo ink in dark, whichever widget draws it.
                QCOMPARE(ink.name(), AppTheme::ink(indigo).name());
            }
        }
    }

    // Only indigo changes: every other named colour is drawn as it is, in both themes.
    void otherColoursUnchanged() {
        const auto restore = qScopeGuard([] { AppTheme::apply(*qApp, AppTheme::light()); });
        for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            AppTheme::apply(*qApp, AppTheme::build(brightness));
            // Compared as whole QColor values, so a changed alpha would fail as well as a changed
            // hue.
            for (const QRgb named :
                 {AppColors::brand, AppColors::green, AppColors::orange, AppColors::blue, AppColors::red})
                QCOMPARE(AppTheme::ink(QColor::fromRgba(named)), QColor::fromRgba(named));
        }
    }
};

QTEST_MAIN(TestIndigoInk)
#include "TestIndigoInk.moc"
