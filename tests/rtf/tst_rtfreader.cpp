// Opening RTF files in the editor: story files, and what word processors write.

#include "rtfdocumentdescription.h"
#include "rtfreader.h"

#include <QTest>

using namespace RtfTest;

namespace {

// A file with the fonts and colours the cases below use.
QByteArray document(const QByteArray &body)
{
    // Wraps a body in a minimal RTF header. `\deff0` with `\f0` Arial and `\fs24` (half points)
    // make plain text come out as Arial 12, the baseline in every expectation below. The colour
    // table starts with an empty entry, so `\cf0` means automatic and `\cf1` is the first real
    // colour. Fonts `\f3` and `\f4` carry the charsets that the Cyrillic and Central European rows
    // depend on. The body is inserted before the final brace, so it runs inside the
    // `\pard\f0\fs24` state.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036"
           "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
           "{\\f2\\ftech\\fcharset2 Symbol;}{\\f3\\fswiss\\fcharset204 Arial Cyr;}"
           "{\\f4\\fswiss\\fcharset238 Arial CE;}{\\f5\\fnil\\fcharset0 Com\\'e9die;}}"
           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
           "\\viewkind4\\uc1\\pard\\f0\\fs24 "
           + body + "}";
}

// Turns the reader's result into one string: empty on success, the reader's error message
// otherwise. Checking this string with `QCOMPARE` against `QString()` both asserts success and
// prints the error when reading fails.
QString read(const QByteArray &rtf, QTextDocument &doc)
{
    // `readRtf` fills `doc` in place. The tests reuse one document across several reads, relying
    // on each read replacing the earlier content.
    const RtfReadResult result = readRtf(rtf, doc);
    return result.ok ? QString() : result.error;
}

} // namespace

// A QTest suite. Each private slot runs as one test, and each `_data` slot supplies the rows for
// the slot of the same name without that suffix. Paragraphs are compared as `describeParagraph`
// strings, where indents are in pixels and the list fields appear only for list items.
class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    // Story files come from `storyFile`. The expected text shows a second paragraph, "Texte
    // réalisé par" followed by the given name, after the story text.
    void storyFileShowsItsTextInArial12();
    void lineBreakTypedInAStoryRunsOn();
    void characterAttributes_data();
    void characterAttributes();
    void paragraphAttributes_data();
    void paragraphAttributes();
    void characters_data();
    void characters();
    void bullets_data();
    void bullets();
    void hiddenParts_data();
    void hiddenParts();
    // A trailing `\par` closes the paragraph it ends and does not open an empty one.
    void finalParEndsTheLastParagraph();
    void replacesWhatTheDocumentHeld();
    void longParagraphKeepsEveryRun();
    void longBulletedListKeepsEveryBullet();
    void longNumberedListNumbersOn();
    void manyEmptyParagraphs();
};

// Both paragraphs must come out left-aligned with zero indents in Arial 12. The raw high bytes in
// the story text must appear as the accented letters and the euro sign shown in the expectation.
void TestRtfReader::storyFileShowsItsTextInArial12()
{
    QTextDocument doc;
    // The story text is given as raw single-byte characters, not RTF escapes.
    const QByteArray rtf = storyFile("Il \xe9tait une fois. Le ch\xe2teau co\xfbte 5 \x80. ", "Classe A");
    QCOMPARE(read(rtf, doc), QString());
    QCOMPARE(describe(doc), QStringList({
        QStringLiteral("¶ left left=0 right=0 first=0"),
        QStringLiteral("  «Il était une fois. Le château coûte 5 €. » font=Arial size=12"),
        QStringLiteral("¶ left left=0 right=0 first=0"),
        QStringLiteral("  «Texte réalisé par Classe A» font=Arial size=12"),
    }));
}

// The CR LF typed inside the story is treated like RTF source line ends, so "loup" and "arriva"
// join with no space. Only the paragraph break before the credit line becomes a newline.
void TestRtfReader::lineBreakTypedInAStoryRunsOn()
{
    QTextDocument doc;
    // The return value is ignored here. The check on the plain text is enough to catch a failed
    // read.
    read(storyFile("Un loup\r\narriva. ", "Zo\xe9"), doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("Un louparriva. \nTexte réalisé par Zoé"));
}

