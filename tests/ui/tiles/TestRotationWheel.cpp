/*
 * Checks a round widget that shows a group's members as blocks on a ring: where blocks sit, which
 * colours they get, what tooltips and accessible items say, and how the blocks enter one after
 * another. Most tests build a Rotation with rotationOf, make a RotationWheel from it and then
 * query the wheel or read pixels from a grabbed image, comparing them with theme colours or with a
 * second grab. Theme, motion and tooltip are shared by the whole application, so cleanup resets
 * them between runs, and a test that needs motion or the dark theme switches it on itself.
 * Expected positions and times are worked out from the wheel's own static functions or written as
 * plain numbers.
 */
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/RotationWheel.h"
#include "ui/tiles/WheelBlock.h"
#include "ui/tiles/WheelEntrance.h"
#include "ui/tiles/WheelPainter.h"
#include "ui/views/InitialsAvatar.h"

#include "support/ColumnMetaTypes.h"
#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"

#include <QAccessible>
#include <QGridLayout>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QVariantAnimation>
#include <QtTest>

#include <cmath>

using namespace vorimo;

namespace {

// Twelve names, reused from the start for larger groups, so in those a name does not identify a
// member; the tests go by index instead.
const QStringList kNames{"Amina Odhiambo", "Brian Kiptoo",  "Cynthia Wanjiru", "David Mutua",
                         "Esther Achieng", "Felix Njoroge", "Grace Chebet",    "Hassan Ali",
                         "Irene Moraa",    "James Kamau",   "Kevin Otieno",    "Lucy Nduta"};

// Ids start at 1, turns run 0, 1, 2, 3 and repeat, and members whose index divides by owedEvery
// are owed. With 4 members and the default 3, indices 0 and 3 are owed. The owed list is filled
// from the same flags, so the two agree until a test replaces one. owedEvery must not be zero once
// there are members.
Rotation rotationOf(int members, int owedEvery = 3) {
    Rotation rotation;
    rotation.cycle = 3;
    for (int i = 0; i < members; ++i) {
        RotationMember m;
        m.memberId = i + 1;
        m.memberName = kNames[i % kNames.size()];
        m.turns = i % 4;
        m.isOwed = i % owedEvery == 0;
        if (m.isOwed)
            rotation.owed.append(m.memberName);
        rotation.members.append(m);
    }
    return rotation;
}

// The point is in widget units, while a grab holds device pixels, so it is scaled by the image's
// ratio before rounding to a pixel.
QColor wheelPixel(QWidget& widget, const QPointF& at) {
    const QImage image = widget.grab().toImage();
    return image.pixelColor((at * image.devicePixelRatio()).toPoint());
}

// Sending the event, rather than posting it, has the wheel handle it before the call returns, so
// the tooltip text can be read at once. The text is empty when no tooltip is showing.
QString shownToolTip(RotationWheel& wheel, const QPointF& at) {
    QHelpEvent help(QEvent::ToolTip, at.toPoint(), wheel.mapToGlobal(at.toPoint()));
    QCoreApplication::sendEvent(&wheel, &help);
    return QToolTip::text();
}

// The positions come from sines and cosines, which miss exact values by a tiny rounding error, so
// plain equality would be too strict.
bool nearPoint(const QPointF& a, const QPointF& b) {
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

// Qt keeps ownership of the returned interface, so callers must not delete it.
QAccessibleInterface* accessibleOf(RotationWheel& wheel) {
    return QAccessible::queryAccessibleInterface(&wheel);
}

// The names of the wheel's accessible items that stand for members.
QStringList memberNames(RotationWheel& wheel) {
    QStringList names;
    QAccessibleInterface* face = accessibleOf(wheel);
    for (int i = 0; face && i < face->childCount(); ++i) {
        const QString name = face->child(i)->text(QAccessible::Name);
        // The wheel's middle texts are accessible children too. Member items are told apart by "
        // turn", which matches both "1 turn" and "2 turns" but not "3 still to receive".
        if (name.contains(QStringLiteral(" turn")))
            names.append(name);
    }
    return names;
}

// Tests the pixel's middle, hence the 0.5, against the exact centre of the box. QRect::center()
// would round: a box 10 wide from 0 has its centre at 5, but the integer version gives 4. A
// positive inset shrinks the circle.
bool insideCircle(const QPoint& at, const QRect& box, qreal inset) {
    const QPointF centre = QRectF(box).center();
    return std::hypot(at.x() + 0.5 - centre.x(), at.y() + 0.5 - centre.y()) <= box.width() / 2.0 - inset;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies rows for the slot of
// the same name, which then runs once per row. The types in QFETCH must match those given to
// addColumn.
class TestRotationWheel final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    // Runs after each test row, also after a failed one, so a test that stops halfway in the dark
    // theme or with motion on does not disturb the next.
    void cleanup() {
        QToolTip::hideText();
        Motion::setEnabled(false);
        AppTheme::apply(*qApp, AppTheme::light());
    }

    void blockCentres_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPointF>>("centres");
        // 250 wide: blocks of 47.5 on an orbit of 125 - 23.75 - 4 = 97.25.
        QTest::newRow("none") << 0 << QList<QPointF>{};
        // The top block's y is the middle less the orbit: 125 - 97.25 = 27.75. Blocks then follow
        // clockwise, so the right one is at 125 + 97.25 = 222.25.
        QTest::newRow("one at the top") << 1 << QList<QPointF>{{125, 27.75}};
        QTest::newRow("four: top, right, bottom, left")
            << 4 << QList<QPointF>{{125, 27.75}, {222.25, 125}, {125, 222.25}, {27.75, 125}};
    }
    void blockCentres() {
        QFETCH(int, count);
        QFETCH(QList<QPointF>, centres);
        QCOMPARE(RotationWheel::blockDiameter(250), 47.5);
        const QList<QPointF> got = RotationWheel::blockCentres(count, 250);
        // A wrong count ends the test here, which keeps the loop below from indexing past the
        // expected list.
        QCOMPARE(got.size(), centres.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(nearPoint(got[i], centres[i]),
                     qPrintable(QStringLiteral("%1,%2").arg(got[i].x()).arg(got[i].y())));
        // The painted orbit is the blocks' orbit.
        QCOMPARE(WheelPainter::orbitRadius(250), 97.25);
        // A second width shows that the orbit scales with the wheel: 140 - 26.6 - 4 = 109.4.
        QCOMPARE(WheelPainter::orbitRadius(280), 280 / 2.0 - 0.19 * 280 / 2 - 4);
    }

    void tooltip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("owed");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 turns") << "Jane" << 0 << false << "Jane: 0 turns";
        QTest::newRow("1 turn") << "Jane" << 1 << false << "Jane: 1 turn";
        QTest::newRow("2 turns, owed") << "Jane" << 2 << true << "Jane: 2 turns - owed this cycle";
        // A name that looks like markup must reach the reader unchanged; the other rows cover the
        // singular at exactly 1 and the owed suffix.
        QTest::newRow("tags stay text") << "<b>x</b>" << 1 << true << "<b>x</b>: 1 turn - owed this cycle";
    }
    void tooltip() {
        QFETCH(QString, name);
        QFETCH(int, turns);
        QFETCH(bool, owed);
        QFETCH(QString, text);
        RotationMember member;
        member.memberName = name;
        member.turns = turns;
        member.isOwed = owed;
        QCOMPARE(RotationWheel::tooltip(member), text);

        Rotation rotation;
        rotation.members = {member};
        RotationWheel wheel(rotation, 250);
        wheel.show();
        // The tooltip text doubles as the accessible name, and with a single member also as the
        // wheel's whole description, since there is no second line to join.
        QCOMPARE(memberNames(wheel), QStringList{text});
        QCOMPARE(accessibleOf(wheel)->child(0)->text(QAccessible::Name), text);
        QCOMPARE(wheel.accessibleDescription(), text);
        // Hovering the block shows the text as written, tags and all.
        const QString shown = shownToolTip(wheel, QPointF(125, 27.75));
        QVERIFY(!shown.isEmpty());
        QTextDocument document;
        // Reading the tooltip as rich text mimics how it is displayed. An unescaped name would
        // lose its tags here, and the plain text would read "x" instead of "<b>x</b>".
        document.setHtml(shown);
        QCOMPARE(document.toPlainText(), text);
        // Away from the block: none.
        QCOMPARE(wheel.blockAt(QPointF(125, 125)), -1);
        // The block's radius is 23.75, so a point 23 below its centre still hits it.
        QCOMPARE(wheel.blockAt(QPointF(125, 27.75 + 23)), 0);
    }

    void centreCountsTheOwedList() {
        // Starts with members 0 and 3 flagged as owed. Overwriting the list makes flags and list
        // disagree, so the number shown reveals which of them the middle counts.
        Rotation rotation = rotationOf(4);
        // The flags say two; the list of those still to receive says three.
        rotation.owed = QStringList{"a", "b", "c"};
        RotationWheel wheel(rotation, 280);
        QStringList texts;
        for (const TextLabel* label : wheel.findChildren<TextLabel*>())
            texts.append(label->text());
        QVERIFY2(texts.contains(QStringLiteral("3 still to receive")), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(QStringLiteral("Cycle")));
        // The list search matches whole texts, so this needs a label holding just the cycle
        // number; "3 still to receive" does not satisfy it.
        QVERIFY(texts.contains(QStringLiteral("3")));
    }

    void owedMembersAreGoldOthersSurface() {
        const Rotation rotation = rotationOf(2, 2); // member 0 owed, member 1 not
        RotationWheel wheel(rotation, 250);
        wheel.show();
        const QList<QPointF> centres = RotationWheel::blockCentres(2, 250);
        // The diameter of 47.5 rounds to 48, so the sampled points lie 24 - 1.5 = 22.5 above the
        // block centres, on the ring and clear of the avatar.
        const int d = qRound(RotationWheel::blockDiameter(250));
        // 1.5 units inside the ring's top edge: the ring's fill.
        const QPointF ringTop0 = centres[0] - QPointF(0, d / 2.0 - 1.5);
        const QPointF ringTop1 = centres[1] - QPointF(0, d / 2.0 - 1.5);
        QCOMPARE(wheelPixel(wheel, ringTop0).rgb(), QColor::fromRgba(AppColors::gold).rgb());
        QCOMPARE(wheelPixel(wheel, ringTop1).rgb(),
                 QColor::fromRgba(AppTheme::active().scheme.surface).rgb());
        // The wheel already exists when the theme changes, so it has to pick up the new surface
        // colour without being rebuilt.
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(wheelPixel(wheel, ringTop1).rgb(), QColor::fromRgba(AppTheme::dark().scheme.surface).rgb());
    }

    // Inside each ring the member's own avatar, the same picture an InitialsAvatar paints; the
    // navy badge over its bottom-right corner, overhanging it by 4 to the right and below.
    void ringHoldsTheAvatarAndTheBadge() {
        RotationWheel wheel(rotationOf(3), 280);
        wheel.show();
        const QImage shown = wheel.grab().toImage();
        const QColor navy = QColor::fromRgba(AppColors::navy);
        for (const WheelBlock& block : wheel.blocks()) {
            const QRect ring = block.ringRect();
            const QRect avatar = block.avatarRect();
            QCOMPARE(avatar, ring.adjusted(3, 3, -3, -3));
            const QRect badge = block.badgeRect();
            // QRect::right() and bottom() name the last pixel inside the rectangle, so the badge's
            // last column lies four columns past the avatar's last one.
            QCOMPARE(badge.right(), avatar.right() + 4);
            QCOMPARE(badge.bottom(), avatar.bottom() + 4);

            InitialsAvatar alone(block.member().memberName, avatar.width());
            const QImage own = alone.grab().toImage();
            // Equal sizes allow both pictures to be walked with the same x and y, shifted in the
            // wheel's image by the avatar's top left corner.
            QCOMPARE(own.size(), avatar.size());
            // Counts the pixels really compared. A circle fills about 78 percent of its square, so
            // more than half must remain after the edge and the badge are left out; without this
            // check a loop that skipped everything would pass.
            int compared = 0;
            for (int y = 0; y < avatar.height(); ++y) {
                for (int x = 0; x < avatar.width(); ++x) {
                    const QPoint at = avatar.topLeft() + QPoint(x, y);
                    // Its edge is smoothed over what lies below; the badge covers a corner.
                    if (!insideCircle(QPoint(x, y), QRect(QPoint(), avatar.size()), 1.5) ||
                        badge.adjusted(-1, -1, 1, 1).contains(at))
                        continue;
                    QCOMPARE(shown.pixelColor(at).rgb(), own.pixelColor(x, y).rgb());
                    ++compared;
                }
            }
            QVERIFY(compared > avatar.width() * avatar.height() / 2);
            // Navy beside the count, also beyond the avatar's right edge and below its bottom.
            QCOMPARE(shown.pixelColor(badge.left() + 2, badge.center().y()).rgb(), navy.rgb());
            // Two pixels past the avatar is still within the badge's overhang of four, so navy
            // here proves that the badge is not clipped to the avatar.
            QCOMPARE(shown.pixelColor(avatar.right() + 2, badge.center().y()).rgb(), navy.rgb());
            QCOMPARE(shown.pixelColor(badge.left() + 3, avatar.bottom() + 2).rgb(), navy.rgb());
        }
    }

    // Where neighbours overlap, a badge stays above the rings of the members drawn after it.
    void everyBadgeLiesAboveEveryRing() {
        // Forty blocks of about 53 units sit roughly 17 apart on an orbit of 109.4, so each ring
        // overlaps its neighbours. If blocks were painted whole, one after another, a later ring
        // would cover an earlier badge.
        RotationWheel wheel(rotationOf(40), 280);
        wheel.show();
        const QImage shown = wheel.grab().toImage();
        const QList<WheelBlock>& blocks = wheel.blocks();
        int covered = 0;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const QRect badge = blocks[i].badgeRect();
            // Close to the badge's left edge, so that the count's digits do not hide the navy.
            const QPoint spot(badge.left() + 2, badge.center().y());
            bool underLaterRing = false;
            bool underOtherBadge = false;
            for (qsizetype j = 0; j < blocks.size(); ++j) {
                // Blocks are drawn in index order, so just those with a higher index could cover
                // this spot with their ring.
                if (j > i && insideCircle(spot, blocks[j].ringRect(), 0))
                    underLaterRing = true;
                // Another badge may rightly paint over this spot, edge or digits included, so such
                // spots prove nothing and are skipped.
                if (j != i && blocks[j].badgeRect().adjusted(-1, -1, 1, 1).contains(spot))
                    underOtherBadge = true;
            }
            if (!underLaterRing || underOtherBadge)
                continue;
            ++covered;
            QCOMPARE(shown.pixelColor(spot).rgb(), QColor::fromRgba(AppColors::navy).rgb());
        }
        // Guards against a layout without overlaps, in which the loop would compare nothing and
        // still pass.
        QVERIFY2(covered >= 5, qPrintable(QString::number(covered)));
    }

