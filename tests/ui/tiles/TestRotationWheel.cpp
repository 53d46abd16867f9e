#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/MotionEffect.h"
#include "ui/tiles/RotationWheel.h"
#include "ui/tiles/WheelBlock.h"
#include "ui/tiles/WheelPainter.h"

#include "support/ui/ViewTestSupport.h"

#include <QGridLayout>
#include <QHelpEvent>
#include <QPauseAnimation>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

#include <cmath>

using namespace vorimo;

Q_DECLARE_METATYPE(QList<QPointF>)

namespace {

const QStringList kNames{"Amina Odhiambo", "Brian Kiptoo",  "Cynthia Wanjiru", "David Mutua",
                         "Esther Achieng", "Felix Njoroge", "Grace Chebet",    "Hassan Ali",
                         "Irene Moraa",    "James Kamau",   "Kevin Otieno",    "Lucy Nduta"};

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

QColor pixel(QWidget& widget, const QPointF& at) {
    const QImage image = widget.grab().toImage();
    return image.pixelColor((at * image.devicePixelRatio()).toPoint());
}

QString shownToolTip(RotationWheel& wheel, const QPointF& at) {
    QHelpEvent help(QEvent::ToolTip, at.toPoint(), wheel.mapToGlobal(at.toPoint()));
    QCoreApplication::sendEvent(&wheel, &help);
    return QToolTip::text();
}

bool near(const QPointF& a, const QPointF& b) {
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

} // namespace

class TestRotationWheel final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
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
        QTest::newRow("one at the top") << 1 << QList<QPointF>{{125, 27.75}};
        QTest::newRow("four: top, right, bottom, left")
            << 4 << QList<QPointF>{{125, 27.75}, {222.25, 125}, {125, 222.25}, {27.75, 125}};
    }
    void blockCentres() {
        QFETCH(int, count);
        QFETCH(QList<QPointF>, centres);
        QCOMPARE(RotationWheel::blockDiameter(250), 47.5);
        const QList<QPointF> got = RotationWheel::blockCentres(count, 250);
        QCOMPARE(got.size(), centres.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(near(got[i], centres[i]),
                     qPrintable(QStringLiteral("%1,%2").arg(got[i].x()).arg(got[i].y())));
        // The painted orbit is the blocks' orbit.
        QCOMPARE(WheelPainter::orbitRadius(250), 97.25);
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
        QCOMPARE(wheel.blocks().size(), 1);
        QCOMPARE(wheel.blocks()[0]->accessibleName(), text);
        QCOMPARE(wheel.accessibleDescription(), text);
        // Hovering the block shows the text as written, tags and all.
        const QString shown = shownToolTip(wheel, QPointF(125, 27.75));
        QVERIFY(!shown.isEmpty());
        QTextDocument document;
        document.setHtml(shown);
        QCOMPARE(document.toPlainText(), text);
        // Away from the block: none.
        QCOMPARE(wheel.blockAt(QPointF(125, 125)), -1);
        QCOMPARE(wheel.blockAt(QPointF(125, 27.75 + 23)), 0);
    }

    void centreCountsTheOwedList() {
        Rotation rotation = rotationOf(4);
        // The flags say two; the list of those still to receive says three.
        rotation.owed = QStringList{"a", "b", "c"};
        RotationWheel wheel(rotation, 280);
        QStringList texts;
        for (const TextLabel* label : wheel.findChildren<TextLabel*>())
            texts.append(label->text());
        QVERIFY2(texts.contains(QStringLiteral("3 still to receive")), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(QStringLiteral("Cycle")));
        QVERIFY(texts.contains(QStringLiteral("3")));
    }

    void owedMembersAreGoldOthersSurface() {
        const Rotation rotation = rotationOf(2, 2); // member 0 owed, member 1 not
        RotationWheel wheel(rotation, 250);
        wheel.show();
        const QList<QPointF> centres = RotationWheel::blockCentres(2, 250);
        const int d = qRound(RotationWheel::blockDiameter(250));
        // 1.5 units inside the ring's top edge: the ring's fill.
        const QPointF ringTop0 = centres[0] - QPointF(0, d / 2.0 - 1.5);
        const QPointF ringTop1 = centres[1] - QPointF(0, d / 2.0 - 1.5);
        QCOMPARE(pixel(wheel, ringTop0).rgb(), QColor::fromRgba(AppColors::gold).rgb());
        QCOMPARE(pixel(wheel, ringTop1).rgb(), QColor::fromRgba(AppTheme::active().scheme.surface).rgb());
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(pixel(wheel, ringTop1).rgb(), QColor::fromRgba(AppTheme::dark().scheme.surface).rgb());
    }

    void badgeOverhangsTheAvatar() {
        RotationWheel wheel(rotationOf(3), 280);
        const QList<WheelBlock*> blocks = wheel.blocks();
        for (WheelBlock* block : blocks) {
            const QRect avatar(block->avatar()->mapTo(&wheel, QPoint(0, 0)), block->avatar()->size());
            QCOMPARE(avatar.size(), QSize(block->ringRect().width() - 6, block->ringRect().height() - 6));
            QCOMPARE(avatar.topLeft(), block->pos() + block->ringRect().topLeft() + QPoint(3, 3));
            const QRect badge = block->badge()->geometry();
            QCOMPARE(block->badge()->parentWidget(), &wheel);
            QCOMPARE(badge.right(), avatar.right() + 4);
            QCOMPARE(badge.bottom(), avatar.bottom() + 4);
            QVERIFY(block->testAttribute(Qt::WA_TransparentForMouseEvents));
            // Every badge lies above every ring.
            const QObjectList order = wheel.children();
            for (WheelBlock* other : blocks)
                QVERIFY(order.indexOf(block->badge()) > order.indexOf(other));
        }
    }

    void takesNoTabStop() {
        RotationWheel wheel(rotationOf(5), 250);
        QCOMPARE(wheel.focusPolicy(), Qt::NoFocus);
        QVERIFY(!wheel.accessibleName().isEmpty());
        QCOMPARE(wheel.accessibleDescription().split('\n').size(), 5);
        for (WheelBlock* block : wheel.blocks())
            QCOMPARE(block->focusPolicy(), Qt::NoFocus);
    }

    void blocksEnterOneAfterAnother() {
        Motion::setEnabled(true);
        RotationWheel wheel(rotationOf(4), 250);
        wheel.show();
        const QList<WheelBlock*> blocks = wheel.blocks();
        for (qsizetype i = 1; i < blocks.size(); ++i) {
            QCOMPARE(blocks[i]->badge()->findChildren<QPauseAnimation*>().size(), 2);
            const QList<QPauseAnimation*> pauses = blocks[i]->findChildren<QPauseAnimation*>();
            QCOMPARE(pauses.size(), 2); // the fade and the growth
            for (QPauseAnimation* pause : pauses)
                QCOMPARE(pause->duration(), static_cast<int>(i) * 60);
        }
        // Until its turn a block stays faded out and small.
        MotionEffect* last = MotionEffect::on(blocks.last());
        QCOMPARE(last->opacity(), 0.0);
        QCOMPARE(last->scale(), 0.6);
        Motion::setEnabled(false);
        QCOMPARE(last->opacity(), 1.0);
        QCOMPARE(last->scale(), 1.0);
    }

    void decorationRepaintsOnlyForANewColour() {
        const WheelPainter light = WheelPainter::fromTheme(AppTheme::light());
        QVERIFY(!WheelPainter::fromTheme(AppTheme::light()).shouldRepaint(light));
        QVERIFY(WheelPainter::fromTheme(AppTheme::dark()).shouldRepaint(light));
        RotationWheel wheel(rotationOf(0), 250);
        QCOMPARE(wheel.painter().primary().rgba(), AppTheme::light().scheme.primary);
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(wheel.painter().primary().rgba(), AppTheme::dark().scheme.primary);
        // The gold arc starts at the top and runs clockwise: right of the top, not left.
        wheel.show();
        const qreal r = WheelPainter::orbitRadius(250);
        const QColor right = pixel(wheel, QPointF(125 + r, 125));
        const QColor leftAbove = pixel(wheel, QPointF(125 - r * std::cos(0.3), 125 - r * std::sin(0.3)));
        QVERIFY(right.red() > 150 && right.blue() < 120);
        QVERIFY(!(leftAbove.red() > 150 && leftAbove.blue() < 120 && leftAbove.green() > 100));
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QList<int>>("counts");
        for (const bool dark : {false, true}) {
            const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
            QTest::newRow(qPrintable("wheels-" + look + "-wide")) << dark << true << QList<int>{0, 1, 5, 12};
            QTest::newRow(qPrintable("wheels-" + look + "-narrow-0-1")) << dark << false << QList<int>{0, 1};
            QTest::newRow(qPrintable("wheels-" + look + "-narrow-5-12"))
                << dark << false << QList<int>{5, 12};
        }
    }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(bool, wide);
        QFETCH(QList<int>, counts);
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        QWidget page;
        page.setAutoFillBackground(true);
        auto* grid = new QGridLayout(&page);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(24);
        for (int i = 0; i < counts.size(); ++i) {
            auto* wheel = new RotationWheel(rotationOf(counts[i]), i % 2 ? 250 : 280);
            if (wide)
                grid->addWidget(wheel, 0, i, Qt::AlignCenter);
            else
                grid->addWidget(wheel, i, 0, Qt::AlignCenter);
        }
        const QSize size = wide ? QSize(1280, 800) : QSize(420, 860);
        const QString path = test::saveScreenshot(page, QString::fromLatin1(QTest::currentDataTag()), size);
        QVERIFY(!path.isEmpty());
    }
};

QTEST_MAIN(TestRotationWheel)
#include "TestRotationWheel.moc"