void TestRtfReader::characterAttributes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    // Each row names one word of the body whose character format is checked. The same body appears
    // in several rows so that the text both inside and after a toggle gets checked.
    const auto row = [](const char *name, const char *body, const char *word, const char *expected) {
        QTest::newRow(name) << QByteArray(body) << QString::fromUtf8(word) << QString::fromUtf8(expected);
    };
    row("plain text", "mot", "mot", "font=Arial size=12");
    // `\b0` turns bold off. The two spaces after it are the delimiter plus one real space, so
    // "fin" is a separate, non-bold word.
    row("bold", "\\b gras\\b0  fin", "gras", "font=Arial size=12 bold");
    row("bold off", "\\b gras\\b0  fin", "fin", "font=Arial size=12");
    row("italic", "\\i penché\\i0", "penché", "font=Arial size=12 italic");
    row("underline then ulnone", "\\ul sous\\ulnone  fin", "fin", "font=Arial size=12");
    row("underline", "\\ul sous\\ulnone  fin", "sous", "font=Arial size=12 underline");
    row("ul0 ends underline", "\\ul sous\\ul0  fin", "fin", "font=Arial size=12");
    row("word underline counts", "\\ulw sous", "sous", "font=Arial size=12 underline");
    row("strikethrough", "\\strike barré\\strike0", "barré", "font=Arial size=12 strike");
    // `\cf1` picks the first real entry of the colour table, 255/0/0, described as `#ff0000`.
    // `\cf0` returns to the automatic colour, which the description leaves out.
    row("colour red", "\\cf1 rouge\\cf0  auto", "rouge", "font=Arial size=12 colour=#ff0000");
    row("colour back to automatic", "\\cf1 rouge\\cf0  auto", "auto", "font=Arial size=12");
    // `\cf9` points past the three-entry table. The expected result is no colour at all, and no
    // failure.
    row("colour out of the table", "\\cf9 rien", "rien", "font=Arial size=12");
    row("font and size", "\\f1\\fs36 grand", "grand", "font=Times New Roman size=18");
    // `\fs` counts half points, so `\fs21` is 21 / 2 = 10.5 pt, and `\fs36` above gives 18.
    row("half point size", "\\fs21 petit", "petit", "font=Arial size=10.5");
    // Font 5's name contains a hex escape, `\'e9`. The expectation shows the name decoded to
    // "Comédie".
    row("font name in hex", "\\f5 comique", "comique", "font=Comédie size=12");
    // Attributes set inside a group end with it, so "dehors" goes back to the document defaults.
    row("group keeps its attributes", "{\\b\\i dedans} dehors", "dehors", "font=Arial size=12");
    // `\plain` resets bold, italic, font, size and colour to the defaults set by `\deff0` and
    // `\fs24`, not to an empty format.
    row("plain resets", "\\b\\i\\f1\\fs40\\cf2 x\\plain  simple", "simple", "font=Arial size=12");
    // Unknown control words, with or without a numeric parameter, are skipped. Bold stays in
    // effect.
    row("unknown word ignored", "\\b\\foo12\\zzz gras", "gras", "font=Arial size=12 bold");
}

void TestRtfReader::characterAttributes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QTextDocument doc;
    // The row bodies are UTF-8 in the source. Converting them to Latin-1 turns "penché" and
    // "barré" into single bytes, matching the `\ansicpg1252` header.
    QCOMPARE(read(document(QString::fromUtf8(body).toLatin1()), doc), QString());
    QCOMPARE(describeChars(formatAt(doc, word)), expected);
}

