/*
 * Tests the pieces of the story export: storyDocument builds the RTF text from the question texts
 * and the author, Cp1252 encodes it, storyFilePattern builds the output file name and formatSingle
 * writes numbers for editorScript. editorScript writes the editor's key lines, which
 * Script::Fn_LitCle reads back. Data-driven slots pair a _data table with a slot that fetches each
 * row. Document rows compare against header plus an expected body. The slot also checks every
 * character that comes out.
 */
#include "cp1252.h"
#include "fakeservices.h"
#include "script.h"
#include "storyexport.h"

#include <QDir>
#include <QTest>

namespace {

// The fixed RTF prologue that each expected document starts with. It is kept as bytes so that the
// byte-level test can concatenate it directly, and documentBody decodes it to compare as text.
const QByteArray header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                          "Arial;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                          "\\viewkind4\\uc1\\pard\\f0\\fs24 \r\n";

} // namespace

class TestStoryExport : public QObject
{
    Q_OBJECT

private slots:
    void workedExampleByteForByte()
    {
        // The whole path down to the bytes written: each text followed by one space, then the
        // paragraph end, then the signature line and the closing brace.
        const QByteArray file = Cp1252::encode(storyDocument({u"A"_qs, u"B"_qs, u"C"_qs}, u"Classe A"_qs));
        // The literal is split after each \xE9 because a C++ hex escape swallows every hex digit
        // that follows, so "\xE9a" would be read as one character. 0xE9 is é in Windows-1252.
        QCOMPARE(file, header + "A B C \\par \r\nTexte r\xE9" "alis\xE9 par Classe A}");
    }

    void documentBody_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("body"); // what follows the header

