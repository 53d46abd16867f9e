/*
 * Checks that keyboard focus is visible on the kit's controls, by asking FocusRing for its state
 * and by comparing pictures of a control before and after it takes the focus. Most cases build a
 * RingWorld, wait for its window to become active, park the focus on a neutral button and then
 * move it to the control under test. Slots ending in _data fill the rows that Qt Test feeds to the
 * slot of the same name, one run per row. The theme is shared by the whole process, so a case that
 * picks a brightness does so before it builds widgets or reads colours, and puts the default back
 * at its end.
 */
#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;

namespace {

// Travels through the test table as an int and is cast back when the world is built, which spares
// registering the type with Qt's metatype system.
enum class RingControl { FilledButton, OutlinedButton, Chip, Row, ReadingStop, Heading };

// A page holding one control of each kind, and the control asked for.
struct RingWorld {
    QWidget page;
    // Both pointers only borrow: adding the widgets to the layout makes them children of the page,
    // which deletes them when the world goes out of scope.
    QWidget* control = nullptr;
    QPushButton* other = nullptr;

    explicit RingWorld(RingControl kind) {
        auto* layout = new QVBoxLayout(&page);
        switch (kind) {
        case RingControl::FilledButton:
            control = new Button(Button::Kind::Filled, QStringLiteral("Save"));
            break;
        case RingControl::OutlinedButton:
            control = new Button(Button::Kind::Outlined, QStringLiteral("Roll over"));
            break;
        case RingControl::Chip:
            control = new Chip(QStringLiteral("Pending only"));
            break;
        case RingControl::Row: {
            // A row read by arrows has no action of its own.
            auto* row = new ListRow(QStringLiteral("Amina Oduya"), QStringLiteral("KES 2,500"));
            // With no action of its own the row must still be able to hold the focus, so the
            // policy is given explicitly; StrongFocus accepts both Tab and a click.
            row->setInteractive(false);
            row->setFocusPolicy(Qt::StrongFocus);
            control = row;
            break;
        }
        case RingControl::ReadingStop:
            control = new ReadingStop(
                new TextLabel(QStringLiteral("KES 1,000 to the 20% minimum"), TextStyle::BodyMedium));
            break;
        case RingControl::Heading: {
            auto* heading = new TextLabel(QStringLiteral("Loan L004"), TextStyle::TitleLarge);
            heading->setHeading(true);
            control = heading;
            break;
        }
        }
        layout->addWidget(control);
        // Gives the focus somewhere else to rest. The control comes first on the page and could
        // otherwise hold the focus already when its unfocused picture is taken.
        other = new QPushButton(QStringLiteral("Elsewhere"));
        layout->addWidget(other);
        page.resize(360, 240);
        page.show();
        // Activation is only requested here and arrives through the event loop, so tests wait for
        // it before they rely on the focus.
        page.activateWindow();
    }
};

} // namespace

