/*
 * Checks how text is cut into sentences, what the voice is given for each sentence, and how French
 * numbers are spelled out. Each _data slot fills a table, and QtTest runs the slot of the same
 * name without the suffix once per row. The cutting rows compare substrings rebuilt by cut().
 * spansPointIntoTheText checks the raw start/length pairs, since the editor selects by them.
 * spoken and numbers compare spokenText, frenchNumber and frenchOrdinal against expected French
 * strings.
 */
#include "sentences.h"
#include "spokentext.h"

#include <QTest>

// How a text is cut into the sentences said one after the other, and what
// the voice gets of each.
class TstSentences : public QObject
{
    Q_OBJECT
private slots:
    void cutting_data();
    void cutting();
    void spansPointIntoTheText();
    void spoken_data();
    void spoken();
    void numbers_data();
    void numbers();
};

namespace {

// Rebuilds each sentence with text.mid, so a row passes only if every span indexes the untrimmed
// input; spans taken from a trimmed copy would yield shifted pieces.
QStringList cut(const QString &text)
{
    QStringList pieces;
    for (const Sentence &sentence : splitSentences(text))
        pieces.append(text.mid(sentence.start, sentence.length));
    return pieces;
}

} // namespace

void TstSentences::cutting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sentences");
    // Keeps each row on one line; fromUtf16 carries accents, the ellipsis and U+2029 into the
    // QString unchanged.
    const auto row = [](const char *name, const char16_t *text, QStringList sentences) {
        QTest::newRow(name) << QString::fromUtf16(text) << sentences;
    };
    row("full stops", u"Il pleut. Le chat dort.", {u"Il pleut."_qs, u"Le chat dort."_qs});
    row("French spaces before ! and ?", u"Quelle chance ! Tu viens ? Oui.",
        {u"Quelle chance !"_qs, u"Tu viens ?"_qs, u"Oui."_qs});
    row("?! and !!! are one end", u"Quoi ?! Non !!! Si.", {u"Quoi ?!"_qs, u"Non !!!"_qs, u"Si."_qs});
    row("three dots", u"Il attend... Rien.", {u"Il attend..."_qs, u"Rien."_qs});
    row("ellipsis character", u"Il attend… Rien.", {u"Il attend…"_qs, u"Rien."_qs});
    // Titles and initials ending in a dot do not cut a sentence, with or without that dot.
    row("Monsieur", u"M. Dupont arrive. Mme Durand aussi.", {u"M. Dupont arrive."_qs, u"Mme Durand aussi."_qs});
    row("Madame with a full stop", u"Mme. Durand part.", {u"Mme. Durand part."_qs});
    row("Mademoiselle, Docteur", u"Mlle. Rose et Dr. Watson.", {u"Mlle. Rose et Dr. Watson."_qs});
    row("initials", u"J. K. Rowling écrit.", {u"J. K. Rowling écrit."_qs});
    row("etc. within a sentence", u"Des pommes, des poires, etc. et du pain.",
        {u"Des pommes, des poires, etc. et du pain."_qs});
    // Compare with the row above: "etc." ends a sentence only when a capitalised word follows.
    row("etc. ending a sentence", u"Des pommes, etc. Puis du pain.",
        {u"Des pommes, etc."_qs, u"Puis du pain."_qs});
    row("etc. at the end", u"Des pommes, etc.", {u"Des pommes, etc."_qs});
    row("decimal number", u"Il mesure 3.5 mètres. Et 2,5 kilos.",
        {u"Il mesure 3.5 mètres."_qs, u"Et 2,5 kilos."_qs});
    // A line break ends a sentence even with no end mark, and "\r\n" counts as a single break.
    row("line breaks", u"Le titre\nIl était une fois\r\nun roi", {u"Le titre"_qs, u"Il était une fois"_qs, u"un roi"_qs});
    row("paragraph separator", u"Un.\u2029Deux", {u"Un."_qs, u"Deux"_qs});
    row("empty lines and spaces", u"\n\n  Un  \n \n", {u"Un"_qs});
    row("quotes after the end mark", u"Il dit : « Viens. » Puis il part.",
        {u"Il dit : « Viens. »"_qs, u"Puis il part."_qs});
    // A closing quote after the end mark stays with its sentence. An opening quote is kept with
    // the first sentence inside it.
    row("quoted sentences", u"« Bonjour. Ça va ? » Oui.", {u"« Bonjour."_qs, u"Ça va ? »"_qs, u"Oui."_qs});
    row("quote going on", u"« Au secours ! » cria-t-il.", {u"« Au secours ! » cria-t-il."_qs});
    row("straight quotes", u"Il dit \"non.\" Puis rien.", {u"Il dit \"non.\""_qs, u"Puis rien."_qs});
    row("no end mark", u"Il était une fois", {u"Il était une fois"_qs});
    // "!", "?" and "…" followed by a small letter continue the sentence. A full stop does not (see
    // the row below).
    row("! before a small letter", u"— Oh ! oui, dit-il. — Non !", {u"— Oh ! oui, dit-il."_qs, u"— Non !"_qs});
    row("? before a small letter", u"Tu viens ? demanda Léa.", {u"Tu viens ? demanda Léa."_qs});
    row("… before a small letter", u"Il attendit… puis il partit.", {u"Il attendit… puis il partit."_qs});
    row("... before a small letter", u"Il attendit... puis il partit.", {u"Il attendit... puis il partit."_qs});
    row("a full stop before a small letter still ends", u"Il dort. le chat aussi.",
        {u"Il dort."_qs, u"le chat aussi."_qs});
    row("replies in one line", u"— Tu viens ? — Oui !", {u"— Tu viens ?"_qs, u"— Oui !"_qs});
    // Input holding only punctuation, quotes and spaces gives no sentence at all, the same as the
    // empty text.
    row("nothing to say", u" ... ! « » ", {});
    row("empty", u"", {});
}