        // The empty middle text adds neither its content nor its trailing space, so A and C end up
        // one space apart.
        QTest::newRow("an empty question adds nothing")
            << QStringList{u"A"_qs, QString(), u"C"_qs} << u"Moi"_qs
            << u"A C \\par \r\nTexte réalisé par Moi}"_qs;
        QTest::newRow("no text at all") << QStringList{QString(), QString()} << u"Moi"_qs
                                        << u"\\par \r\nTexte réalisé par Moi}"_qs;
        QTest::newRow("text ending in a space: one space left")
            << QStringList{u"A "_qs, u"B"_qs} << u"Moi"_qs << u"A B \\par \r\nTexte réalisé par Moi}"_qs;
        // Each text gets a separator space, and then a double space becomes one. The rows fit one
        // pass over non-overlapping pairs: 2 spaces give 1, 3 give 2 (one pair plus one) and 4
        // give 2. The same rule takes "A " plus the separator from 2 spaces down to 1.
        QTest::newRow("three spaces become two, four become two")
            << QStringList{u"un   deux    trois"_qs} << u"Moi"_qs
            << u"un  deux  trois \\par \r\nTexte réalisé par Moi}"_qs;
        QTest::newRow("author stripped of its spaces")
            << QStringList{u"A"_qs} << u"  Léa et Tom  "_qs << u"A \\par \r\nTexte réalisé par Léa et Tom}"_qs;
        QTest::newRow("backslash and braces escaped")
            << QStringList{u"a\\b {c}"_qs} << u"{Moi}"_qs
            << u"a\\\\b \\{c\\} \\par \r\nTexte réalisé par \\{Moi\\}}"_qs;
        // Characters outside Windows-1252 become RTF's signed 16-bit code followed by ? as the
        // fallback, while € is kept because Windows-1252 has it. Ō is U+014C, which is 332, and Ł
        // is 321. The emoji is the surrogate pair D83D DE00, which is 55357 and 56832 minus 65536,
        // giving -10179 and -8704.
        QTest::newRow("outside Windows-1252 as \\uN?")
            << QStringList{u"Ōmi € 😀"_qs} << u"Łucja"_qs
            << u"\\u332?mi € \\u-10179?\\u-8704? \\par \r\nTexte réalisé par \\u321?ucja}"_qs;
        // LF, CRLF and a lone CR each become a single \line, so mixed line endings do not double
        // the breaks.
        QTest::newRow("typed line breaks kept as \\line")
            << QStringList{u"Il pleut.\nIl vente.\r\nIl neige.\rFin."_qs} << u"Moi"_qs
            << u"Il pleut.\\line Il vente.\\line Il neige.\\line Fin. \\par \r\nTexte réalisé par Moi}"_qs;
        QTest::newRow("space before a line break collapses")
            << QStringList{u"fin \nsuite"_qs} << u"Moi"_qs << u"fin \\line suite \\par \r\nTexte réalisé par Moi}"_qs;
        // A template's or a paste's control bytes would end or garble the
        // file for the programs that read it.
        QTest::newRow("control characters left out, a tab as \\tab")
            << QStringList{QStringLiteral("un\0deux\x01\x1b\x7f\x0b\x0ctrois\tquatre")} << QStringLiteral("M\0oi")
            << u"undeuxtrois\\tab quatre \\par \r\nTexte réalisé par Moi}"_qs;
    }

    // Compares the full text and then checks each character, so a later row cannot slip through
    // with a character the encoder would lose.
    void documentBody()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, author);
        QFETCH(QString, body);
        const QString document = storyDocument(texts, author);
        QCOMPARE(document, Cp1252::decode(header) + body);
        for (QChar c : document) {
            QVERIFY(Cp1252::canEncode(c));
            // A tab is below a space too, so it passes only if it was turned into \tab. CR and LF
            // are allowed only for the fixed line ends.
            QVERIFY(c >= u' ' || c == u'\r' || c == u'\n');
            QVERIFY(c != QChar(0x7F));
        }
    }

    // 40000 characters put the spaces beyond any signed 16-bit index. Two spaces before "fin" drop
    // to one, and "fin", three spaces and the separator drop to two.
    void longStoryCollapsesToTheEnd()
    {
        // Spaces far past 32,767 characters are reached like the first ones.
        const QString longText = QString(40000, u'a') + u"  fin   "_qs;
        const QString document = storyDocument({longText, u"B"_qs}, u"Moi"_qs);
        QVERIFY(document.endsWith(QString(40000, u'a') + u" fin  B \\par \r\nTexte réalisé par Moi}"_qs));
    }

    void filePattern_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("spaces as _") << u"Classe A"_qs << u"Classe_A??.rtf"_qs;
        QTest::newRow("leading space kept") << u" Léa"_qs << u"_Léa??.rtf"_qs;
        // A ? typed in the name is kept as ?, so it is filled like the two that the pattern adds.
        QTest::newRow("? stays a random digit") << u"Qui?"_qs << u"Qui???.rtf"_qs;
        QTest::newRow("no way out of the folder") << u"CM1/CM2\\B"_qs << u"CM1_CM2_B??.rtf"_qs;
        QTest::newRow("characters a file name cannot hold") << u"a:b*c"_qs << u"a_b_c??.rtf"_qs;
        // Long names are cut in the author's part, by the bytes the file system counts.
        QTest::newRow("long author cut to 100 bytes") << QString(300, u'a') << QString(100, u'a') + u"??.rtf"_qs;
#ifdef Q_OS_WIN
        // Windows counts UTF-16 units.
        QTest::newRow("accents count one unit") << QString(120, u'é') << QString(100, u'é') + u"??.rtf"_qs;
        // 99 units plus a surrogate pair would make 101. The whole pair is dropped rather than cut
        // in half.
        QTest::newRow("a two-unit character is never split")
            << QString(99, u'a') + u"😀"_qs << QString(99, u'a') + u"??.rtf"_qs;
