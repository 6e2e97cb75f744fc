// Saving in the editor: what is written reads back the same, and looks like
// RTF that word processors take.

#include "rtfdocumentdescription.h"
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QTest>

using namespace RtfTest;

using Maker = void (*)(QTextDocument &);
// Lets a data row carry a document builder; each capture-less lambda below converts to this
// function pointer.
Q_DECLARE_METATYPE(Maker)

namespace {

const QString arial = QStringLiteral("Arial");

// The run format most rows use: the shared font at 12 points unless another size is given.
QTextCharFormat plain(double points = 12)
{
    return charFormat(arial, points);
}

} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void writesRtfInCodePage1252_data();
    void writesRtfInCodePage1252();
    void fragmentsWithoutAFontTakeTheDefaultFont();
    void storyFileKeepsItsTextThroughASave();
};

void TestRtfWriter::roundTrip_data()
{
    // Rows hold a builder rather than a document, since a QTextDocument is a QObject and cannot be
    // copied into a row.
    QTest::addColumn<Maker>("make");

    QTest::newRow("pupil's plain text") << Maker([](QTextDocument &d) {
        DocumentMaker(d).paragraph().text(QStringLiteral("Il était une fois un château."));
    });
    QTest::newRow("accents, euro, other scripts and emoji") << Maker([](QTextDocument &d) {
        DocumentMaker(d).paragraph().text(QStringLiteral("Œuvre à 5 € – « oui » ; Привет 中文 \U0001F600 ÿ"));
    });
    QTest::newRow("characters RTF gives a meaning to") << Maker([](QTextDocument &d) {
        // Backslash, braces and the literal text \par must come back as text rather than as
        // commands, along with a tab and the U+2028 line separator.
        DocumentMaker(d).paragraph().text(QStringLiteral("a\\b {c} \\par d\te\u2028f"));
    });
    // A control word ends at a space or a non-letter, and its parameter takes digits and a minus,
    // so the space, the digits and the -4 right after a format change check that the writer keeps
    // them apart.
    QTest::newRow("spaces and digits after formatting") << Maker([](QTextDocument &d) {
        DocumentMaker(d).paragraph()
            .text(QStringLiteral("x"), charFormat(arial, 12, true))
            .text(QStringLiteral(" 12 "), plain())
            .text(QStringLiteral("3"), charFormat(arial, 14))
            .text(QStringLiteral("-4"), plain());
    });
    QTest::newRow("every character attribute") << Maker([](QTextDocument &d) {
        DocumentMaker(d).paragraph()
            .text(QStringLiteral("gras "), charFormat(arial, 12, true))
            .text(QStringLiteral("penché "), charFormat(arial, 12, false, true))
            .text(QStringLiteral("souligné "), charFormat(arial, 12, false, false, true))
            .text(QStringLiteral("barré "), charFormat(arial, 12, false, false, false, true))
            .text(QStringLiteral("rouge "), charFormat(arial, 12, false, false, false, false, Qt::red))
            .text(QStringLiteral("tout "), charFormat(QStringLiteral("Courier New"), 20, true, true, true, true,
                                                      QColor(0x12, 0x34, 0x56)))
            .text(QStringLiteral("Times 10,5"), charFormat(QStringLiteral("Times New Roman"), 10.5))
            .text(QStringLiteral("vert"), charFormat(arial, 12, false, false, false, false, QColor(0, 128, 0)))
            .text(QStringLiteral("noir"), charFormat(arial, 12, false, false, false, false, Qt::black));
    });
    // A semicolon ends each font-table entry, so a name holding one, and names beyond ASCII, must
    // survive the table.
    QTest::newRow("font names beyond ASCII") << Maker([](QTextDocument &d) {
        DocumentMaker(d).paragraph()
            .text(QStringLiteral("x"), charFormat(QStringLiteral("Comédie Sans"), 12))
            .text(QStringLiteral("y"), charFormat(QStringLiteral("微软雅黑"), 12))
            .text(QStringLiteral("z"), charFormat(QStringLiteral("Police;étrange"), 12));
    });
    QTest::newRow("alignments and indents") << Maker([](QTextDocument &d) {
        DocumentMaker(d)
            .paragraph(blockFormat(Qt::AlignHCenter)).text(QStringLiteral("centre"))
            .paragraph(blockFormat(Qt::AlignRight, 5, 10)).text(QStringLiteral("droite"))
            .paragraph(blockFormat(Qt::AlignJustify, 10, 15, -5)).text(QStringLiteral("justifié"))
            .paragraph(blockFormat(Qt::AlignLeft, 0, 0, 30)).text(QStringLiteral("retrait"));
    });
    // Bullet paragraphs sit between plain ones, so the list state must end at each plain paragraph
    // and start again after it.
    QTest::newRow("bullets between plain paragraphs") << Maker([](QTextDocument &d) {
        DocumentMaker(d)
            .paragraph().text(QStringLiteral("avant"))
            .paragraph(blockFormat(Qt::AlignLeft), true).text(QStringLiteral("un"))
            .paragraph(blockFormat(Qt::AlignHCenter, 5, 10), true).text(QStringLiteral("deux"))
            .paragraph().text(QStringLiteral("après"))
            .paragraph(blockFormat(Qt::AlignLeft, 15), true).text(QStringLiteral("trois"));
    });
    // The second argument of item is the level and the third the start number, as the writer test
    // further down shows through \ilvl and \pnstart.
    QTest::newRow("numbered lists of every style") << Maker([](QTextDocument &d) {
        DocumentMaker(d)
            .item(QTextListFormat::ListDecimal).text(QStringLiteral("un"))
            .item(QTextListFormat::ListDecimal).text(QStringLiteral("deux"))
            .paragraph().text(QStringLiteral("texte"))
            .item(QTextListFormat::ListLowerAlpha, 1, 3).text(QStringLiteral("c"))
            .paragraph()
            .item(QTextListFormat::ListUpperAlpha).text(QStringLiteral("A"))
            .paragraph()
            .item(QTextListFormat::ListLowerRoman, 1, 4).text(QStringLiteral("iv"))
            .item(QTextListFormat::ListLowerRoman, 1, 4).text(QStringLiteral("v"))
            .paragraph()
            .item(QTextListFormat::ListUpperRoman).text(QStringLiteral("I"));
    });
    QTest::newRow("nested lists") << Maker([](QTextDocument &d) {
        DocumentMaker(d)
            .item(QTextListFormat::ListDecimal).text(QStringLiteral("un"))
            .item(QTextListFormat::ListLowerAlpha, 2).text(QStringLiteral("a"))
            .item(QTextListFormat::ListDisc, 3).text(QStringLiteral("puce"))
            .item(QTextListFormat::ListLowerAlpha, 2).text(QStringLiteral("b"))
            .item(QTextListFormat::ListDecimal, 1, 1, blockFormat(Qt::AlignHCenter, 10)).text(QStringLiteral("deux"))
            .item(QTextListFormat::ListDisc, 2).text(QStringLiteral("puce"))
            .paragraph(blockFormat(Qt::AlignLeft), true).text(QStringLiteral("puce seule"));
    });
    // Empty paragraphs hold no characters, so their format travels only with the paragraph mark;
    // the empty one after the 18-point b checks that.
    QTest::newRow("empty paragraphs keep their size") << Maker([](QTextDocument &d) {
        DocumentMaker(d).paragraph().text(QStringLiteral("a")).paragraph()
            .paragraph().text(QStringLiteral("b"), charFormat(arial, 18)).paragraph();
    });
    QTest::newRow("empty document") << Maker([](QTextDocument &d) { DocumentMaker(d).paragraph(); });
}

