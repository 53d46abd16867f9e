/*
 * Builds each kind of record tile from plain record values and compares what it shows, what a
 * screen reader hears and how it takes focus and taps. Currency and pick lists come from a
 * ProviderContainer with overridden providers, reached by most tiles through a ViewRef; document
 * tiles need neither. Text rules are checked on the static helpers and again on a built tile, so
 * the two can't drift apart unnoticed. The last test lays the tiles out in pages and saves
 * pictures of them in the looks given by screenshotLooks.
 */
#include "data/util/Fmt.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/tiles/DocumentTile.h"
#include "ui/tiles/FineTile.h"
#include "ui/tiles/LoanTile.h"
#include "ui/tiles/PayoutTile.h"
#include "ui/tiles/RepaymentTile.h"
#include "ui/tiles/SpokenKeys.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/ProgressTrack.h"
#include "ui/views/StatusPill.h"

#include "support/ColumnMetaTypes.h"
#include "support/WaitLimit.h"
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/ViewTestSupport.h"

#include <QAccessible>
#include <QCoroTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

// The one date used by the records, shown as "5 Mar 2024", or "5 Mar" as a loan's due day. It is
// noon in local time, so a shift of less than twelve hours would leave the day the same.
const QDateTime kMarch5 = QDateTime(QDate(2024, 3, 5), QTime(12, 0));

// Without a rate the rules stay unset altogether, which is not the same as a rate of 0. A loan
// tile then falls back to its own 20 % minimum.
Lookups lookupsWithMinimum(std::optional<double> rate) {
    Lookups lookups;
    if (rate) {
        Rules rules;
        rules.minimumRepaymentRate = *rate;
        lookups.rules = rules;
    }
    return lookups;
}

// A container whose group pays in `currency` and whose pick lists carry the given minimum.
std::unique_ptr<ProviderContainer> containerWith(const QString& currency = QStringLiteral("KES"),
                                                 std::optional<double> minimumRate = std::nullopt) {
    // Both providers are overridden with ready values, so a tile has its currency and minimum at
    // once and no test waits for loading. loanMinimumWaitsForTheRules builds its own container
    // because it needs the loading phase.
    std::vector<Override> overrides;
    overrides.push_back(currencyProvider.overrideWithValue(currency));
    overrides.push_back(lookupsProvider.overrideWithValue(lookupsWithMinimum(minimumRate)));
    return std::make_unique<ProviderContainer>(std::move(overrides));
}

// A tile's trailing widget is a text or a pill depending on the record. Null and other widget
// types fall through both casts and give an empty string, so a missing trailing widget shows up as
// a text mismatch and not as a crash.
QString textOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* pill = qobject_cast<StatusPill*>(widget))
        return pill->label();
    return {};
}

// Pending and paid are set independently, so the table can also combine a pending record with a
// payment date. Unpaid leaves paidOn without a value.
Contribution tileContribution(bool pending, bool paid) {
    Contribution c;
    c.memberName = QStringLiteral("Amina Odhiambo");
    c.code = QStringLiteral("C-17");
    c.amount = 2500;
    c.month = QStringLiteral("March 2024");
    c.isPending = pending;
    if (paid)
        c.paidOn = kMarch5;
    return c;
}

// The figures belong together: 2,500 repaid of a minimum of 5,000 leaves 2,500 outstanding and a
// half filled track. The outstanding amount is a field of its own, so a test that changes
// minimumDue or totalRepaid does not change it along. Returned by value, so each test can alter
// its copy.
Loan openLoan() {
    Loan loan;
    loan.code = QStringLiteral("LN-004");
    loan.memberName = QStringLiteral("Brian Kiptoo");
    loan.amount = 20000;
    loan.interestRate = 0.07;
    loan.totalRepaid = 2500;
    loan.balance = 19100;
    loan.minimumDue = 5000;
    loan.minimumOutstanding = 2500;
    loan.isOpen = true;
    loan.dueDate = kMarch5;
    loan.statusName = QStringLiteral("Active");
    return loan;
}

} // namespace

