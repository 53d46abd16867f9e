/*
 * Checks that LocalDateMemo gives the same answers as the plain conversion LocalValue::date while
 * remembering them. A load gets the memo from forLoad(), which is also where a changed system zone
 * or too many entries make it start afresh. The tests run in New York time, and one of them may
 * find entries that an earlier one left.
 */
#include "data/offline/LocalDateMemo.h"
#include "data/offline/LocalValue.h"
#include "support/TimeZone.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace vorimo;
using vorimo::test::setZone;

class TestLocalDateMemo : public QObject {
    Q_OBJECT

private slots:
    // Set before the first conversion, since a text that names no zone is read in the system's.
    void initTestCase() { setZone("America/New_York"); }
    void cleanupTestCase() { qunsetenv("TZ"); }

    void answersWhatTheConversionAnswers_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("date") << QVariant("2024-03-10");
        // 01:30 comes twice in New York on this day, when the clocks go back.
        QTest::newRow("date and time") << QVariant("2024-11-03 01:30:00");
        QTest::newRow("with T") << QVariant("2024-11-03T01:30:00");
        QTest::newRow("UTC") << QVariant("2024-06-01T12:00:00Z");
        QTest::newRow("offset") << QVariant("2024-06-01T12:00:00+03:00");
        QTest::newRow("no such day") << QVariant("2024-02-30");
        QTest::newRow("short") << QVariant("2024-1-1");
        QTest::newRow("empty") << QVariant("");
        QTest::newRow("a number") << QVariant(20240310);
        QTest::newRow("null") << QVariant();
    }
    void answersWhatTheConversionAnswers() {
        QFETCH(QVariant, stored);
        const std::optional<QDateTime> expected = LocalValue::date(stored);
        LocalDateMemo& memo = LocalDateMemo::forLoad();
        QCOMPARE(memo.date(stored), expected);                     // converted
        QCOMPARE(memo.date(stored), expected);                     // remembered
        QCOMPARE(LocalDateMemo::forLoad().date(stored), expected); // the next load
        // Two QDateTimes are equal when they name the same instant, so 12:00 UTC would pass for
        // 08:00 New York time. The time spec therefore needs a check of its own.
        if (expected)
            QCOMPARE(memo.date(stored)->timeSpec(), expected->timeSpec());
    }

    // A text given as its UTF-8 bytes answers what the text does, also outside ASCII, where the
    // text's length is not its number of bytes.
    void bytesAnswerWhatTheTextAnswers_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << "2024-03-10";
        QTest::newRow("date and time") << "2024-11-03 01:30:00";
        QTest::newRow("UTC") << "2024-06-01T12:00:00Z";
        QTest::newRow("no such day") << "2024-02-30";
        QTest::newRow("short") << "2024-1-1";
        QTest::newRow("empty") << "";
        // Eight ASCII characters and one of two bytes: as long as a date when counted in bytes,
        // too short when counted as text.
        QTest::newRow("nine characters, ten bytes") << QString::fromUtf8("2024-03-\u00e9");
        QTest::newRow("a date and a blank outside ASCII") << QString::fromUtf8("2024-03-10\u00a0");
    }
    void bytesAnswerWhatTheTextAnswers() {
        QFETCH(QString, text);
        const std::optional<QDateTime> expected = LocalValue::date(QVariant(text));
        const QByteArray bytes = text.toUtf8();
        LocalDateMemo& memo = LocalDateMemo::forLoad();
        QCOMPARE(memo.date(QByteArrayView(bytes)), expected); // converted
        QCOMPARE(memo.date(QByteArrayView(bytes)), expected); // remembered
        QCOMPARE(memo.date(QVariant(text)), expected);
        if (expected)
            QCOMPARE(memo.date(QByteArrayView(bytes))->timeSpec(), expected->timeSpec());
    }

    // A time made in one zone is never handed out once the system runs in another.
    void aChangedZoneStartsAfresh() {
        const QVariant stored("2024-07-01");
        const qint64 inNewYork = LocalDateMemo::forLoad().date(stored)->toMSecsSinceEpoch();
        setZone("Asia/Tokyo");
        const qint64 inTokyo = LocalDateMemo::forLoad().date(stored)->toMSecsSinceEpoch();
        // Set back before the checks, because a failing QCOMPARE leaves the function and the later
        // tests would then run in Tokyo time.
        setZone("America/New_York");
        QCOMPARE(inTokyo,
                 QDateTime(QDate(2024, 7, 1), QTime(0, 0), QTimeZone("Asia/Tokyo")).toMSecsSinceEpoch());
        // Midnight of 1 July is 04:00 UTC in New York but 15:00 UTC of 30 June in Tokyo, 13 hours
        // earlier.
        QCOMPARE(inNewYork - inTokyo, qint64(13) * 3600 * 1000);
        QCOMPARE(LocalDateMemo::forLoad().date(stored)->toMSecsSinceEpoch(), inNewYork);
    }

    void growsNoFurtherThanItsBound() {
        LocalDateMemo& memo = LocalDateMemo::forLoad();
        // Ends once the memo is past its bound: it may exceed it within a load, and the next
        // forLoad() empties it. Texts that are no dates have to be remembered too, or the loop
        // would not end.
        for (qsizetype i = 0; memo.size() <= LocalDateMemo::kMaxEntries; ++i)
            memo.date(QString::number(i));
        QCOMPARE(LocalDateMemo::forLoad().size(), qsizetype(0));
    }

    void growsNoFurtherThanItsBoundByBytes() {
        LocalDateMemo& memo = LocalDateMemo::forLoad();
        // The byte array is gone when its statement ends, so the memo has to keep the bytes
        // themselves, not the view.
        for (qsizetype i = 0; memo.size() <= LocalDateMemo::kMaxEntries; ++i)
            memo.date(QByteArrayView(QByteArray::number(i)));
        QCOMPARE(LocalDateMemo::forLoad().size(), qsizetype(0));
    }
};

QTEST_GUILESS_MAIN(TestLocalDateMemo)
#include "TestLocalDateMemo.moc"
