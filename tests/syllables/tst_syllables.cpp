// Words cut into written syllables as CP and CE1 reading books cut them,
// rule by rule, with the letters not heard; the table of exceptions; the
// spans a paragraph is coloured with; and the accuracy on our word list.

#include "syllables.h"

#include <QFile>
#include <QTest>

namespace {

// The cut as the exceptions table writes it: "pe-ti(t)".
QString marked(const QString &word)
{
    // Builds the marked form letter by letter from cutWord's syllable starts and silent flags,
    // opening a bracket where heard turns silent and closing it where silent turns heard. For
    // "petit", starts at 0 and 2 and a silent letter at 4 give p, e, a hyphen before t, i, then
    // "(" before the last t and ")" after it: "pe-ti(t)".
    const WordSyllables cut = cutWord(word);
    QString text;
    bool silent = false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        // QList::value gives false past the end, so a letter with no flag counts as heard.
        const bool here = cut.silent.value(k);
        // No hyphen goes before the first letter, even though a syllable starts there. A bracket
        // still open is closed before the hyphen, so "oignon" gives "o(i)-gnon" and not
        // "o(i-)gnon".
        if (k > 0 && cut.starts.contains(k)) {
            if (silent)
                text.append(u')');
            text.append(u'-');
            silent = false;
        }
        if (here != silent)
            text.append(here ? u'(' : u')');
        silent = here;
        text.append(word[k]);
    }
    if (silent)
        text.append(u')');
    return text;
}

} // namespace

class TstSyllables : public QObject
{
    Q_OBJECT
private slots:
    void cut_data();
    void cut();
    void hyphenatedKeepsTheWord();
    void spans();
    void wordList();
};

void TstSyllables::cut_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    // The words are written as UTF-16 literals and turned into QString here; the row name needs
    // them again as UTF-8 for addRow's %s.
    const auto row = [](const char *rule, const char16_t *word, const char16_t *expected) {
        QTest::addRow("%s: %s", rule, QString::fromUtf16(word).toUtf8().constData())
                << QString::fromUtf16(word) << QString::fromUtf16(expected);
    };
    row("mute e", u"école", u"é-co-le");
    row("mute e", u"rouge", u"rou-ge");
    row("mute e", u"écoles", u"é-co-le(s)");
    row("double consonant", u"pomme", u"pom-me");
    row("double consonant", u"aller", u"al-le(r)");
    row("one sound", u"chemise", u"che-mi-se");
    row("one sound", u"éléphant", u"é-lé-phan(t)");
    row("one sound", u"montagne", u"mon-ta-gne");
    row("one sound", u"question", u"ques-tion");
    row("one sound", u"guitare", u"gui-ta-re");
    row("one sound", u"bateau", u"ba-teau");
    row("one sound", u"maison", u"mai-son");
    row("one sound", u"peinture", u"pein-tu-re");
    row("one sound", u"voiture", u"voi-tu-re");
    row("one sound", u"heureux", u"(h)eu-reu(x)");
    row("one sound", u"enfant", u"en-fan(t)");
    row("one sound", u"lundi", u"lun-di");
    row("one sound", u"demain", u"de-main");
    row("one sound", u"loin", u"loin");
    row("one sound", u"mangeons", u"man-geon(s)");
    row("n or m before a vowel", u"une", u"u-ne");
    row("n or m before a vowel", u"bonne", u"bon-ne");
    row("n or m before a vowel", u"ennemi", u"en-ne-mi");
    row("consonant with l or r", u"table", u"ta-ble");
    row("consonant with l or r", u"ouvrir", u"ou-vrir");
    row("consonant with l or r", u"mercredi", u"mer-cre-di");
    row("consonant with l or r", u"chambre", u"cham-bre");
    row("two consonants", u"partir", u"par-tir");
    row("two consonants", u"instruction", u"ins-truc-tion");
    row("ill as in papillon", u"papillon", u"pa-pi-llon");
    row("ill as in papillon", u"famille", u"fa-mi-lle");
    row("ill as in papillon", u"bouteille", u"bou-tei-lle");
    row("ill as in papillon", u"grenouille", u"gre-noui-lle");
    row("ill as in papillon", u"fauteuil", u"fau-teuil");
    row("ill heard as l", u"ville", u"vil-le");
    row("ill heard as l", u"mille", u"mil-le");
    row("ill heard as l", u"tranquille", u"tran-quil-le");
    row("vowels heard apart", u"poète", u"po-è-te");
    row("vowels heard apart", u"aéroport", u"a-é-ro-por(t)");
    row("vowels heard apart", u"géant", u"gé-an(t)");
    row("vowels heard apart", u"crier", u"cri-e(r)");
    row("vowels heard together", u"piano", u"pia-no");
    row("vowels heard together", u"chien", u"chien");
    row("vowels heard together", u"nuit", u"nui(t)");
    row("vowels heard together", u"oui", u"oui");
    row("y between vowels", u"crayon", u"cra-yon");
    row("silent final letters", u"petit", u"pe-ti(t)");
    row("silent final letters", u"chats", u"cha(ts)");
    row("silent final letters", u"chantent", u"chan-t(ent)");
    row("silent final letters", u"jouent", u"jou(ent)");
    row("silent final letters", u"chanter", u"chan-te(r)");
    row("silent final letters", u"blanc", u"blan(c)");
    row("silent final letters", u"nez", u"ne(z)");
    row("silent final letters", u"amie", u"a-mi(e)");
    row("silent final letters", u"fées", u"fé(es)");
    row("heard final letters", u"mer", u"mer");
    row("heard final letters", u"sac", u"sac");
    row("heard -ent", u"moment", u"mo-men(t)");
    row("heard -ent", u"dent", u"den(t)");
    row("heard -ent", u"vient", u"vien(t)");
    row("silent h", u"homme", u"(h)om-me");
    row("silent h", u"cahier", u"ca-(h)ie(r)");
    row("exception", u"femme", u"fem-me");
    row("exception", u"monsieur", u"mon-sieu(r)");
    row("exception", u"oignon", u"o(i)-gnon");
    row("exception", u"second", u"se-con(d)");
    row("exception", u"parent", u"pa-ren(t)");
    row("exception's plural", u"parents", u"pa-ren(ts)");
    row("exception's plural", u"villes", u"vil-le(s)");
    // Capitals are cut like lower case and keep their case in the result.
    row("capitals", u"Papillon", u"Pa-pi-llon");
    row("capitals", u"ÉCOLE", u"É-CO-LE");
    // A word with no vowel stays whole rather than being cut or dropped.
    row("no vowel", u"l", u"l");
}