void TestRtfReader::paragraphAttributes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("paragraphs");

    QTest::newRow("alignments")
        << QByteArray("\\qc a\\par\\qr b\\par\\qj c\\par\\ql d")
        << QStringList{QStringLiteral("¶ centre left=0 right=0 first=0"),
                       QStringLiteral("¶ right left=0 right=0 first=0"),
                       QStringLiteral("¶ justify left=0 right=0 first=0"),
                       QStringLiteral("¶ left left=0 right=0 first=0")};
    // Indents in twips are divided by 15: `\li300` gives 20, `\ri600` gives 40, and `\fi-150`
    // gives -10.
    QTest::newRow("indents in twips, 15 a pixel")
        << QByteArray("\\li300\\ri600\\fi-150 a")
        << QStringList{QStringLiteral("¶ left left=20 right=40 first=-10")};
    // Paragraph properties carry over `\par` into the next paragraph and are cleared only by
    // `\pard`, so "b" stays centred with left 10 (150 / 15).
    QTest::newRow("properties last until pard")
        << QByteArray("\\qc\\li150 a\\par b\\par\\pard c")
        << QStringList{QStringLiteral("¶ centre left=10 right=0 first=0"),
                       QStringLiteral("¶ centre left=10 right=0 first=0"),
                       QStringLiteral("¶ left left=0 right=0 first=0")};
    // The alignment given just before `\par` still applies to the paragraph that `\par` ends. It
    // then carries on into "b".
    QTest::newRow("property set after the text counts")
        << QByteArray("a\\qr\\par b")
        << QStringList{QStringLiteral("¶ right left=0 right=0 first=0"),
                       QStringLiteral("¶ right left=0 right=0 first=0")};
    // A negative left indent becomes 0, and an oversized right indent is held at a fixed maximum.
    // Neither case fails the read.
    QTest::newRow("negative and huge indents are clamped")
        << QByteArray("\\li-900\\ri99999999 a")
        << QStringList{QStringLiteral("¶ left left=0 right=2112 first=0")};
}

void TestRtfReader::paragraphAttributes()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, paragraphs);
    QTextDocument doc;
    // The return value is ignored. Comparing every block's description catches a failed read too.
    read(document(body), doc);
    QStringList found;
    // Walks every block, including the last, so a missing or extra paragraph changes the list
    // length.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        found << describeParagraph(b);
    QCOMPARE(found, paragraphs);
}

void TestRtfReader::characters_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("hex escape") << QByteArray("\\'e9t\\'e9") << QStringLiteral("été");
    QTest::newRow("raw Windows-1252 bytes") << QByteArray("\x9c" "uvre \x85") << QStringLiteral("œuvre …");
    QTest::newRow("unicode with fallback") << QByteArray("\\u8364?5") << QStringLiteral("€5");
    // RTF writes code points above 32767 as negative numbers: -3913 + 65536 = 61623, which is
    // U+F0B7.
    QTest::newRow("negative unicode") << QByteArray("\\u-3913?") << QStringLiteral("\uF0B7");
    // Each half maps the same way: -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00. Together
    // they form one surrogate pair, U+1F600.
    QTest::newRow("surrogate pair") << QByteArray("\\u-10179?\\u-8704?") << QStringLiteral("\U0001F600");
    QTest::newRow("uc2 skips two hex bytes") << QByteArray("\\uc2\\u20013\\'d6\\'d0x") << QStringLiteral("中x");
    QTest::newRow("uc0 skips nothing") << QByteArray("\\uc0\\u233 x") << QStringLiteral("éx");
    QTest::newRow("fallback ends at a group") << QByteArray("{\\uc3\\u233 a}bc") << QStringLiteral("ébc");
    // With `\f3` selected, the hex bytes are decoded through that font's charset, not the document
    // code page.
    QTest::newRow("Cyrillic font") << QByteArray("\\f3\\'cf\\'f0\\'e8") << QStringLiteral("При");
    QTest::newRow("Central European font") << QByteArray("\\f4\\'9a\\'e8") << QStringLiteral("šč");
    QTest::newRow("escaped braces and backslash") << QByteArray("\\{a\\}\\\\") << QStringLiteral("{a}\\");
    // `toRawText` keeps U+2028 for `\line` and U+00A0 for `\~`. `toPlainText` would turn them into
    // a newline and a space.
    QTest::newRow("tab and line") << QByteArray("a\\tab b\\line c") << QStringLiteral("a\tb\u2028c");
    QTest::newRow("typographic words") << QByteArray("\\ldblquote x\\rdblquote\\emdash\\rquote\\~")
                                       << QStringLiteral("“x”—’\u00A0");
    QTest::newRow("control characters dropped") << QByteArray("a\\u10?b\\u13?c\\u-560?d")
                                                << QStringLiteral("abcd");
    // Raw CR and LF in RTF source are only layout, never text or paragraph breaks.
    QTest::newRow("line ends ignored") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("abcd");
}

void TestRtfReader::characters()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QTextDocument doc;
    QCOMPARE(read(document(body), doc), QString());
    // Raw text is compared so that special characters are checked exactly as inserted.
    QCOMPARE(doc.toRawText(), text);
}

