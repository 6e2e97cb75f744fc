// Opening damaged or foreign files: the editor never crashes, and shows the
// text it can find.

#include "rtfreader.h"

#include <QTest>
#include <QTextDocument>

namespace {

// Helper for the nesting rows; for example repeated("{", 3) gives "{{{".
QByteArray repeated(const QByteArray &piece, int times)
{
    return piece.repeated(times);
}

// Bytes that look like nothing, always the same ones.
QByteArray junk(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The seed is fixed, so every run yields the same bytes and a failing row fails again the same
    // way.
    quint32 state = 12345;
    for (char &b : bytes) {
        // Unsigned 32-bit arithmetic wraps, so the state stays defined however long the loop runs;
        // each byte kept is the top eight bits of the new state.
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace

class TestRtfRobust : public QObject
{
    Q_OBJECT

private slots:
    void notRtfLeavesTheDocumentEmpty_data();
    void notRtfLeavesTheDocumentEmpty();
    void damagedFileGivesItsText_data();
    void damagedFileGivesItsText();
};

void TestRtfRobust::notRtfLeavesTheDocumentEmpty_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Bonjour, ceci est un texte.");
    // An opening brace with no \rtf after it is still refused.
    QTest::newRow("brace only") << QByteArray("{");
    // The RTF header is present but not at the start of the bytes, and the file is refused.
    QTest::newRow("HTML") << QByteArray("<html><body>{\\rtf1 x}</body></html>");
    QTest::newRow("binary") << junk(4096);
}

void TestRtfRobust::notRtfLeavesTheDocumentEmpty()
{
    QFETCH(QByteArray, file);
    QTextDocument doc;
    // Text is put in first, so the check at the end shows that a refused file also clears what the
    // document held.
    doc.setPlainText(QStringLiteral("avant"));
    const RtfReadResult result = readRtf(file, doc);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("Ce fichier n'est pas un texte RTF."));
    QVERIFY(doc.isEmpty());
}

void TestRtfRobust::damagedFileGivesItsText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    const QByteArray head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    // ok is false, yet the text read so far stays in the document, with \par turned into the line
    // break.
    QTest::newRow("closing brace missing") << head + "Bonjour\\par le monde" << false
                                           << QStringLiteral("Bonjour\nle monde");
    QTest::newRow("cut in a control word") << head + "Bonjour\\pa" << false << QStringLiteral("Bonjour");
    QTest::newRow("cut in a hex escape") << head + "Bonjour\\'e" << false << QStringLiteral("Bonjour");
    QTest::newRow("backslash at the very end") << head + "Bonjour\\" << false << QStringLiteral("Bonjour");
    // An empty expected text means only ok and the error are checked, because the comparison at
    // the end is skipped.
    QTest::newRow("cut in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << false << QString();
    // Bad hex digits after \' do not stop the read: they stay as text, giving azzb.
    QTest::newRow("bad hex escape") << head + "a\\'zzb}" << true << QStringLiteral("azzb");
    QTest::newRow("inner group left open") << head + "a{\\b gras{\\i x}" << false << QStringLiteral("agrasx");
    // The first brace after a closes the outermost group, so b after it is dropped while ok stays
    // true.
    QTest::newRow("too many closing braces") << head + "a}}}b{" << true << QStringLiteral("a");
    QTest::newRow("huge parameters")
        << head + "\\fs999999999999999999\\li-99999999999\\fi99999999999\\cf99999999 a\\uc999999999 b"
                  "\\u99999999999 c\\f-2147483648 d}"
        << true << QStringLiteral("ab\uFFFDd");
    QTest::newRow("bin longer than the file") << head + "a\\bin999999999 bcd}" << false << QStringLiteral("a");
    QTest::newRow("negative bin") << head + "a\\bin-5 b}" << true << QStringLiteral("ab");
    // There are 100001 closing braces, one more than opened, so the header's group is closed too.
    QTest::newRow("deep nesting") << head + repeated("{", 100000) + "profond" + repeated("}", 100001)
                                  << true << QStringLiteral("profond");
    QTest::newRow("deep nesting never closed") << head + repeated("{\\b ", 200000) + "x" << false
                                               << QStringLiteral("x");
    QTest::newRow("pn groups nested deep") << head + repeated("{\\*\\pn\\pnlvlblt", 5000) + "x}" << false
                                           << QString();
    // Braces become spaces so the junk can neither open nor close groups, and the final } closes
    // the header's group.
    QByteArray noise = junk(20000);
    noise.replace('{', ' ').replace('}', ' ');
    QTest::newRow("junk after the header") << head + noise + "}" << true << QString();
    QTest::newRow("nul bytes in text") << head + QByteArray("a\0b", 3) + "}" << true << QStringLiteral("ab");
    QTest::newRow("list tables out of order")
        << head + "{\\*\\listoverridetable{\\ls3\\listoverride}}{\\*\\listtable\\listlevel\\levelnfc23\\listid}"
                  "\\ls3\\ilvl-1 a\\ls0\\ilvl99999 b}"
        << true << QStringLiteral("ab");
    // An unknown code page does not fail the read and still yields the two characters the row
    // expects.
    QTest::newRow("code page nobody knows") << QByteArray("{\\rtf1\\ansicpg77777 \\'e9\\'80}") << true
                                            << QStringLiteral("é€");
    // The lone lead byte \'82 before {} is dropped, while the later \'82\'a0 pair forms the one
    // character after a.
    QTest::newRow("double-byte lead byte alone") << QByteArray("{\\rtf1\\ansicpg932 \\'82{}a\\'82\\'a0}") << true
                                                 << QStringLiteral("aあ");
}

void TestRtfRobust::damagedFileGivesItsText()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QTextDocument doc;
    const RtfReadResult result = readRtf(file, doc);
    QCOMPARE(result.ok, ok);
    // The error text is empty exactly when ok holds.
    QCOMPARE(result.error.isEmpty(), ok);
    if (!text.isEmpty())
        QCOMPARE(doc.toPlainText(), text);
}

QTEST_MAIN(TestRtfRobust)
#include "tst_rtfrobust.moc"
