/*
 * Checks the shared display widgets by building each one, reading its accessors and, where only
 * the painted result counts, grabbing pixels from it. A table-driven slot takes its rows from the
 * slot of the same name with _data added, so both must agree on column names and types. Slots that
 * need the dark look switch the theme of the whole application, and cleanup() puts the light one
 * back so that the next run starts from a known state. The gallery builder puts the widgets on one
 * page, from which the screenshot slot saves a picture for each look.
 */
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"
#include "ui/views/ErrorState.h"
#include "ui/views/IconBadge.h"
#include "ui/views/InfoRow.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/ListSkeleton.h"
#include "ui/views/ProgressTrack.h"
#include "ui/views/SectionHeader.h"
#include "ui/views/Skeleton.h"
#include "ui/views/StatusPill.h"

#include "support/ui/ScreenshotLooks.h"
#include "support/ui/ViewTestSupport.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <optional>

using namespace vorimo;

namespace {

// The em dash that the pill and the info row are expected to show when they have no text of their
// own.
const QString kDash = QStringLiteral("\u2014");

// Paints the widget into an image and reads one pixel, with the point given in widget coordinates.
// The image is in device pixels, so the point is scaled first: at a ratio of 2, (8, 8) is read at
// (16, 16).
QColor pixelAt(QWidget& widget, const QPoint& at) {
    const QImage image = widget.grab().toImage();
    return image.pixelColor(at * image.devicePixelRatio());
}

// One of each view, for the screenshots.
QWidget* buildGallery(bool wide) {
    // The page has no parent, so the caller owns it. The layouts and the scroll area bring what is
    // added to them into the page's tree, and it is deleted along with the page.
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    // Lets the body follow the width of the viewport; otherwise it would stay at its own size hint
    // and the narrow and wide looks would not differ as they should.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget;
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);

    // The do-nothing callbacks in this gallery affect the looks: without one the header's button
    // would be disabled, and an info row would have no chevron.
    column->addWidget(new SectionHeader(QStringLiteral("Recent savings"), QStringLiteral("Last 30 days"),
                                        QStringLiteral("See all"), [] {}));
    // The line has no parent while it is being filled. Adding it to the column is what gives it an
    // owner and makes its widgets children of the body.
    const auto row = [column](std::initializer_list<QWidget*> items) {
        auto* line = new QHBoxLayout();
        line->setSpacing(6);
        for (QWidget* item : items)
            line->addWidget(item);
        // The stretch takes the spare width, so the items stay packed to the left instead of
        // spreading over the line.
        line->addStretch(1);
        column->addLayout(line);
    };
    const auto pill = [](const char* word) { return StatusPill::status(QString::fromLatin1(word)); };
    row({pill("Paid"), pill("Active"), pill("Overdue"), pill("Rolled over")});
    // The last pill gets no word at all and so shows the dash.
    row({pill("Pending"), pill("Written off"), StatusPill::status(std::nullopt)});

    auto* cardBody = new QWidget;
    auto* cardRow = new QHBoxLayout(cardBody);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(12);
    cardRow->addWidget(new InitialsAvatar(QStringLiteral("Amina Oduya"), 46));
    auto* texts = new QVBoxLayout();
    texts->addWidget(new TextLabel(QStringLiteral("Amina Oduya"), TextStyle::TitleMedium));
    auto* sub = new TextLabel(QStringLiteral("M001 · joined 1 Jan 2025"), TextStyle::BodySmall);
    sub->setColorOf(TextLabel::onSurfaceVariant());
    texts->addWidget(sub);
    // Only the texts have a stretch factor, so they take the spare width and the badge ends up at
    // the right edge of the card.
    cardRow->addLayout(texts, 1);
    cardRow->addWidget(new IconBadge(Icon::named("savings"), QColor::fromRgba(AppColors::brand), 36));
    column->addWidget(new AppCard(cardBody, QMargins(18, 18, 18, 18), [] {}));