void TestRtfReader::bullets_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("paragraphs");

    // A Word-style list table shared by the "Word list" row. List 7 has a bullet first level using
    // the Symbol font and a numbered second level. List 8 is numbered. The override table maps
    // `\ls1` to list 7 and `\ls2` to list 8.
    const QByteArray wordListTables =
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\leveljc0{\\leveltext\\'01\\u-3913 ?;}"
        "{\\levelnumbers;}\\f2\\fi-360\\li720}{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
        "\\listid7}{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid8}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid8\\listoverridecount0\\ls2}}";

    // The bullet's `\pntext` group carries the bullet glyph as text. The test's last check
    // requires that glyph not to appear in the document. The hanging indent becomes the list
    // width: 720 / 15 = 48, with left and first line at 0.
    QTest::newRow("WordPad bullets")
        << document("\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}"
                    "\\fi-720\\li720 un\\par{\\pntext\\f2\\'B7\\tab}deux\\par\\pard trois")
        << QStringList{QStringLiteral("¶ left left=0 right=0 first=0 list=disc indent=1 width=48"),
                       QStringLiteral("¶ left left=0 right=0 first=0 list=disc indent=1 width=48"),
                       QStringLiteral("¶ left left=0 right=0 first=0")};
    // Left is the indent left over after the bullet width: (450 - 300) / 15 = 10. The width is 300
    // / 15 = 20, the right indent is 150 / 15 = 10, and alignment still applies.
    QTest::newRow("our bullets with a margin")
        << document("\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent300{\\pntxtb\\'B7}}"
                    "\\qc\\fi-300\\li450\\ri150 un\\par\\pard deux")
        << QStringList{QStringLiteral("¶ centre left=10 right=10 first=0 list=disc indent=1 width=20"),
                       QStringLiteral("¶ left left=0 right=0 first=0")};
    // Width 600 / 15 = 40 is larger than the left indent of 300. The leftover, 300 - 600, is held
    // at 0, not made negative.
    QTest::newRow("bullet indent larger than the left indent")
        << document("\\pard{\\*\\pn\\pnlvlblt\\pnindent600}\\fi-600\\li300 un")
        << QStringList{QStringLiteral("¶ left left=0 right=0 first=0 list=disc indent=1 width=40")};
    // The numbered items run on: `\pard` ends the list at "trois". `\pnstart3` starts the letters
    // at 3. The following `\pn` for "d" only changes the style and keeps n=3. `\pnlvlcont` makes
    // "suite" a plain paragraph that keeps the hanging indent: li300 gives left=20, and fi-300
    // gives first=-20.
    QTest::newRow("WordPad numbered list")
        << document("\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnindent300}\\fi-300\\li300 un\\par"
                    "{\\pntext 2.\\tab}deux\\par\\pard trois\\par"
                    "{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart3\\pnindent300}\\fi-300\\li300 c\\par"
                    "{\\*\\pn\\pnlvlbody\\pnucrm}d\\par{\\*\\pn\\pnlvlcont}suite")
        << QStringList{QStringLiteral("¶ left left=0 right=0 first=0 list=decimal n=1 indent=1 width=20"),
                       QStringLiteral("¶ left left=0 right=0 first=0 list=decimal n=2 indent=1 width=20"),
                       QStringLiteral("¶ left left=0 right=0 first=0"),
                       QStringLiteral("¶ left left=0 right=0 first=0 list=lower-alpha n=3 indent=1 width=20"),
                       QStringLiteral("¶ left left=0 right=0 first=0 list=upper-roman n=3 indent=1 width=20"),
                       QStringLiteral("¶ left left=20 right=0 first=-20")};
    // The `\pard\plain` inside the `\listtext` group must not clear the list item's paragraph
    // properties. "un" keeps left (720 - 360) / 15 = 24. At `\ilvl1`, two levels of width 24 use
    // up the whole 720, so left is 0. `\ls2` selects list 8, whose numbering starts at 1 again.
    QTest::newRow("Word list with a bullet level")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f2\\fcharset2 Symbol;}}" + wordListTables
                      + "\\pard\\fi-360\\li720\\ls1\\ilvl0{\\listtext\\pard\\plain\\f2 \\'b7\\tab}un\\par"
                        "\\pard\\fi-360\\li720\\ls1\\ilvl1{\\listtext 1.\\tab}deux\\par"
                        "\\pard\\fi-360\\li720\\ls2{\\listtext 1.\\tab}trois\\par"
                        "\\pard quatre\\par}")
        << QStringList{QStringLiteral("¶ left left=24 right=0 first=0 list=disc indent=1 width=24"),
                       QStringLiteral("¶ left left=0 right=0 first=0 list=decimal n=1 indent=2 width=24"),
                       QStringLiteral("¶ left left=24 right=0 first=0 list=decimal n=1 indent=1 width=24"),
                       QStringLiteral("¶ left left=0 right=0 first=0")};
    // The overrides list the two lists in the reverse order of the list table. So `\ls1` must
    // resolve through its list id, not its position, and pick the bullet list.
    QTest::newRow("Word list ids of ten digits")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                      "{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1183012046}"
                      "{\\list{\\listlevel\\levelnfc23}\\listid2137536830}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid2137536830\\ls1}"
                      "{\\listoverride\\listid1183012046\\ls2}}"
                      "\\pard\\fi-360\\li360\\ls1 puce\\par\\pard\\fi-360\\li360\\ls2 nombre\\par}")
        << QStringList{QStringLiteral("¶ left left=0 right=0 first=0 list=disc indent=1 width=24"),
                       QStringLiteral("¶ left left=0 right=0 first=0 list=decimal n=1 indent=1 width=24")};
    // Levels as LibreOffice and Word write them: each numbers on across
    // other paragraphs and starts again after an item of a level above.
    const QByteArray nestedList =
        "{\\*\\listtable{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
        "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li1080}"
        "{\\listlevel\\levelnfc2\\levelstartat1{\\leveltext\\'02\\'02.;}}{\\listlevel\\levelnfc255}\\listid1183012046}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1183012046\\listoverridecount0\\ls1}}";
    // Each level's left indent is its `\li` minus one width of 360 per level. For example, level 1
    // at `\li1080` gives (1080 - 2 × 360) / 15 = 24. Level 4 has no number style (`\levelnfc255`),
    // so its paragraph is plain, keeping left 1080 / 15 = 72 and first -24.
    QTest::newRow("nested numbered list")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + nestedList
                      + "\\pard\\fi-360\\li720\\ls1 trois\\par"
                        "\\pard\\fi-360\\li1080\\ls1\\ilvl1 a\\par\\pard\\fi-360\\li1440\\ls1\\ilvl2 i\\par"
                        "\\pard\\fi-360\\li1080\\ls1\\ilvl1 b\\par\\pard texte\\par"
                        "\\pard\\fi-360\\li720\\ls1 quatre\\par\\pard\\fi-360\\li1080\\ls1\\ilvl1 a\\par"
                        "\\pard\\fi-360\\li1080\\ls1\\ilvl3 sans num\\'e9ro\\par}")
        << QStringList{QStringLiteral("¶ left left=24 right=0 first=0 list=decimal n=3 indent=1 width=24"),
                       QStringLiteral("¶ left left=24 right=0 first=0 list=lower-alpha n=1 indent=2 width=24"),
                       QStringLiteral("¶ left left=24 right=0 first=0 list=lower-roman n=1 indent=3 width=24"),
                       QStringLiteral("¶ left left=24 right=0 first=0 list=lower-alpha n=2 indent=2 width=24"),
                       QStringLiteral("¶ left left=0 right=0 first=0"),
                       QStringLiteral("¶ left left=24 right=0 first=0 list=decimal n=4 indent=1 width=24"),
                       QStringLiteral("¶ left left=24 right=0 first=0 list=lower-alpha n=1 indent=2 width=24"),
                       QStringLiteral("¶ left left=72 right=0 first=-24")};
    // AbiWord repeats the list data in several forms per item: `\listtext`, `\abilist`, `\pn` and
    // `\ls`/`\ilvl`. It also wraps paragraph properties in groups. The width is 431 / 15 ≈
    // 28.7333. The first level's left is (720 - 431) / 15 ≈ 19.2667, and the second level's is
    // (1440 - 2 × 431) / 15 ≈ 38.5333. The `\sect` at the end must not add a paragraph of its own.
    QTest::newRow("AbiWord lists")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Liberation Serif;}}"
                      "{\\*\\listtable{\\list\\listtemplateid1000{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}"
                      "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'04\\'00.\\'01.;}}\\listid1}"
                      "{\\list\\listtemplateid1001\\listsimple{\\listlevel\\levelnfc23\\levelstartat0{\\leveltext\\'01\\u8226 ;}}\\listid3}}"
                      "{\\*\\listoverridetable{\\listoverride\\listoverridecount0\\listid1\\levelnfc0\\levelstartat1\\ls1}"
                      "{\\listoverride\\listoverridecount0\\listid1\\levelnfc4\\ls2}"
                      "{\\listoverride\\listoverridecount0\\listid3\\levelnfc23\\levelstartat0\\ls3}}"
                      "\\pard\\plain\\ltrpar\\ql\\s28\\itap0{\\s28\\f0\\fs24\\lang1024{\\*\\listtag0}avant}{\\s28\\f0\\fs24{\\*\\listtag0}\\par}\r\n"
                      "{\\listtext\\pard\\fi-431\\li720  \t}\\pard\\plain{\\ltrpar\\ql\\fi-431\\li720\\s28{\\*\\abilist\\abilistid1"
                      "\\abilistparentid0\\abilistlevel1\\abistartat1{\\abifieldfont NULL}{\\abilistdecimal .}{\\abilistdelim %L.}"
                      "{\\abiliststyle Numbered List}}{\\*\\pn\\pnql\\pnstart1\\pnlvlbody\\pndec{\\pntxtb }{\\pntxta .}}\\fn-431\\li720"
                      "\\ls1\\ilvl0\\itap0{\\s28\\f0\\fs24{\\*\\listtag0}un}{\\s28\\f0\\fs24{\\*\\listtag0}\\par}\r\n}"
                      "{\\listtext\\pard\\fi-431\\li1440  \t}\\pard\\plain{\\ltrpar\\ql\\fi-431\\li1440\\s28"
                      "{\\*\\pn\\pnql\\pnstart1\\pnprev\\pnlvl9\\pndec{\\pntxtb }{\\pntxta .}}\\fn-431\\li1440\\ls2\\ilvl1\\itap0"
                      "{\\s28\\f0\\fs24{\\*\\listtag0}sous}{\\s28\\f0\\fs24{\\*\\listtag0}\\par}\r\n}"
                      "{\\listtext\\pard\\fi-431\\li720  \t}\\pard\\plain{\\ltrpar\\ql\\fi-431\\li720\\s28"
                      "{\\*\\pn\\pnql\\pnstart1\\pnlvlbody\\pndec{\\pntxtb }{\\pntxta .}}\\fn-431\\li720\\ls1\\ilvl0\\itap0"
                      "{\\s28\\f0\\fs24{\\*\\listtag0}deux}{\\s28\\f0\\fs24{\\*\\listtag0}\\par}\r\n}"
                      "{\\listtext\\pard\\fi-431\\li720\\bullet \t}\\pard\\plain{\\ltrpar\\ql\\fi-431\\li720\\s28"
                      "{\\*\\pn\\pnql\\pnstart0\\pnlvlblt{\\pntxtb\\bullet}}\\ls3\\ilvl0\\itap0"
                      "{\\s28\\f0\\fs24{\\*\\listtag0}puce}{\\s28\\f0\\fs24{\\*\\listtag0}\\par}\r\n}"
                      "\\pard\\plain\\ltrpar\\ql\\s28\\itap0\r\n\\sect\\sectd\\sbknone\r\n"
                      "\\pard\\plain\\ltrpar\\ql\\s28\\itap0{\\s28\\f0\\fs24{\\*\\listtag0}\\par}}")
        << QStringList{QStringLiteral("¶ left left=0 right=0 first=0"),
                       QStringLiteral("¶ left left=19.2667 right=0 first=0 list=decimal n=1 indent=1 width=28.7333"),
                       QStringLiteral("¶ left left=38.5333 right=0 first=0 list=lower-alpha n=1 indent=2 width=28.7333"),
                       QStringLiteral("¶ left left=19.2667 right=0 first=0 list=decimal n=2 indent=1 width=28.7333"),
                       QStringLiteral("¶ left left=19.2667 right=0 first=0 list=disc indent=1 width=28.7333"),
                       QStringLiteral("¶ left left=0 right=0 first=0")};
}