void TestRtfWriter::roundTrip()
{
    QFETCH(Maker, make);
    QTextDocument original;
    make(original);

    const QByteArray rtf = writeRtf(original);
    QTextDocument copy;
    const RtfReadResult result = readRtf(rtf, copy);
    QVERIFY2(result.ok, qPrintable(result.error));
    // The descriptions catch lost formatting that the plain text alone would not show.
    QCOMPARE(describe(copy), describe(original));
    QCOMPARE(copy.toPlainText(), original.toPlainText());
}

void TestRtfWriter::writesRtfInCodePage1252_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QByteArrayList>("pieces");

    QTest::newRow("header") << Maker([](QTextDocument &d) { DocumentMaker(d).paragraph().text(QStringLiteral("a")); })
                            << QByteArrayList{"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}",
                                              "{\\colortbl ;}", "\\uc1", " a\\par\r\n}"};
    QTest::newRow("characters outside ASCII")
        << Maker([](QTextDocument &d) { DocumentMaker(d).paragraph().text(QStringLiteral("é€中\U0001F600{\\}")); })
        << QByteArrayList{"\\'e9\\'80\\u20013?\\u-10179?\\u-8704?\\{\\\\\\}"};
    // Only blue is used, so the table holds the empty auto entry and then blue; \cf1 points at
    // index 1, and \cf0 goes back to auto for the plain run.
    QTest::newRow("colour table of the colours used")
        << Maker([](QTextDocument &d) {
               DocumentMaker(d).paragraph()
                   .text(QStringLiteral("r"), charFormat(arial, 12, false, false, false, false, Qt::blue))
                   .text(QStringLiteral("a"), plain())
                   .text(QStringLiteral("b"), charFormat(arial, 12, false, false, false, false, Qt::blue));
           })
        << QByteArrayList{"{\\colortbl ;\\red0\\green0\\blue255;}", "\\cf1 r\\cf0 a\\cf1 b"};
    // A bullet is written twice: once with \pntext and \pn for readers without list tables, and
    // once as \ls1 into the list and override tables, with a Symbol font added for the old form.
    QTest::newRow("old-style bullet") << Maker([](QTextDocument &d) {
        DocumentMaker(d).paragraph(blockFormat(Qt::AlignLeft, 10), true).text(QStringLiteral("un"));
    }) << QByteArrayList{"{\\f1\\ftech\\fcharset2 Symbol;}",
                         "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent300{\\pntxtb\\'B7}}"
                         "\\ls1\\ilvl0\\fi-300\\li450 un\\par",
                         "{\\*\\listtable\r\n{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\leveljcn0"
                         "\\levelfollow0\\levelstartat1{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\fi-300\\li300}",
                         "\\li300}\\listid1}}\r\n{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"};
    // Level 2 goes to \ilvl1 and indents 600 twips, twice level 1's 300; the third item is back in
    // list 1, and its \pntext shows 10, one past the start of 9.
    QTest::newRow("numbered and nested lists") << Maker([](QTextDocument &d) {
        DocumentMaker(d)
            .item(QTextListFormat::ListDecimal, 1, 9).text(QStringLiteral("neuf"))
            .item(QTextListFormat::ListUpperRoman, 2, 12).text(QStringLiteral("douze"))
            .item(QTextListFormat::ListDecimal, 1, 9).text(QStringLiteral("dix"));
    }) << QByteArrayList{QByteArray("\\pard{\\pntext 9.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart9\\pnindent300{\\pntxta .}}")
                             + "\\ls1\\ilvl0\\fi-300\\li300 neuf\\par",
                         QByteArray("{\\pntext XII.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart12\\pnindent300{\\pntxta .}}")
                             + "\\ls2\\ilvl1\\fi-300\\li600 douze\\par",
                         "{\\pntext 10.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart9\\pnindent300{\\pntxta .}}\\ls1\\ilvl0",
                         QByteArray("{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat9")
                             + "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-300\\li300}",
                         QByteArray("{\\listlevel\\levelnfc1\\levelnfcn1\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat12")
                             + "{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-300\\li600}",
                         "{\\listoverride\\listid2\\listoverridecount0\\ls2}"};
}

