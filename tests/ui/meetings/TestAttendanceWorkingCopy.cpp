/*
 * Checks how an attendance register being edited holds a user's unsaved marks against registers
 * given again by the server, the loss of the right to edit, and saves that land or fail. Helper
 * functions build a three-row register from plain words and turn rows back into words, so the
 * tests compare short string lists. The largest test is table-driven: it marks rows, may reload at
 * one of three moments, runs a save through begin, land, settle and end, and then checks what is
 * shown, unsaved, stranded and sendable. The smaller tests cover single marks, lookup by member id
 * and dropping marks.
 */
#include "ui/meetings/AttendanceWorkingCopy.h"

#include <QtTest>

using namespace vorimo;

namespace {

// Stands for a row whose status is unset. It is translated in both directions, so an unmarked row
// can appear in a list of words and be compared like the others.
const QString kWorkingCopyUnmarked = QStringLiteral("—");

// Amina, Baraka and Esther of meeting 5 with `statuses` ("—" for none); Esther carries a fine.
QList<AttendanceRow> workingCopyRows(const QStringList& statuses) {
    // The three names fix the number of rows, so `statuses` must hold at least three entries; an
    // empty list would be indexed out of range.
    const QStringList names{QStringLiteral("Amina Oduya"), QStringLiteral("Baraka Kilonzo"),
                            QStringLiteral("Esther Wanjiru")};
    QList<AttendanceRow> rows;
    for (int i = 0; i < names.size(); ++i) {
        AttendanceRow row;
        // Ids run one ahead of positions: the row at index 1 is member 2. Marks go by index, while
        // lookups go by id.
        row.memberId = i + 1;
        row.memberName = names[i];
        row.memberNumber = QStringLiteral("M00") + QString::number(i + 1);
        if (statuses[i] != kWorkingCopyUnmarked)
            row.status = statuses[i];
        // Gives one row a value besides its status, so aMark can check that marking leaves it
        // alone.
        if (i == 2)
            row.fine = 200;
        rows << row;
    }
    return rows;
}

QStringList workingCopyStatuses(const QList<AttendanceRow>& rows) {
    QStringList out;
    for (const AttendanceRow& row : rows)
        out << row.status.value_or(kWorkingCopyUnmarked);
    return out;
}

// The id stays 5 on each reload, so a register given again belongs to the same meeting; only the
// levying of fines varies.
Meeting workingCopyMeeting(bool finesApplied) {
    Meeting meeting;
    meeting.id = 5;
    meeting.title = QStringLiteral("March meeting");
    meeting.finesApplied = finesApplied;
    return meeting;
}

// What the next Save would send now; empty when none may be sent.
QStringList workingCopyNextSave(const AttendanceWorkingCopy& copy) {
    // Registers here have three rows, so an empty list can only mean that saving is not possible.
    return copy.canSave() ? workingCopyStatuses(copy.rows()) : QStringList{};
}

} // namespace