void TestRtfReader::bullets()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, paragraphs);
    QTextDocument doc;
    // Unlike the other tables, each row here is a complete RTF file, not a body for `document`.
    QCOMPARE(read(rtf, doc), QString());
    QStringList found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        found << describeParagraph(b);
    QCOMPARE(found, paragraphs);
    // Checks that the `\pntext`/`\listtext` glyph, for rows where it is the middle dot, is dropped
    // from the text. Numbering must come from the list format instead.
    QVERIFY2(!doc.toPlainText().contains(QChar(0xB7)), "the bullet text must not show as text");
}

void TestRtfReader::hiddenParts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    // A `\*` destination the reader does not know is skipped together with its whole content.
    QTest::newRow("unknown ignorable destination") << QByteArray("a{\\*\\zorglub caché}b") << QStringLiteral("ab");
    QTest::newRow("document information")
        << QByteArray("{\\info{\\title Titre}{\\author Moi}}a") << QStringLiteral("a");
    QTest::newRow("style sheet") << QByteArray("{\\stylesheet{\\s0 Normal;}}a") << QStringLiteral("a");
    QTest::newRow("header and footer")
        << QByteArray("{\\header en-t\\'eate}{\\footerl pied}a") << QStringLiteral("a");
    QTest::newRow("picture") << QByteArray("a{\\pict\\pngblip 89504e470d0a}b") << QStringLiteral("ab");
    // `\bin6` reads the next six bytes, `}}{{\x`, as data without parsing them. The following
    // brace then closes the group, leaving "ab".
    QTest::newRow("binary data with braces inside")
        << QByteArray("a{\\*\\blob\\bin6 }}{{\\x}b") << QStringLiteral("ab");
    // The three bytes `{}\` after `\bin3 ` are consumed as binary, so the "b" after them is text,
    // not the bold control word.
    QTest::newRow("binary data in text") << QByteArray("a\\bin3 {}\\b") << QStringLiteral("ab");
    // Only the field result is shown. The instruction and its quoted URL produce no text.
    QTest::newRow("field keeps its result")
        << QByteArray("{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt lien}} fin")
        << QStringLiteral("lien fin");
    QTest::newRow("shape text") << QByteArray("{\\shp{\\*\\shpinst{\\shptxt bo\\'eete}}}a") << QStringLiteral("a");
    QTest::newRow("footnote") << QByteArray("a{\\footnote note}b") << QStringLiteral("ab");
    // `\*` outside a group opening does not hide anything. A control symbol takes no delimiter, so
    // both spaces around it stay, giving "a  b", and later paragraphs are unaffected.
    QTest::newRow("stray star before text")
        << QByteArray("\\pard a \\* b\\par c\\par d\\par") << QStringLiteral("a  b\nc\nd");
    QTest::newRow("hidden text") << QByteArray("a{\\v cach\\'e9 \\u233?}b\\v c\\v0 d\\v e\\plain f")
                                 << QStringLiteral("abdf");
    QTest::newRow("page break ends a paragraph") << QByteArray("a\\page b") << QStringLiteral("a\nb");
    // `\page` right after `\par` must not add an empty paragraph.
    QTest::newRow("page break after a paragraph") << QByteArray("a\\par\\page b") << QStringLiteral("a\nb");
    QTest::newRow("section break after a paragraph, as AbiWord ends a file")
        << QByteArray("a\\par\r\n\\pard\\plain{b\\par}\r\n\\pard\\plain\r\n\\sect\\sectd\r\n\\pard\\plain{\\par}")
        << QStringLiteral("a\nb\n");
    // A stray `\*` inside a group, followed by a nested group, leaves that group's text visible.
    QTest::newRow("stray star in a group") << QByteArray("{a \\*{b}\\par c} d") << QStringLiteral("a b\nc d");
}

