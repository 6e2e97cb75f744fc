#include "sentences.h"

#include <algorithm>
#include <array>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator
           || c == u'\v' || c == u'\f';
}

bool isEndMark(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'…';
}

bool isClosing(QChar c)
{
    return c == u'»' || c == u'"' || c == u'”' || c == u'’' || c == u'\'' || c == u')' || c == u']';
}

// A space within a line: line breaks end sentences on their own.
bool isSpace(QChar c)
{
    return c.isSpace() && !isLineBreak(c);
}

// Titles before a name: the full stop after them never ends a sentence.
constexpr std::array titres{u"M", u"MM", u"Mme", u"Mmes", u"Mlle", u"Mlles", u"Dr", u"Pr", u"Me", u"Mgr", u"St", u"Ste"};
// Abbreviations that may as well end a sentence: they do before a capital.
constexpr std::array abreviations{u"etc", u"cf", u"ex", u"env", u"p", u"vol", u"chap", u"av", u"apr", u"hab"};

template<typename List>
bool isIn(const List &list, QStringView word)
{
    return std::any_of(list.begin(), list.end(), [word](const char16_t *entry) { return word == entry; });
}

// The word right before position end.
QStringView wordBefore(QStringView text, qsizetype end)
{
    qsizetype start = end;
    while (start > 0 && text[start - 1].isLetter())
        --start;
    return text.mid(start, end - start);
}

// The first character after position from that is not a space, or a null
// character at the end.
QChar nextVisible(QStringView text, qsizetype from)
{
    while (from < text.size() && isSpace(text[from]))
        ++from;
    return from < text.size() ? text[from] : QChar();
}

// Whether the full stop at position dot ends the abbreviation before it
// rather than the sentence.
bool endsAbbreviation(QStringView text, qsizetype dot)
{
    const QStringView word = wordBefore(text, dot);
    if (word.isEmpty())
        return false;
    // An initial: "J. K. Rowling".
    if (word.size() == 1 && word[0].isUpper())
        return true;
    if (isIn(titres, word))
        return true;
    const QChar next = nextVisible(text, dot + 1);
    return isIn(abreviations, word) && !next.isNull() && !next.isUpper();
}

bool saysSomething(QStringView piece)
{
    return std::any_of(piece.begin(), piece.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

QList<Sentence> splitSentences(QStringView text)
{
    QList<Sentence> sentences;
    qsizetype start = -1;
    const auto close = [&](qsizetype end) {
        if (start >= 0 && saysSomething(text.mid(start, end - start))) {
            while (end > start && isSpace(text[end - 1]))
                --end;
            sentences.append({start, end - start});
        }
        start = -1;
    };

    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isLineBreak(c)) {
            close(i);
            ++i;
            continue;
        }
        if (start < 0 && !isSpace(c))
            start = i;
        if (!isEndMark(c)) {
            ++i;
            continue;
        }
        // A run of end marks, then the closing quotes after it, spaces
        // between them allowed (French puts one before »).
        qsizetype end = i;
        while (end < text.size() && isEndMark(text[end]))
            ++end;
        const bool seulPoint = end - i == 1 && c == u'.';
        qsizetype after = end;
        for (qsizetype j = end;;) {
            while (j < text.size() && isSpace(text[j]))
                ++j;
            if (j < text.size() && isClosing(text[j])) {
                after = ++j;
                continue;
            }
            break;
        }
        const bool finDeMot = after == text.size() || text[after].isSpace();
        // « Au secours ! » cria-t-il, or "Oh ! oui": the words after the
        // quote, or after a mark that is not a full stop, go on.
        const QChar suite = nextVisible(text, after);
        const bool phrasePoursuivie = (after > end || !seulPoint) && suite.isLower();
        if (finDeMot && !phrasePoursuivie && !(seulPoint && endsAbbreviation(text, i)))
            close(after);
        i = after;
    }
    close(text.size());
    return sentences;
}
