/*
 * Turns French words into sound keys, measures how far apart two spellings are, and builds
 * spellings that sound alike. phoneticKey keeps only the letters in lower case (lettersOf) and
 * drops a silent ending (withoutSilentEnd). It then reads the word from left to right, trying
 * longer spellings before shorter ones, and finally merges repeated symbols. letterDistance is an
 * edit distance whose costs come from changeCost and gapCost, while editDistance gives every edit
 * a cost of one, for comparing keys. soundAlikes applies addChanges to the word, then to each
 * one-change result, and one seen set keeps every spelling unique.
 */
#include "frenchsounds.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool isVowel(QChar c)
{
    // The null QChar that phoneticKey's at() returns past either end is not in the list, so a look
    // beyond the word never counts as a vowel.
    return QStringView(u"aeiouyàâäéèêëîïôöùûüœæ").contains(c);
}

bool isSoftening(QChar c)
{
    // Letters after which c is said S and g is said J.
    return QStringView(u"eiyéèêëîï").contains(c);
}

// Letters only, in small letters: what the key is made from.
QString lettersOf(QStringView word)
{
    QString letters;
    letters.reserve(word.size());
    for (QChar c : word) {
        // Hyphens and apostrophes are dropped, so "grand-père" and "grandpère" give one key;
        // accents are kept for the rules below.
        if (c.isLetter())
            letters.append(c.toLower());
    }
    return letters;
}

// The last letters that are never heard: a plural, then t, d, p, z, g after
// a vowel sound ("petit", "grand", "long"); -er, -ez, -et, -ed said é.
QString withoutSilentEnd(QString w)
{
    // Example: "petits" loses s, giving "petit", then its final t, giving "peti"; "les" gives
    // "le".
    if (w.size() > 2 && (w.endsWith(u's') || w.endsWith(u'x')))
        w.chop(1);
    // "manger" gives "mangé" and "nez" gives "né". "mer" keeps its r because a three-letter word
    // is not above 3. Returning here stops the consonant rule from also running.
    if ((w.size() > 3 && (w.endsWith(u"er") || w.endsWith(u"ed")))
        || (w.size() >= 2 && (w.endsWith(u"ez") || w.endsWith(u"et")))) {
        w.chop(2);
        w.append(u'é');
        return w;
    }
    // The consonant goes only when the letter before it is not one of t, d, p, z, g: "grand" gives
    // "gran", but "sept" keeps its t.
    if (w.size() > 2 && QStringView(u"tdpzg").contains(w.back()) && !QStringView(u"tdpzg").contains(w[w.size() - 2]))
        w.chop(1);
    return w;
}

} // namespace

QString withoutAccents(QStringView word)
{
    // NFD splits "é" into e plus a combining mark, and removeIf drops the mark. œ and æ do not
    // decompose, so they are spelt out afterwards: "Élève" gives "eleve".
    QString plain = word.toString().toLower().normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.isMark(); });
    plain.replace(u'œ', QStringLiteral("oe"));
    plain.replace(u'æ', QStringLiteral("ae"));
    return plain;
}