void TestRtfReader::hiddenParts()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QTextDocument doc;
    QCOMPARE(read(document(body), doc), QString());
    QCOMPARE(doc.toPlainText(), text);
}

void TestRtfReader::finalParEndsTheLastParagraph()
{
    QTextDocument doc;
    // "a\par" makes one block. A second `\par` adds just one more empty block, giving two.
    read(document("a\\par"), doc);
    QCOMPARE(doc.blockCount(), 1);
    read(document("a\\par\\par"), doc);
    QCOMPARE(doc.blockCount(), 2);
    // The third read into the same document must replace the earlier content, not append to it.
    read(document("a\\par b"), doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("a\nb"));
}

void TestRtfReader::replacesWhatTheDocumentHeld()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("ancien texte"));
    // Typing through a cursor puts a step on the undo stack, so the check that follows confirms
    // there is something to lose.
    QTextCursor(&doc).insertText(QStringLiteral("tapé "));
    QVERIFY(doc.isUndoAvailable());
    read(document("nouveau"), doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("nouveau"));
    // After reading, the earlier edits can no longer be undone, yet undo stays enabled for later
    // editing.
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(doc.isUndoRedoEnabled());
}

// Reading time is in bench/: these check that the long documents the
// benchmark reads come out whole.
void TestRtfReader::longParagraphKeepsEveryRun()
{
    QTextDocument doc;
    // 8000 bold/non-bold pairs: 16000 one-character runs in a single paragraph.
    QCOMPARE(read(document(QByteArray("\\b a\\b0 b").repeated(8000)), doc), QString());
    QCOMPARE(doc.blockCount(), 1);
    QCOMPARE(doc.toPlainText(), QStringLiteral("ab").repeated(8000));
    int bold = 0;
    // Because adjacent runs always differ in weight, each fragment is expected to hold exactly one
    // character. A merged or lost run would change a fragment's length or its weight.
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        QCOMPARE(f.length(), 1);
        QCOMPARE(f.charFormat().fontWeight() >= QFont::Bold, f.text() == u"a");
        bold += f.text() == u"a";
    }
    QCOMPARE(bold, 8000);
}

