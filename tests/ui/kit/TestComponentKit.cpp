#include "ComponentGallery.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/BusyBar.h"
#include "ui/kit/IconView.h"
#include "ui/kit/Shadow.h"
#include "ui/theme/MotionEffect.h"

#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace vorimo;

class TestComponentKit final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    void init() {
        // Every icon the kit names must exist in the font's table.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("unknown icon")));
        AppTheme::apply(*qApp, AppTheme::light());
    }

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
        layout->addStretch();
        column.resize(400, 300);
        column.show();
        QCoreApplication::processEvents();
        QCOMPARE(button->height(), height);
        QCOMPARE(button->width() == 400, fullWidth);
    }

    void busyButtonIgnoresClicksAndKeepsItsWidth() {
        Button button(Button::Kind::Filled, QStringLiteral("Sign in"));
        button.resize(300, 56);
        button.show();
        QSignalSpy clicked(&button, &Button::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);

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
        QTest::mouseRelease(&chip, Qt::LeftButton, {}, QPoint(chip.width() + 20, 5));
        QCOMPARE(toggled.count(), 0);
        QTest::mouseClick(&chip, Qt::LeftButton);
        QCOMPARE(toggled.count(), 1);
        QVERIFY(chip.isSelected());
    }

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
        auto* support = field.findChild<TextLabel*>();
        QCOMPARE(support->text(), QStringLiteral("In KES"));
        const int withHelper = field.sizeHint().height();
        field.setErrorText(QStringLiteral("Enter an amount above zero"));
        QVERIFY(field.hasError());
        QCOMPARE(support->text(), QStringLiteral("Enter an amount above zero"));
        QCOMPARE(support->palette().color(QPalette::WindowText).rgba(), AppTheme::active().scheme.error);
        QCOMPARE(field.sizeHint().height(), withHelper);
        field.setErrorText({});
        QCOMPARE(support->text(), QStringLiteral("In KES"));
        field.setHelperText({});
        QVERIFY(support->isHidden());
        QVERIFY(field.sizeHint().height() < withHelper);
    }

    void errorTextIsPlain() {
        TextField field(QStringLiteral("Login"));
        field.setErrorText(QStringLiteral("<b>bold</b>"));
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
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QVERIFY(!field->isLabelFloating());
        QVERIFY(field->editor()->placeholderText().isEmpty());
        field->setFocus();
        QTRY_VERIFY(field->isLabelFloating());
        QCOMPARE(field->editor()->placeholderText(), QStringLiteral("M005@demo.chama"));
        other->setFocus();
        QTRY_VERIFY(!field->isLabelFloating());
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
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(label.palette().color(QPalette::WindowText).rgba(), AppTheme::dark().scheme.onSurface);
        QCOMPARE(label.font().weight(), 600);
    }

    void iconViewPaintsInItsColour() {
        // A role is read at every paint, so the icon follows the theme; a fixed colour stays.
        IconView themed(Icon::named("square"), &ColorScheme::primary, 24, 28);
        IconView fixed(Icon::named("square"), QColor(0xD6, 0x45, 0x45), 24, 28);
        QCOMPARE(themed.size(), QSize(28, 28));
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
        QCOMPARE(image.pixelColor(100, 2).rgba(), AppTheme::light().scheme.primary);
        QVERIFY(image.pixelColor(10, 2).rgba() != AppTheme::light().scheme.primary);
        QVERIFY(image.pixelColor(190, 2).rgba() != AppTheme::light().scheme.primary);

        Motion::setEnabled(true);
        BusyBar moving;
        moving.show();
        QVERIFY(moving.isSweeping());
        moving.hide();
        QVERIFY(!moving.isSweeping());
        moving.show();
        QVERIFY(moving.isSweeping());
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
        Shadow::elevation(&w, 0);
        QVERIFY(!w.graphicsEffect());
    }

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
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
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

QTEST_MAIN(TestComponentKit)
#include "TestComponentKit.moc"