QString phoneticKey(QStringView word)
{
    // Example: "content" loses its final t ("conten"). c before o gives K, "on" with n not
    // followed by a vowel gives 3, t gives T, "en" at the end gives 1. The key is "K3T1", the same
    // as for "contan".
    const QString w = withoutSilentEnd(lettersOf(word));
    const qsizetype n = w.size();
    // Indexes outside the word give a null QChar, which matches no letter, so the look ahead and
    // look behind need no bounds checks.
    const auto at = [&](qsizetype i) { return i >= 0 && i < n ? w[i] : QChar(); };
    const auto startsAt = [&](qsizetype i, QStringView s) { return QStringView(w).mid(i).startsWith(s); };
    // n or m after a vowel makes it nasal unless a vowel or another n, m follows.
    const auto nasalAt = [&](qsizetype i) {
        const QChar c = at(i);
        // "bonne" is not nasal (n follows n) and neither is "ami" (a vowel follows m).
        return (c == u'n' || c == u'm') && !isVowel(at(i + 1)) && at(i + 1) != u'n' && at(i + 1) != u'm';
    };
    QString key;
    qsizetype i = 0;
    // The branches are tried in order, so a spelling must come before any of its own prefixes:
    // "eau" before "au", nasal "ain" before "ai", "oin" before "oi", "ien" before "in".
    while (i < n) {
        const QChar c = w[i];
        const QChar next = at(i + 1);
        if (c == u'h' || (c == u'g' && at(i - 1) == u'n' && (i + 1 == n || !isVowel(next)))) {
            // Never heard: h, and g after n (longtemps, sang).
            ++i;
        } else if (startsAt(i, u"eau")) {
            key += u'O';
            i += 3;
        } else if (startsAt(i, u"au")) {
            key += u'O';
            i += 2;
        } else if ((startsAt(i, u"ai") || startsAt(i, u"ei")) && nasalAt(i + 2)) {
            // "pain" and "main" give "P2" and "M2", the same nasal as "in".
            key += u'2';
            i += 3;
        } else if (startsAt(i, u"aill") || (startsAt(i, u"ail") && i + 3 == n)) {
            key += QStringLiteral("Aj");
            i += startsAt(i, u"aill") ? 4 : 3;
        } else if (startsAt(i, u"eill") || (startsAt(i, u"eil") && i + 3 == n)
                   || (startsAt(i, u"eie") && i + 3 == n)) {
            key += QStringLiteral("Ej");
            i += startsAt(i, u"eill") ? 4 : 3;
        } else if (startsAt(i, u"eu") || startsAt(i, u"œu") || (i == 1 && startsAt(0, u"fais") && isVowel(at(4)))) {
            // The ai of faisait, faisons is said as the eu of peu.
            key += u'9';
            i += 2;
        } else if (startsAt(i, u"ai") || startsAt(i, u"aî") || startsAt(i, u"ei")) {
            key += u'E';
            i += 2;
        } else if (startsAt(i, u"oin")) {
            key += QStringLiteral("W2");
            i += 3;
        } else if (startsAt(i, u"oi") || startsAt(i, u"oî") || startsAt(i, u"oy")) {
            key += QStringLiteral("WA");
            i += 2;
        } else if (startsAt(i, u"ou") || startsAt(i, u"où") || startsAt(i, u"oû")) {
            key += u'U';
            i += 2;
        } else if (startsAt(i, u"ien") && nasalAt(i + 2)) {
            key += QStringLiteral("j2");
            i += 3;
        } else if ((c == u'a' || c == u'e') && nasalAt(i + 1)) {
            key += u'1';
            i += 2;
        } else if ((c == u'i' || c == u'y' || c == u'u') && nasalAt(i + 1)) {
            key += u'2';
            i += 2;
        } else if (c == u'o' && nasalAt(i + 1)) {
            key += u'3';
            i += 2;
        } else if (c == u'e') {
            // A final e is silent. e is said E when it starts the word, precedes x, precedes a
            // final consonant, precedes a consonant and a final e ("pere"), precedes two
            // consonants whose second is not r, l or h, or precedes a doubled consonant. Otherwise
            // it is said 9, as in "petit", whose key is "P9TI".
            if (i + 1 == n) {
                // final e: silent
            } else if (i == 0 || next == u'x' || (i + 2 == n && !isVowel(next))
                       || (i + 3 == n && !isVowel(next) && at(i + 2) == u'e') // pere, mere: said è
                       || (!isVowel(next) && !isVowel(at(i + 2)) && at(i + 2) != u'r' && at(i + 2) != u'l'
                           && at(i + 2) != u'h')
                       || (next == at(i + 2) && !isVowel(next))) {
                key += u'E';
            } else {
                key += u'9';
            }
            ++i;
        } else if (QStringView(u"éèêë").contains(c)) {
            key += u'E';
            ++i;
        } else if (QStringView(u"aàâä").contains(c)) {
            key += u'A';
            ++i;
        } else if (c == u'i' && next == u'l' && at(i + 2) == u'l') {
            // "fille" gives "FIj" ("Ij" after a consonant); after a vowel only j is added.
            key += isVowel(at(i - 1)) ? QStringLiteral("j") : QStringLiteral("Ij");
            i += 3;
        } else if (c == u'y' && isVowel(at(i - 1)) && isVowel(next)) {
            key += u'j';
            ++i;
        } else if (QStringView(u"iîïy").contains(c)) {
            // i or y before a vowel, not first, becomes the lower-case j: "piano" gives "PjANO". A
            // letter j becomes upper-case J, so the two never mix.
            key += isVowel(next) && i > 0 ? u'j' : u'I';
            ++i;
        } else if (QStringView(u"oôö").contains(c)) {
            key += u'O';
            ++i;
        } else if (QStringView(u"uûùü").contains(c)) {
            key += u'Y';
            ++i;
        } else if (startsAt(i, u"chr")) {
            key += u'K';
            // Only c and h are used up, so r is read next: "christ" starts with "KR".
            i += 2;
        } else if (startsAt(i, u"ch") || startsAt(i, u"sh")) {
            key += u'X';
            i += 2;
        } else if (startsAt(i, u"ph")) {
            key += u'F';
            i += 2;
        } else if (startsAt(i, u"gn")) {
            key += QStringLiteral("Nj");
            i += 2;
        } else if (startsAt(i, u"qu") || startsAt(i, u"gu")) {
            key += c == u'q' ? u'K' : u'G';
            // Before a vowel the u is silent and used up; otherwise only q or g is, and u is read
            // as a vowel next.
            i += isVowel(at(i + 2)) ? 2 : 1;
        } else if (c == u'g' && next == u'e' && QStringView(u"aou").contains(at(i + 2))) {
            key += u'J';
            // The e of "geo", "gea", "geu" only softens the g, so it is skipped.
            i += 2;
        } else if (c == u'g') {
            key += isSoftening(next) ? u'J' : u'G';
            ++i;
        } else if (c == u'c' || c == u'ç') {
            key += c == u'ç' || isSoftening(next) ? u'S' : u'K';
            // "ck" gives a single K.
            i += next == u'k' ? 2 : 1;
        } else if (c == u'k' || c == u'q') {
            key += u'K';
            ++i;
        } else if (c == u't' && next == u'i' && isVowel(at(i + 2)) && at(i - 1) != u's' && i > 0) {
            key += u'S';
            ++i;
        } else if (c == u's' || c == u'z') {
            // One symbol for s, ss and z: children write "pharmasie" and
            // "mézon"; the letters tell poisson from poison.
            key += u'S';
            i += next == u's' ? 2 : 1;
        } else if (c == u'x') {
            key += QStringLiteral("KS");
            ++i;
        } else if (c == u'w') {
            // As in "oi": children write "wazo".
            key += u'W';
            ++i;
        } else {
            // Every other letter stands for itself in capitals.
            key += c.toUpper();
            ++i;
        }
    }
    // Doubled letters sound once.
    QString once;
    // Merging runs on symbols: "belle" gives "BELL" and then "BEL".
    for (QChar k : key) {
        if (once.isEmpty() || once.back() != k)
            once += k;
    }
    return once;
}

