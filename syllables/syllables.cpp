#include "syllables.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>

#include <string_view>

namespace {

bool isVowel(char16_t c)
{
    switch (c) {
    case u'a': case u'à': case u'â': case u'ä': case u'e': case u'é': case u'è': case u'ê': case u'ë':
    case u'i': case u'î': case u'ï': case u'o': case u'ô': case u'ö': case u'u': case u'ù': case u'û':
    case u'ü': case u'y': case u'ÿ': case u'œ': case u'æ':
        return true;
    default:
        return false;
    }
}

// After g, a u before these is only there to keep the g hard (guerre, gui).
bool isFrontVowel(char16_t c)
{
    return c == u'e' || c == u'é' || c == u'è' || c == u'ê' || c == u'ë' || c == u'i' || c == u'î' || c == u'y';
}

// A piece of the word that makes one sound, or one silent letter group.
struct Unit {
    qsizetype start = 0;
    qsizetype end = 0;
    bool vowel = false;
    bool nucleus = false; // a syllable forms around it
};

using Letters = QVarLengthArray<char16_t, 48>;

class RuleCutter
{
public:
    RuleCutter(const Letters &letters, WordSyllables &result) : w(letters.constData(), std::size_t(letters.size())), n(letters.size()), out(result) {}

    void run()
    {
        readUnits();
        silenceFinalLetters();
        formNuclei();
        placeCuts();
    }

private:
    char16_t at(qsizetype k) const { return k >= 0 && k < n ? w[std::size_t(k)] : u'\0'; }
    bool endsWith(std::u16string_view s) const { return w.size() >= s.size() && w.substr(w.size() - s.size()) == s; }
    void silence(qsizetype from, qsizetype to)
    {
        for (qsizetype k = from; k < to; ++k)
            out.silent[k] = true;
    }
    bool unitIs(const Unit &u, std::u16string_view text) const
    {
        return w.substr(std::size_t(u.start), std::size_t(u.end - u.start)) == text;
    }

    // The -ent of a verb's plural (ils chantent) is not heard; that of
    // dent, moment, il vient is. Nouns and adjectives the rules miss are in
    // the table of exceptions.
    bool silentEnt() const
    {
        if (n < 4 || !endsWith(u"ent"))
            return false;
        const char16_t before = at(n - 4);
        if (isVowel(before))
            return !endsWith(u"tient") && !endsWith(u"vient");
        if (endsWith(u"ment"))
            return endsWith(u"aiment") || at(n - 5) == u'r' || at(n - 5) == u'l';
        for (qsizetype k = 0; k < n - 4; ++k) {
            if (isVowel(at(k)))
                return true;
        }
        return false;
    }

    // How many letters from i make one vowel sound (eau, ou, ain, on…).
    qsizetype vowelGroup(qsizetype i) const
    {
        const char16_t c = at(i);
        const char16_t next = at(i + 1);
        const char16_t after = at(i + 2);
        if (c == u'e' && next == u'a' && after == u'u')
            return 3;
        if (c == u'o' && next == u'e' && after == u'u')
            return 3;
        // cueillir, accueil: ue sounds as eu
        if (c == u'u' && next == u'e' && after == u'i' && at(i + 3) == u'l' && (at(i - 1) == u'c' || at(i - 1) == u'g'))
            return 3;
        qsizetype length = 1;
        if ((c == u'o' && next == u'u') || (c == u'a' && next == u'u') || (c == u'e' && next == u'u')
            || (c == u'œ' && next == u'u'))
            return 2;
        if ((c == u'a' || c == u'e' || c == u'o') && (next == u'i' || next == u'î'))
            length = 2;
        else if (c != u'a' && c != u'e' && c != u'i' && c != u'o' && c != u'u' && c != u'y')
            return 1; // accented vowels make no nasal sound with n or m
        // A nasal sound: n or m before a consonant other than n, m, h, or at the end.
        const char16_t nasal = at(i + length);
        const char16_t beyond = at(i + length + 1);
        if ((nasal == u'n' || nasal == u'm')
            && (i + length + 1 == n || (!isVowel(beyond) && beyond != u'n' && beyond != u'm' && beyond != u'h')))
            ++length;
        return length;
    }

    // How many letters from i make one consonant sound: 3 for sch, 2 for ch,
    // ph, th, rh, ck, gn, qu, gu before e or i, ge before a or o, the ll of
    // papillon; 1 otherwise.
    qsizetype consonantGroup(qsizetype i) const
    {
        const char16_t c = at(i);
        const char16_t next = at(i + 1);
        const char16_t after = at(i + 2);
        if (c == u's' && next == u'c' && after == u'h')
            return 3;
        const bool two = ((c == u'c' || c == u'p' || c == u't' || c == u'r') && next == u'h')
                         || (c == u'c' && next == u'k') || (c == u'g' && next == u'n') || (c == u'q' && next == u'u')
                         || (c == u'g' && next == u'u' && isFrontVowel(after))
                         || (c == u'g' && next == u'e' && (after == u'a' || after == u'o' || after == u'â' || after == u'ô'))
                         || (c == u'l' && next == u'l' && i >= 2 && at(i - 1) == u'i');
        return two ? 2 : 1;
    }