class TestAttendanceWorkingCopy final : public QObject {
    Q_OBJECT

public:
    // When the server's register is given again, relative to the save.
    enum class Reload { None, BeforeSave, WhileSaving, AfterLanding };
    // Registers the enum with Qt's meta-type system, which the test table needs to store it in a
    // column and fetch it back.
    Q_ENUM(Reload)
    // How the save's call came back: taken, or failed (refused, or no answer: in doubt).
    enum class Outcome { Landed, Failed };
    Q_ENUM(Outcome)

private slots:
    // The server's register (present, —, absent) × the user's marks ("row=word") × a reload
    // (its rows, whether it levied the fines) × the right to keep the records × how the save
    // ended: what Save sent, what the rows show after, whether marks are unsaved or stranded,
    // and what the next Save would send.
    void aSave_data() {
        // The values streamed into each row below must follow this column order and these types,
        // and aSave fetches them by these names.
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<Reload>("reload");
        QTest::addColumn<QStringList>("reloaded");
        QTest::addColumn<bool>("levied");
        QTest::addColumn<bool>("keepsRecords");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("stranded");
        QTest::addColumn<QStringList>("pending");
        const QStringList none;
        const QStringList server{"present", kWorkingCopyUnmarked, "absent"};
        // The capital in "Late" shows that the word came from the user's mark; the first
        // register's words are in lower case.
        const QStringList late{"present", "Late", "absent"};

        // With nothing marked no save begins, so the outcome column has no effect in this row.
        QTest::newRow("no marks: nothing to save")
            << none << Reload::None << none << false << true << Outcome::Landed << none << server << false
            << false << none;
        QTest::newRow("landed: what was saved stays shown")
            << QStringList{"1=Late"} << Reload::None << none << false << true << Outcome::Landed << late
            << late << false << false << none;
        QTest::newRow("landed: the reload after it is shown")
            << QStringList{"1=Late"} << Reload::AfterLanding << QStringList{"late", "Late", "absent"} << false
            << true << Outcome::Landed << late << QStringList{"late", "Late", "absent"} << false << false
            << none;
        // The reload says "late" for row 0, but the rows shown still say "present": what was saved
        // wins over a register received before the landing.
        QTest::newRow("landed: a reload from before it landed is older")
            << QStringList{"1=Late"} << Reload::WhileSaving
            << QStringList{"late", kWorkingCopyUnmarked, "absent"} << false << true << Outcome::Landed << late
            << late << false << false << none;
        QTest::newRow("failed: the marks wait to be saved again")
            << QStringList{"0=Absent", "1=Late"} << Reload::None << none << false << true << Outcome::Failed
            << QStringList{"Absent", "Late", "absent"} << QStringList{"Absent", "Late", "absent"} << true
            << false << QStringList{"Absent", "Late", "absent"};
        QTest::newRow("failed: a reload while saving leaves the marks")
            << QStringList{"1=Late"} << Reload::WhileSaving
            << QStringList{"late", kWorkingCopyUnmarked, "absent"} << false << true << Outcome::Failed << late
            << late << true << false << late;
        // Row 1 of the reload already reads "late", yet the mark stays unsaved and the next save
        // sends it again.
        QTest::newRow("in doubt: a reload showing the marks does not settle them")
            << QStringList{"1=Late"} << Reload::WhileSaving << QStringList{"present", "late", "absent"}
            << false << true << Outcome::Failed << late << late << true << false << late;
        // Rows 0 and 1 are sent as "present" and unmarked, not as the reload's "late": while marks
        // are unsaved the rows stay on the register they were made on, and the reload is not
        // merged in.
        QTest::newRow("a reload before the save keeps the marks and sends them")
            << QStringList{"2=Present"} << Reload::BeforeSave << QStringList{"late", "late", "late"} << false
            << true << Outcome::Landed << QStringList{"present", kWorkingCopyUnmarked, "Present"}
            << QStringList{"present", kWorkingCopyUnmarked, "Present"} << false << false << none;
        QTest::newRow("stranded by fines levied, saved anyway, landed")
            << QStringList{"1=Late"} << Reload::BeforeSave << QStringList{"present", "absent", "absent"}
            << true << true << Outcome::Landed << late << late << false << false << none;
        QTest::newRow("stranded by fines levied, saved anyway, refused")
            << QStringList{"1=Late"} << Reload::BeforeSave << QStringList{"present", "absent", "absent"}
            << true << true << Outcome::Failed << late << late << true << true << late;
        QTest::newRow("stranded by fines levied while saving, failed")
            << QStringList{"1=Late"} << Reload::WhileSaving << QStringList{"present", "absent", "absent"}
            << true << true << Outcome::Failed << late << late << true << true << late;
        QTest::newRow("fines levied after it landed: the levied register is shown")
            << QStringList{"1=Late"} << Reload::AfterLanding << QStringList{"present", "Late", "absent"}
            << true << true << Outcome::Landed << late << QStringList{"present", "Late", "absent"} << false
            << false << none;
        // The right is withdrawn after marking, so the mark is still shown but no save begins and
        // the outcome is not used.
        QTest::newRow("the right lost: stranded, nothing can be sent")
            << QStringList{"1=Late"} << Reload::None << none << false << false << Outcome::Landed << none
            << late << true << true << none;
    }
    void aSave() {
        QFETCH(QStringList, marks);
        QFETCH(Reload, reload);
        QFETCH(QStringList, reloaded);
        QFETCH(bool, levied);
        QFETCH(bool, keepsRecords);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, shown);
        QFETCH(bool, unsaved);
        QFETCH(bool, stranded);
        QFETCH(QStringList, pending);