class TestRecordTiles final : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test builds a widget.
    void initTestCase() { test::prepareViews(); }
    // Runs after every test row. The screenshots switch the application to dark, and without this
    // the next row would start with that theme.
    void cleanup() { AppTheme::apply(*qApp, AppTheme::light()); }

    void subtitleListSkipsAbsentItems() {
        // An absent item takes its separator with it, so two remaining texts are joined by a
        // single dot.
        QCOMPARE(SubtitleList::join({QStringLiteral("a"), std::nullopt, QStringLiteral("b")}),
                 QStringLiteral("a \u00B7 b"));
        // Absent and empty items alone give an empty text, with no stray dot.
        QCOMPARE(SubtitleList::join({std::nullopt, QString()}), QString());
        // Items are not trimmed. The blank after "planned" stays and is followed by the
        // separator's own blank, hence two in a row. A scheduled payout without a date depends on
        // this.
        QCOMPARE(SubtitleList::join({QStringLiteral("planned "), QStringLiteral("fee KES 0")}),
                 QStringLiteral("planned  \u00B7 fee KES 0"));
    }

    void contributionTile_data() {
        QTest::addColumn<bool>("showMember");
        QTest::addColumn<bool>("showMonth");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // Four flags give 16 rows. The expected title depends on showMember alone, the subtitle on
        // showMember, showMonth and paid; pending changes neither text, just the trailing widget
        // and the colour.
        const QString m = QStringLiteral("March 2024 \u00B7 ");
        const QString paidText = QStringLiteral("paid 5 Mar 2024 \u00B7 C-17");
        const QString unpaidText = QStringLiteral("not yet paid \u00B7 C-17");
        for (const bool showMember : {true, false}) {
            for (const bool showMonth : {true, false}) {
                for (const bool pending : {false, true}) {
                    for (const bool paid : {true, false}) {
                        const QString tag =
                            QStringLiteral("%1 %2 %3 %4")
                                .arg(showMember ? "member" : "month", showMonth ? "+month" : "-month",
                                     pending ? "pending" : "settled", paid ? "paid" : "unpaid");
                        const QString title =
                            showMember ? QStringLiteral("Amina Odhiambo") : QStringLiteral("March 2024");
                        // The month goes into the subtitle only below a member's name. Without the
                        // member the month is already the title, and showMonth makes no
                        // difference. With both flags and a payment the line reads "March 2024 ·
                        // paid 5 Mar 2024 · C-17".
                        const QString subtitle =
                            (showMember && showMonth ? m : QString()) + (paid ? paidText : unpaidText);
                        QTest::newRow(qPrintable(tag))
                            << showMember << showMonth << pending << paid << title << subtitle;
                    }
                }
            }
        }
    }
    void contributionTile() {
        QFETCH(bool, showMember);
        QFETCH(bool, showMonth);
        QFETCH(bool, pending);
        QFETCH(bool, paid);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        // UGX differs from the helper's default KES, so the amount below proves that the tile
        // takes its currency from the provider. Locals are destroyed in reverse order: the tile
        // goes first, then ref and host, and the container it was built from goes last.
        auto container = containerWith(QStringLiteral("UGX"));
        QWidget host;
        ViewRef ref(*container, &host);
        const Contribution c = tileContribution(pending, paid);
        ContributionTile tile(ref, c, showMember, showMonth);
        QCOMPARE(tile.title(), title);
        QCOMPARE(tile.subtitle(), subtitle);
        QCOMPARE(ContributionTile::subtitleOf(c, showMember, showMonth), subtitle);
        // A pending saving shows the pill instead of its amount.
        if (pending) {
            // A failed cast gives null, and the check on the next line stops the row before the
            // pill is read.
            auto* pill = qobject_cast<StatusPill*>(tile.trailing());
            QVERIFY(pill);
            QCOMPARE(pill->label(), QStringLiteral("Pending"));
            QCOMPARE(pill->color().rgba(), AppColors::orange);
        } else {
            QCOMPARE(textOf(tile.trailing()), QStringLiteral("UGX 2,500"));
        }
        // The leading widget follows the title: initials when the title is a person, an icon badge
        // when it is a month.
        if (showMember) {
            QVERIFY(qobject_cast<InitialsAvatar*>(tile.leading()));
        } else {
            auto* badge = qobject_cast<IconBadge*>(tile.leading());
            QVERIFY(badge);
            QCOMPARE(ContributionTile::badgeColorOf(c), pending ? AppColors::orange : AppColors::brand);
        }
        // Never tappable: no Tab stop, no state layer.
        QCOMPARE(tile.row()->focusPolicy(), Qt::NoFocus);
        QVERIFY(!tile.row()->isInteractive());
    }

    void contributionWithoutMonthIsSavings() {
        Contribution c = tileContribution(false, true);
        // With neither month nor code, the title falls back to "Savings", and the subtitle drops
        // both parts even though showMonth is true.
        c.month.reset();
        c.code.reset();
        QCOMPARE(ContributionTile::titleOf(c, false), QStringLiteral("Savings"));
        QCOMPARE(ContributionTile::subtitleOf(c, true, true), QStringLiteral("paid 5 Mar 2024"));
    }

    void repaymentTile() {
        auto container = containerWith();
        QWidget host;
        ViewRef ref(*container, &host);
        Repayment r;
        // The half shilling shows that a fraction is written with two decimals, 1,500.50, while
        // whole amounts elsewhere, such as KES 200, have none.
        r.amount = 1500.5;
        r.paidOn = kMarch5;
        r.loanCode = QStringLiteral("LN-004");
        r.notes = QStringLiteral("M-Pesa <QX12>");
        r.code = QStringLiteral("RP-9");
        RepaymentTile tile(ref, r);
        QCOMPARE(tile.title(), QStringLiteral("KES 1,500.50"));
        QCOMPARE(tile.subtitle(), QStringLiteral("5 Mar 2024 \u00B7 LN-004 \u00B7 M-Pesa <QX12>"));
        QCOMPARE(textOf(tile.trailing()), QStringLiteral("RP-9"));
        // Notes are typed text. As plain text "<QX12>" stays visible; a label that interpreted
        // rich text could swallow it as a tag.
        QCOMPARE(tile.row()->subtitleLabel()->textFormat(), Qt::PlainText);
        // Nothing but an amount: the subtitle is empty, and without a code no trailing widget is
        // made at all.
        Repayment bare;
        bare.amount = 10;
        RepaymentTile plain(ref, bare);
        QCOMPARE(plain.subtitle(), QString());
        QVERIFY(!plain.trailing());
    }

    // A key made on this device is heard as where the record is; any other text as it is.
    void aDeviceKeyIsHeardAsWhereTheRecordIs_data() {
        // The rows fix what counts as a device key: upper or lower case, anywhere in the text, and
        // more than once. The text around a key is kept as it is.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("heard");
        const QString here = SpokenKeys::kDeviceOnly;
        QTest::newRow("subtitle") << QString::fromUtf8("paid 18 Dec 2026 \u00b7 APP-C-MXSIQA97512BA05C")
                                  << QString::fromUtf8("paid 18 Dec 2026 \u00b7 ") + here;
        QTest::newRow("alone") << "APP-L-MXSIQA97512BA05C" << here;
        QTest::newRow("lower case") << "app-r-1x2y" << here;
        QTest::newRow("two") << QString::fromUtf8("APP-L-1 \u00b7 APP-R-2")
                             << here + QString::fromUtf8(" \u00b7 ") + here;
        QTest::newRow("server key") << "C-0042"
                                    << "C-0042";
        // "SNAPP-C-1" contains "APP-C-1", but in the middle of a word, so it has to stay
        // untouched. A plain substring search would replace it.
        QTest::newRow("inside a word") << "SNAPP-C-1"
                                       << "SNAPP-C-1";
        QTest::newRow("no key") << "paid 5 Mar 2024"
                                << "paid 5 Mar 2024";
    }
    void aDeviceKeyIsHeardAsWhereTheRecordIs() {
        QFETCH(QString, text);
        QFETCH(QString, heard);
        QCOMPARE(SpokenKeys::spoken(text), heard);
    }

    // Rows of records made on this device show their key and are heard without it.
    void aRowMadeOnTheDeviceIsHeardWithoutItsKey() {
        auto container = containerWith();
        QWidget host;
        ViewRef ref(*container, &host);
        const QString key = QStringLiteral("APP-C-MXSIQA97512BA05C");
        Contribution c = tileContribution(false, true);
        c.code = key;
        ContributionTile saving(ref, c, false, true);
        // The key stays visible on screen; just the accessible description leaves it out.
        QVERIFY(saving.subtitle().endsWith(key));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(saving.row());
        QVERIFY(face);
        // The expected text is built from the shown one, so everything but the key has to match.
        // The subtitle is copied first because replace() changes the string it is called on.
        QCOMPARE(face->text(QAccessible::Description),
                 QString(saving.subtitle()).replace(key, SpokenKeys::kDeviceOnly));
        // A key the server gave is heard as shown.
        ContributionTile sent(ref, tileContribution(false, true), false, true);
        QCOMPARE(QAccessible::queryAccessibleInterface(sent.row())->text(QAccessible::Description),
                 sent.subtitle());

        Repayment r;
        r.amount = 1500;
        r.paidOn = kMarch5;
        r.loanCode = QStringLiteral("APP-L-MXSIQB01");
        r.code = QStringLiteral("APP-R-MXSIQB02");
        RepaymentTile repayment(ref, r);
        QCOMPARE(textOf(repayment.trailing()), r.code.value());
        // A repayment carries two keys in two places: the loan's in the row's description and its
        // own in the trailing text. Joining what is heard of both lets one search for "APP-" cover
        // them.
        const QString said =
            QAccessible::queryAccessibleInterface(repayment.row())->text(QAccessible::Description) +
            QAccessible::queryAccessibleInterface(repayment.trailing())->text(QAccessible::Name);
        QVERIFY2(!said.contains(QStringLiteral("APP-")), qPrintable(said));
        QVERIFY(said.contains(SpokenKeys::kDeviceOnly));

        Loan loan = openLoan();
        loan.code = QStringLiteral("APP-L-MXSIQB01");
        // Without a member to show, the card's title is the loan's code, so the device key would
        // open the spoken name. The phrase has to take its place there, with the balance following
        // as usual.
        LoanTile mine(ref, loan);
        const QString named = QAccessible::queryAccessibleInterface(mine.card())->text(QAccessible::Name);
        QVERIFY2(named.startsWith(SpokenKeys::kDeviceOnly + QStringLiteral(", balance")), qPrintable(named));
    }

    void payoutTile_data() {
        // The mark is the position for a scheduled payout and the round for a paid one. In the
        // first row the round is 2 and the position 3, and the mark is "3"; in the fourth row both
        // are set again and the mark is "2". A missing position gives a bullet, a missing round an
        // empty mark.
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<bool>("withPosition");
        QTest::addColumn<bool>("withRound");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<bool>("withNotes");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("heard");
        // A scheduled subtitle starts with "planned" and may end with the notes. A paid one starts
        // with the month, which a scheduled one never shows, and leaves the notes out. The place
        // in the rotation is heard for scheduled payouts alone, and only when there is a position.
        const QString dot = QStringLiteral(" \u00B7 ");
        const QString placed = QStringLiteral("Cynthia Wanjiru, 3rd in the rotation, KES 30,000");
        const QString unplaced = QStringLiteral("Cynthia Wanjiru, KES 30,000");
        QTest::newRow("scheduled, all")
            << true << true << true << true << true << "3"
            << "planned 5 Mar 2024" + dot + "fee KES 50" + dot + "Swap <with> Jane" << placed;
        QTest::newRow("scheduled, no position, no date, no notes")
            << true << false << true << false << false << "\u2022"
            << "planned " + dot + "fee KES 50" << unplaced;
        // The date is missing but the blank after "planned" is not, so two blanks stand before the
        // dot. A paid payout without a date drops the whole part instead.
        QTest::newRow("scheduled, no date keeps the blank")
            << true << true << false << false << true << "3"
            << "planned " + dot + "fee KES 50" + dot + "Swap <with> Jane" << placed;
        QTest::newRow("paid, all: notes never")
            << false << true << true << true << true << "2"
            << "March" + dot + "5 Mar 2024" + dot + "fee KES 50" << unplaced;
        QTest::newRow("paid, no round: empty circle")
            << false << false << false << true << false << ""
            << "March" + dot + "5 Mar 2024" + dot + "fee KES 50" << unplaced;
        QTest::newRow("paid, no date") << false << true << true << false << true << "2"
                                       << "March" + dot + "fee KES 50" << unplaced;
    }
    void payoutTile() {
        QFETCH(bool, scheduled);
        QFETCH(bool, withPosition);
        QFETCH(bool, withRound);
        QFETCH(bool, withDate);
        QFETCH(bool, withNotes);
        QFETCH(QString, mark);
        QFETCH(QString, subtitle);
        QFETCH(QString, heard);
        Payout p;
        p.memberName = QStringLiteral("Cynthia Wanjiru");
        p.amount = 30000;
        p.serviceFee = 50;
        // Set in every row, so the scheduled rows prove that the month is left out by choice and
        // not because it is absent.
        p.month = QStringLiteral("March");
        p.isScheduled = scheduled;
        if (withRound)
            p.round = 2;
        if (withDate)
            p.paidOn = kMarch5;
        if (withNotes)
            p.notes = QStringLiteral("Swap <with> Jane");
        // The position is handed to the tile separately, as it is not part of the payout. It is
        // passed for paid payouts too, where it must have no effect.
        const std::optional<qint64> position = withPosition ? std::optional<qint64>(3) : std::nullopt;
        auto container = containerWith();
        QWidget host;
        ViewRef ref(*container, &host);
        PayoutTile tile(ref, p, position);
        QCOMPARE(tile.markText(), mark);
        QCOMPARE(PayoutTile::markColorOf(p), scheduled ? AppColors::indigo : AppColors::gold);
        // Fill and ink are separate colours. Scheduled payouts use indigo for both, while paid
        // ones put orange ink on gold.
        QCOMPARE(PayoutTile::markInkOf(p), scheduled ? AppColors::indigo : AppColors::orange);
        QCOMPARE(tile.title(), QStringLiteral("Cynthia Wanjiru"));
        QCOMPARE(tile.subtitle(), subtitle);
        QCOMPARE(textOf(tile.trailing()), QStringLiteral("KES 30,000"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tile.row());
        QVERIFY(face);
        // The spoken name holds the amount, which is drawn outside the title, so hearing the row
        // alone is enough.
        QCOMPARE(face->text(QAccessible::Name), heard);
    }

    // A planned turn's place is heard as an English ordinal, however far down the queue.
    void aPlannedTurnIsHeardWithItsPlace_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("place");
        QTest::newRow("1") << qint64(1) << "1st";
        QTest::newRow("2") << qint64(2) << "2nd";
        // The last digit decides the ending, except after 11, 12 and 13: 22 ends in "nd", but 12
        // in "th". 113 repeats the exception past a hundred, where 113 % 100 = 13 counts and not
        // the final 3.
        QTest::newRow("11") << qint64(11) << "11th";
        QTest::newRow("12") << qint64(12) << "12th";
        QTest::newRow("22") << qint64(22) << "22nd";
        QTest::newRow("113") << qint64(113) << "113th";
    }
    void aPlannedTurnIsHeardWithItsPlace() {
        QFETCH(qint64, position);
        QFETCH(QString, place);
        Payout p;
        p.memberName = QStringLiteral("Joyce Nyambura Wambui");
        p.isScheduled = true;
        // The amount comes in as finished text. The payout's own amount is left unset, so the
        // figure heard can only be the one passed in.
        QCOMPARE(PayoutTile::spokenName(p, position, QStringLiteral("KES 5,000")),
                 QStringLiteral("Joyce Nyambura Wambui, ") + place +
                     QStringLiteral(" in the rotation, KES 5,000"));
    }

    void tileWithATapActionIsATabStop() {
        auto container = containerWith();
        QWidget host;
        ViewRef ref(*container, &host);
        Payout p;
        // Markup in a name must neither be rendered nor removed, whether shown or heard.
        p.memberName = QStringLiteral("<b>Cynthia</b>");
        p.amount = 30000;
        int taps = 0;
        PayoutTile tile(ref, p, 1, [&taps] { ++taps; });
        tile.show();
        ListRow* row = tile.row();
        QCOMPARE(row->focusPolicy(), Qt::StrongFocus);
        QVERIFY(row->isInteractive());
        // The payout is not marked as scheduled, so the position of 1 given to the tile is not
        // heard.
        QCOMPARE(row->accessibleName(), QStringLiteral("<b>Cynthia</b>, KES 30,000"));
        QCOMPARE(row->titleLabel()->textFormat(), Qt::PlainText);
        // Return, Space and a click each have to count exactly once. A key handled twice, or one
        // that is ignored, would break the total of 3.
        QTest::keyClick(row, Qt::Key_Return);
        QTest::keyClick(row, Qt::Key_Space);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(taps, 3);

        // The same payout without an action: the row can't be focused or pressed, but its spoken
        // name stays the same.
        PayoutTile still(ref, p, 1);
        QCOMPARE(still.row()->focusPolicy(), Qt::NoFocus);
        QVERIFY(!still.row()->isInteractive());
        QCOMPARE(still.row()->accessibleName(), QStringLiteral("<b>Cynthia</b>, KES 30,000"));
    }

    void fineTile_data() {
        QTest::addColumn<double>("outstanding");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("subtitle");
        const QString day = QStringLiteral("5 Mar 2024 \u00B7 ");
        // Outstanding sums are doubles, so a settled fine can end at a tiny residue and not at 0.
        // Amounts below half a cent count as cleared, which covers 1e-16 and 0.0049, while 0.01 is
        // still owed. A negative sum means too much was paid and is cleared as well.
        QTest::newRow("0") << 0.0 << true << day + "cleared";
        QTest::newRow("0.01 still owed") << 0.01 << false << day + "KES 0.01 outstanding";
        QTest::newRow("a residue of 1e-16") << 1e-16 << true << day + "cleared";
        QTest::newRow("under half a cent") << 0.0049 << true << day + "cleared";
        QTest::newRow("overpaid") << -20.0 << true << day + "cleared";
        QTest::newRow("150") << 150.0 << false << day + "KES 150 outstanding";
    }
    void fineTile() {
        QFETCH(double, outstanding);
        QFETCH(bool, cleared);
        QFETCH(QString, subtitle);
        Fine f;
        f.amount = 200;
        f.outstanding = outstanding;
        f.date = kMarch5;
        // The same decision drives the badge colour and the subtitle, so a fine can't be green and
        // still name a sum.
        QCOMPARE(FineTile::isCleared(f), cleared);
        QCOMPARE(FineTile::badgeColorOf(f), cleared ? AppColors::green : AppColors::red);
        auto container = containerWith();
        QWidget host;
        ViewRef ref(*container, &host);
        FineTile tile(ref, f);
        // The fine has no reason yet, so the title falls back to "Fine". The reason is set further
        // down and tried through titleOf on the changed record, not on this tile.
        QCOMPARE(tile.title(), QStringLiteral("Fine"));
        QCOMPARE(tile.subtitle(), subtitle);
        QCOMPARE(textOf(tile.trailing()), QStringLiteral("KES 200"));
        auto* badge = qobject_cast<IconBadge*>(tile.leading());
        QVERIFY(badge);
        // rgb() leaves the alpha out, so the comparison is about the colour alone.
        QCOMPARE(badge->foreground().rgb(),
                 QColor::fromRgba(cleared ? AppColors::green : AppColors::red).rgb());
        f.reason = QStringLiteral("Late <arrival>");
        QCOMPARE(FineTile::titleOf(f), QStringLiteral("Late <arrival>"));
    }

    void loanTile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("showMember");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<double>("progress"); // -1: no track
        QTest::addColumn<QString>("sentence");
        const QString dot = QStringLiteral(" \u00B7 ");
        // The track is the repaid share of the minimum, 2,500 / 5,000 = 0.5. The sentence uses the
        // stored outstanding amount, and the percentage is the fallback of 20 since these
        // containers carry no rules.
        QTest::newRow("open, by code") << "open" << false << "LN-004"
                                       << "7% reducing" + dot + "due 5 Mar"
                                       << "KES 19,100"
                                       << "Active" << 0.5 << "KES 2,500 more to meet the 20% minimum";
        QTest::newRow("open, with member") << "open" << true << "Brian Kiptoo"
                                           << "LN-004" + dot + "7% reducing" + dot + "due 5 Mar"
                                           << "KES 19,100"
                                           << "Active" << 0.5 << "KES 2,500 more to meet the 20% minimum";
        // A closed loan shows the amount borrowed and not its balance, which would be 0. It has
        // neither a track nor a sentence.
        QTest::newRow("closed: amount, no track") << "closed" << false << "LN-004"
                                                  << "7% reducing" + dot + "due 5 Mar"
                                                  << "KES 20,000"
                                                  << "Fully paid" << -1.0 << "";
        // With a minimum of 0 there is nothing to divide by, and the track is full. The sentence
        // still names 2,500 because minimumOutstanding is left as it was.
        QTest::newRow("minimum 0: full track") << "nothing due" << false << "LN-004"
                                               << "7% reducing" + dot + "due 5 Mar"
                                               << "KES 19,100"
                                               << "Active" << 1.0 << "KES 2,500 more to meet the 20% minimum";
        // 6,000 / 5,000 would be 1.2, so the track stops at 1. A missing status leaves a dash in
        // the pill, while a missing due day drops out of the subtitle.
        QTest::newRow("met, on penalty, no status, no due day")
            << "met" << false << "LN-004"
            << "10% penalty"
            << "KES 19,100"
            << "\u2014" << 1.0 << "Minimum met - rolls over at the reducing rate";
    }
    void loanTile() {
        QFETCH(QString, kind);
        QFETCH(bool, showMember);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, figure);
        QFETCH(QString, pill);
        QFETCH(double, progress);
        QFETCH(QString, sentence);
        Loan loan = openLoan();
        // Each kind changes just the fields it is about; the rest stays as in openLoan, and "open"
        // changes nothing.
        if (kind == "closed") {
            loan.isOpen = false;
            loan.balance = 0;
            loan.statusName = QStringLiteral("Fully paid");
        } else if (kind == "nothing due") {
            loan.minimumDue = 0;
        } else if (kind == "met") {
            loan.interestRate = 0.1;
            loan.onPenaltyRate = true;
            loan.metMinimum = true;
            loan.totalRepaid = 6000;
            loan.statusName.reset();
            loan.dueDate.reset();
        }
        auto container = containerWith();
        QWidget host;
        ViewRef ref(*container, &host);
        LoanTile tile(ref, loan, {}, showMember);
        QCOMPARE(LoanTile::titleOf(loan, showMember), title);
        QCOMPARE(LoanTile::subtitleOf(loan, showMember), subtitle);
        // Title, subtitle and figure are looked up among all the labels in the tile, so the check
        // does not depend on their order or place. On failure the message lists every text found.
        QStringList texts;
        for (const TextLabel* label : tile.findChildren<TextLabel*>())
            texts.append(label->text());
        QVERIFY2(texts.contains(title) && texts.contains(subtitle) && texts.contains(figure),
                 qPrintable(texts.join('|')));
        const QList<StatusPill*> pills = tile.findChildren<StatusPill*>();
        QCOMPARE(pills.size(), 1);
        QCOMPARE(pills[0]->label(), pill);
        QCOMPARE(tile.findChildren<InitialsAvatar*>().size(), showMember ? 1 : 0);
        // Track and sentence come together: a tile has both or neither. Both pointers are null for
        // a closed loan.
        if (progress < 0) {
            QVERIFY(!tile.track());
            QVERIFY(!tile.sentence());
        } else {
            QVERIFY(tile.track());
            QCOMPARE(tile.track()->target(), progress);
            // The colour follows metMinimum and not how full the track is. In the "minimum 0" row
            // the track is full but still orange.
            QCOMPARE(tile.track()->color().rgba(), loan.metMinimum ? AppColors::green : AppColors::orange);
            QCOMPARE(tile.sentence()->text(), sentence);
        }
        // Without a tap action the card takes no focus.
        QCOMPARE(tile.card()->focusPolicy(), Qt::NoFocus);
    }

    void loanMinimumFollowsTheGroupsRules() {
        auto container = containerWith(QStringLiteral("KES"), 0.25);
        QWidget host;
        ViewRef ref(*container, &host);
        LoanTile tile(ref, openLoan());
        QCOMPARE(tile.sentence()->text(), QStringLiteral("KES 2,500 more to meet the 25% minimum"));
        // Three levels: a rate in the rules is used as it is, pick lists without rules give 0.2,
        // and so does having no pick lists at all, as while they load.
        QCOMPARE(LoanTile::minimumRateOf(lookupsWithMinimum(0.125)), 0.125);
        QCOMPARE(LoanTile::minimumRateOf(lookupsWithMinimum(std::nullopt)), 0.2);
        QCOMPARE(LoanTile::minimumRateOf(std::nullopt), 0.2);
        const auto kesText = [](double v) { return Fmt::money(v); };
        // The percentage keeps its fraction, 12.5, where a whole one is written without decimals.
        // The money text comes from the function passed in, so the sentence can be tested without
        // a container.
        QCOMPARE(LoanTile::sentenceOf(openLoan(), kesText, 0.125),
                 QStringLiteral("KES 2,500 more to meet the 12.5% minimum"));
    }

    void loanMinimumWaitsForTheRules() {
        // Pick lists still loading: 20 % until the rules arrive, then theirs.
        std::vector<Override> overrides;
        overrides.push_back(currencyProvider.overrideWithValue(QStringLiteral("KES")));
        // Stands in for a slow load. The timer is started before it is awaited, so the coroutine
        // suspends for about 20 ms and then returns its rules. The lambda captures nothing, so
        // nothing it needs after the pause can have gone away.
        overrides.push_back(lookupsProvider.overrideWith([](Ref) -> QCoro::Task<Lookups> {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(20);
            co_await timer;
            co_return lookupsWithMinimum(0.3);
        }));
        ProviderContainer container(std::move(overrides));
        QWidget host;
        ViewRef ref(container, &host);
        LoanTile tile(ref, openLoan());
        // No event loop has run since the tile was built, so the timer can't have fired and the
        // fallback has to be showing.
        QCOMPARE(tile.sentence()->text(), QStringLiteral("KES 2,500 more to meet the 20% minimum"));
        // Tries again until the text matches or the wait limit passes. It is the same tile
        // throughout, so it has to follow the provider without being built anew.
        VORIMO_TRY_COMPARE(tile.sentence()->text(), QStringLiteral("KES 2,500 more to meet the 30% minimum"));
    }

    void loanCardWithATapAction() {
        auto container = containerWith();
        QWidget host;
        ViewRef ref(*container, &host);
        int taps = 0;
        // The empty braces used elsewhere mean no action; here the counter makes the card a Tab
        // stop.
        LoanTile tile(
            ref, openLoan(), [&taps] { ++taps; }, true);
        tile.show();
        QCOMPARE(tile.card()->focusPolicy(), Qt::StrongFocus);
        // The figure says what it is, and the status is part of the name.
        QCOMPARE(tile.card()->accessibleName(), QStringLiteral("Brian Kiptoo, balance KES 19,100, Active"));
        // Key_Enter is the keypad's key, a different code from the Key_Return tried on the payout
        // row.
        QTest::keyClick(tile.card(), Qt::Key_Enter);
        QTest::keyClick(tile.card(), Qt::Key_Space);
        QCOMPARE(taps, 2);
    }

    // What a screen reader hears of a loan card: whose, the figure and what it is, the status.
    void aLoanCardNamesItsFigureAndStatus_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("name");
        // An open loan is named by its balance and a closed one by its amount, and the word before
        // the figure tells which. The code and rate are not in the name; they come with the
        // description.
        QTest::newRow("overdue") << true << "Overdue"
                                 << "Brian Kiptoo, balance KES 19,100, Overdue";
        QTest::newRow("fully paid") << false << "Fully paid"
                                    << "Brian Kiptoo, amount KES 20,000, Fully paid";
        QTest::newRow("no status") << true << ""
                                   << "Brian Kiptoo, balance KES 19,100";
    }
    void aLoanCardNamesItsFigureAndStatus() {
        QFETCH(bool, open);
        QFETCH(QString, status);
        QFETCH(QString, name);
        auto container = containerWith();
        QWidget host;
        ViewRef ref(*container, &host);
        Loan loan = openLoan();
        loan.isOpen = open;
        // An empty column stands for no status. The name then ends after the figure, without a
        // trailing comma, and the dash shown in the pill is not read out.
        loan.statusName = status.isEmpty() ? std::optional<QString>() : std::optional<QString>(status);
        LoanTile tile(
            ref, loan, [] {}, true);
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(tile.card());
        QCOMPARE(card->text(QAccessible::Name), name);
        QCOMPARE(card->text(QAccessible::Description), LoanTile::subtitleOf(loan, true));
    }

    // An avatar stands beside the name it shows the initials of: it is no node of the tree a
    // screen reader walks, or the reader met the person twice (the avatar was named by them).
    void anAvatarIsNoNodeBesideItsNamedRow_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("saving of a member") << "contribution";
        QTest::newRow("loan card") << "loan";
        QTest::newRow("picker's row") << "list row";
        QTest::newRow("header beside the name") << "plain";
    }
    void anAvatarIsNoNodeBesideItsNamedRow() {
        QFETCH(QString, kind);
        auto container = containerWith();
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        ViewRef ref(*container, &host);
        if (kind == QLatin1String("contribution")) {
            // Widgets added to the layout become children of the host and are deleted with it, so
            // the plain new here needs no matching delete.
            layout->addWidget(new ContributionTile(ref, tileContribution(false, true), true, true));
        } else if (kind == QLatin1String("loan")) {
            layout->addWidget(new LoanTile(
                ref, openLoan(), [] {}, true));
        } else if (kind == QLatin1String("list row")) {
            auto* row = new ListRow(QStringLiteral("Amina Odhiambo"), QStringLiteral("+254 712 345 678"));
            row->setLeading(new InitialsAvatar(QStringLiteral("Amina Odhiambo"), 38));
            layout->addWidget(row);
        } else {
            // The one case without a row or card: a bare avatar and a label side by side. It shows
            // that the avatar stays out by itself, not because a parent hides it.
            auto* head = new QWidget;
            auto* line = new QHBoxLayout(head);
            line->addWidget(new InitialsAvatar(QStringLiteral("Amina Odhiambo"), 56));
            line->addWidget(new QLabel(QStringLiteral("Amina Odhiambo")));
            layout->addWidget(head);
        }
        host.show();
        auto* avatar = host.findChild<InitialsAvatar*>();
        // Makes sure there is an avatar on screen; without one the walk below would pass for
        // nothing.
        QVERIFY(avatar);
        // Every node under the host, walked as a reader walks it.
        QList<QAccessibleInterface*> nodes{QAccessible::queryAccessibleInterface(&host)};
        QStringList names;
        // The list grows while it is walked, which visits the tree level by level. An index stays
        // valid when an append moves the storage, where an iterator would not, and the size is
        // read again on each turn.
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            QAccessibleInterface* node = nodes[i];
            QVERIFY2(node->object() != avatar, qPrintable(kind));
            names << node->text(QAccessible::Name);
            for (int c = 0; c < node->childCount(); ++c) {
                QAccessibleInterface* child = node->child(c);
                QVERIFY(child);
                // Child and index have to agree in both directions. A parent that leaves the
                // avatar out of child() but still counts it in indexOfChild(), or the other way
                // round, would give a reader shifted positions.
                QCOMPARE(node->indexOfChild(child), c);
                nodes << child;
            }
        }
        // The name is still heard, from the row or the text beside the avatar.
        const QString heard = names.join(QLatin1Char('|'));
        QVERIFY2(heard.contains(QStringLiteral("Odhiambo")) || heard.contains(QStringLiteral("Kiptoo")),
                 qPrintable(heard));
        // Asked directly, the avatar still has an interface, but its parent has to disown it: -1
        // means not a child.
        QCOMPARE(QAccessible::queryAccessibleInterface(avatar->parentWidget())
                     ->indexOfChild(QAccessible::queryAccessibleInterface(avatar)),
                 -1);
    }

    void documentKind_data() {
        QTest::addColumn<std::optional<QString>>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<uint>("color");
        // The extension is what follows the last dot, in lower case, so "archive.tar.gz" gives
        // "gz". A trailing dot gives an empty extension, and a name without a dot counts as the
        // extension itself. The column is optional so that a missing file name can be told from an
        // empty one.
        QTest::newRow("Minutes.PDF") << std::optional<QString>("Minutes.PDF") << "pdf"
                                     << "picture_as_pdf" << uint(AppColors::red);
        QTest::newRow("archive.tar.gz") << std::optional<QString>("archive.tar.gz") << "gz"
                                        << "insert_drive_file" << uint(AppColors::amber);
        QTest::newRow("no file name") << std::optional<QString>() << ""
                                      << "insert_drive_file" << uint(AppColors::amber);
        QTest::newRow("x.") << std::optional<QString>("x.") << ""
                            << "insert_drive_file" << uint(AppColors::amber);
        QTest::newRow("no dot: the whole name") << std::optional<QString>("PDF") << "pdf"
                                                << "picture_as_pdf" << uint(AppColors::red);
        QTest::newRow("budget.xlsx") << std::optional<QString>("budget.xlsx") << "xlsx"
                                     << "table_chart" << uint(AppColors::green);
        QTest::newRow("ledger.xls") << std::optional<QString>("ledger.xls") << "xls"
                                    << "table_chart" << uint(AppColors::green);
        QTest::newRow("members.csv") << std::optional<QString>("members.csv") << "csv"
                                     << "table_chart" << uint(AppColors::green);
        QTest::newRow("letter.doc") << std::optional<QString>("letter.doc") << "doc"
                                    << "description" << uint(AppColors::blue);
        QTest::newRow("constitution.docx") << std::optional<QString>("constitution.docx") << "docx"
                                           << "description" << uint(AppColors::blue);
        QTest::newRow("photo.JPG") << std::optional<QString>("photo.JPG") << "jpg"
                                   << "image" << uint(AppColors::indigo);
        QTest::newRow("scan.jpeg") << std::optional<QString>("scan.jpeg") << "jpeg"
                                   << "image" << uint(AppColors::indigo);
        QTest::newRow("receipt.png") << std::optional<QString>("receipt.png") << "png"
                                     << "image" << uint(AppColors::indigo);
        // An extension with no kind of its own gets the general file icon in amber, just like a
        // missing one.
        QTest::newRow("notes.txt") << std::optional<QString>("notes.txt") << "txt"
                                   << "insert_drive_file" << uint(AppColors::amber);
    }
    void documentKind() {
        QFETCH(std::optional<QString>, fileName);
        QFETCH(QString, extension);
        QFETCH(QString, icon);
        QFETCH(uint, color);
        QCOMPARE(DocumentTile::extensionOf(fileName), extension);
        // kindOf gets the extension already in lower case, as extensionOf returned it on the line
        // above.
        const DocumentTile::Kind kind = DocumentTile::kindOf(extension);
        // Built from pointer and length, so the name needs no terminating zero.
        QCOMPARE(QString::fromLatin1(kind.icon.data(), qsizetype(kind.icon.size())), icon);
        QCOMPARE(kind.color, QRgb(color));
        // An icon name that is misspelt or not bundled would still equal the table's text; this
        // makes sure it can be drawn.
        QVERIFY(!Icon::named(kind.icon).isNull());
        GroupDocument d;
        d.title = QStringLiteral("Minutes");
        d.fileName = fileName;
        DocumentTile tile(d);
        const QList<IconBadge*> badges = tile.findChildren<IconBadge*>();
        QCOMPARE(badges.size(), 1);
        QCOMPARE(badges[0]->foreground().rgb(), QColor::fromRgba(color).rgb());
    }

    void documentSize_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Kilobytes are cut off, not rounded, and never fall below 1: 3071 / 1024 is just under 3
        // and gives 2, and 0 gives 1. This holds up to 1048575, which is still 1023 KB.
        QTest::newRow("0") << qint64(0) << "1 KB";
        QTest::newRow("1023") << qint64(1023) << "1 KB";
        QTest::newRow("2048") << qint64(2048) << "2 KB";
        QTest::newRow("3071 truncates") << qint64(3071) << "2 KB";
        QTest::newRow("1048575") << qint64(1048575) << "1023 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1.0 MB";
        QTest::newRow("1572864") << qint64(1572864) << "1.5 MB";
        // Megabytes are rounded to one decimal, halves upwards: 1310720 / 1048576 = 1.25 gives
        // 1.3. Rounding halves to the even digit would give 1.2.
        QTest::newRow("1.25 MB rounds up") << qint64(1310720) << "1.3 MB";
        // There is no larger unit than MB. The first factor is a qint64, so the whole product is
        // worked out in 64 bits; in a 32-bit int it would overflow.
        QTest::newRow("5 GB") << qint64(5) * 1024 * 1024 * 1024 << "5120.0 MB";
    }
    void documentSize() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(DocumentTile::sizeText(bytes), text);
    }

    void documentTile() {
        GroupDocument d;
        d.title = QStringLiteral("Minutes <March>");
        d.category = QStringLiteral("Meetings");
        d.date = kMarch5;
        d.fileName = QStringLiteral("minutes.pdf");
        d.fileSize = 2048;
        d.isConfidential = true;
        int opened = 0;
        DocumentTile tile(d, [&opened] { ++opened; });
        tile.show();
        QCOMPARE(DocumentTile::subtitleOf(d), QStringLiteral("Meetings \u00B7 5 Mar 2024 \u00B7 2 KB"));
        QVERIFY(tile.showsLock());
        QCOMPARE(tile.card()->focusPolicy(), Qt::StrongFocus);
        // The lock is a picture, so the name has to say "confidential" in words. Category and date
        // are left to the subtitle.
        QCOMPARE(tile.card()->accessibleName(), QStringLiteral("Minutes <March>, 2 KB, confidential"));
        QTest::keyClick(tile.card(), Qt::Key_Return);
        QCOMPARE(opened, 1);
        for (const TextLabel* label : tile.findChildren<TextLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // The optional parts vanish along with their separators and leave the size alone. This
        // second tile gets no action, so it is not a Tab stop.
        d.isConfidential = false;
        d.category.reset();
        d.date.reset();
        DocumentTile open(d);
        QVERIFY(!open.showsLock());
        QCOMPARE(DocumentTile::subtitleOf(d), QStringLiteral("2 KB"));
        QCOMPARE(open.card()->focusPolicy(), Qt::NoFocus);
    }

    void screenshots_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("wide");
        for (const QString page : {"rows", "loans", "documents"}) {
            // Every page is drawn in every look. The row's tag also serves as the picture's name,
            // so the page has to be part of it to keep the files apart.
            for (const test::ScreenshotLook& look : test::screenshotLooks())
                QTest::newRow(qPrintable(look.named(QStringLiteral("tiles-") + page)))
                    << page << look.dark << look.wide();
        }
    }
    void screenshots() {
        QFETCH(QString, page);
        QFETCH(bool, dark);
        QFETCH(bool, wide);
        // Applied before the widgets are built, so they start out with the right colours. cleanup
        // sets light again afterwards.
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        auto container = containerWith();
        QWidget root;
        root.setAutoFillBackground(true);
        ViewRef ref(*container, &root);
        auto* outer = new QVBoxLayout(&root);
        outer->setContentsMargins(16, 16, 16, 16);
        // Tiles are created without a parent. Adding them to the grid, which lies in root's
        // layout, hands them to root, and that deletes them at the end of the slot.
        auto* grid = new QGridLayout();
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(page == "rows" ? 0 : 12);
        outer->addLayout(grid);
        // Takes up the space that is left over, so the tiles stay at the top and are not stretched
        // over the height.
        outer->addStretch();
        QList<QWidget*> tiles;
        const auto tap = [] {};
        if (page == "rows") {
            tiles << new ContributionTile(ref, tileContribution(false, true), true, true)
                  << new ContributionTile(ref, tileContribution(true, false), true, false)
                  << new ContributionTile(ref, tileContribution(false, true), false, false)
                  << new ContributionTile(ref, tileContribution(true, false), false, false);
            Repayment r;
            r.amount = 1500;
            r.paidOn = kMarch5;
            r.loanCode = QStringLiteral("LN-004");
            r.notes = QStringLiteral("M-Pesa");
            r.code = QStringLiteral("RP-9");
            tiles << new RepaymentTile(ref, r);
            // One payout is changed between the tiles, and what is set stays set for the next:
            // planned with a date and position 3, planned without either, paid in round 2, and
            // paid without a round. The notes remain throughout, though only the planned ones show
            // them.
            Payout p;
            p.memberName = QStringLiteral("Cynthia Wanjiru");
            p.amount = 30000;
            p.serviceFee = 50;
            p.isScheduled = true;
            p.paidOn = kMarch5;
            p.notes = QStringLiteral("Swap with Jane");
            tiles << new PayoutTile(ref, p, 3, tap);
            p.paidOn.reset();
            tiles << new PayoutTile(ref, p, std::nullopt, tap);
            p.isScheduled = false;
            p.round = 2;
            p.month = QStringLiteral("March");
            p.paidOn = kMarch5;
            tiles << new PayoutTile(ref, p, std::nullopt, tap);
            p.round.reset();
            tiles << new PayoutTile(ref, p, std::nullopt, tap);
            Fine f;
            f.amount = 200;
            f.outstanding = 150;
            f.date = kMarch5;
            f.reason = QStringLiteral("Late arrival");
            tiles << new FineTile(ref, f);
            // The residue that counts as cleared, so the second fine appears green and with the
            // default title.
            f.outstanding = 1e-16;
            f.reason.reset();
            tiles << new FineTile(ref, f);
        } else if (page == "loans") {
            tiles << new LoanTile(ref, openLoan(), tap, true) << new LoanTile(ref, openLoan(), tap, false);
            // Penalty rate and a met minimum together: the full green track next to an overdue
            // status.
            Loan met = openLoan();
            met.metMinimum = true;
            met.onPenaltyRate = true;
            met.interestRate = 0.1;
            met.totalRepaid = 6000;
            met.statusName = QStringLiteral("Overdue");
            tiles << new LoanTile(ref, met, tap, true);
            Loan closed = openLoan();
            closed.isOpen = false;
            closed.statusName = QStringLiteral("Fully paid");
            tiles << new LoanTile(ref, closed, tap, true);
            // The sparsest open loan: no status, no due day, a full track from the minimum of 0,
            // and no action.
            Loan bare = openLoan();
            bare.statusName.reset();
            bare.minimumDue = 0;
            bare.dueDate.reset();
            tiles << new LoanTile(ref, bare, {}, false);
        } else {
            const QList<std::pair<QString, QString>> files{
                {"Minutes March.PDF", "Minutes.PDF"},  {"Treasurer's ledger", "ledger.xlsx"},
                {"Constitution", "constitution.docx"}, {"Receipt photo", "receipt.jpg"},
                {"Backup", "archive.tar.gz"},          {"Loan agreement", "agreement.pdf"}};
            // Multiplying by 37 spreads six sizes over both units: 900 bytes show as 1 KB, then
            // 33,300 as 32 KB and 1,232,100 as 1.2 MB, up to 62,409,561,300 as 59518.4 MB. The
            // last one needs the 64-bit type.
            qint64 size = 900;
            for (const auto& [title, file] : files) {
                GroupDocument d;
                d.title = title;
                d.fileName = file;
                d.category = QStringLiteral("Meetings");
                d.date = kMarch5;
                d.fileSize = size;
                d.isConfidential = file == "agreement.pdf" || file == "ledger.xlsx";
                size *= 37;
                tiles << new DocumentTile(d, tap);
            }
        }
        const int columns = wide ? 2 : 1;
        // Filled row by row: with two columns tile 3 goes to row 1, column 1; with one column the
        // remainder is 0 for each tile and the quotient is its index.
        for (int i = 0; i < tiles.size(); ++i)
            grid->addWidget(tiles[i], i / columns, i % columns);
        const QString path = test::saveScreenshot(root, QString::fromLatin1(QTest::currentDataTag()),
                                                  wide ? QSize(1280, 800) : QSize(420, 860));
        // An empty path means that no picture was saved. Nothing here compares the pixels; the
        // test fails only if drawing or saving does.
        QVERIFY(!path.isEmpty());
    }
};

QTEST_MAIN(TestRecordTiles)
#include "TestRecordTiles.moc"