    void readUnits()
    {
        const qsizetype entStart = silentEnt() ? n - 3 : n;
        for (qsizetype i = 0; i < n;) {
            if (i == entStart) {
                units.append({i, n, true, false});
                silence(i, n);
                break;
            }
            const char16_t c = at(i);
            const char16_t next = at(i + 1);
            const char16_t after = at(i + 2);
            qsizetype length = consonantGroup(i); // ch, ph, gn, qu, gu, ge, ll of papillon: one sound
            const bool single = length == 1;
            bool vowel = false;
            if (single && c == u'h') {
                silence(i, i + 1);
            } else if (single && c == u'i' && next == u'l' && !units.isEmpty() && units.back().vowel && units.back().end == i
                       && (after == u'l' || i + 2 == n || (after == u's' && i + 3 == n))) {
                units.back().end = i + 1; // soleil, fauteuil, grenouille: the i joins the vowel before
                ++i;
                continue;
            } else if (single && isVowel(c) && !(c == u'y' && isVowel(next) && (i == 0 || isVowel(at(i - 1))))) {
                // a y between vowels, or before one at the start, is a consonant: cra-yon, yeux
                vowel = true;
                length = vowelGroup(i);
            }
            length = std::min(length, entStart - i);
            units.append({i, i + length, vowel, vowel});
            i += length;
        }
    }

    // Final consonants and plural marks that are not heard, and an e after
    // a vowel (amie, joue).
    void silenceFinalLetters()
    {
        qsizetype last = units.size() - 1;
        while (last >= 0 && !units[last].vowel)
            --last;
        if (last < 0)
            return;
        qsizetype vowels = 0;
        for (const Unit &u : std::as_const(units))
            vowels += u.vowel ? 1 : 0;
        const Unit &lastVowel = units[last];
        if (out.silent[lastVowel.start]) { // -ent
            units[last].nucleus = last > 0 && !units[last - 1].vowel;
            return;
        }
        qsizetype end = n;
        const qsizetype coda = lastVowel.end;
        if (end > coda && (at(end - 1) == u's' || at(end - 1) == u'x' || at(end - 1) == u'z'))
            silence(--end, n);
        if (end > coda) {
            const char16_t c = at(end - 1);
            const bool afterVowel = end - 1 == coda;
            const bool afterNasal = afterVowel && (at(coda - 1) == u'n' || at(coda - 1) == u'm');
            const bool silent = c == u't' || c == u'd' || c == u'p'
                                || (c == u'c' && afterNasal)         // blanc
                                || (c == u'g' && afterVowel)         // long, doigt
                                || (c == u'r' && afterVowel && at(coda - 1) == u'e' && vowels >= 2
                                    && !endsWith(u"vers"));          // chanter, premier, rochers
            if (silent)
                silence(end - 1, end);
            if (c == u't' && end - 2 == coda && at(end - 2) == u'g')
                silence(end - 2, end - 1); // doigt
        }
        if (last > 0 && units[last - 1].vowel && unitIs(lastVowel, u"e") && (coda == n || (coda + 1 == n && at(coda) == u's'))) {
            silence(lastVowel.start, lastVowel.end);
            units[last].nucleus = false;
        }
    }

    // Vowels that glide into the next one make one syllable with it: pia-no,
    // chien, nuit, oui; but not after a consonant and l or r: cri-er.
    void formNuclei()
    {
        for (qsizetype j = 1; j < units.size(); ++j) {
            Unit &current = units[j];
            const Unit &before = units[j - 1];
            if (!current.nucleus || !before.vowel)
                continue;
            const bool startsWithI = at(current.start) == u'i' || at(current.start) == u'î';
            bool glide = false;
            if (unitIs(before, u"i"))
                glide = !(j >= 3 && isClusterAt(j - 3));
            else if (unitIs(before, u"u") || unitIs(before, u"ou"))
                glide = startsWithI;
            if (glide)
                current.nucleus = false;
        }
    }