#else
        // In UTF-8, é takes 2 bytes, so 120 of them are cut to 50, which is 100 bytes.
        QTest::newRow("accents count two bytes") << QString(120, u'é') << QString(50, u'é') + u"??.rtf"_qs;
        // 98 bytes plus a 4-byte character would make 102, so the character is left out whole.
        QTest::newRow("a four-byte character is never split")
            << QString(98, u'a') + u"😀"_qs << QString(98, u'a') + u"??.rtf"_qs;
#endif
        // The space is replaced before the cut: 99 a plus "_" make 100 bytes, and "b" falls beyond
        // the limit.
        QTest::newRow("spaces cut as _") << QString(99, u'a') + u" b"_qs << QString(99, u'a') + u"_??.rtf"_qs;
        // Names that no list of stories shows, or that show as another name.
        QTest::newRow("leading dot, a hidden file") << u".52"_qs << u"_52??.rtf"_qs;
        // Every dot becomes _ here, while the next row shows that dots after the first character
        // are kept.
        QTest::newRow("only dots") << u"..."_qs << u"___??.rtf"_qs;
        QTest::newRow("dots inside kept") << u"J.-P. Martin"_qs << u"J.-P._Martin??.rtf"_qs;
        // U+202E would make the name display reversed. It becomes _ and the rest of the text stays
        // in place.
        QTest::newRow("right-to-left override") << u"L\u00E9a\u202Efdp.exe"_qs << u"L\u00E9a_fdp.exe??.rtf"_qs;
        QTest::newRow("control character") << u"Tom\u0085"_qs << u"Tom_??.rtf"_qs;
        QTest::newRow("keys of the editor's parameters kept")
            << u"Tom[CHEMIN_BIBLIOTHEQUE]"_qs << u"Tom[CHEMIN_BIBLIOTHEQUE]??.rtf"_qs;
    }

    // QTEST compares against the row's "pattern" column.
    void filePattern()
    {
        QFETCH(QString, author);
        QTEST(storyFilePattern(author), "pattern");
    }

    void singleFormat_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 648.0f << u" 648"_qs;
        QTest::newRow("zero") << 0.0f << u" 0"_qs;
        QTest::newRow("fraction") << 541.5f << u" 541.5"_qs;
        QTest::newRow("below one") << 0.25f << u" 0.25"_qs;
        // Non-negative values get a leading space where a negative value has its minus sign, so
        // both take one sign column.
        QTest::newRow("negative") << -3.0f << u"-3"_qs;
        QTest::newRow("seven digits") << 1234567.0f << u" 1234567"_qs;
        QTest::newRow("seven significant digits") << 3.14159265f << u" 3.141593"_qs;
        // Rounded to seven significant digits and written out in full: 16777216 becomes 16777220.
        QTest::newRow("large whole number, no exponent") << 16777216.0f << u" 16777220"_qs;
    }

    void singleFormat()
    {
        QFETCH(float, value);
        QTEST(formatSingle(value), "text");
    }

    // The six lines as they are; a library adds its folder and whether its
    // box starts ticked.
    void editorParameters_data()
    {
        QTest::addColumn<QString>("bibliotheque");
        QTest::addColumn<bool>("cochee");
        QTest::addColumn<QString>("fin");
        // With no library, the library line is written with nothing after it and the copy line is
        // left out, giving six lines.
        QTest::newRow("no library") << QString() << true << u"[CHEMIN_BIBLIOTHEQUE]\r\n"_qs;
        QTest::newRow("library, ticked") << u"//serveur/bibliotheque/"_qs << true
                                         << u"[CHEMIN_BIBLIOTHEQUE]//serveur/bibliotheque/\r\n[COPIE_BIBLIOTHEQUE]1\r\n"_qs;
        QTest::newRow("library, not ticked") << u"/srv/bibliotheque/"_qs << false
                                             << u"[CHEMIN_BIBLIOTHEQUE]/srv/bibliotheque/\r\n[COPIE_BIBLIOTHEQUE]0\r\n"_qs;
    }

    void editorParameters()
    {
        QFETCH(QString, bibliotheque);
        QFETCH(bool, cochee);
        QFETCH(QString, fin);
        // The folders with the system's separators: "/" holds no other place.
        QCOMPARE(editorScript(u"/ecole/fablotin/"_qs, u"Classe_A3F.rtf"_qs, QSize(648, 541), bibliotheque, cochee),
                 QDir::toNativeSeparators(u"[CHEMIN_DESTINATION]/ecole/fablotin/\r\n"
                                          "[FICHIER_RTF]Classe_A3F.rtf\r\n"
                                          "[NOM_DEFAUT]Recit_\r\n"
                                          "[LARGEUR] 648\r\n"
                                          "[HAUTEUR] 541\r\n"_qs
                                          + fin));
    }

    // Whatever the author's name or the folder holds, the editor reads back
    // each parameter as it was given.
    void editorParametersHoldAnyName_data()
    {
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("nomRelu");
        const QString ecole = u"/ecole/fablotin/"_qs;
        QTest::newRow("library key") << ecole << u"Tom[CHEMIN_BIBLIOTHEQUE]3F.rtf"_qs << u"Tom[CHEMIN_BIBLIOTHEQUE]3F.rtf"_qs;
        QTest::newRow("height key") << ecole << u"Lea[HAUTEUR]1F.rtf"_qs << u"Lea[HAUTEUR]1F.rtf"_qs;
        QTest::newRow("width key") << ecole << u"Lea[LARGEUR]1F.rtf"_qs << u"Lea[LARGEUR]1F.rtf"_qs;
        QTest::newRow("every key") << ecole
                                   << u"[CHEMIN_DESTINATION]/tmp/[NOM_DEFAUT]x[COPIE_BIBLIOTHEQUE]1 [FICHIER_RTF]y.rtf"_qs
                                   << u"[CHEMIN_DESTINATION]/tmp/[NOM_DEFAUT]x[COPIE_BIBLIOTHEQUE]1 [FICHIER_RTF]y.rtf"_qs;
        // CR and LF in the name are each read back as a space, so the name cannot start a new key
        // line.
        QTest::newRow("line end then a key") << ecole << u"a\r\n[HAUTEUR]1\r\nb.rtf"_qs << u"a  [HAUTEUR]1  b.rtf"_qs;
        QTest::newRow("file key in the folder") << u"/ecole/[FICHIER_RTF]x/"_qs << u"Tom3F.rtf"_qs << u"Tom3F.rtf"_qs;
    }

    void editorParametersHoldAnyName()
    {
        QFETCH(QString, dossier);
        QFETCH(QString, nom);
        QFETCH(QString, nomRelu);
        FakeServices services;
        const QString script = editorScript(dossier, nom, QSize(648, 541), u"/srv/bibliotheque/"_qs, false);
        // Seven lines whatever the name holds, which shows that no value opened an extra line.
        QCOMPARE(script.count(u"\r\n"_qs), 7);
        // Reads one key's value out of the generated script the way the editor's parameters are
        // read.
        const auto lit = [&script](const char *cle) { return Script::Fn_LitCle(QString::fromLatin1(cle), script); };
        QCOMPARE(lit("[CHEMIN_DESTINATION]"), QDir::toNativeSeparators(dossier));
        QCOMPARE(lit("[FICHIER_RTF]"), nomRelu);
        QCOMPARE(lit("[NOM_DEFAUT]"), u"Recit_"_qs);
        QCOMPARE(lit("[LARGEUR]"), u"648"_qs);
        QCOMPARE(lit("[HAUTEUR]"), u"541"_qs);
        QCOMPARE(lit("[CHEMIN_BIBLIOTHEQUE]"), QDir::toNativeSeparators(u"/srv/bibliotheque/"_qs));
        QCOMPARE(lit("[COPIE_BIBLIOTHEQUE]"), u"0"_qs);
        // Reading every key must not have raised any message through the services.
        QVERIFY(services.messages.isEmpty());
    }
};

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStoryExport)
#include "tst_storyexport.moc"