    // One widget however large the group: the middle's texts are its only children.
    void blocksAreNoWidgets() {
        // An empty wheel gives the number of child widgets the middle needs, so the test does not
        // depend on how many texts there are.
        RotationWheel none(rotationOf(0), 280);
        RotationWheel many(rotationOf(300), 280);
        many.show();
        QCOMPARE(many.blocks().size(), 300);
        QCOMPARE(many.findChildren<QWidget*>().size(), none.findChildren<QWidget*>().size());
    }

    void takesNoTabStop() {
        RotationWheel wheel(rotationOf(5), 250);
        QCOMPARE(wheel.focusPolicy(), Qt::NoFocus);
        QVERIFY(!wheel.accessibleName().isEmpty());
        // The description holds one line per member, joined by line breaks.
        QCOMPARE(wheel.accessibleDescription().split('\n').size(), 5);
        for (const QWidget* child : wheel.findChildren<QWidget*>())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        QAccessibleInterface* face = accessibleOf(wheel);
        // The items must report the same as the focus policy: a screen reader told that an item is
        // focusable would offer a focus the wheel does not take.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!face->child(i)->state().focusable);
    }

    // A screen reader finds one item per member, named as its tooltip, over the member's ring,
    // and reaches it from a point on the screen.
    void screenReadersFindEveryMember_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("five") << 5;
        QTest::newRow("a large group") << 300;
    }
    void screenReadersFindEveryMember() {
        QFETCH(int, count);
        RotationWheel wheel(rotationOf(count), 280);
        wheel.show();
        QAccessibleInterface* face = accessibleOf(wheel);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Merry-go-round wheel"));
        QCOMPARE(face->text(QAccessible::Description), wheel.accessibleDescription());
        // Not an equality, because the middle's texts are children as well. Members come first, so
        // indices below count are members and match the order in the rotation.
        QVERIFY(face->childCount() >= count);
        QCOMPARE(memberNames(wheel).size(), count);
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface* item = face->child(i);
            QVERIFY(item && item->isValid());
            QCOMPARE(item->text(QAccessible::Name), RotationWheel::tooltip(wheel.rotation().members[i]));
            const QRect ring = wheel.blocks()[i].ringRect();
            // Accessible rectangles are in screen coordinates, while the ring is in the wheel's
            // own, so its corner is mapped and its size kept.
            QCOMPARE(item->rect(), QRect(wheel.mapToGlobal(ring.topLeft()), ring.size()));
            QCOMPARE(item->parent(), face);
            QCOMPARE(face->indexOfChild(item), i);
            // Asking again must give the same interface, not a fresh one, because assistive tools
            // hold on to what they were given.
            QCOMPARE(face->child(i), item);
            QVERIFY(!item->state().invisible);
            // The topmost block under a point: where rings overlap, the one drawn last.
            const QPoint centre = wheel.blocks()[i].ringRect().center();
            // With 300 members, neighbours lie little more than 2 units apart, so ring i's centre
            // is usually under a later ring. The expected item is therefore taken from blockAt,
            // not from i.
            QCOMPARE(face->childAt(wheel.mapToGlobal(centre).x(), wheel.mapToGlobal(centre).y()),
                     face->child(wheel.blockAt(QPointF(centre))));
        }
        // The middle holds no member.
        const QPoint middle = wheel.mapToGlobal(wheel.rect().center());
        QAccessibleInterface* atMiddle = face->childAt(middle.x(), middle.y());
        // The middle may yield no child or one of its texts, whose indices start at count; a
        // member here would be wrong.
        QVERIFY(!atMiddle || face->indexOfChild(atMiddle) >= count);
        // The middle's texts follow the members.
        QVERIFY(face->childCount() > count);
        wheel.hide();
        // Visibility is read from the live wheel, so hiding it changes the item's state. With no
        // members, child 0 is a middle text, hence the condition.
        if (count > 0)
            QVERIFY(face->child(0)->state().invisible);
    }

    void entranceTiming_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("elapsedMs");
        QTest::addColumn<qreal>("progress");
        QTest::newRow("first, at the start") << 0 << 0.0 << 0.0;
        QTest::newRow("first, halfway") << 0 << 175.0 << 0.5;
        QTest::newRow("first, in") << 0 << 350.0 << 1.0;
        QTest::newRow("second, waiting its 60 ms") << 1 << 60.0 << 0.0;
        // Each block starts 60 ms after the one before and takes 350 ms, so the second is halfway
        // at 60 + 175 = 235.
        QTest::newRow("second, halfway") << 1 << 235.0 << 0.5;
        // Far past its end, progress stays at 1 instead of growing.
        QTest::newRow("fourth, long in") << 3 << 2000.0 << 1.0;
    }
    void entranceTiming() {
        QFETCH(int, index);
        QFETCH(qreal, elapsedMs);
        QFETCH(qreal, progress);
        QCOMPARE(WheelEntrance::progress(index, elapsedMs), progress);
        // The last of four blocks starts at 180 and is in at 530. With no blocks the result must
        // be 0, not the 290 that the same sum would give.
        QCOMPARE(WheelEntrance::durationMs(4), 3 * 60 + 350);
        QCOMPARE(WheelEntrance::durationMs(0), 0);
        // Faded out and at 0.6 until its turn; whole once in, after overshooting.
        QCOMPARE(WheelEntrance::opacity(0), 0.0);
        QCOMPARE(WheelEntrance::scale(0), 0.6);
        QCOMPARE(WheelEntrance::opacity(1), 1.0);
        QCOMPARE(WheelEntrance::scale(1), 1.0);
        // Samples the scale in steps of a hundredth to find its peak, which must exceed full size
        // but stay below 1.11.
        qreal highest = 0;
        for (int step = 0; step <= 100; ++step)
            highest = std::max(highest, WheelEntrance::scale(step / 100.0));
        QVERIFY(highest > 1.0 && highest < 1.11);
    }

    // Blocks enter one after another: partway through, the first is whole and the last not yet
    // begun; without motion there is no entrance at all.
    void blocksEnterOneAfterAnother() {
        const Rotation rotation = rotationOf(12);
        // Made while motion is off, so it shows the finished picture from the start. It has to be
        // built before motion is switched on below.
        RotationWheel still(rotation, 250);
        still.show();
        QVERIFY(!still.entrance());
        const QImage whole = still.grab().toImage();
        RotationWheel empty(rotationOf(0), 250);
        empty.show();
        // Ring and middle without blocks: what should be seen where a block has not begun to
        // enter.
        const QImage bare = empty.grab().toImage();

        Motion::setEnabled(true);
        RotationWheel wheel(rotation, 250);
        wheel.show();
        QVariantAnimation* entrance = wheel.entrance();
        QVERIFY(entrance);
        QCOMPARE(entrance->duration(), WheelEntrance::durationMs(12));
        // Paused first, so that the running clock cannot move the animation between setting the
        // time and grabbing the picture.
        entrance->pause();
        // Block 0 is in at 350 ms; block 11 begins at 660.
        entrance->setCurrentTime(400);
        const QImage partway = wheel.grab().toImage();
        const QPoint first = wheel.blocks().first().ringRect().center();
        // Twelve blocks of 47.5 sit about 50.3 apart and do not overlap, so the second block,
        // still slightly short of whole at 400 ms, cannot affect these pixels.
        for (const QPoint& at : {first, first + QPoint(-6, -6), first + QPoint(6, 0)})
            QCOMPARE(partway.pixelColor(at).rgb(), whole.pixelColor(at).rgb());
        const QRect last = wheel.blocks().last().ringRect();
        for (const QPoint& at : {last.center(), last.center() + QPoint(0, -last.height() / 2 + 2)})
            QCOMPARE(partway.pixelColor(at).rgb(), bare.pixelColor(at).rgb());
        // Without this the match with the bare wheel would mean little, since a finished block
        // might have the same colour there.
        QVERIFY(partway.pixelColor(last.center()).rgb() != whole.pixelColor(last.center()).rgb());
        // Switching motion off ends it where the wheel is whole.
        Motion::setEnabled(false);
        QVERIFY(!wheel.entrance());
        // Comparing the full picture also covers the blocks that were partway or waiting when
        // motion was switched off.
        QCOMPARE(wheel.grab().toImage(), whole);
    }

    // Left to run, the entrance ends with every block painted whole, as without motion.
    void entranceEndsWithEveryBlockWhole() {
        const Rotation rotation = rotationOf(4);
        RotationWheel still(rotation, 250);
        still.show();
        const QImage whole = still.grab().toImage();
        Motion::setEnabled(true);
        RotationWheel wheel(rotation, 250);
        wheel.show();
        QVERIFY(wheel.entrance());
        // Four blocks take 530 ms. The wheel lets go of its entrance when it ends, so a null
        // pointer marks the moment to compare.
        VORIMO_TRY_VERIFY(!wheel.entrance());
        QCOMPARE(wheel.grab().toImage(), whole);
    }

    void decorationRepaintsOnlyForANewColour() {
        const WheelPainter light = WheelPainter::fromTheme(AppTheme::light());
        // The same theme gives equal colours, so a second painter from it asks for no repaint; the
        // dark one does.
        QVERIFY(!WheelPainter::fromTheme(AppTheme::light()).shouldRepaint(light));
        QVERIFY(WheelPainter::fromTheme(AppTheme::dark()).shouldRepaint(light));
        RotationWheel wheel(rotationOf(0), 250);
        QCOMPARE(wheel.painter().primary().rgba(), AppTheme::light().scheme.primary);
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(wheel.painter().primary().rgba(), AppTheme::dark().scheme.primary);
        // The gold arc starts at the top and runs clockwise: right of the top, not left.
        wheel.show();
        const qreal r = WheelPainter::orbitRadius(250);
        // This point is a quarter turn clockwise from the top, on the orbit itself, and should be
        // gold: much red and little blue.
        const QColor right = wheelPixel(wheel, QPointF(125 + r, 125));
        // On the orbit 0.3 radians above the leftmost point, at about (32, 96). An arc drawn
        // anticlockwise from the top would cover it.
        const QColor leftAbove = wheelPixel(wheel, QPointF(125 - r * std::cos(0.3), 125 - r * std::sin(0.3)));
        QVERIFY(right.red() > 150 && right.blue() < 120);
        QVERIFY(!(leftAbove.red() > 150 && leftAbove.blue() < 120 && leftAbove.green() > 100));
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QList<int>>("counts");
        for (const bool dark : {false, true}) {
            const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
            // The tag is also the screenshot's name, so it has to stay unique and usable as a file
            // name.
            QTest::newRow(qPrintable("wheels-" + look + "-wide")) << dark << true << QList<int>{0, 1, 5, 12};
            QTest::newRow(qPrintable("wheels-" + look + "-narrow-0-1")) << dark << false << QList<int>{0, 1};
            QTest::newRow(qPrintable("wheels-" + look + "-narrow-5-12"))
                << dark << false << QList<int>{5, 12};
            // A large group's wheel, where neighbours overlap.
            QTest::newRow(qPrintable("wheels-" + look + "-crowded")) << dark << true << QList<int>{40, 300};
        }
    }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(bool, wide);
        QFETCH(QList<int>, counts);
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        QWidget page;
        // A bare QWidget page would otherwise leave the theme's background unpainted behind the
        // wheels.
        page.setAutoFillBackground(true);
        auto* grid = new QGridLayout(&page);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(24);
        for (int i = 0; i < counts.size(); ++i) {
            // Widths alternate between 280 and 250, so both sizes appear. The wheels start without
            // a parent; adding them to the grid hands them to the page, which deletes them.
            auto* wheel = new RotationWheel(rotationOf(counts[i]), i % 2 ? 250 : 280);
            if (wide)
                grid->addWidget(wheel, 0, i, Qt::AlignCenter);
            else
                grid->addWidget(wheel, i, 0, Qt::AlignCenter);
        }
        // Four wheels in a row need 1060 plus 120 of gaps and margins, which fits 1280; a narrow
        // page stacks two, needing 602 of its 860.
        const QSize size = wide ? QSize(1280, 800) : QSize(420, 860);
        const QString path = test::saveScreenshot(page, QString::fromLatin1(QTest::currentDataTag()), size);
        // An empty path counts as failure. The test compares no pixels; the pictures are for
        // looking at.
        QVERIFY(!path.isEmpty());
    }
};

// Creates the application object and runs the slots. The moc include must follow the class,
// because the code it brings in needs the full definition.
QTEST_MAIN(TestRotationWheel)
#include "TestRotationWheel.moc"
