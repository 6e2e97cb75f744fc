#include "spellwords.h"

#include <algorithm>
#include <optional>

namespace {

bool inWord(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// Apostrophes and hyphens as a word processor or a web page writes them
// (typographic, non-breaking, soft) join a word as the typed ones do.
// U+02BC is a letter to Qt, so it already stays inside a word.
bool joinsWords(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'\u2010' || c == u'\u2011' || c == u'\u00AD';
}

bool isApostrophe(QChar c)
{
    return c == u'\u2019' || c == u'\u02BC';
}

bool isHyphen(QChar c)
{
    return c == u'\u2010' || c == u'\u2011';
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
    QString form;
    form.reserve(word.size());
    for (QChar c : word) {
        if (isApostrophe(c))
            form += u'\'';
        else if (isHyphen(c))
            form += u'-';
        else if (c != u'\u00AD') // a soft hyphen only says where a line may break
            form += c;
    }
    return form;
}

QString shapedLike(const QString &suggestion, QStringView word, bool lowerIsRight)
{
    QString shaped = dictionaryForm(suggestion);
    // Pupils type ' and - on the keyboard; the other signs only where the
    // word has them (pasted, or typed by a word processor).
    const auto signOf = [word](auto isSign) {
        const auto found = std::find_if(word.begin(), word.end(), isSign);
        return found == word.end() ? std::optional<QChar>() : std::optional<QChar>(*found);
    };
    if (const std::optional<QChar> apostrophe = signOf(isApostrophe))
        shaped.replace(u'\'', *apostrophe);
    if (const std::optional<QChar> hyphen = signOf(isHyphen))
        shaped.replace(u'-', *hyphen);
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
