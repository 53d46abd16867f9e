/*
 * Checks how any text is turned into a file name that can be written on the common systems. The
 * table pairs each input with its result: folders are cut off, forbidden characters replaced, the
 * ends trimmed and device names prefixed. When nothing usable remains, a fallback name takes over,
 * which the last test supplies itself.
 */
#include "data/util/SafeFileName.h"

#include <QTest>

using namespace vorimo;

class TestSafeFileName : public QObject {
    Q_OBJECT

private slots:
    void makesNamesSafe_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "lumeko-demo-chama-20261214-1322.json"
                               << "lumeko-demo-chama-20261214-1322.json";
        // Only the part after the last separator survives, so a name cannot climb out of its
        // target folder.
        QTest::newRow("unix path") << "../../etc/passwd"
                                   << "passwd";
        QTest::newRow("windows path") << "C:\\Users\\x\\minutes.pdf"
                                      << "minutes.pdf";
        // The last part is "..", which loses its dots and leaves nothing, so the fallback is used
        // rather than the folder "a".
        QTest::newRow("path that ends in a folder") << "a/.."
                                                    << "document";
        // Each forbidden character becomes one underscore, and the colon is replaced rather than
        // read as the end of a drive.
        QTest::newRow("forbidden characters") << "a<b>c:d\"e|f?g*h.txt"
                                              << "a_b_c_d_e_f_g_h.txt";
        QTest::newRow("control characters") << QString("new\nline\tand\x7f.txt") << "new_line_and_.txt";
        // Dots and blanks alternate at the end, so trimming one kind and then the other once would
        // leave some behind.
        QTest::newRow("trailing dots and blanks") << "report. . .."
                                                  << "report";
        QTest::newRow("leading blanks") << "   notes.txt"
                                        << "notes.txt";
        QTest::newRow("only dots") << "..."
                                   << "document";
        QTest::newRow("empty") << ""
                               << "document";
        QTest::newRow("blanks") << "   "
                                << "document";
        // Windows reserves device names in any case and also with an extension, hence the prefix
        // in the next rows too.
        QTest::newRow("device name") << "CON"
                                     << "_CON";
        QTest::newRow("device name with extension, lower case") << "nul.json"
                                                                << "_nul.json";
        QTest::newRow("numbered device") << "lpt9.txt"
                                         << "_lpt9.txt";
        QTest::newRow("COM0 is a name") << "COM0"
                                        << "COM0";
        QTest::newRow("device name inside a word") << "console.txt"
                                                   << "console.txt";
        QTest::newRow("unicode kept") << "Mkutano wa Januari – ripoti.pdf"
                                      << "Mkutano wa Januari – ripoti.pdf";
    }
    void makesNamesSafe() {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(safeFileName(name), safe);
    }

    // Three separators contain no name at all, so the second argument is returned in place of the
    // default "document".
    void fallbackIsTheCallers() { QCOMPARE(safeFileName("///", "export.json"), QString("export.json")); }
};

QTEST_GUILESS_MAIN(TestSafeFileName)
#include "TestSafeFileName.moc"