        AttendanceWorkingCopy copy(workingCopyMeeting(false),
                                   workingCopyRows({"present", kWorkingCopyUnmarked, "absent"}), true);
        for (const QString& mark : marks) {
            // "1=Late" splits into row index 1 and the word "Late".
            const QStringList parts = mark.split(QLatin1Char('='));
            QVERIFY(copy.mark(parts[0].toInt(), parts[1]));
        }
        // Builds the reload only when called, because `reloaded` is empty in table rows that have
        // no reload.
        const auto giveReload = [&] { copy.take(workingCopyMeeting(levied), workingCopyRows(reloaded)); };
        if (reload == Reload::BeforeSave)
            giveReload();
        // setEditing returns whether the right changed. The copy starts with it, so granting it
        // again gives false, and the next call gives true only when it is taken away.
        QVERIFY(!copy.setEditing(true));
        QCOMPARE(copy.setEditing(keepsRecords), !keepsRecords);

        // A null result means there is nothing that may be sent; it is compared as an empty list
        // below.
        const std::shared_ptr<AttendanceWorkingCopy::Save> save = copy.beginSave();
        QCOMPARE(save ? workingCopyStatuses(save->rows()) : QStringList{}, sent);
        if (save) {
            QCOMPARE(save->meetingId(), 5);
            QVERIFY(copy.isSaving());
            // One save at a time, and nothing marked or dropped while it runs.
            const QList<AttendanceRow> during = copy.rows();
            QVERIFY(!copy.beginSave());
            QVERIFY(!copy.canMark());
            QVERIFY(!copy.mark(0, QStringLiteral("Apology")));
            QVERIFY(!copy.dropMarks());
            QCOMPARE(copy.rows(), during);
            // This falls between the start of the save and its landing, so the reload counts as
            // older than a save that lands.
            if (reload == Reload::WhileSaving)
                giveReload();
            // Failure has no call of its own: a save that is settled without having landed has
            // failed.
            if (outcome == Outcome::Landed)
                save->land();
            // Arrives after landing but before settling, so the copy must already treat it as
            // newer than the saved rows.
            if (reload == Reload::AfterLanding)
                giveReload();
            copy.settleSave(save);
            copy.endSave();
            // The rows sent are those of the start, whatever came since.
            QCOMPARE(workingCopyStatuses(save->rows()), sent);
        }
        QVERIFY(!copy.isSaving());
        QCOMPARE(workingCopyStatuses(copy.rows()), shown);
        QCOMPARE(copy.hasUnsavedChanges(), unsaved);
        QCOMPARE(copy.hasStrandedMarks(), stranded);
        QCOMPARE(workingCopyNextSave(copy), pending);
        // With no save running, being able to mark depends on editability alone; during the save
        // it was refused.
        QCOMPARE(copy.canMark(), copy.isEditable());

