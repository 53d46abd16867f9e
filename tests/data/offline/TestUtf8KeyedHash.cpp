/*
 * Checks that a hash keyed by UTF-8 bytes keeps similar keys apart, whether they are short enough
 * to be packed or stored whole. One test fills the hash through findOrMake, reads it back with
 * find, and finally clears it.
 */
#include "data/offline/Utf8KeyedHash.h"

#include <QList>
#include <QTest>

using namespace vorimo;

class TestUtf8KeyedHash : public QObject {
    Q_OBJECT

private slots:
    // Texts that differ only in their length, a trailing zero byte, or on either side of the
    // longest packed key each keep their own value.
    void everyTextKeepsItsOwnValue() {
        const QList<QByteArray> texts = {
            QByteArray(),
            QByteArray("\0", 1),
            QByteArray("\0\0", 2),
            "a",
            QByteArray("a\0", 2),
            "M001",
            "m001",
            "2024-03-10",
            "2024-03-1",
            "abcdefghijklmn",  // 14 bytes
            "abcdefghijklmno", // 15: the longest packed
            QByteArray("abcdefghijklmn\0", 15),
            "abcdefghijklmnop", // 16: kept as it is
            QByteArray("abcdefghijklmno\0", 16),
            QString::fromUtf8("Wanjir\u0169").toUtf8(),
        };
        Utf8KeyedHash<int> hash;
        int made = 0;
        // First pass: no key is present yet, so the maker must run once for each of the 15 texts.
        // Two keys taken for one would return the earlier index and leave `made` short.
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(hash.findOrMake(texts[i],
                                     [&](QByteArrayView) {
                                         ++made;
                                         return i;
                                     }),
                     i);
        QCOMPARE(made, int(texts.size()));
        QCOMPARE(hash.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY2(hash.find(texts[i]), texts[i].toHex().constData());
            QCOMPARE(*hash.find(texts[i]), i);
            // Second pass: the maker must not run again. If it did, the result would be -1 and
            // `made` would grow.
            QCOMPARE(hash.findOrMake(texts[i],
                                     [&](QByteArrayView) {
                                         ++made;
                                         return -1;
                                     }),
                     i);
        }
        QCOMPARE(made, int(texts.size()));
        QVERIFY(!hash.find("M002"));
        // One byte longer than a stored 16-byte key, so a match on the beginning alone would show.
        QVERIFY(!hash.find("abcdefghijklmnopq"));
        hash.clear();
        QCOMPARE(hash.size(), qsizetype(0));
        QVERIFY(!hash.find("M001"));
    }
};

QTEST_GUILESS_MAIN(TestUtf8KeyedHash)
#include "TestUtf8KeyedHash.moc"