namespace {

// A small letter without its accent: quicker than withoutAccents, for the
// letters of French.
QChar baseLetter(QChar c)
{
    // The two lists have equal lengths, so an index in one picks the plain letter in the other. œ
    // and æ are returned unchanged.
    static constexpr QStringView accented = u"àâäéèêëîïôöùûüçÿ";
    static constexpr QStringView plain = u"aaaeeeeiioouuucy";
    const qsizetype at = accented.indexOf(c);
    return at >= 0 ? plain[at] : c;
}

double changeCost(QChar a, QChar b)
{
    // An accent alone costs 0.25 ("é" for "e"), letters of one alike group cost 0.7 ("c" for "k"),
    // and any other change costs 1.
    if (a == b)
        return 0;
    const QChar pa = baseLetter(a);
    const QChar pb = baseLetter(b);
    if (pa == pb)
        return 0.25;
    static const std::array<QStringView, 4> alike = {u"ckq", u"sz", u"mn", u"iy"};
    for (QStringView group : alike) {
        if (group.contains(pa) && group.contains(pb))
            return 0.7;
    }
    return 1;
}

// A letter added or dropped at i of s.
double gapCost(QStringView s, qsizetype i)
{
    const QChar c = s[i];
    // The neighbours are checked first, so adding or dropping one letter of a pair costs 0.35:
    // "pome" for "pomme" costs 0.35.
    if ((i > 0 && s[i - 1] == c) || (i + 1 < s.size() && s[i + 1] == c))
        return 0.35;
    if (c == u'\'' || c == u'-' || c == u' ')
        return 0.3;
    if (c == u'h')
        return 0.5;
    // A final e, s, t, d, x or p, usually silent, costs half.
    if (i + 1 == s.size() && QStringView(u"estdxp").contains(c))
        return 0.5;
    return 1;
}

} // namespace

double letterDistance(QStringView typed, QStringView word)
{
    const QString a = typed.toString().toLower();
    const QString b = word.toString().toLower();
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // A full (n+1)×(m+1) table, so memory grows with the product of the two lengths.
    std::vector<std::vector<double>> d(std::size_t(n + 1), std::vector<double>(std::size_t(m + 1), 0.0));
    // The first column and row add up gap costs: turning the whole of one spelling into nothing
    // costs the sum of its letters' gaps.
    for (qsizetype i = 1; i <= n; ++i)
        d[std::size_t(i)][0] = d[std::size_t(i - 1)][0] + gapCost(a, i - 1);
    for (qsizetype j = 1; j <= m; ++j)
        d[0][std::size_t(j)] = d[0][std::size_t(j - 1)] + gapCost(b, j - 1);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const auto ui = std::size_t(i);
            const auto uj = std::size_t(j);
            double best = d[ui - 1][uj - 1] + changeCost(a[i - 1], b[j - 1]);
            best = std::min(best, d[ui - 1][uj] + gapCost(a, i - 1));
            best = std::min(best, d[ui][uj - 1] + gapCost(b, j - 1));
            // Two neighbouring letters swapped cost 0.7 instead of two changes (2): "ed" against
            // "de".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[ui - 2][uj - 2] + 0.7);
            d[ui][uj] = best;
        }
    }
    return d[std::size_t(n)][std::size_t(m)];
}

