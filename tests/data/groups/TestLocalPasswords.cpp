/*
 * Checks the hashing of local passwords against values computed elsewhere, and the user rows built
 * from them. A salt and a hash are both kept as Base64 text; verify takes the password with these
 * two and says whether they belong together. The hash vectors come first, and the rejection tests
 * reuse the first vector's salt and hash, changing one thing at a time. The last tests check that
 * user() fills a row that verify accepts.
 */
#include "data/groups/LocalPasswords.h"

#include <QTest>

using namespace vorimo;

class TestLocalPasswords : public QObject {
    Q_OBJECT

private slots:
    // Fixed vectors guard stored accounts: a change to the iteration count, the digest or the text
    // encoding would lock out every user whose hash is already saved, and a test that only hashes
    // and verifies with the same code would not notice.
    void hashMatchesIndependentVectors_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("expected");
        // Expected values from Python:
        //   base64.b64encode(hashlib.pbkdf2_hmac('sha256', password.encode(),
        //                    base64.b64decode(salt), 10000, 32))
        QTest::newRow("plain") << "Zivko4713"
                               << "AAECAwQFBgcICQoLDA0ODw=="
                               << "aIiOHPR+uP+je2fWsaGFJjxCYJ0OF+mPeto7EEwQRYc=";
        QTest::newRow("empty password") << ""
                                        << "AAECAwQFBgcICQoLDA0ODw=="
                                        << "5BjCbwjEcp0jmr1G6wuWVURn4j37BvKuUD8n6Hk68MA=";
        QTest::newRow("other salt") << "Zivko4713"
                                    << "8J+YgMOpw6jDoCDDpw=="
                                    << "W1OgHGsZ0kooAIVzYS8onR2DAMcBAv0tNAxZvkuc8rI=";
        QTest::newRow("non-ASCII password as UTF-8")
            << QString::fromUtf8("p\xC3\xA4ssw\xC3\xB6rd \xC3\xB1") << "c2FsdHNhbHRzYWx0c2FsdA=="
            << "tLZu4paTg2ZfHP/T0sUItP9ey0mi+fTerzfOhbZYyIk=";
        // HMAC with SHA-256 works in blocks of 64 bytes and first hashes a longer key. The 100
        // characters here take that path, which the shorter passwords do not.
        QTest::newRow("key longer than a block") << QString(100, 'x') << "AAECAwQFBgcICQoLDA0ODw=="
                                                 << "UsnZt+Ycj5fd/mk/uoZQHxo05QPXFQpj2t20eFDbGsE=";
    }
    void hashMatchesIndependentVectors() {
        QFETCH(QString, password);
        QFETCH(QString, salt);
        QFETCH(QString, expected);
        QCOMPARE(LocalPasswords::hash(password, salt), expected);
        QVERIFY(LocalPasswords::verify(password, salt, expected));
    }

    void saltIsSixteenFreshBytes() {
        const QString a = LocalPasswords::salt();
        const QString b = LocalPasswords::salt();
        // Base64 turns each 3 bytes into 4 characters and pads the last group: 16 bytes give 24
        // characters, and the 32 bytes of a hash give the 44 checked below.
        QCOMPARE(a.size(), 24);
        QCOMPARE(QByteArray::fromBase64(a.toLatin1()).size(), 16);
        QVERIFY(a != b);
        QVERIFY(LocalPasswords::hash("same", a) != LocalPasswords::hash("same", b));
        QCOMPARE(LocalPasswords::hash("same", a).size(), 44);
    }

    void verifyRejects_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        const QString good = "aIiOHPR+uP+je2fWsaGFJjxCYJ0OF+mPeto7EEwQRYc=";
        QTest::newRow("wrong password") << "Zivko4714" << good;
        QTest::newRow("other case") << "zivko4713" << good;
        QTest::newRow("empty against a real password") << "" << good;
        // Drops only the closing "=". A comparison of leniently decoded bytes could still accept
        // this, so the stored text has to match in full.
        QTest::newRow("stored hash one character short") << "Zivko4713" << good.left(43);
        // The ending "RYc=" becomes "RYY=". The length stays 44, so only the comparison of the
        // content can refuse it.
        QTest::newRow("last character differs") << "Zivko4713" << good.left(42) + "Y=";
        QTest::newRow("empty stored hash") << "Zivko4713"
                                           << "";
    }
    void verifyRejects() {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QVERIFY(!LocalPasswords::verify(password, "AAECAwQFBgcICQoLDA0ODw==", stored));
    }

    // An empty password given to user() is hashed like any other, and the row is marked
    // mustChangePassword. Even a single blank must not pass for the empty password.
    void loginWithoutPasswordAcceptsOnlyTheEmptyOne() {
        const Row row = LocalPasswords::user("M002", "Jane Doe", "member", "", QString("M002"));
        QCOMPARE(row.value("mustChangePassword"), QVariant(true));
        const QString salt = row.value("passwordSalt").toString();
        const QString hash = row.value("passwordHash").toString();
        QVERIFY(LocalPasswords::verify("", salt, hash));
        QVERIFY(!LocalPasswords::verify(" ", salt, hash));
        QVERIFY(!LocalPasswords::verify("Zivko4713", salt, hash));
    }

    void userRowHoldsEveryColumn() {
        const Row admin = LocalPasswords::user("Admin@demo.chama", "Administrator", "admin", "Secret123");
        QCOMPARE(admin.value("userName"), QVariant("Admin@demo.chama"));
        QCOMPARE(admin.value("displayName"), QVariant("Administrator"));
        QCOMPARE(admin.value("role"), QVariant("admin"));
        // Without the last argument the key is absent from the row, rather than present with an
        // empty value.
        QVERIFY(!admin.contains("memberNumber"));
        QCOMPARE(admin.value("mustChangePassword"), QVariant(false));
        QVERIFY(LocalPasswords::verify("Secret123", admin.value("passwordSalt").toString(),
                                       admin.value("passwordHash").toString()));

        const Row member = LocalPasswords::user("M001", "A B", "member", "Secret123", QString("M001"));
        QCOMPARE(member.value("memberNumber"), QVariant("M001"));
        // Both rows were made with the same password. Each gets its own salt, so equal passwords
        // cannot be recognised by equal hashes.
        QVERIFY(member.value("passwordSalt") != admin.value("passwordSalt"));
        QVERIFY(member.value("passwordHash") != admin.value("passwordHash"));
    }
};

QTEST_GUILESS_MAIN(TestLocalPasswords)
#include "TestLocalPasswords.moc"
