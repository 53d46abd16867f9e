/*
 * Checks the report view, its section cards and the outcome card on their own, fed with hand-built
 * ReconReport and SyncOutcome values, with no screen, server or store behind them. The report
 * tests start from a report fully at par and fill in the lists of a section or two, so the tiles
 * and groups they expect follow from those few entries. Texts are found by the object names of the
 * labels, such as "groupLines", so renaming one in the cards breaks the tests. A section's lines
 * are built when it is first expanded, so a test opens the card before it reads them.
 */
#include "data/store/EntityDef.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/blocks/FigureTile.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/recon/OutcomeCard.h"
#include "ui/recon/ReportSectionCard.h"
#include "ui/recon/ReportView.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/views/AppCard.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Ten sections at par, the kinds' labels as titles.
ReconReport atParReport() {
    // One section for each entity kind, in the order of entities(). The tests address sections by
    // index and expect ten, so both the order and the number of kinds matter to them. The
    // difference lists stay empty, which is what makes the report at par.
    ReconReport report;
    for (const EntityDef& e : entities()) {
        ReconSection section(e.label);
        section.hereCount = section.thereCount = section.inBoth = 2;
        report.sections.append(section);
    }
    report.checkedAt = QDateTime(QDate(2026, 12, 14), QTime(13, 22));
    return report;
}

// Numbered from 1: lines("APP-C-", 3) gives APP-C-1, APP-C-2 and APP-C-3. A count of 0 gives an
// empty list, which the rows without problems use.
QStringList lines(const QString& prefix, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QString::number(i);
    return out;
}

// The values come in the order of the tiles: only here, only there, different.
QStringList tileValues(const ReportView& view) {
    QStringList out;
    for (const FigureTile* tile : view.tiles())
        out << tile->valueLabel()->text();
    return out;
}

// The texts of the expanded section's labels with the object name, in order.
QStringList sectionTexts(const ReportSectionCard& card, const QString& objectName) {
    QStringList out;
    // There are no details until the section has been expanded once, so an empty result can mean a
    // section not yet opened as well as no label of that name.
    if (!card.details())
        return out;
    for (const TextLabel* label : card.details()->findChildren<TextLabel*>(objectName))
        out << label->text();
    return out;
}

} // namespace

class TestReconViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // With no differences the tiles show 0, the at-par card appears, and no section can be opened,
    // because there is nothing in it to list.
    void allAtPar() {
        ReportView view(atParReport());
        QCOMPARE(tileValues(view), QStringList({"0", "0", "0"}));
        QVERIFY(view.atParCard());
        QCOMPARE(view.atParCard()->accessibleName(), ReportView::kAtPar);
        QCOMPARE(view.sections().size(), 10);
        for (ReportSectionCard* card : view.sections()) {
            QVERIFY(!card->isExpandable());
            QVERIFY(!card->header()->isInteractive());
            // The header is pressed all the same: the card must stay shut and must not build its
            // details.
            QTest::mouseClick(card->header(), Qt::LeftButton);
            QVERIFY(!card->isExpanded());
            QVERIFY(!card->details());
        }
        QCOMPARE(view.sections().at(2)->header()->subtitleLabel()->text(),
                 QString("here 2 \u00b7 there 2 \u00b7 in both 2"));
    }

    // The three counts are the kit's figure tiles, in equal thirds: the badge with its caption
    // beside it, the count under them in the tile's large type.
    void theCountsAreFigureTiles_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 388;
        QTest::newRow("wide") << 720;
    }
    void theCountsAreFigureTiles() {
        QFETCH(int, width);
        ReportView view(atParReport());
        // Positions are only settled once the view has a size, is shown and has had its events
        // processed, so all three steps come before any measuring.
        view.resize(width, view.sizeHint().height());
        view.show();
        QCoreApplication::processEvents();
        QCOMPARE(view.findChildren<FigureTile*>().size(), 3);
        const QStringList labels{QStringLiteral("Only here"), QStringLiteral("Only there"),
                                 QStringLiteral("Different")};
        for (int i = 0; i < 3; ++i) {
            FigureTile* tile = view.tiles()[i];
            QCOMPARE(tile->labelLabel()->text(), labels[i]);
            // Equal thirds are not always whole pixels. A row 388 wide with two gaps of 10 leaves
            // 368, so tiles of 122 and 123 must both pass.
            QVERIFY(std::abs(tile->width() - view.tiles()[0]->width()) <= 1);
            // The labels may sit inside inner widgets of the tile, so their positions are mapped
            // to the tile before they are compared.
            const QRect label(tile->labelLabel()->mapTo(tile, QPoint(0, 0)), tile->labelLabel()->size());
            const QRect value(tile->valueLabel()->mapTo(tile, QPoint(0, 0)), tile->valueLabel()->size());
            // The caption ends above the count, and starts far enough in to leave room for the
            // badge at its left.
            QVERIFY(label.bottom() < value.top());
            QVERIFY(label.left() > 30);
        }
        // Each tile stands in its reading stop: measured in the view.
        const QRect first(view.tiles()[0]->mapTo(&view, QPoint(0, 0)), view.tiles()[0]->size());
        // QRect::right() is the last pixel inside the rectangle, one less than left plus width,
        // hence the further 1. A tile at 0 that is 120 wide has its right at 119; with the next
        // one at 130 the gap is 130 - 119 - 1 = 10.
        QCOMPARE(view.tiles()[1]->mapTo(&view, QPoint(0, 0)).x() - first.right() - 1, 10);
    }

    // A group shows at most 100 lines, and the rest is told as a number. The rows stand on both
    // sides of that limit: 100 lines need no closing line, while 101 give "and 1 more".
    void linesShownOfAGroup_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("more");
        QTest::newRow("150") << 150 << 100 << QStringList{"\u2026 and 50 more"};
        QTest::newRow("exactly 100") << 100 << 100 << QStringList{};
        QTest::newRow("101") << 101 << 100 << QStringList{"\u2026 and 1 more"};
        QTest::newRow("one") << 1 << 1 << QStringList{};
    }
    void linesShownOfAGroup() {
        QFETCH(int, count);
        QFETCH(int, shown);
        QFETCH(QStringList, more);
        ReconReport report = atParReport();
        report.sections[1].onlyHere = lines("APP-C-", count);
        ReportView view(report);
        // The tile counts all the lines of the section, not just the ones shown: 150 stays 150
        // although 100 are listed.
        QCOMPARE(tileValues(view), QStringList({QString::number(count), "0", "0"}));
        QVERIFY(!view.atParCard());
        ReportSectionCard& card = *view.sections().at(1);
        QVERIFY(card.isExpandable());
        // Built on the first expand only.
        QVERIFY(!card.details());
        QTest::mouseClick(card.header(), Qt::LeftButton);
        QVERIFY(card.isExpanded());
        QCOMPARE(sectionTexts(card, "groupHeading"), QStringList{"ONLY ON THIS DEVICE"});
        // One label may hold many lines. Joining the labels and splitting again gives single lines
        // however they are spread over labels.
        const QStringList groupLines = sectionTexts(card, "groupLines").join('\n').split('\n');
        QCOMPARE(groupLines.size(), shown);
        QCOMPARE(groupLines.first(), QString("APP-C-1"));
        QCOMPARE(groupLines.last(), QString("APP-C-%1").arg(shown));
        QCOMPARE(sectionTexts(card, "groupMore"), more);
        // Collapsing and opening again shows the same lines, built once.
        QWidget* built = card.details();
        // Return on the header does the same as a click. The first press closes the section, the
        // second opens it again.
        QTest::keyClick(card.header(), Qt::Key_Return);
        QVERIFY(!card.isExpanded());
        QTest::keyClick(card.header(), Qt::Key_Return);
        // The same pointer means that the details were kept while the section was closed, not
        // built a second time.
        QCOMPARE(card.details(), built);
    }

    // The lists are filled in a different order from the one expected, so the order shown must
    // come from the card: this device first, then the other side, then the differences.
    void groupsInTheirOrder() {
        ReconReport report = atParReport();
        ReconSection& s = report.sections[2];
        s.different = {"L1 — amount 100 here, 200 there"};
        s.onlyThere = {"L9"};
        s.furtherHere = {"L2"};
        s.onlyHere = {"L3"};
        s.furtherThere = {"L4"};
        ReportView view(report);
        // Records further along on one side count with those only there: L3 and L2 make 2 here, L9
        // and L4 make 2 there, and L1 is the 1 that differs.
        QCOMPARE(tileValues(view), QStringList({"2", "2", "1"}));
        ReportSectionCard& card = *view.sections().at(2);
        card.setExpanded(true);
        QCOMPARE(sectionTexts(card, "groupHeading"),
                 QStringList({"ONLY ON THIS DEVICE", "FURTHER ALONG ON THIS DEVICE", "ONLY ON THE OTHER SIDE",
                              "FURTHER ALONG ON THE OTHER SIDE", "DIFFERENT"}));
        QCOMPARE(sectionTexts(card, "groupLines"),
                 QStringList({"L3", "L2", "L9", "L4", "L1 — amount 100 here, 200 there"}));
    }

    void onlyDifferences() {
        ReconReport report = atParReport();
        report.sections[0].different = {"M001 · Jane — phone 0711 here, 0722 there"};
        ReportView view(report);
        QCOMPARE(tileValues(view), QStringList({"0", "0", "1"}));
        ReportSectionCard& card = *view.sections().at(0);
        card.setExpanded(true);
        // The four groups without lines get no heading of their own.
        QCOMPARE(sectionTexts(card, "groupHeading"), QStringList{"DIFFERENT"});
    }

    // Titles, lines and problems can hold text from records or from the server. It must appear
    // letter for letter, so that "<b>x</b>" is shown with its tags and not as a bold x.
    void outsideTextIsPlain() {
        ReconReport report = atParReport();
        report.sections[0].onlyThere = {"<b>x</b>"};
        report.sections[0].title = "<i>Members</i>";
        ReportView view(report);
        ReportSectionCard& card = *view.sections().at(0);
        card.setExpanded(true);
        const TextLabel* line = card.details()->findChild<TextLabel*>("groupLines");
        QCOMPARE(line->text(), QString("<b>x</b>"));
        // text() gives back what was set whatever the format is, so the text alone would not show
        // that the tags are displayed as written. The format has to be checked too.
        QCOMPARE(line->textFormat(), Qt::PlainText);
        QCOMPARE(card.header()->titleLabel()->textFormat(), Qt::PlainText);

        SyncOutcome outcome;
        outcome.problems = {"<b>x</b>"};
        OutcomeCard outcomeCard(outcome);
        const TextLabel* problem = outcomeCard.findChild<TextLabel*>("problem");
        QCOMPARE(problem->text(), QString("\u2022 <b>x</b>"));
        QCOMPARE(problem->textFormat(), Qt::PlainText);
    }

    // The new codes are named in the headline only when there are some. Of 25 problems 20 get a
    // bullet, so the last one shown is "refused 20".
    void outcomeCard_data() {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("updated");
        QTest::addColumn<int>("newCodes");
        QTest::addColumn<int>("problems");
        QTest::addColumn<bool>("notSent");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<int>("bullets");
        QTest::newRow("new codes") << 4 << 0 << 1 << 4 << 0 << false
                                   << "Sent 4 \u00b7 received 0 \u00b7 updated 1 \u00b7 4 new code(s)" << 0;
        QTest::newRow("nothing new") << 0 << 3 << 0 << 0 << 0 << false
                                     << "Sent 0 \u00b7 received 3 \u00b7 updated 0" << 0;
        QTest::newRow("25 problems") << 1 << 0 << 0 << 1 << 25 << false
                                     << "Sent 1 \u00b7 received 0 \u00b7 updated 0 \u00b7 1 new code(s)"
                                     << 20;
        QTest::newRow("not sent") << 0 << 2 << 0 << 0 << 0 << true
                                  << "Sent 0 \u00b7 received 2 \u00b7 updated 0" << 0;
    }
    void outcomeCard() {
        QFETCH(int, sent);
        QFETCH(int, received);
        QFETCH(int, updated);
        QFETCH(int, newCodes);
        QFETCH(int, problems);
        QFETCH(bool, notSent);
        QFETCH(QString, headline);
        QFETCH(int, bullets);
        SyncOutcome outcome;
        outcome.sent = sent;
        outcome.received = received;
        outcome.updated = updated;
        outcome.newCodes = newCodes;
        outcome.problems = lines("Server: refused ", problems);
        const QString why = "3 record(s) on this device were not sent: the server account you connected with "
                            "cannot import. Connect as the treasurer or an administrator.";
        if (notSent)
            outcome.notSent = why;
        OutcomeCard card(outcome);
        QCOMPARE(card.headline(), headline);
        QCOMPARE(card.bullets().size(), bullets);
        if (bullets > 0) {
            QCOMPARE(card.bullets().first(), QString("\u2022 Server: refused 1"));
            QCOMPARE(card.bullets().last(), QString("\u2022 Server: refused 20"));
        }
        // The tint follows the problems alone. The "not sent" row has none, so its card stays
        // green even though records were left behind.
        const QRgb tint = problems > 0 ? AppColors::orange : AppColors::green;
        QCOMPARE(card.card()->fill(), withOpacity(QColor::fromRgba(tint), 0.08));
        QStringList shown;
        for (const TextLabel* label : card.findChildren<TextLabel*>())
            shown << label->text();
        // The headline is the card's first label, and the reason for not sending comes straight
        // after it, or is nowhere on the card when everything could be sent.
        QCOMPARE(shown.first(), headline);
        QCOMPARE(shown.contains(why), notSent);
        if (notSent)
            QCOMPARE(shown.at(1), why);
    }

    // What a sync settled on content alone shows with its outcome, each record a reading stop the
    // keyboard reaches and a reader says whole, as plain text.
    void outcomeCardTellsWhatWasSettledByContent() {
        SyncOutcome outcome;
        outcome.sent = 1;
        outcome.notices = {
            "Taken as the copy of what this device sent before the connection broke: contribution "
            "C101 (member M001 \u00b7 month 11 \u00b7 KES 2,500 \u00b7 1 Jun 2025). If it was a "
            "second payment, record it again.",
            "Sent again: this device could not tell it from <b>fine</b> F101 on the server. Check it "
            "is not there twice."};
        // Tab moves the focus only in an active window, so the card is put into one that is shown
        // and activated.
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // Gives the focus a known place to start from, just before the card, so that the first Tab
        // enters the card.
        auto* first = new Button(Button::Kind::Outlined, QStringLiteral("Before"));
        column->addWidget(first);
        auto* card = new OutcomeCard(outcome);
        column->addWidget(card);
        window.show();
        QApplication::setActiveWindow(&window);
        const QList<ReadingStop*> stops = card->noticeStops();
        QCOMPARE(stops.size(), 2);
        first->setFocus(Qt::TabFocusReason);
        // The headline is read first, then each notice in turn.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QAccessibleInterface* headline = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QVERIFY(headline);
        QCOMPARE(headline->text(QAccessible::Name), card->headline());
        for (qsizetype i = 0; i < stops.size(); ++i) {
            // One Tab for each notice: another focusable widget between two of them would put the
            // count out and fail the comparison.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), stops[i]);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stops[i]);
            QVERIFY(face);
            // The name for a screen reader is the whole notice, tags included, the same words as
            // the label shows.
            QCOMPARE(face->text(QAccessible::Name), outcome.notices[i]);
            const auto* line = qobject_cast<const TextLabel*>(stops[i]->content());
            QVERIFY(line);
            QCOMPARE(line->text(), outcome.notices[i]);
            QCOMPARE(line->textFormat(), Qt::PlainText);
        }
    }

    void screenshots() {
        ReconReport report = atParReport();
        // 150 lines go over the limit of 100, so the picture includes the closing line with the
        // number left out.
        report.sections[1].onlyHere = lines("APP-C-20261214-", 150);
        report.sections[1].different = {
            "C12 · M002 · month 3 · 1,000 · Paid — amount 1,000 here, 1,500 there"};
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        SyncOutcome outcome;
        outcome.sent = 2;
        outcome.newCodes = 2;
        outcome.problems = lines("Server: Savings APP-C-1: member M099 is not on the server ", 3);
        outcome.notices = {
            "Sent again: this device could not tell it from contributions C101 and C102 (member "
            "M001 \u00b7 month 11 \u00b7 KES 2,500 \u00b7 1 Jun 2025) on the server. Check it is "
            "not there twice."};
        column->addWidget(new OutcomeCard(outcome));
        auto* view = new ReportView(report);
        view->sections().at(1)->setExpanded(true);
        column->addWidget(view);
        // The stretch takes up spare height, so the cards keep their own height at the top of a
        // tall window.
        column->addStretch(1);
        QWidget frame;
        auto* fill = new QVBoxLayout(&frame);
        auto* scroll = new QScrollArea;
        // Lets the page follow the width of the scroll area, so that the cards are laid out anew
        // for the narrow and for the wide picture.
        scroll->setWidgetResizable(true);
        // The scroll area takes over the page, and the frame's layout then takes over the scroll
        // area, so everything made with new here goes when the frame leaves scope.
        scroll->setWidget(page);
        fill->addWidget(scroll);
        QVERIFY(!saveScreenshot(frame, "recon-views-narrow", QSize(420, 860)).isEmpty());
        QVERIFY(!saveScreenshot(frame, "recon-views-wide", QSize(1280, 800)).isEmpty());
    }
};

QTEST_MAIN(TestReconViews)
#include "TestReconViews.moc"