int editDistance(QStringView a, QStringView b)
{
    // Only one row is kept; diagonal holds the previous row's value at j-1 before it is
    // overwritten. Example: "K3T1" against "K3T" gives 1.
    std::vector<int> row(std::size_t(b.size() + 1));
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1,
                                            diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[std::size_t(b.size())];
}

namespace {

// Ways of writing one sound; any may stand for any other of its group.
const std::array<std::array<const char16_t *, 10>, 21> spellings = {{
        {u"an", u"en", u"am", u"em"},
        {u"in", u"ain", u"ein", u"un", u"im", u"aim", u"ien"},
        {u"on", u"om"},
        {u"é", u"è", u"ê", u"e", u"ai", u"ei", u"er", u"ez", u"et", u"ais"},
        {u"o", u"au", u"eau", u"ô"},
        {u"s", u"ss", u"c", u"ç", u"sc", u"t"},
        {u"c", u"qu", u"k", u"q", u"ck", u"que"},
        {u"f", u"ph"},
        {u"ill", u"y", u"il", u"ll", u"i"},
        {u"g", u"gu", u"ge", u"j"},
        {u"ou", u"oû", u"où"},
        {u"a", u"à", u"â"},
        {u"i", u"î", u"ï", u"y"},
        {u"u", u"û", u"ù"},
        {u"s", u"z", u"x"},
        {u"x", u"cs", u"ks", u"ct"},
        {u"t", u"th"},
        {u"gn", u"ni", u"n"},
        {u"oi", u"oie", u"oa"},
        {u"eu", u"œu", u"e", u"ue"},
        {u"k", u"ch"},
}};

// Letters written at the end and never heard.
const std::array<const char16_t *, 10> silentEnds = {u"s", u"t", u"d", u"e", u"x", u"es", u"ent", u"p", u"ts", u"ds"};

// Every single change of word: a spelling of a sound for another, a
// consonant doubled or undoubled, a silent end added or dropped.
void addChanges(const QString &word, QStringList &out, QSet<QString> &seen, qsizetype limit)
{
    // The original word is already in seen, and once limit is reached nothing more is added.
    const auto add = [&](const QString &s) {
        if (out.size() < limit && !seen.contains(s)) {
            seen.insert(s);
            out.append(s);
        }
    };
    for (const auto &group : spellings) {
        for (const char16_t *from : group) {
            if (from == nullptr)
                break;
            const QStringView f(from);
            // Each occurrence is replaced on its own, and a search from at + 1 also finds
            // overlapping ones. "contan" gives "conten", "contam", "contem", and "comtan" among
            // others.
            for (qsizetype at = word.indexOf(f); at >= 0; at = word.indexOf(f, at + 1)) {
                for (const char16_t *to : group) {
                    if (to == nullptr)
                        break;
                    if (to != from)
                        add(QString(word).replace(at, f.size(), QStringView(to).toString()));
                }
            }
        }
    }
    // Vowels and non-letters are skipped. A consonant pair is undoubled, and a single consonant
    // that is not the first letter is doubled.
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (isVowel(c) || !c.isLetter())
            continue;
        if (i + 1 < word.size() && word[i + 1] == c)
            add(QString(word).remove(i, 1));
        else if (i > 0)
            add(QString(word).insert(i, c));
    }
    for (const char16_t *end : silentEnds) {
        const QStringView e(end);
        // An ending is dropped only when at least two letters remain; each ending is also tried
        // appended, so "chat" gives "chats" and "cha".
        if (word.endsWith(e) && word.size() > e.size() + 1)
            add(word.left(word.size() - e.size()));
        add(word + e.toString());
    }
}

} // namespace

QStringList soundAlikes(const QString &word, int limit)
{
    QStringList out;
    QSet<QString> seen{word};
    addChanges(word, out, seen, limit);
    // The count is fixed before the loop, so the second round starts only from one-change
    // spellings and no result has more than two changes; one-change results come first.
    const qsizetype singles = out.size();
    for (qsizetype i = 0; i < singles && out.size() < limit; ++i) {
        // A copy: out grows meanwhile.
        const QString once = out[i];
        addChanges(once, out, seen, limit);
    }
    return out;
}