void TstSentences::cutting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sentences);
    QCOMPARE(cut(text), sentences);
}

// The editor selects each sentence by its place: the places are those of
// the text given, trimmed.
void TstSentences::spansPointIntoTheText()
{
    const QString text = u"  Un.   Deux !\nTrois"_qs;
    // Worked spans: "Un." starts after two spaces (2, length 3). "Deux !" starts at 5 + 3 spaces =
    // 8 (length 6). "\n" sits at 14, so "Trois" is (15, 5).
    QCOMPARE(splitSentences(text), (QList<Sentence>{{2, 3}, {8, 6}, {15, 5}}));
}

void TstSentences::spoken_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("said");
    QTest::newRow("as written") << u"Il était une fois un roi."_qs << u"Il était une fois un roi."_qs;
    QTest::newRow("curly apostrophe") << u"L’arbre s’est plié."_qs << u"L'arbre s'est plié."_qs;
    QTest::newRow("straight apostrophe") << u"L'arbre."_qs << u"L'arbre."_qs;
    QTest::newRow("French quotes") << u"Il dit : « Viens ! »"_qs << u"Il dit : Viens !"_qs;
    QTest::newRow("English quotes") << u"Il dit “non”."_qs << u"Il dit non."_qs;
    QTest::newRow("quotes before a full stop") << u"Une « princesse »."_qs << u"Une princesse."_qs;
    // U+00A0 and U+202F both reach the voice as plain spaces.
    QTest::newRow("no-break spaces") << u"Quoi\u00a0?\u202f!"_qs << u"Quoi ? !"_qs;
    const auto row = [](const char *name, const char16_t *sentence, const char16_t *said) {
        QTest::newRow(name) << QString::fromUtf16(sentence) << QString::fromUtf16(said);
    };
    // A reply's leading dash is dropped, while dashes inside a sentence (next row) become commas.
    row("reply's dash", u"— Oh ! oui, dit-il.", u"Oh ! oui, dit-il.");
    row("dash inside a sentence", u"Il partit — enfin — vers la mer.", u"Il partit, enfin, vers la mer.");
    row("Monsieur", u"M. Martin et MM. Dupont arrivent.", u"Monsieur Martin et Messieurs Dupont arrivent.");
    row("Madame, Mademoiselle", u"Mme Roux et Mlle Rose.", u"Madame Roux et Mademoiselle Rose.");
    // A lone "M" with no dot is left as a letter; only "M." and "MM." are expanded.
    row("M alone is a letter", u"Le M est une lettre.", u"Le M est une lettre.");
    row("ordinals", u"Le 1er, la 1re, le 2e, le 3ème, le 21e.",
        u"Le premier, la première, le deuxième, le troisième, le vingt et unième.");
    row("second", u"Le 2nd et la 2nde.", u"Le second et la seconde.");
    row("Roman ordinals", u"Au XIXe siècle et au Ve siècle.", u"Au dix-neuvième siècle et au cinquième siècle.");
    // Roman numerals after a name or a word such as "chapitre" become digits. With an "e" suffix
    // (row above) they become ordinal words.
    row("Roman after a name", u"Louis XIV et Henri IV.", u"Louis 14 et Henri 4.");
    row("Roman after a part", u"Le chapitre III.", u"Le chapitre 3.");
    // Capitals that merely could be Roman numerals, such as "CD", stay as written.
    row("words that look Roman", u"Le CD de Ce Dix. Le Mur.", u"Le CD de Ce Dix. Le Mur.");
    row("class names", u"En CP, en CE1, en CM 2.", u"En C P, en C E 1, en C M 2.");
    row("times", u"À 14h30, à 8 h 15, à 1h et à 14h.", u"À 14 heures 30, à 8 heures 15, à 1 heure et à 14 heures.");
    row("not a time", u"Les 3 hommes.", u"Les 3 hommes.");
    row("temperatures", u"Il fait -5 °C, puis 20°C et 3°.", u"Il fait moins 5 degrés, puis 20 degrés et 3 degrés.");
    // "-" is read "moins" only before a number it is not joined to on the left, so "10-12" is
    // kept.
    row("negative number", u"De -3 à 10-12.", u"De moins 3 à 10-12.");
    row("decimals", u"Il mesure 3,5 mètres, et voilà.", u"Il mesure 3 virgule 5 mètres, et voilà.");
    row("percent, euros, number", u"50 % de 10€ pour le n°3.", u"50 pour cent de 10 euros pour le numéro 3.");
}

