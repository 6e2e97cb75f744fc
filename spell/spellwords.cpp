#include "spellwords.h"

namespace {

bool inWord(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool joinsWords(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'\u2011';
}

} // namespace

QList<WordSpan> wordsOf(QStringView text)
{
    QList<WordSpan> words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!inWord(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && (inWord(text[i]) || (joinsWords(text[i]) && i + 1 < n && inWord(text[i + 1]))))
            ++i;
        words.append({start, i - start});
    }
    return words;
}

WordSpan wordAt(QStringView text, qsizetype position)
{
    for (const WordSpan &word : wordsOf(text)) {
        if (word.start <= position && position <= word.end())
            return word;
        if (word.start > position)
            break;
    }
    return {position, 0};
}

QString dictionaryForm(QStringView word)
{
    QString form = word.toString();
    form.replace(u'\u2019', u'\'');
    return form;
}

QString shapedLike(const QString &suggestion, QStringView word, bool lowerIsRight)
{
    QString shaped = suggestion;
    shaped.replace(u'\u2019', u'\'');
    // Pupils type ' on the keyboard; ’ only where they wrote it.
    if (word.contains(u'\u2019'))
        shaped.replace(u'\'', u'\u2019');
    if (shaped.isEmpty() || word.isEmpty())
        return shaped;
    if (word.front().isUpper())
        shaped[0] = shaped[0].toUpper();
    else if (word.front().isLower() && lowerIsRight)
        shaped[0] = shaped[0].toLower();
    return shaped;
}

qsizetype elisionLength(const QString &word)
{
    static const QStringList elisions = {
            QStringLiteral("l'"), QStringLiteral("d'"), QStringLiteral("j'"), QStringLiteral("m'"),
            QStringLiteral("n'"), QStringLiteral("s'"), QStringLiteral("t'"), QStringLiteral("c'"),
            QStringLiteral("qu'"), QStringLiteral("lorsqu'"), QStringLiteral("puisqu'"),
            QStringLiteral("jusqu'"), QStringLiteral("quoiqu'")};
    for (const QString &e : elisions) {
        if (word.size() > e.size() && word.startsWith(e, Qt::CaseInsensitive))
            return e.size();
    }
    return 0;
}
