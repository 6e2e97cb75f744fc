#include "sentences.h"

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
};

namespace {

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
    const auto row = [](const char *name, const char16_t *text, QStringList sentences) {
        QTest::newRow(name) << QString::fromUtf16(text) << sentences;
    };
    row("full stops", u"Il pleut. Le chat dort.", {u"Il pleut."_qs, u"Le chat dort."_qs});
    row("French spaces before ! and ?", u"Quelle chance ! Tu viens ? Oui.",
        {u"Quelle chance !"_qs, u"Tu viens ?"_qs, u"Oui."_qs});
    row("?! and !!! are one end", u"Quoi ?! Non !!! Si.", {u"Quoi ?!"_qs, u"Non !!!"_qs, u"Si."_qs});
    row("three dots", u"Il attend... Rien.", {u"Il attend..."_qs, u"Rien."_qs});
    row("ellipsis character", u"Il attend… Rien.", {u"Il attend…"_qs, u"Rien."_qs});
    row("Monsieur", u"M. Dupont arrive. Mme Durand aussi.", {u"M. Dupont arrive."_qs, u"Mme Durand aussi."_qs});
    row("Madame with a full stop", u"Mme. Durand part.", {u"Mme. Durand part."_qs});
    row("Mademoiselle, Docteur", u"Mlle. Rose et Dr. Watson.", {u"Mlle. Rose et Dr. Watson."_qs});
    row("initials", u"J. K. Rowling écrit.", {u"J. K. Rowling écrit."_qs});
    row("etc. within a sentence", u"Des pommes, des poires, etc. et du pain.",
        {u"Des pommes, des poires, etc. et du pain."_qs});
    row("etc. ending a sentence", u"Des pommes, etc. Puis du pain.",
        {u"Des pommes, etc."_qs, u"Puis du pain."_qs});
    row("etc. at the end", u"Des pommes, etc.", {u"Des pommes, etc."_qs});
    row("decimal number", u"Il mesure 3.5 mètres. Et 2,5 kilos.",
        {u"Il mesure 3.5 mètres."_qs, u"Et 2,5 kilos."_qs});
    row("line breaks", u"Le titre\nIl était une fois\r\nun roi", {u"Le titre"_qs, u"Il était une fois"_qs, u"un roi"_qs});
    row("paragraph separator", u"Un.\u2029Deux", {u"Un."_qs, u"Deux"_qs});
    row("empty lines and spaces", u"\n\n  Un  \n \n", {u"Un"_qs});
    row("quotes after the end mark", u"Il dit : « Viens. » Puis il part.",
        {u"Il dit : « Viens. »"_qs, u"Puis il part."_qs});
    row("quoted sentences", u"« Bonjour. Ça va ? » Oui.", {u"« Bonjour."_qs, u"Ça va ? »"_qs, u"Oui."_qs});
    row("quote going on", u"« Au secours ! » cria-t-il.", {u"« Au secours ! » cria-t-il."_qs});
    row("straight quotes", u"Il dit \"non.\" Puis rien.", {u"Il dit \"non.\""_qs, u"Puis rien."_qs});
    row("no end mark", u"Il était une fois", {u"Il était une fois"_qs});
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
    QTest::newRow("no-break spaces") << u"Quoi\u00a0?\u202f!"_qs << u"Quoi ? !"_qs;
}

void TstSentences::spoken()
{
    QFETCH(QString, sentence);
    QFETCH(QString, said);
    QCOMPARE(spokenText(sentence), said);
}

QTEST_APPLESS_MAIN(TstSentences)
#include "tst_sentences.moc"