void TestRtfWriter::writesRtfInCodePage1252()
{
    QFETCH(Maker, make);
    QFETCH(QByteArrayList, pieces);
    QTextDocument doc;
    make(doc);
    const QByteArray rtf = writeRtf(doc);
    // Each piece is searched for on its own, so the order between pieces is not checked.
    for (const QByteArray &piece : pieces)
        QVERIFY2(rtf.contains(piece), (piece + "\nnot in\n" + rtf).constData());
    for (char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "every byte beyond ASCII is escaped");
}

void TestRtfWriter::fragmentsWithoutAFontTakeTheDefaultFont()
{
    QTextDocument doc;
    // The run has no font of its own, so the writer must fall back to the document's default font,
    // size and weight.
    doc.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 14, QFont::Bold));
    QTextCursor(&doc).insertText(QStringLiteral("texte"));
    QTextDocument copy;
    readRtf(writeRtf(doc), copy);
    // value(1) is the second line of the description, where the run is shown.
    QCOMPARE(describe(copy).value(1), QStringLiteral("  «texte» font=Times New Roman size=14 bold"));
}

void TestRtfWriter::storyFileKeepsItsTextThroughASave()
{
    QTextDocument story;
    // The story text holds braces, a backslash and bytes beyond ASCII, which the save must escape;
    // the result of this first read is not checked.
    readRtf(storyFile("Le {roi} a dit \\: \xab bonjour \xbb. ", "L\xe9o"), story);
    QTextDocument saved;
    QVERIFY(readRtf(writeRtf(story), saved).ok);
    QCOMPARE(describe(saved), describe(story));
    // The closing line, built from storyFile's second argument, must come through the save.
    QVERIFY(saved.toPlainText().endsWith(QStringLiteral("Texte réalisé par Léo")));
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