void TestRtfReader::longBulletedListKeepsEveryBullet()
{
    const QByteArray bullet = "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent300{\\pntxtb\\'B7}}"
                              "\\fi-300\\li300 mot\\par\r\n";
    QTextDocument doc;
    // 2000 list items, each ended by `\par`, plus "fin" after `\pard` make 2001 blocks.
    QCOMPARE(read(document(bullet.repeated(2000) + "\\pard fin"), doc), QString());
    QCOMPARE(doc.blockCount(), 2001);
    // Every block but the last must be a bullet item of width 300 / 15 = 20 with nothing left over
    // in the left indent.
    for (QTextBlock b = doc.begin(); b != doc.lastBlock(); b = b.next()) {
        QCOMPARE(b.text(), QStringLiteral("mot"));
        QCOMPARE(describeParagraph(b), QStringLiteral("¶ left left=0 right=0 first=0 list=disc indent=1 width=20"));
    }
    QVERIFY(!doc.lastBlock().textList());
}

void TestRtfReader::longNumberedListNumbersOn()
{
    // Each item repeats the same `\pn` group. The numbering must keep counting across them instead
    // of restarting at 1.
    const QByteArray item = "{\\*\\pn\\pnlvlbody\\pndec\\pnindent300}\\fi-300\\li300 mot\\par\r\n";
    QTextDocument doc;
    QCOMPARE(read(document(item.repeated(3000)), doc), QString());
    // The final `\par` adds no block, so 3000 items give 3000 blocks.
    QCOMPARE(doc.blockCount(), 3000);
    int n = 1;
    // The loop steps `n` together with the block, so block k must show n=k, up to 3000.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++n)
        QCOMPARE(describeParagraph(b), QStringLiteral("¶ left left=0 right=0 first=0 list=decimal n=%1 indent=1 width=20").arg(n));
}

void TestRtfReader::manyEmptyParagraphs()
{
    QTextDocument doc;
    // "x" is followed by 100000 `\par`. Since the last one opens nothing, that makes "x" plus
    // 99999 empty blocks.
    QCOMPARE(read(document("\\fs40 x" + QByteArray("\\par\r\n").repeated(100000)), doc), QString());
    QCOMPARE(doc.blockCount(), 100000);
    QCOMPARE(doc.toPlainText().trimmed(), QStringLiteral("x"));
    // Empty paragraphs have no characters to carry the size, so the `\fs40` (20 pt) must be found
    // in each block's own character format.
    for (QTextBlock b = doc.firstBlock().next(); b.isValid(); b = b.next())
        QVERIFY(b.text().isEmpty() && b.charFormat().fontPointSize() == 20.0); // the size an empty line types in
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