    auto* trackBody = new QWidget;
    auto* trackColumn = new QVBoxLayout(trackBody);
    trackColumn->setContentsMargins(0, 0, 0, 0);
    trackColumn->setSpacing(8);
    trackColumn->addWidget(new TextLabel(QStringLiteral("Minimum repaid"), TextStyle::LabelLarge));
    trackColumn->addWidget(new ProgressTrack(0.62, QColor::fromRgba(AppColors::green), 8));
    trackColumn->addWidget(new ProgressTrack(0.2, QColor::fromRgba(AppColors::orange), 8));
    column->addWidget(new AppCard(trackBody));

    const auto avatar = [](const char* name) { return new InitialsAvatar(QString::fromLatin1(name), 38); };
    row({avatar("Amina Oduya"), avatar("Baraka Kilonzo"), avatar("Esther Wanjiru"), avatar("abc"),
         avatar("A")});
    // Edge cases for the initials: a single lower-case letter, a blank, an empty name and a name
    // of one word.
    row({avatar("a"), avatar(" "), avatar(""), avatar("Zawadi")});

    column->addWidget(new InfoRow(Icon::named("phone"), QStringLiteral("Phone"),
                                  QStringLiteral("+254 711 000 001"), [] {}));
    // Three blanks count as no value, so this row shows the dash. It also has no callback and
    // therefore no chevron.
    column->addWidget(new InfoRow(Icon::named("mail"), QStringLiteral("E-mail"), QStringLiteral("   ")));
    column->addWidget(new ListSkeleton(2, QMargins(0, 0, 0, 0)));
    // Side by side on a wide page, stacked on a narrow one. Like the rows above, this layout has
    // no owner until it is added to the column.
    auto* states = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    states->addWidget(new EmptyState(Icon::named("inbox"), QStringLiteral("No savings yet"),
                                     QStringLiteral("Contributions you record show up here.")));
    states->addWidget(new ErrorState(
        QStringLiteral("Can't reach the Vorimo server. Check your internet connection."), [] {}));
    column->addLayout(states);
    // Takes the height left over on a tall page, so the views above keep to the top.
    column->addStretch(1);
    return page;
}

} // namespace