void TstSentences::spoken()
{
    QFETCH(QString, sentence);
    QFETCH(QString, said);
    QCOMPARE(spokenText(sentence), said);
}

void TstSentences::numbers_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("cardinal");
    QTest::addColumn<QString>("ordinal");
    const auto row = [](int n, const char16_t *cardinal, const char16_t *ordinal) {
        // Each row is named after its number, which also fills the n column.
        QTest::addRow("%d", n) << n << QString::fromUtf16(cardinal) << QString::fromUtf16(ordinal);
    };
    row(1, u"un", u"premier");
    row(5, u"cinq", u"cinquième");
    row(9, u"neuf", u"neuvième");
    row(17, u"dix-sept", u"dix-septième");
    row(21, u"vingt et un", u"vingt et unième");
    row(71, u"soixante et onze", u"soixante et onzième");
    // 80 takes the plural "s" as a cardinal but loses it in the ordinal and before "mille"
    // (80000). 300 behaves the same way.
    row(80, u"quatre-vingts", u"quatre-vingtième");
    row(81, u"quatre-vingt-un", u"quatre-vingt-unième");
    row(99, u"quatre-vingt-dix-neuf", u"quatre-vingt-dix-neuvième");
    row(100, u"cent", u"centième");
    row(300, u"trois cents", u"trois centième");
    row(1000, u"mille", u"millième");
    row(200000, u"deux cent mille", u"deux cent millième");
    row(80000, u"quatre-vingt mille", u"quatre-vingt millième");
    row(2026, u"deux mille vingt-six", u"deux mille vingt-sixième");
}

void TstSentences::numbers()
{
    QFETCH(int, n);
    // QTEST compares against the named column of the current row, so cardinal and ordinal need no
    // QFETCH.
    QTEST(frenchNumber(n), "cardinal");
    QTEST(frenchOrdinal(n), "ordinal");
}

// Runs the tests without constructing an application object; none of the functions tested needs
// one.
QTEST_APPLESS_MAIN(TstSentences)
#include "tst_sentences.moc"