        // The next register given is shown unless marks are still unsaved.
        const QStringList next{"late", "present", "late"};
        copy.take(workingCopyMeeting(levied), workingCopyRows(next));
        QCOMPARE(workingCopyStatuses(copy.rows()), unsaved ? shown : next);
    }

    // Whether a mark is taken: only while the register is editable, on a row it has; a mark of
    // the word a row already carries is a mark too.
    void aMark_data() {
        QTest::addColumn<bool>("keepsRecords");
        QTest::addColumn<bool>("finesApplied");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a new word") << true << false << 1 << "Late" << true;
        QTest::newRow("the row's own word") << true << false << 0 << "Present" << true;
        QTest::newRow("fines levied: read only") << true << true << 1 << "Late" << false;
        QTest::newRow("without the right") << false << false << 1 << "Late" << false;
        QTest::newRow("no such row") << true << false << 3 << "Late" << false;
        QTest::newRow("before the first row") << true << false << -1 << "Late" << false;
    }
    void aMark() {
        QFETCH(bool, keepsRecords);
        QFETCH(bool, finesApplied);
        QFETCH(int, index);
        QFETCH(QString, word);
        QFETCH(bool, taken);
        // Row 0 is capitalised here so that marking it "Present" repeats the very same word, which
        // must still count as an unsaved change.
        const QStringList server{"Present", kWorkingCopyUnmarked, "absent"};
        AttendanceWorkingCopy copy(workingCopyMeeting(finesApplied), workingCopyRows(server), keepsRecords);
        QCOMPARE(copy.isEditable(), keepsRecords && !finesApplied);
        QCOMPARE(copy.mark(index, word), taken);
        QCOMPARE(copy.hasUnsavedChanges(), taken);
        QStringList shown = server;
        // The index is used only for a mark that was taken, since -1 and 3 lie outside the three
        // rows.
        if (taken)
            shown[index] = word;
        QCOMPARE(workingCopyStatuses(copy.rows()), shown);
        // A mark changes the status alone.
        QCOMPARE(copy.rows()[2].fine, std::optional<double>(200));
        QCOMPARE(copy.rows()[1].memberName, QStringLiteral("Baraka Kilonzo"));
    }

    // A member is found by id wherever a reload put the row; one who left is nowhere.
    void aMemberIsFoundByItsId() {
        AttendanceWorkingCopy copy(workingCopyMeeting(false),
                                   workingCopyRows({"present", kWorkingCopyUnmarked, "absent"}), true);
        QCOMPARE(copy.indexOf(2), 1);
        QList<AttendanceRow> moved = workingCopyRows({"present", kWorkingCopyUnmarked, "absent"});
        // The ids become 2, 1, 3, and removing the last leaves 2, 1. Member 2 is then at index 0,
        // member 1 at index 1, and member 3 gives -1.
        moved.swapItemsAt(0, 1);
        moved.removeLast();
        copy.take(workingCopyMeeting(false), moved);
        QCOMPARE(copy.indexOf(2), 0);
        QCOMPARE(copy.indexOf(1), 1);
        QCOMPARE(copy.indexOf(3), -1);
    }

    // Dropping stranded marks shows the register as the server has it now.
    void droppedMarksGiveWayToTheLatestRows() {
        AttendanceWorkingCopy copy(workingCopyMeeting(false),
                                   workingCopyRows({"present", kWorkingCopyUnmarked, "absent"}), true);
        // Returns false when there are no marks to drop.
        QVERIFY(!copy.dropMarks());
        QVERIFY(copy.mark(1, QStringLiteral("Late")));
        // The levied register is held back while the mark is unsaved: row 1 goes on showing
        // "Late", and "absent" appears only once the mark is dropped.
        copy.take(workingCopyMeeting(true), workingCopyRows({"present", "absent", "absent"}));
        QVERIFY(copy.hasStrandedMarks());
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(workingCopyStatuses(copy.rows()), (QStringList{"present", "Late", "absent"}));
        QVERIFY(copy.dropMarks());
        QVERIFY(!copy.hasUnsavedChanges());
        QVERIFY(!copy.hasStrandedMarks());
        QCOMPARE(workingCopyStatuses(copy.rows()), (QStringList{"present", "absent", "absent"}));
        QVERIFY(!copy.beginSave());
    }
};

// Supplies main() and runs the private slots as tests. The generated moc source is included after
// it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestAttendanceWorkingCopy)
#include "TestAttendanceWorkingCopy.moc"