// QtTest runs each private slot as a test, apart from the _data slots that supply rows and the
// reserved names: initTestCase() runs once before the first test, cleanup() after each test and
// after each row of a table.
class TestCommonViews final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    // Runs even when a failed check has ended the slot early, so a dark theme set by one row does
    // not leak into the next.
    void cleanup() { AppTheme::apply(*qApp, AppTheme::light()); }

    // The word is matched whole and without regard to case, but blanks count: "SUSPENDED" is red,
    // while " paid", "paid " and "paid late" get the muted look with no icon. The label repeats
    // the word exactly as given, with the dash for an absent or empty one.
    void statusTable_data() {
        QTest::addColumn<std::optional<QString>>("word");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<QString>("icon");
        // The typed parameters turn a string, a null string and std::nullopt into the same
        // optional type. QtTest insists that each value streamed into a row has the type of its
        // column.
        const auto row = [](const char* name, std::optional<QString> word, QString label, QRgb color,
                            QString icon) { QTest::newRow(name) << word << label << color << icon; };
        row("Paid", QStringLiteral("Paid"), "Paid", AppColors::green, "check_circle");
        row("fully paid", QStringLiteral("fully paid"), "fully paid", AppColors::green, "check_circle");
        row("present", QStringLiteral("present"), "present", AppColors::green, "check_circle");
        row("approved", QStringLiteral("Approved"), "Approved", AppColors::blue, "radio_button_checked");
        row("suspended", QStringLiteral("SUSPENDED"), "SUSPENDED", AppColors::red, "error");
        row("ROLLED OVER", QStringLiteral("ROLLED OVER"), "ROLLED OVER", AppColors::indigo, "autorenew");
        row("apology", QStringLiteral("apology"), "apology", AppColors::indigo, "autorenew");
        row("completed", QStringLiteral("completed"), "completed", AppColors::orange, "schedule");
        row("draft", QStringLiteral("Draft"), "Draft", AppColors::orange, "schedule");
        row("leading blank", QStringLiteral(" paid"), " paid", AppColors::muted, "");
        row("trailing blank", QStringLiteral("paid "), "paid ", AppColors::muted, "");
        row("paid late", QStringLiteral("paid late"), "paid late", AppColors::muted, "");
        row("absent word", std::nullopt, kDash, AppColors::muted, "");
        // Not the same input as the row above: this optional does hold a value, an empty string,
        // yet the result must be the same.
        row("empty word", QString(), kDash, AppColors::muted, "");
        row("unknown", QStringLiteral("Written off"), "Written off", AppColors::muted, "");
    }
    void statusTable() {
        QFETCH(std::optional<QString>, word);
        QFETCH(QString, label);
        QFETCH(QRgb, color);
        QFETCH(QString, icon);
        // The pill has no parent here, so the test owns it; the smart pointer deletes it even when
        // a failed check returns early.
        std::unique_ptr<StatusPill> pill(StatusPill::status(word));
        QCOMPARE(pill->label(), label);
        QCOMPARE(pill->color().rgba(), color);
        // An empty name in the table stands for the default-built Icon, so it is not looked up by
        // name.
        QCOMPARE(pill->icon(), icon.isEmpty() ? Icon{} : Icon::named(icon.toStdString()));
        QCOMPARE(pill->accessibleName(), label);
    }

    // Light: the text in the tint over the tint at 0.11. Dark: the text lighter (towards white by
    // 0.35) over the tint at 0.22. Probed in the painted pill too.
    void statusTints_data() {
        // badgeTints_data() fills its table from this slot too, so a change to the column or the
        // rows reaches both tests.
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void statusTints() {
        QFETCH(bool, dark);
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        const QColor green = QColor::fromRgba(AppColors::green);
        QWidget host;
        // The pill's fill is translucent, so what lies beneath shows through. The host has to
        // paint its own background, which the mix below takes to be the theme's pageBackground.
        host.setAutoFillBackground(true);
        StatusPill* pill = StatusPill::status(QStringLiteral("Paid"), &host);
        QCOMPARE(pill->foreground().rgba(), (dark ? blend(green, Qt::white, 0.35) : green).rgba());
        QCOMPARE(pill->background().rgba(), withOpacity(green, dark ? 0.22 : 0.11).rgba());
        // The host has no layout, so sizes and places are set by hand: the host is 10 larger both
        // ways and the pill sits 5 in from each side.
        pill->resize(pill->sizeHint());
        // Over the page background, the capsule's middle near its right end shows the fill alone.
        host.resize(pill->sizeHint() + QSize(10, 10));
        pill->move(5, 5);
        const QColor page = AppTheme::active().pageBackground;
        const QColor probe = pixelAt(host, QPoint(5 + pill->width() - 3, 5 + pill->height() / 2));
        const QColor fill = pill->background();
        // The usual blend of a translucent colour over an opaque one, channel by channel. With an
        // alpha of 0.11, a channel of 0 over 255 gives 0 * 0.11 + 255 * 0.89 = 226.95, rounded to
        // 227.
        const auto mix = [&](int over, int under) {
            return qRound(over * fill.alphaF() + under * (1 - fill.alphaF()));
        };
        // Two steps of slack per channel cover the rounding of the alpha and of the painting.
        QVERIFY(qAbs(probe.red() - mix(fill.red(), page.red())) <= 2);
        QVERIFY(qAbs(probe.green() - mix(fill.green(), page.green())) <= 2);
        QVERIFY(qAbs(probe.blue() - mix(fill.blue(), page.blue())) <= 2);
    }

    // A value made only of blanks becomes the dash, but a value with text in it keeps its outer
    // blanks: " 12 " is shown as " 12 ", not as "12".
    void infoRowValue_data() {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << std::optional<QString>() << kDash;
        QTest::newRow("empty") << std::optional<QString>(QString()) << kDash;
        QTest::newRow("three blanks") << std::optional<QString>(QStringLiteral("   ")) << kDash;
        QTest::newRow("untrimmed") << std::optional<QString>(QStringLiteral(" 12 "))
                                   << QStringLiteral(" 12 ");
        QTest::newRow("markup stays text")
            << std::optional<QString>(QStringLiteral("<b>x</b>")) << QStringLiteral("<b>x</b>");
    }
    void infoRowValue() {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, shown);
        InfoRow row(Icon::named("phone"), QStringLiteral("Phone"), value);
        QCOMPARE(row.valueLabel()->text(), shown);
        // With Qt's automatic text format a label would take "<b>x</b>" for rich text and show a
        // bold x, so the format has to be plain for the markup row to appear as typed.
        QCOMPARE(row.valueLabel()->textFormat(), Qt::PlainText);
    }

    // A row without onTap takes no focus and has no chevron; with it, it is named by its texts
    // and acts on a click, Enter and Space.
    void infoRowTap() {
        InfoRow still(Icon::named("phone"), QStringLiteral("Phone"), QStringLiteral("0711"));
        QVERIFY(!still.isInteractive());
        QCOMPARE(still.focusPolicy(), Qt::NoFocus);
        QVERIFY(!still.hasChevron());
        int taps = 0;
        InfoRow row(Icon::named("phone"), QStringLiteral("Phone"), QStringLiteral("0711"), [&] { ++taps; });
        QVERIFY(row.hasChevron());
        QCOMPARE(row.focusPolicy(), Qt::StrongFocus);
        // The name is the label and the value joined by a blank.
        QCOMPARE(row.accessibleName(), QStringLiteral("Phone 0711"));
        // A click sent without a position goes to the widget's centre, so the row gets a real size
        // first, although it is not shown.
        row.resize(300, 60);
        QTest::mouseClick(&row, Qt::LeftButton);
        QTest::keyClick(&row, Qt::Key_Return);
        QTest::keyClick(&row, Qt::Key_Space);
        // One tap each from the click, Return and Space; a key handled twice would show up here as
        // well.
        QCOMPARE(taps, 3);
    }

    // The retry button exists only when there is a callback. Without one the accessor gives null
    // and no Button is in the tree, not even a hidden one.
    void errorStateRetry() {
        ErrorState quiet(QStringLiteral("Not found."));
        QVERIFY(!quiet.retryButton());
        QVERIFY(quiet.findChildren<Button*>().isEmpty());
        QCOMPARE(quiet.titleLabel()->text(), QStringLiteral("We couldn't load this"));
        QCOMPARE(quiet.messageLabel()->text(), QStringLiteral("Not found."));

        int retries = 0;
        ErrorState state(QStringLiteral("<i>Server</i> down"), [&] { ++retries; });
        QVERIFY(state.retryButton());
        QVERIFY(state.retryButton()->isEnabled());
        QCOMPARE(state.retryButton()->text(), QStringLiteral("Try again"));
        // Read before the view is resized or shown, so the button must have this size from
        // construction on and not from a later layout pass.
        QVERIFY(state.retryButton()->width() >= 160);
        QVERIFY(state.retryButton()->height() >= 48);
        // Messages may carry markup, which has to be shown as typed, tags included.
        QCOMPARE(state.messageLabel()->textFormat(), Qt::PlainText);
        state.resize(400, 500);
        state.show();
        QTest::mouseClick(state.retryButton(), Qt::LeftButton);
        QTest::keyClick(state.retryButton(), Qt::Key_Space);
        QCOMPARE(retries, 2);
    }

    // The label decides whether there is a button, and the callback whether it is enabled. A
    // callback without a label therefore makes no button, and a label without a callback makes a
    // disabled one.
    void sectionHeaderAction_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("label and action") << "See all" << true << true << true;
        QTest::newRow("label only: disabled") << "See all" << false << true << false;
        QTest::newRow("action only: none") << "" << true << false << false;
        QTest::newRow("neither") << "" << false << false << false;
    }
    void sectionHeaderAction() {
        QFETCH(QString, label);
        QFETCH(bool, withAction);
        QFETCH(bool, button);
        QFETCH(bool, enabled);
        int actions = 0;
        // Left empty, this is how a header is told that it has no action.
        std::function<void()> onAction;
        if (withAction)
            onAction = [&] { ++actions; };
        SectionHeader header(QStringLiteral("Loans"), {}, label, onAction);
        QCOMPARE(header.actionButton() != nullptr, button);
        // Counting the children also catches a button that was created but is not given out by the
        // accessor.
        QCOMPARE(header.findChildren<Button*>().size(), button ? 1 : 0);
        QVERIFY(!header.subtitleLabel());
        // Rows without a button end here, because actionButton() is null for them and the checks
        // below go through it.
        if (!button)
            return;
        QCOMPARE(header.actionButton()->text(), label);
        QCOMPARE(header.actionButton()->isEnabled(), enabled);
        header.show();
        QTest::mouseClick(header.actionButton(), Qt::LeftButton);
        // The click is sent to the disabled button too, and must leave the counter at 0.
        QCOMPARE(actions, enabled ? 1 : 0);
    }

    // Only the palette's sand takes the dark ink; the empty name is "?" in white on the brand.
    void avatarInk_data() {
        QTest::addColumn<QRgb>("base");
        QTest::addColumn<QRgb>("ink");
        // The rows follow the palette itself, so a colour added there is tested at once and is
        // expected to take white. Each row is named by its colour in hex, which tells the entry
        // when a check fails.
        for (const QRgb colour : AppColors::labelPalette)
            QTest::addRow("%08x", colour)
                << colour << (colour == 0xFFD5C67A ? AppColors::ink : QRgb(0xFFFFFFFF));
    }
    void avatarInk() {
        QFETCH(QRgb, base);
        QFETCH(QRgb, ink);
        QCOMPARE(InitialsAvatar::inkOver(QColor::fromRgba(base)).rgba(), ink);
    }
    void avatarOfTheEmptyName() {
        InitialsAvatar avatar(QString(), 40);
        QCOMPARE(avatar.initials(), QStringLiteral("?"));
        QCOMPARE(avatar.base().rgba(), AppColors::brand);
        QCOMPARE(InitialsAvatar::inkOver(avatar.base()).rgba(), QRgb(0xFFFFFFFF));
        QCOMPARE(avatar.size(), QSize(40, 40));
        // The gradient runs from a lighter top-left to the base colour at the bottom-right.
        const QColor low = pixelAt(avatar, QPoint(32, 32));
        // Both probes lie about 17 from the centre (20, 20), so they would be inside even a circle
        // of radius 20.
        const QColor high = pixelAt(avatar, QPoint(8, 8));
        // The lower probe is near the end of the gradient but not at it, so some lightening may
        // remain. A blend towards white moves a channel more the further it is from 255: red is
        // 217, blue is only 10, hence the wider margin for blue.
        QVERIFY(qAbs(low.red() - 0xD9) <= 4 && qAbs(low.green() - 0x74) <= 8 &&
                qAbs(low.blue() - 0x0A) <= 10);
        QVERIFY(high.blue() > low.blue() + 10);
        // The initials come from the first and the last word, raised to upper case; the middle
        // word is skipped.
        InitialsAvatar named(QStringLiteral("jane wanjiku doe"), 40);
        QCOMPARE(named.initials(), QStringLiteral("JD"));
    }

    // Without onTap a card takes no focus and shows no press; with it a press lights the card.
    void cardPress() {
        // Grabs the pixel while the mouse button is down, since the light belongs to the press.
        // The release at the same point then completes the tap that the counter further down
        // expects.
        auto pressedPixel = [](AppCard& card) {
            card.resize(200, 100);
            card.show();
            QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(100, 50));
            const QColor during = pixelAt(card, QPoint(30, 50));
            QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(100, 50));
            return during;
        };
        AppCard still(new TextLabel(QStringLiteral("Balance"), TextStyle::BodyMedium));
        QVERIFY(!still.isTappable());
        QCOMPARE(still.focusPolicy(), Qt::NoFocus);
        QCOMPARE(pressedPixel(still).rgb(), still.fill().rgb());
        QVERIFY(!still.isPressed());

        int taps = 0;
        AppCard card(new TextLabel(QStringLiteral("Balance"), TextStyle::BodyMedium),
                     QMargins(18, 18, 18, 18), [&] { ++taps; });
        QCOMPARE(card.focusPolicy(), Qt::StrongFocus);
        // Only the content widget was handed over, so the card must take its accessible name from
        // the text inside it.
        QCOMPARE(card.accessibleName(), QStringLiteral("Balance"));
        QVERIFY(pressedPixel(card).rgb() != card.fill().rgb());
        // This one tap comes from the press and release inside pressedPixel().
        QCOMPARE(taps, 1);
        // Key_Enter is the key on the number pad, which Qt tells apart from Key_Return.
        QTest::keyClick(&card, Qt::Key_Enter);
        QCOMPARE(taps, 2);

        AppCard tinted(new QWidget, QMargins(), {}, QColor(Qt::yellow));
        QCOMPARE(tinted.fill(), QColor(Qt::yellow));
    }

    // Content that reaches the card's corners is cut along the curve and leaves the edge line
    // alone; content clear of the corners is not masked at all.
    void cardClipsItsContentToTheRoundedShape() {
        auto* band = new QWidget;
        band->setAutoFillBackground(true);
        QPalette red = band->palette();
        red.setColor(QPalette::Window, Qt::red);
        band->setPalette(red);
        // With no margins the red band fills the card right into its corners, the case in which
        // the content has to be cut.
        AppCard card(band, QMargins());
        card.resize(200, 100);
        card.show();
        // Lets pending layout and resize events run, so the band has its final place before the
        // card is grabbed.
        QCoreApplication::processEvents();
        const QImage image = card.grab().toImage();
        // Counts only nearly pure red. A pixel half red and half white would have green and blue
        // near 128 and does not pass, so a smoothed edge is not taken for content.
        const auto isRed = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > 200 && c.green() < 60 && c.blue() < 60;
        };
        QVERIFY(isRed(100, 50));
        // Well inside the curve: the cut must not reach this far into the content.
        QVERIFY(isRed(20, 20));
        // In a 200 by 100 image the last pixel is (199, 99), so each of these points lies 2 in
        // from both edges of its corner.
        for (const QPoint corner : {QPoint(2, 2), QPoint(197, 2), QPoint(2, 97), QPoint(197, 97)})
            QVERIFY2(!isRed(corner.x(), corner.y()),
                     qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        // The edge line is drawn over nothing of the content.
        QVERIFY(!isRed(100, 0));
        QVERIFY(!isRed(0, 50));

        AppCard padded(new TextLabel(QStringLiteral("Balance"), TextStyle::BodyMedium));
        padded.resize(200, 100);
        padded.show();
        QCoreApplication::processEvents();
        // QWidget::mask() gives an empty region when no mask has been set.
        QVERIFY(padded.child()->mask().isEmpty());
    }

    void badgeTints_data() { statusTints_data(); }
    void badgeTints() {
        QFETCH(bool, dark);
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        const QColor blue = QColor::fromRgba(AppColors::blue);
        IconBadge badge(Icon::named("savings"), blue, 30);
        QCOMPARE(badge.size(), QSize(30, 30));
        // The badge has numbers of its own, close to the pill's but not equal: 0.3 towards white
        // where the pill uses 0.35, and a light opacity of 0.12 where the pill uses 0.11.
        QCOMPARE(badge.foreground().rgba(), (dark ? blend(blue, Qt::white, 0.3) : blue).rgba());
        QCOMPARE(badge.background().rgba(), withOpacity(blue, dark ? 0.22 : 0.12).rgba());
    }

    void emptyStateTexts() {
        EmptyState bare(Icon::named("inbox"), QStringLiteral("No loans"));
        QVERIFY(!bare.messageLabel());
        QVERIFY(!bare.action());
        // Made without a parent; the state is expected to take it into its own tree, as the last
        // check of this slot confirms, and so to delete it.
        auto* action = new Button(Button::Kind::Filled, QStringLiteral("Record"));
        EmptyState full(Icon::named("inbox"), QStringLiteral("No loans"), QStringLiteral("<b>None</b>"),
                        action);
        QCOMPARE(full.messageLabel()->text(), QStringLiteral("<b>None</b>"));
        QCOMPARE(full.messageLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(full.action(), action);
        QVERIFY(full.isAncestorOf(action));
    }

    void screenshots_data() { test::addScreenshotLookTable(); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        // Pages from 720 wide get the side-by-side arrangement. The page is built after the theme
        // is set, so its widgets start out in the look being captured.
        std::unique_ptr<QWidget> page(buildGallery(size.width() >= 720));
        const QString name = test::ScreenshotLook{dark, size}.sized(QStringLiteral("common-views"));
        // An empty result is treated as a picture that could not be saved.
        QVERIFY(!test::saveScreenshot(*page, name, size).isEmpty());
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file; without
// it the class's meta-object code would be undefined at link time.
QTEST_MAIN(TestCommonViews)
#include "TestCommonViews.moc"