class TestFocusRing final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    // Whatever moved the focus there (Tab, Shift+Tab, the program after a save or a reload), the
    // control holding it draws it, in light and dark.
    void theFocusIsSeenWhateverMovedIt_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("dark");
        const QList<std::pair<const char*, RingControl>> controls{
            {"filled button", RingControl::FilledButton},
            {"outlined button", RingControl::OutlinedButton},
            {"chip", RingControl::Chip},
            {"row read by arrows", RingControl::Row},
            {"reading stop", RingControl::ReadingStop},
            {"heading", RingControl::Heading}};
        const QList<std::pair<const char*, Qt::FocusReason>> reasons{{"Tab", Qt::TabFocusReason},
                                                                     {"Shift+Tab", Qt::BacktabFocusReason},
                                                                     {"the program", Qt::OtherFocusReason}};
        for (const auto& [name, control] : controls) {
            for (const auto& [why, reason] : reasons) {
                // Six controls, three reasons and two brightnesses make 36 rows, with names such
                // as "chip, Shift+Tab, dark".
                for (const bool dark : {false, true})
                    QTest::addRow("%s, %s, %s", name, why, dark ? "dark" : "light")
                        << int(control) << int(reason) << dark;
            }
        }
    }
    void theFocusIsSeenWhateverMovedIt() {
        QFETCH(int, control);
        QFETCH(int, reason);
        QFETCH(bool, dark);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        RingWorld world(static_cast<RingControl>(control));
        QVERIFY(QTest::qWaitForWindowActive(&world.page, test::waitLimitMs()));
        // The focus has to be off the control before the grab, or the picture to compare with
        // would already contain the focus drawing.
        world.other->setFocus(Qt::TabFocusReason);
        const QImage plain = world.control->grab().toImage();
        world.control->setFocus(static_cast<Qt::FocusReason>(reason));
        QCOMPARE(QApplication::focusWidget(), world.control);
        QVERIFY(FocusRing::isShownOn(world.control));
        QVERIFY(world.control->grab().toImage() != plain);
        // Comparing with an empty string, rather than testing for emptiness, makes a failure print
        // the fault that was found.
        QCOMPARE(test::focusDrawingFault(world.control), QString());
        test::prepareViews();
    }

    // A heading's box is its text's: its ring runs outside it, round it, on the page that holds
    // it, so that no band crosses a letter.
    void aHeadingsRingRunsOutsideItsText_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void aHeadingsRingRunsOutsideItsText() {
        QFETCH(bool, dark);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        RingWorld world(RingControl::Heading);
        QVERIFY(QTest::qWaitForWindowActive(&world.page, test::waitLimitMs()));
        world.control->setFocus(Qt::TabFocusReason);
        QWidget* host = FocusRing::ringHost(world.control);
        QCOMPARE(host, &world.page);
        // The text's box is mapped into the host's coordinates so that it can be compared with the
        // ring's box.
        const QRect text(world.control->mapTo(host, QPoint(0, 0)), world.control->size());
        // Shrinking the ring's box by its depth leaves the space inside the bands, and the text
        // grown by one pixel must fit there. If the depth were 4, a text of 100 by 20 at (9, 9)
        // would need a ring box reaching at least from (4, 4) with a size of 110 by 30.
        QVERIFY(FocusRing::ringBox(world.control)
                    .adjusted(FocusRing::kDepth, FocusRing::kDepth, -FocusRing::kDepth, -FocusRing::kDepth)
                    .contains(text.adjusted(-1, -1, 1, 1)));
        QCOMPARE(test::focusDrawingFault(world.control), QString());
        test::prepareViews();
    }

    // A press gives the focus without the ring; the next key shows it.
    void aPressLeavesTheRingOffUntilAKey() {
        RingWorld world(RingControl::OutlinedButton);
        QVERIFY(QTest::qWaitForWindowActive(&world.page, test::waitLimitMs()));
        world.other->setFocus(Qt::TabFocusReason);
        const QImage plain = world.control->grab().toImage();
        // Press and release are sent apart so that the ring is checked both while the button is
        // held and afterwards.
        QTest::mousePress(world.control, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), world.control);
        QVERIFY(!FocusRing::isShownOn(world.control));
        QTest::mouseRelease(world.control, Qt::LeftButton);
        // Takes the pointer off the control, so that a hover effect does not account for the
        // difference in the last picture.
        QTest::mouseMove(world.other);
        QCoreApplication::processEvents();
        QVERIFY(!FocusRing::isShownOn(world.control));
        // Shift alone neither clicks the button nor moves the focus, so the ring appears because
        // of the key itself.
        QTest::keyClick(world.control, Qt::Key_Shift);
        QVERIFY(FocusRing::isShownOn(world.control));
        QVERIFY(world.control->grab().toImage() != plain);
    }

    // A text field shows its focus in its own box: no ring is drawn over the editor.
    void aTextFieldShowsItsOwnFocus() {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* field = new TextField(QStringLiteral("Amount"));
        layout->addWidget(field);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page, test::waitLimitMs()));
        // Uses the Tab reason, which does bring up the ring on the other controls, so its absence
        // here belongs to the text field and not to the way the focus came.
        field->editor()->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), field->editor());
        QVERIFY(!FocusRing::isShownOn(field->editor()));
    }

    // The ring stands out by at least 3:1 from the page and the cards around a control, and,
    // with its inner line, from a filled control; in light and dark.
    void theRingContrastsWithItsSurroundings_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theRingContrastsWithItsSurroundings() {
        QFETCH(bool, dark);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        // Colours are read after the theme is prepared, so that they belong to the brightness of
        // this row.
        const ColorScheme& s = AppTheme::active().scheme;
        const QColor ring = FocusRing::ringColor();
        const QColor inner = FocusRing::innerColor();
        QVERIFY(FocusRing::kBand >= 2);
        for (const QRgb around : {s.surface, s.surfaceContainerLowest, s.surfaceContainerLow,
                                  s.surfaceContainer, s.surfaceContainerHigh, s.surfaceContainerHighest})
            QVERIFY2(test::contrastRatio(ring, QColor::fromRgba(around)) >= 3.0,
                     qPrintable(QColor::fromRgba(around).name()));
        QVERIFY(test::contrastRatio(ring, inner) >= 3.0);
        // One of the two lines is enough on a filled control: a fill at 1.5 from the ring and 4
        // from the inner line passes with 4, and a fill fails only when both are under 3. The
        // failure message gives the fill's colour.
        for (const QRgb fill : {s.primary, s.primaryContainer, s.secondaryContainer, s.tertiary}) {
            const QColor f = QColor::fromRgba(fill);
            QVERIFY2(std::max(test::contrastRatio(ring, f), test::contrastRatio(inner, f)) >= 3.0,
                     qPrintable(f.name()));
        }
        test::prepareViews();
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestFocusRing)
#include "TestFocusRing.moc"