void TstSyllables::cut()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    // Comparing the marked form checks both the cut points and the silent letters at once.
    QCOMPARE(marked(word), expected);
}

void TstSyllables::hyphenatedKeepsTheWord()
{
    // hyphenated shows the cuts only: the word's letters and capital stay, with no brackets,
    // unlike the marked "chan-t(ent)".
    QCOMPARE(hyphenated(u"Chantent"), QStringLiteral("Chan-tent"));
    // An empty word gives an empty string and no syllable starts.
    QCOMPARE(hyphenated(u""), QString());
    QVERIFY(cutWord(u"").starts.isEmpty());
}

// Syllables alternate along the paragraph, grey over either colour; an
// elided l' shares the colour of the syllable it is read with.
void TstSyllables::spans()
{
    using S = SyllableShade;
    // Each span is start, length and shade. The alternation runs on across words ("le" First, then
    // "pe" Second); the apostrophe, the space and the full stop belong to no span, and the silent
    // "ts" at 12 is shaded Silent.
    const QList<SyllableSpan> expected{
        {0, 1, S::First},  // l'
        {2, 1, S::First},  // é
        {3, 2, S::Second}, // co
        {5, 2, S::First},  // le
        {8, 2, S::Second}, // pe
        {10, 2, S::First}, // ti
        {12, 2, S::Silent}, // ts
    };
    QCOMPARE(syllableSpans(u"l'école petits."), expected);
    // Digits, punctuation and spaces alone give no span at all.
    QVERIFY(syllableSpans(u" 12, !").isEmpty());
}

// Our list of the words pupils read: at least 97 % cut as the convention says.
void TstSyllables::wordList()
{
    // The list's path comes from the FABLOTIN_MOTS_SYLLABES macro; each line holds one word
    // already cut with hyphens, and lines starting with # are notes.
    QFile list(QStringLiteral(FABLOTIN_MOTS_SYLLABES));
    QVERIFY(list.open(QIODevice::ReadOnly));
    int words = 0;
    QStringList wrong;
    for (const QByteArray &bytes : list.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        ++words;
        // The hyphens are removed to get the plain word, which is cut again and compared with the
        // line as written.
        const QString got = hyphenated(QString(line).remove(u'-'));
        if (got != line)
            wrong << got + QStringLiteral(" (") + line + u')';
    }
    // Guards the ratio below: an empty or short list would otherwise pass it with nothing checked.
    QVERIFY(words > 400);
    // At most 3 % may differ: with 500 words, up to 15. On failure the message lists each wrong
    // cut as "got (expected)".
    QVERIFY2(double(wrong.size()) <= 0.03 * words, qPrintable(wrong.join(u", ")));
}

// No widget is used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstSyllables)
#include "tst_syllables.moc"