    // A consonant and l or r that start a syllable together (ta-ble, ou-vrir).
    bool isClusterAt(qsizetype j) const
    {
        if (j < 0 || j + 1 >= units.size() || units[j].vowel || units[j + 1].vowel)
            return false;
        const Unit &second = units[j + 1];
        if (!unitIs(second, u"l") && !unitIs(second, u"r"))
            return false;
        const Unit &first = units[j];
        if (unitIs(first, u"ch") || unitIs(first, u"ph") || unitIs(first, u"th"))
            return true;
        return first.end - first.start == 1 && std::u16string_view(u"bcdfgkptv").find(at(first.start)) != std::u16string_view::npos;
    }

    void placeCuts()
    {
        out.starts.append(0);
        qsizetype previous = -1;
        for (qsizetype j = 0; j < units.size(); ++j) {
            if (!units[j].nucleus)
                continue;
            if (previous >= 0) {
                qsizetype first = j; // the consonants between the two syllables
                while (first > previous + 1 && !units[first - 1].vowel)
                    --first;
                const qsizetype count = j - first;
                qsizetype cut = units[j].start;
                if (count == 1)
                    cut = units[first].start;
                else if (count >= 2)
                    cut = isClusterAt(j - 2) ? units[j - 2].start : units[j - 1].start;
                out.starts.append(cut);
            }
            previous = j;
        }
    }

    std::u16string_view w;
    qsizetype n;
    WordSyllables &out;
    QVarLengthArray<Unit, 32> units;
};

// One cut a line: syllables separated by "-", silent letters in brackets.
QHash<QString, WordSyllables> readExceptions()
{
    QHash<QString, WordSyllables> table;
    for (QStringView line : QStringView(syllableExceptionsText).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QString word;
        WordSyllables cut;
        cut.starts.append(0);
        bool silent = false;
        for (const QChar c : line) {
            if (c == u'-')
                cut.starts.append(word.size());
            else if (c == u'(')
                silent = true;
            else if (c == u')')
                silent = false;
            else {
                word.append(c);
                cut.silent.append(silent);
            }
        }
        table.insert(word, cut);
    }
    return table;
}

const QHash<QString, WordSyllables> &exceptions()
{
    static const QHash<QString, WordSyllables> table = readExceptions();
    return table;
}

} // namespace

WordSyllables cutWord(QStringView word)
{
    WordSyllables result;
    if (word.isEmpty())
        return result;
    Letters letters;
    letters.reserve(word.size());
    for (const QChar c : word)
        letters.append(c.toLower().unicode());
    const QStringView lower(letters.constData(), letters.size());
    const QHash<QString, WordSyllables> &table = exceptions();
    if (const auto found = table.constFind(lower.toString()); found != table.cend())
        return *found;
    // The plural of an exception: its cut, and a silent s.
    if (lower.size() > 2 && (lower.endsWith(u's') || lower.endsWith(u'x'))) {
        if (const auto found = table.constFind(lower.chopped(1).toString()); found != table.cend()) {
            result = *found;
            result.silent.append(true);
            return result;
        }
    }
    result.silent.fill(false, word.size());
    RuleCutter(letters, result).run();
    return result;
}

QString hyphenated(QStringView word)
{
    const WordSyllables cut = cutWord(word);
    QString text;
    text.reserve(word.size() + cut.starts.size());
    for (qsizetype s = 0; s < cut.starts.size(); ++s) {
        if (s > 0)
            text.append(u'-');
        const qsizetype end = s + 1 < cut.starts.size() ? cut.starts[s + 1] : word.size();
        text.append(word.mid(cut.starts[s], end - cut.starts[s]));
    }
    return text;
}

QList<SyllableSpan> syllableSpans(QStringView paragraph)
{
    QList<SyllableSpan> spans;
    bool second = false; // the colour of the next syllable
    for (qsizetype i = 0; i < paragraph.size();) {
        if (!paragraph[i].isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < paragraph.size() && paragraph[end].isLetter())
            ++end;
        const QStringView word = paragraph.mid(i, end - i);
        const WordSyllables cut = cutWord(word);
        bool hasVowel = false;
        for (const QChar c : word)
            hasVowel = hasVowel || isVowel(c.toLower().unicode());
        for (qsizetype s = 0; s < cut.starts.size(); ++s) {
            const qsizetype syllableEnd = s + 1 < cut.starts.size() ? cut.starts[s + 1] : word.size();
            const SyllableShade shade = second ? SyllableShade::Second : SyllableShade::First;
            for (qsizetype k = cut.starts[s]; k < syllableEnd; ++k) {
                const SyllableShade letter = cut.silent.value(k) ? SyllableShade::Silent : shade;
                if (!spans.isEmpty() && spans.back().shade == letter && spans.back().start + spans.back().length == i + k)
                    ++spans.back().length;
                else
                    spans.append({i + k, 1, letter});
            }
            // l', d', qu': one sound with the next word's first syllable
            if (hasVowel)
                second = !second;
        }
        i = end;
    }
    return spans;
}
