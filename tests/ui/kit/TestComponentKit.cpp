/*
 * Drives the kit's controls with simulated mouse and key input and checks their properties,
 * signals, accessibility data and painted pixels. Theme and motion are application-wide state:
 * init puts the light theme back before each test, and the tests that switch motion on also switch
 * it off. Tests of a fade advance a stepped clock by hand instead of waiting. The colour helpers
 * work out what a blend should look like and compare it with a tolerance. The last test saves the
 * gallery page in both themes at a narrow and a wide size.
 */
#include "ComponentGallery.h"
#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"

#include "support/ui/SteppedAnimationDriver.h"

#include "ui/kit/ActionChip.h"
#include "ui/kit/BusyBar.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/IconView.h"
#include "ui/kit/Paragraph.h"
#include "ui/kit/Shadow.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/MotionEffect.h"

#include <QAccessible>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace vorimo;

namespace {

// `top` at `opacity` laid over `base`.
QColor over(const QColor& base, const QColor& top, qreal opacity) {
    // Each channel is mixed on its own and rounded: black at 0.12 over white gives 255 × 0.88 =
    // 224.4, so 224. The alpha of both inputs is ignored and the result is opaque.
    return QColor(qRound(base.red() * (1 - opacity) + top.red() * opacity),
                  qRound(base.green() * (1 - opacity) + top.green() * opacity),
                  qRound(base.blue() * (1 - opacity) + top.blue() * opacity));
}

// The tolerance holds for each channel, not for their sum: with 3, (100, 100, 100) is near (103,
// 97, 100) but not (104, 100, 100). Alpha is not compared.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QString rgb(const QColor& c) {
    return c.name();
}

// Of the pixels in `box`, the one that differs most from `base`: the spinner's ink.
QColor inkIn(const QImage& image, const QRect& box, const QColor& base) {
    // Antialiased edge pixels are mixtures of ink and background, so the pixel farthest from the
    // background comes closest to the pure ink. The box is in image pixels and has to lie within
    // the image; an empty box gives back the base colour.
    QColor best = base;
    // Starting below zero lets the first pixel win even when it equals the base. After that only a
    // strictly larger difference replaces it, so the first of equals is kept.
    int most = -1;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d =
                qAbs(c.red() - base.red()) + qAbs(c.green() - base.green()) + qAbs(c.blue() - base.blue());
            if (d > most) {
                most = d;
                best = c;
            }
        }
    return best;
}

} // namespace

// Qt Test runs each private slot as a test. The exceptions are initTestCase, which runs once at
// the start, init, which runs before each test and each data row, and the slots ending in _data,
// which fill the table for the test of the same name.
class TestComponentKit final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    // Qt Test forgets a failOnWarning pattern when the test ends, so it is set here again each
    // time and not once in initTestCase.
    void init() {
        // Every icon the kit names must exist in the font's table.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("unknown icon")));
        // Several tests end with the dark theme applied; without this the next one would compare
        // its colours with the wrong scheme.
        AppTheme::apply(*qApp, AppTheme::light());
    }

    // The kind travels through the table as an int and is cast back in the test, so the enum needs
    // no registration as a meta type.
    void filledAndOutlinedButtonsTakeTheFullWidth_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fullWidth");
        QTest::newRow("filled") << int(Button::Kind::Filled) << 56 << true;
        QTest::newRow("tonal") << int(Button::Kind::Tonal) << 56 << true;
        QTest::newRow("outlined") << int(Button::Kind::Outlined) << 54 << true;
        QTest::newRow("text") << int(Button::Kind::Text) << 40 << false;
    }
    void filledAndOutlinedButtonsTakeTheFullWidth() {
        QFETCH(int, kind);
        QFETCH(int, height);
        QFETCH(bool, fullWidth);
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* button = new Button(static_cast<Button::Kind>(kind), QStringLiteral("Save"));
        layout->addWidget(button);
        // The stretch takes the rest of the 300 units, so the measured height is the one the
        // button asks for and not one it was stretched to.
        layout->addStretch();
        column.resize(400, 300);
        column.show();
        QCoreApplication::processEvents();
        QCOMPARE(button->height(), height);
        // Compares two booleans: the text row therefore proves only that the button is not 400
        // wide, not which width it has.
        QCOMPARE(button->width() == 400, fullWidth);
    }

    // The first click shows that the button reacts at all. Only then does an unchanged count while
    // busy prove that the mouse click and the Space key were both ignored.
    void busyButtonIgnoresClicksAndKeepsItsWidth() {
        Button button(Button::Kind::Filled, QStringLiteral("Sign in"));
        button.resize(300, 56);
        button.show();
        QSignalSpy clicked(&button, &Button::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);

        // The size hint is compared and not the width, because resize fixed the width and would
        // hide a change in what the button asks of a layout.
        const QSize before = button.sizeHint();
        button.setBusy(true);
        QCOMPARE(button.sizeHint(), before);
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(button.findChild<Spinner*>()->isVisible());

        button.setBusy(false);
        QTest::keyClick(&button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 2);
    }

    // Busy, a button is drawn disabled (onSurface at 12 % as its fill) with a 20-unit spinner in
    // its label's place, or in its icon's place beside the label. Over the dark theme's dark fill
    // the spinner is white, where the label colour (navy) all but vanished; over the light
    // theme's pale fill, where white would vanish, it takes the disabled label colour.
    void busyButtonLooksDisabled_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("icon");
        QTest::newRow("dark, label") << true << false;
        QTest::newRow("dark, icon") << true << true;
        QTest::newRow("light, label") << false << false;
        QTest::newRow("light, icon") << false << true;
    }
    void busyButtonLooksDisabled() {
        QFETCH(bool, dark);
        QFETCH(bool, icon);
        AppTheme::apply(*qApp, AppTheme::build(dark ? Brightness::Dark : Brightness::Light));
        const Theme& theme = AppTheme::active();
        QWidget host;
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(10, 10, 10, 10);
        auto* button =
            icon ? new Button(Button::Kind::Filled, QStringLiteral("Save savings"), Icon::named("check"))
                 : new Button(Button::Kind::Filled, QStringLiteral("Sign in"));
        layout->addWidget(button);
        // Less the margins of 10 on each side, this leaves the button 300 × 56, the height of a
        // filled button.
        host.resize(320, 76);
        host.show();
        QCoreApplication::processEvents();
        button->setFocus();
        button->setBusy(true);
        // No clock is stepped here: the busy state has to be complete at once, or the image below
        // would catch a half-finished fade.
        QCOMPARE(button->busyProgress(), 1.0);
        // It keeps the focus, so the keyboard does not lose its place.
        QVERIFY(button->hasFocus());

        const QImage image = host.grab().toImage();
        // The point (2, 2) lies in the 10-unit margin, so it gives the bare background that the
        // translucent fill is laid over.
        const QColor base = image.pixelColor(2, 2);
        const QColor onSurface = theme.color(theme.scheme.onSurface);
        const QColor fill = over(base, onSurface, 0.12);
        // Eight units in from the left edge at half height, which is within the fill and clear of
        // the content in the middle.
        const QPoint inside = button->geometry().topLeft() + QPoint(8, button->height() / 2);
        QVERIFY2(near(image.pixelColor(inside), fill, 3),
                 qPrintable(rgb(image.pixelColor(inside)) + " is not the disabled fill " + rgb(fill)));

        auto* spinner = button->findChild<Spinner*>();
        QVERIFY(spinner && spinner->isVisible());
        QCOMPARE(spinner->size(), QSize(20, 20));
        // The spinner's geometry is relative to the button, while the image shows the host, so the
        // corner is mapped before pixels are read.
        const QRect box(button->mapTo(&host, spinner->geometry().topLeft()), spinner->size());
        const QColor ink = inkIn(image, box, fill);
        // The disabled label colour is laid over the fill that is already blended, not over the
        // host's background. With a white base and black onSurface the fill would be 224 and the
        // ink 224 × 0.62 = 138.9, so 139.
        const QColor expected = dark ? QColor(Qt::white) : over(fill, onSurface, 0.38);
        QVERIFY2(near(ink, expected, dark ? 24 : 12),
                 qPrintable(rgb(ink) + " is not the spinner colour " + rgb(expected)));
        // With an icon the spinner stands where the icon was and the label stays; without one it
        // is centred.
        const int middle = button->geometry().center().x();
        if (icon)
            QVERIFY(box.center().x() < middle - 20);
        else
            QVERIFY(qAbs(box.center().x() - middle) <= 1);
    }

    // The label and the spinner cross-fade over 200 ms, both ways.
    void busyCrossFades() {
        // Created before any animation starts, so that the fades move only when the test steps the
        // clock and not with real time.
        test::SteppedAnimationDriver clock;
        Motion::setEnabled(true);
        // A failing QVERIFY returns from the test at once, so a guard switches motion off on every
        // way out. It is declared after the clock and before the button, so the button goes first,
        // then motion, then the clock.
        const auto motionOff = qScopeGuard([] { Motion::setEnabled(false); });
        const auto step = [&clock](int ms) {
            clock.step(ms);
            QCoreApplication::processEvents();
        };
        // A started animation reaches the clock through two queued calls.
        const auto join = [] {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        Button button(Button::Kind::Filled, QStringLiteral("Sign in"));
        button.resize(300, 56);
        button.show();
        button.setBusy(true);
        join();
        step(100);
        // This is half of the 200 ms. The wide band leaves room for an easing curve while still
        // ruling out a jump to either end.
        QVERIFY2(button.busyProgress() > 0.2 && button.busyProgress() < 0.8,
                 qPrintable(QString::number(button.busyProgress())));
        step(100);
        QCOMPARE(button.busyProgress(), 1.0);
        button.setBusy(false);
        // The spinner has to outlast the call, since it still has to fade out; it is hidden only
        // when the progress is back at 0, as checked at the end.
        QVERIFY(button.findChild<Spinner*>()->isVisible());
        join();
        step(100);
        QVERIFY2(button.busyProgress() > 0.2 && button.busyProgress() < 0.8,
                 qPrintable(QString::number(button.busyProgress())));
        step(100);
        QCOMPARE(button.busyProgress(), 0.0);
        QVERIFY(!button.findChild<Spinner*>()->isVisible());
    }

    // Busy ended before the fade got anywhere (a refused sign-in answers at once) leaves the
    // label, not the spinner: with motion off, and with motion on before the first frame and
    // midway.
    void busyUndoneEarlyHidesTheSpinner_data() {
        QTest::addColumn<bool>("motion");
        QTest::addColumn<int>("fadedMs"); // how far the fade to busy ran before it was undone
        QTest::newRow("motion off") << false << 0;
        QTest::newRow("motion on, no frame yet") << true << 0;
        QTest::newRow("motion on, midway") << true << 100;
    }
    // Undoes busy at three different moments and expects the same end each time: progress 0,
    // spinner hidden, and a button that accepts input again.
    void busyUndoneEarlyHidesTheSpinner() {
        QFETCH(bool, motion);
        QFETCH(int, fadedMs);
        test::SteppedAnimationDriver clock;
        Motion::setEnabled(motion);
        const auto motionOff = qScopeGuard([] { Motion::setEnabled(false); });
        const auto run = [&clock](int ms) {
            // A started animation reaches the clock through two queued calls.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            clock.step(ms);
            QCoreApplication::processEvents();
        };
        Button button(Button::Kind::Filled, QStringLiteral("Sign in"));
        button.resize(300, 56);
        button.show();
        QSignalSpy clicked(&button, &Button::clicked);
        auto* spinner = button.findChild<Spinner*>();
        button.setBusy(true);
        // With 0 the step is skipped altogether, not run with 0 ms: run would process events and
        // let the animation join the clock, and the row for "no frame yet" would no longer test
        // that moment.
        if (fadedMs > 0)
            run(fadedMs);
        button.setBusy(false);
        // Twice the length of the fade, so it is over wherever it was turned round.
        run(400);
        QCOMPARE(button.busyProgress(), 0.0);
        QVERIFY(!spinner->isVisible());
        // A click that gets through shows that the input block went away together with the
        // spinner.
        QTest::keyClick(&button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        // And busy again later shows it again.
        button.setBusy(true);
        run(400);
        QCOMPARE(button.busyProgress(), 1.0);
        QVERIFY(spinner->isVisible());
    }

    // A dialog's default button wears a ring inside its edge; the others do not.
    void defaultButtonWearsARing() {
        Button plain(Button::Kind::Text, QStringLiteral("Cancel"));
        plain.resize(120, 40);
        // The image taken before setDefault is the control: the same point must not have the
        // primary colour yet, so the later match can come only from the ring.
        const QImage before = plain.grab().toImage();
        plain.setDefault(true);
        QVERIFY(plain.isDefault());
        const QImage ringed = plain.grab().toImage();
        const QColor primary = QColor::fromRgba(AppTheme::active().scheme.primary);
        // The point is halfway along the 120-unit width and 3 units below the top edge, where the
        // ring runs. The tolerance of 40 allows for antialiasing.
        QVERIFY(near(ringed.pixelColor(60, 3), primary, 40));
        QVERIFY(!near(before.pixelColor(60, 3), primary, 40));
    }

    void disabledButtonDoesNotClick() {
        Button button(Button::Kind::Outlined, QStringLiteral("Export"));
        button.resize(200, 54);
        button.show();
        button.setEnabled(false);
        QSignalSpy clicked(&button, &Button::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
    }

    void surfaceWithoutActionShowsNoStates() {
        ListRow row(QStringLiteral("Savings"));
        row.resize(300, 56);
        row.show();
        QSignalSpy clicked(&row, &ListRow::clicked);
        const QImage before = row.grab().toImage();
        // The image is taken between press and release, the moment a pressed look would show. The
        // same picture then serves as the reference once the row is interactive and has to differ.
        QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(150, 28));
        QCOMPARE(row.grab().toImage(), before);
        QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(150, 28));
        QCOMPARE(clicked.count(), 0);

        row.setInteractive(true);
        QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(150, 28));
        QVERIFY(row.grab().toImage() != before);
        QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(150, 28));
        QCOMPARE(clicked.count(), 1);
    }

    void releaseOutsideIsNoClick() {
        Chip chip(QStringLiteral("Pending"));
        chip.show();
        QSignalSpy toggled(&chip, &Chip::toggled);
        QTest::mousePress(&chip, Qt::LeftButton, {}, QPoint(5, 5));
        // The release goes to the chip itself with a position 20 units past its right edge, as
        // happens when the pointer is dragged off a pressed widget.
        QTest::mouseRelease(&chip, Qt::LeftButton, {}, QPoint(chip.width() + 20, 5));
        QCOMPARE(toggled.count(), 0);
        // A complete click afterwards shows that the abandoned press left nothing behind that
        // blocks or doubles the next one.
        QTest::mouseClick(&chip, Qt::LeftButton);
        QCOMPARE(toggled.count(), 1);
        QVERIFY(chip.isSelected());
    }

    // An action chip is a button to a screen reader and never stays selected.
    void actionChipActsWithoutSelecting() {
        ActionChip chip(QStringLiteral("Full KES 5,400"));
        chip.show();
        QSignalSpy clicked(&chip, &ActionChip::clicked);
        // Kept for the comparison at the end: once the pointer is gone, the chip must look exactly
        // as it did before it was used.
        const QImage idle = chip.grab().toImage();
        QTest::mouseClick(&chip, Qt::LeftButton);
        QTest::keyClick(&chip, Qt::Key_Space);
        QCOMPARE(clicked.count(), 2);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chip);
        QCOMPARE(face->role(), QAccessible::Button);
        QVERIFY(!face->state().checkable);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Full KES 5,400"));
        QCOMPARE(chip.sizeHint(), Chip(QStringLiteral("Full KES 5,400")).sizeHint());
        // Simulated input does not reliably bring a leave event, so the hover flag is cleared and
        // the event sent by hand. Otherwise a hover tint could remain and the images would differ
        // for the wrong reason.
        QTest::mouseMove(&chip, QPoint(chip.width() + 40, 0));
        chip.setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&chip, &leave);
        QCOMPARE(chip.grab().toImage(), idle);
    }

    // A title too long for the bar ends in an ellipsis, never cut mid-letter; the whole title
    // stays its accessible name.
    void topBarElidesALongTitle() {
        const QString title = QStringLiteral("Minutes of the annual general meeting of March 2026");
        TopBar bar(title);
        bar.setBackVisible(true);
        bar.addAction(new IconButton(Icon::named("share")));
        bar.resize(300, 64);
        bar.show();
        QCoreApplication::processEvents();
        ElidedLabel* label = bar.titleLabel();
        QCOMPARE(bar.title(), title);
        QVERIFY(label->shownText().endsWith(QChar(0x2026)));
        // With the ellipsis removed, what is left has to be an unchanged beginning of the title:
        // "Minutes of…" would pass, text elided in the middle would not.
        QVERIFY(title.startsWith(label->shownText().chopped(1)));
        const QFontMetricsF metrics(AppTheme::active().appBar.titleFont);
        // Measured with the theme's title font: the shortened text has to fit the label, or it
        // would be clipped in spite of the ellipsis.
        QVERIFY(metrics.horizontalAdvance(label->shownText()) <= label->width());
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), title);
        // Given more room, the full title has to come back, so the label must elide from the whole
        // text and not from what it last showed.
        bar.resize(900, 64);
        QCoreApplication::processEvents();
        QCOMPARE(label->shownText(), title);
    }

    // A paragraph sets its lines the line height apart: 1.4 × a 14-unit font is 19.6, not the
    // font's own spacing.
    void paragraphKeepsItsLineHeight() {
        Paragraph text(QStringLiteral("Record each month's savings here, then see who has paid."),
                       TypeScale::font(TextStyle::BodyMedium), 1.4, TextLabel::onSurface());
        QCOMPARE(text.lineSpacing(), 14 * 1.4);
        const int lines = text.lineCountFor(140);
        QVERIFY(lines >= 2);
        // The height is rounded up once for the whole paragraph, not line by line: two lines need
        // 39.2 and get 40, three need 58.8 and get 59.
        QCOMPARE(text.heightForWidth(140), qCeil(lines * 14 * 1.4));
        QCOMPARE(QAccessible::queryAccessibleInterface(&text)->role(), QAccessible::StaticText);
        text.resize(140, text.heightForWidth(140));
        const QImage image = text.grab().toImage();
        // The tops of the lines' ink, one a line.
        QList<int> tops;
        // Remembers whether the previous pixel row had ink. A line's top is a row with ink that
        // follows one without, so the count is right only if a clear row separates the lines.
        bool inked = false;
        for (int y = 0; y < image.height(); ++y) {
            bool row = false;
            // A row counts as inked from its first pixel darker than mid-grey, and the scan of
            // that row stops there.
            for (int x = 0; x < image.width() && !row; ++x)
                row = qGray(image.pixel(x, y)) < 128;
            if (row && !inked)
                tops << y;
            inked = row;
        }
        QCOMPARE(tops.size(), lines);
        // Tops are whole pixels and depend on the tallest letter of each line, hence the slack:
        // around 19.6, distances of 19, 20 and 21 pass and 18 does not. The index 1 exists because
        // at least two lines were required above.
        QVERIFY2(qAbs(tops[1] - tops[0] - 14 * 1.4) <= 1.5, qPrintable(QString::number(tops[1] - tops[0])));
    }

    // If selecting a chip changed its size hint, its neighbours in a row of chips would shift on
    // every click.
    void chipKeepsItsWidthWhenSelected() {
        Chip chip(QStringLiteral("Contributions"));
        const QSize before = chip.sizeHint();
        chip.setSelected(true);
        QCOMPARE(chip.sizeHint(), before);
        QCOMPARE(before.height(), 32);
    }

    void switchToggles() {
        Switch toggle;
        toggle.show();
        QSignalSpy toggled(&toggle, &Switch::toggled);
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(toggle.isChecked());
        // Setting the state it already has must not emit toggled, so the count is still the 1 from
        // the click.
        toggle.setChecked(true);
        QCOMPARE(toggled.count(), 1);
        QTest::keyClick(&toggle, Qt::Key_Space);
        QVERIFY(!toggle.isChecked());
        QCOMPARE(toggled.count(), 2);
    }

    void errorReplacesHelperLine() {
        TextField field(QStringLiteral("Amount"));
        field.setHelperText(QStringLiteral("In KES"));
        field.show();
        // Helper and error share this one label; the test holds on to it and watches its text,
        // colour and visibility change.
        auto* support = field.findChild<TextLabel*>();
        QCOMPARE(support->text(), QStringLiteral("In KES"));
        const int withHelper = field.sizeHint().height();
        field.setErrorText(QStringLiteral("Enter an amount above zero"));
        QVERIFY(field.hasError());
        QCOMPARE(support->text(), QStringLiteral("Enter an amount above zero"));
        QCOMPARE(support->palette().color(QPalette::WindowText).rgba(), AppTheme::active().scheme.error);
        // An error has to fit the helper's space, so that the form below does not jump when one
        // appears.
        QCOMPARE(field.sizeHint().height(), withHelper);
        // Clearing the error brings the helper text back, so the field must keep it while the
        // error covers it. Only with both empty is the line hidden and the field lower.
        field.setErrorText({});
        QCOMPARE(support->text(), QStringLiteral("In KES"));
        field.setHelperText({});
        QVERIFY(support->isHidden());
        QVERIFY(field.sizeHint().height() < withHelper);
    }

    void errorTextIsPlain() {
        TextField field(QStringLiteral("Login"));
        field.setErrorText(QStringLiteral("<b>bold</b>"));
        // Plain text has the tags drawn as typed characters instead of being read as markup.
        QCOMPARE(field.findChild<TextLabel*>()->textFormat(), Qt::PlainText);
    }

    void passwordEyeShowsAndHidesTheText() {
        TextField field(QStringLiteral("Password"));
        field.setPassword(true);
        field.resize(320, 64);
        field.show();
        QCOMPARE(field.editor()->echoMode(), QLineEdit::Password);
        auto* eye = field.findChild<IconButton*>();
        QVERIFY(eye && eye->isVisible());
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(field.editor()->echoMode(), QLineEdit::Normal);
        // The eye says what a press does in its tooltip; to a screen reader it stays the toggle
        // "Show password", checked while the text shows.
        QCOMPARE(eye->toolTip(), QStringLiteral("Hide password"));
        QVERIFY(eye->isChecked());
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(field.editor()->echoMode(), QLineEdit::Password);

        TextField plain(QStringLiteral("Name"));
        // The eye exists in an ordinary field too, only hidden. isHidden is asked because this
        // field is never shown, and isVisible would be false for any child of it.
        QVERIFY(plain.findChild<IconButton*>()->isHidden());
        QCOMPARE(plain.editor()->echoMode(), QLineEdit::Normal);
    }

    void labelFloatsOnFocusOrText() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new TextField(QStringLiteral("Login"));
        field->setHint(QStringLiteral("M005@demo.chama"));
        auto* other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        // Keyboard focus is given only within the active window, so the focus checks below would
        // mean nothing before activation.
        QVERIFY(QTest::qWaitForWindowActive(&window, vorimo::test::waitLimitMs()));
        // Activation may already have put the focus in the first field, so it is moved away to
        // start from a resting label.
        other->setFocus();
        QVERIFY(!field->isLabelFloating());
        // While the label rests inside the field the hint is held back, since both would stand in
        // the same place.
        QVERIFY(field->editor()->placeholderText().isEmpty());
        field->setFocus();
        VORIMO_TRY_VERIFY(field->isLabelFloating());
        QCOMPARE(field->editor()->placeholderText(), QStringLiteral("M005@demo.chama"));
        other->setFocus();
        VORIMO_TRY_VERIFY(!field->isLabelFloating());
        // Focus is still on the other editor here, so it is the text alone that keeps the label
        // up.
        field->setText(QStringLiteral("M005"));
        QVERIFY(field->isLabelFloating());
    }

    void textFieldSignals() {
        TextField field(QStringLiteral("Login"));
        field.show();
        QSignalSpy changed(&field, &TextField::textChanged);
        QSignalSpy submitted(&field, &TextField::submitted);
        QTest::keyClicks(field.editor(), QStringLiteral("M005"));
        QTest::keyClick(field.editor(), Qt::Key_Return);
        // One change for each of the four letters typed; Return adds a submit but no change. The
        // keys go to the inner editor while the spies listen on the field, so this also checks
        // that the field passes the signals on.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(field.text(), QStringLiteral("M005"));
        QCOMPARE(submitted.count(), 1);
    }

    void topBarBackArrow() {
        TopBar bar(QStringLiteral("Members"));
        bar.resize(360, 64);
        bar.show();
        QVERIFY(!bar.isBackVisible());
        bar.setBackVisible(true);
        QSignalSpy back(&bar, &TopBar::backRequested);
        QTest::mouseClick(bar.backButton(), Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(bar.title(), QStringLiteral("Members"));
    }

    void labelsFollowTheTheme() {
        TextLabel label(QStringLiteral("Savings"), TextStyle::TitleMedium);
        QCOMPARE(label.palette().color(QPalette::WindowText).rgba(), AppTheme::light().scheme.onSurface);
        // The label already exists when the theme changes, so it has to update its own palette;
        // building it anew would not test that.
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(label.palette().color(QPalette::WindowText).rgba(), AppTheme::dark().scheme.onSurface);
        QCOMPARE(label.font().weight(), 600);
    }

    void iconViewPaintsInItsColour() {
        // A role is read at every paint, so the icon follows the theme; a fixed colour stays.
        IconView themed(Icon::named("square"), &ColorScheme::primary, 24, 28);
        IconView fixed(Icon::named("square"), QColor(0xD6, 0x45, 0x45), 24, 28);
        QCOMPARE(themed.size(), QSize(28, 28));
        // With this attribute mouse events pass through the icon to the widget it lies on.
        QVERIFY(themed.testAttribute(Qt::WA_TransparentForMouseEvents));
        const auto centre = [](IconView& view) {
            const QImage image = view.grab().toImage();
            return image.pixelColor(image.width() / 2, image.height() / 2).rgba();
        };
        QCOMPARE(centre(themed), AppTheme::light().scheme.primary);
        QCOMPARE(centre(fixed), QColor(0xD6, 0x45, 0x45).rgba());
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(centre(themed), AppTheme::dark().scheme.primary);
        QCOMPARE(centre(fixed), QColor(0xD6, 0x45, 0x45).rgba());
        themed.setIcon(Icon::named("chevron_right"));
        QCOMPARE(themed.icon(), Icon::named("chevron_right"));
    }

    void busyBarSweepsOnlyWhileShown() {
        BusyBar still;
        still.resize(200, 4);
        still.show();
        QVERIFY(!still.isSweeping());
        QCOMPARE(still.accessibleName(), QStringLiteral("Working"));
        // Without motion the segment rests in the middle, the track faint at both ends.
        const QImage image = still.grab().toImage();
        // On a 200-unit bar, 100 is the middle, and 10 and 190 lie near the ends, where only the
        // track should show.
        QCOMPARE(image.pixelColor(100, 2).rgba(), AppTheme::light().scheme.primary);
        QVERIFY(image.pixelColor(10, 2).rgba() != AppTheme::light().scheme.primary);
        QVERIFY(image.pixelColor(190, 2).rgba() != AppTheme::light().scheme.primary);

        Motion::setEnabled(true);
        BusyBar moving;
        moving.show();
        QVERIFY(moving.isSweeping());
        // Hiding has to stop the sweep and showing has to start it again, so a hidden bar runs no
        // animation.
        moving.hide();
        QVERIFY(!moving.isSweeping());
        moving.show();
        QVERIFY(moving.isSweeping());
        // The bar is still visible here, so the stop can come only from the motion switch, which
        // has to reach animations that already run.
        Motion::setEnabled(false);
        QVERIFY(!moving.isSweeping());
    }

    void spinnerStandsStillWithoutMotion() {
        Spinner spinner;
        spinner.show();
        QVERIFY(!spinner.isTurning());
        Motion::setEnabled(true);
        Spinner turning;
        turning.show();
        QVERIFY(turning.isTurning());
        turning.hide();
        QVERIFY(!turning.isTurning());
        // Shown again first, so that the check after the switch does not pass merely because the
        // spinner was hidden.
        turning.show();
        Motion::setEnabled(false);
        QVERIFY(!turning.isTurning());
    }

    void shadowHelper() {
        QWidget w;
        Shadow::apply(&w, QColor(240, 138, 12, 77), QPointF(0, 4), 12);
        auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(w.graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->offset(), QPointF(0, 4));
        QCOMPARE(effect->blurRadius(), 12.0);
        // Elevation 0 has to remove the effect from the widget altogether, not leave one behind
        // with nothing to draw.
        Shadow::elevation(&w, 0);
        QVERIFY(!w.graphicsEffect());
    }

    // The narrow pages are taller, 1240 against 760, because there the two columns stand one below
    // the other.
    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::newRow("light narrow") << false << QSize(380, 1240);
        QTest::newRow("light wide") << false << QSize(900, 760);
        QTest::newRow("dark narrow") << true << QSize(380, 1240);
        QTest::newRow("dark wide") << true << QSize(900, 760);
    }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        // The theme is applied before the page is built, so the controls are created under the
        // theme they are pictured in.
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        // The builder returns a page without a parent; the unique_ptr deletes it even when a check
        // below fails and returns early.
        std::unique_ptr<QWidget> page(test::buildComponentGallery());
        if (size.width() < 600)
            test::stackGallery(page.get());
        const QString name = QStringLiteral("component-kit-%1-%2")
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                      size.width() < 600 ? QStringLiteral("narrow") : QStringLiteral("wide"));
        const QString path = test::saveScreenshot(*page, name, size);
        QVERIFY(!path.isEmpty());
        // The page is painted in the theme's background.
        const QImage image(path);
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), AppTheme::active().pageBackground);
    }
};

// Provides main with the application object that the widgets need. The class has Q_OBJECT inside a
// .cpp file, so its moc output is included after it.
QTEST_MAIN(TestComponentKit)
#include "TestComponentKit.moc"
