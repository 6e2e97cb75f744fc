/*
 * Reads a French hunspell-style dictionary pair (.aff and .dic) into a Lexicon and answers which
 * readings a word can have. Lexicon::read takes suffix rules from the .aff (flag, strip, add, end
 * condition, morphology tags) and stems from the .dic, indexing rules by the ending they add.
 * readingsOf looks a word up first as a bare stem, then undoes every rule whose added ending
 * matches the word's tail and checks the rebuilt root against the stems, their flags and the
 * rule's condition. readings straightens the apostrophe and retries in lower case, tags merges
 * every reading, and loadFrenchLexicon keeps the first candidate dictionary that parses.
 */
#include "lexicon.h"

#include "dictionaryfiles.h"

#include <QStringList>

namespace {

// The dictionary's flags are two characters long (FLAG long).
quint16 longFlag(QStringView two)
{
    // A field shorter than two characters gives flag 0; only the low byte of each character is
    // kept, so "AB" packs to 0x4142.
    if (two.size() < 2)
        return 0;
    return quint16((two[0].unicode() & 0xff) << 8 | (two[1].unicode() & 0xff));
}

QList<quint16> longFlags(QStringView text)
{
    QList<quint16> flags;
    // Characters are taken in pairs and an odd last character is dropped, so "ABC" yields one
    // flag.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2)
        flags.append(longFlag(text.mid(i, 2)));
    return flags;
}

// A line cut at spaces and tabs.
QList<QStringView> fields(QStringView line)
{
    QList<QStringView> out;
    qsizetype i = 0;
    // Each turn skips a run of blanks and then takes the run of non-blanks after it; trailing
    // blanks leave an empty run, which is not appended.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t')
            ++i;
        if (i > start)
            out.append(line.mid(start, i - start));
    }
    return out;
}

struct TagName {
    const char16_t *name;
    quint32 tags;
};

// Exact field names and the tag bits they add; a field equal to none of them adds nothing.
const TagName tagNames[] = {
    {u"po:nom", WordTag::Noun},
    {u"po:adj", WordTag::Adjective},
    {u"po:infi", WordTag::Verb | WordTag::Infinitive},
    {u"po:ppas", WordTag::Verb | WordTag::PastParticiple},
    {u"po:ppre", WordTag::Verb | WordTag::PresentParticiple},
    {u"po:ipre", WordTag::Verb | WordTag::Finite},
    {u"po:iimp", WordTag::Verb | WordTag::Finite},
    {u"po:ipsi", WordTag::Verb | WordTag::Finite},
    {u"po:ifut", WordTag::Verb | WordTag::Finite},
    {u"po:cond", WordTag::Verb | WordTag::Finite},
    {u"po:spre", WordTag::Verb | WordTag::Finite},
    {u"po:simp", WordTag::Verb | WordTag::Finite},
    {u"po:impe", WordTag::Verb | WordTag::Imperative},
    {u"po:3sg", WordTag::Third | WordTag::Singular},
    {u"po:3pl", WordTag::Third | WordTag::Plural},
    {u"po:1sg", WordTag::FirstSecond | WordTag::Singular},
    {u"po:2sg", WordTag::FirstSecond | WordTag::Singular},
    {u"po:1pl", WordTag::FirstSecond | WordTag::Plural},
    {u"po:2pl", WordTag::FirstSecond | WordTag::Plural},
    {u"po:1isg", WordTag::FirstSecond | WordTag::Singular},
    {u"po:1jsg", WordTag::FirstSecond | WordTag::Singular},
    {u"is:mas", WordTag::Masculine},
    {u"is:fem", WordTag::Feminine},
    {u"is:epi", WordTag::Masculine | WordTag::Feminine},
    {u"is:sg", WordTag::Singular},
    {u"is:pl", WordTag::Plural},
    {u"is:inv", WordTag::Singular | WordTag::Plural},
    {u"po:det", WordTag::Determiner},
    {u"po:detdem", WordTag::Determiner},
    {u"po:detpos", WordTag::Determiner},
    {u"po:detind", WordTag::Determiner},
    {u"po:properobj", WordTag::Pronoun},
    {u"po:propersuj", WordTag::Pronoun},
    {u"po:prodem", WordTag::Pronoun},
    {u"po:proind", WordTag::Pronoun},
    {u"po:prorel", WordTag::Pronoun},
    {u"po:proint", WordTag::Pronoun},
    {u"po:proneg", WordTag::Pronoun},
    {u"po:prepv", WordTag::Preposition},
    {u"po:prep", WordTag::Preposition},
    {u"po:loc.prep", WordTag::Preposition},
    {u"po:adv", WordTag::Adverb},
    {u"po:negadv", WordTag::Adverb},
    {u"po:loc.adv", WordTag::Adverb},
    {u"po:cjco", WordTag::Conjunction},
    {u"po:cjsub", WordTag::Conjunction},
    {u"po:loc.cj", WordTag::Conjunction},
    {u"po:npr", WordTag::ProperNoun},
    {u"po:prn", WordTag::ProperNoun},
    {u"po:patr", WordTag::ProperNoun},
    {u"po:nb", WordTag::Number},
    {u"po:nbro", WordTag::Number},
    {u"po:mg", WordTag::Grammatical},
    {u"po:interj", WordTag::Interjection},
};

} // namespace

quint32 morphologyTags(QStringView text)
{
    quint32 tags = 0;
    // Example: "po:nom is:fem" gives Noun | Feminine, and "po:ipre po:3pl!" gives Verb | Finite |
    // Third | Plural once the '!' is chopped.
    for (QStringView field : fields(text)) {
        // "po:3pl!" marks a form that is also another's: the same person.
        while (field.endsWith(u'!'))
            field.chop(1);
        // A verb's stem says its group and uses ("po:v1_it_q__a").
        if (field.startsWith(u"po:v") && field.size() > 4 && field[4].isDigit()) {
            tags |= WordTag::Verb;
            continue;
        }
        for (const TagName &tag : tagNames) {
            if (field == QStringView(tag.name)) {
                tags |= tag.tags;
                break;
            }
        }
    }
    return tags;
}

std::optional<Lexicon> Lexicon::read(QByteArrayView aff, QByteArrayView dic)
{
    Lexicon lexicon;
    const QString affText = QString::fromUtf8(aff);
    // Only SFX lines become rules, so prefix rules in the .aff are never read.
    for (QStringView line : QStringView(affText).split(u'\n')) {
        const QList<QStringView> f = fields(line);
        if (f.size() >= 2 && f[0] == u"NEEDAFFIX")
            lexicon.m_needAffix = longFlag(f[1]);
        else if (f.size() >= 2 && f[0] == u"FORBIDDENWORD")
            lexicon.m_forbidden = longFlag(f[1]);
        // "SFX flag strip add[/flags] condition fields…"; the header line has
        // four fields and a count.
        if (f.size() < 5 || f[0] != u"SFX")
            continue;
        Suffix suffix;
        suffix.flag = longFlag(f[1]);
        // A "0" in the strip or add field stands for the empty string.
        suffix.strip = f[2] == u"0" ? QString() : f[2].toString();
        QStringView add = f[3];
        // Flags after '/' in the added ending are dropped, so one suffix never leads on to
        // another.
        if (const qsizetype slash = add.indexOf(u'/'); slash >= 0)
            add = add.left(slash);
        suffix.add = add == u"0" ? QString() : add.toString();
        const QStringView condition = f[4];
        // A "." condition leaves the list empty, which endsLike accepts for any root. Otherwise
        // each position is a bracket class, a literal character, or '.' stored as an empty set
        // meaning any character: "[^aeiou]er" becomes {"aeiou" negated, "e", "r"}.
        if (condition != u".") {
            for (qsizetype i = 0; i < condition.size(); ++i) {
                if (condition[i] == u'[') {
                    const qsizetype close = condition.indexOf(u']', i);
                    // An unclosed bracket ends the condition, which keeps the positions read
                    // before it.
                    if (close < 0)
                        break;
                    QStringView set = condition.mid(i + 1, close - i - 1);
                    const bool negated = set.startsWith(u'^');
                    if (negated)
                        set = set.mid(1);
                    suffix.condition.append(set.toString());
                    suffix.negated.append(negated);
                    i = close;
                } else {
                    suffix.condition.append(condition[i] == u'.' ? QString() : QString(condition[i]));
                    suffix.negated.append(false);
                }
            }
        }
        for (qsizetype i = 5; i < f.size(); ++i)
            suffix.tags |= morphologyTags(f[i]);
        // m_longestAdd bounds the ending lengths that readingsOf tries.
        lexicon.m_longestAdd = std::max(lexicon.m_longestAdd, suffix.add.size());
        // The index is taken before the append, so it equals the new suffix's position in
        // m_suffixes.
        lexicon.m_suffixesByAdd[suffix.add].append(int(lexicon.m_suffixes.size()));
        lexicon.m_suffixes.append(suffix);
    }

    const QString dicText = QString::fromUtf8(dic);
    bool first = true;
    for (QStringView line : QStringView(dicText).split(u'\n')) {
        // The first line is skipped whatever it holds.
        if (first) { // the word count
            first = false;
            continue;
        }
        const QList<QStringView> f = fields(line);
        if (f.isEmpty())
            continue;
        QStringView word = f[0];
        Stem stem;
        // The test is slash > 0, so a slash in first position is kept as part of the word.
        if (const qsizetype slash = word.indexOf(u'/'); slash > 0) {
            stem.flags = longFlags(word.mid(slash + 1));
            word = word.left(slash);
        }
        for (qsizetype i = 1; i < f.size(); ++i)
            stem.tags |= morphologyTags(f[i]);
        // A word on several lines keeps one Stem per line, each with its own flags and tags.
        lexicon.m_stems[word.toString()].append(stem);
    }
    // A dictionary with no suffix rule or no word gives nothing, and loadFrenchLexicon moves on to
    // the next candidate.
    if (lexicon.m_suffixes.isEmpty() || lexicon.m_stems.isEmpty())
        return std::nullopt;
    return lexicon;
}

bool Lexicon::endsLike(const QString &root, const Suffix &suffix)
{
    // Position i of the condition is compared with root[size - n + i], so the condition lines up
    // with the root's last n characters.
    const qsizetype n = suffix.condition.size();
    if (root.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = root[root.size() - n + i];
        const QString &set = suffix.condition[i];
        if (set.isEmpty())
            continue;
        // A plain class fails when c is outside the set and a negated one when c is inside it;
        // comparing contains with negated covers both cases.
        if (set.contains(c) == suffix.negated[i])
            return false;
    }
    return true;
}

void Lexicon::readingsOf(const QString &word, QList<Reading> &out) const
{
    // A bare stem counts only when it needs no affix and is not forbidden.
    if (const auto it = m_stems.constFind(word); it != m_stems.cend()) {
        for (const Stem &stem : *it) {
            if (!stem.flags.contains(m_needAffix) && !stem.flags.contains(m_forbidden))
                out.append({stem.tags, word});
        }
    }
    const qsizetype longest = std::min(m_longestAdd, word.size());
    // k = 0 also tries rules that add nothing, which are keyed by the empty string.
    for (qsizetype k = 0; k <= longest; ++k) {
        const auto rules = m_suffixesByAdd.constFind(word.right(k));
        if (rules == m_suffixesByAdd.cend())
            continue;
        for (const int index : *rules) {
            const Suffix &suffix = m_suffixes[index];
            // Example: with strip "er" and add "é", "mangé" at k = 1 gives root "mang" + "er" =
            // "manger", which must be a stem carrying the rule's flag and matching its condition.
            const QString root = word.left(word.size() - k) + suffix.strip;
            const auto stems = m_stems.constFind(root);
            if (stems == m_stems.cend() || !endsLike(root, suffix))
                continue;
            for (const Stem &stem : *stems) {
                // The reading merges the stem's tags with the rule's and names the rebuilt root as
                // its lemma.
                if (stem.flags.contains(suffix.flag) && !stem.flags.contains(m_forbidden))
                    out.append({stem.tags | suffix.tags, root});
            }
        }
    }
}

QList<Reading> Lexicon::readings(QStringView word) const
{
    QList<Reading> out;
    QString text = word.toString();
    // The typographic apostrophe is made straight so that "l’a" and "l'a" are looked up alike.
    text.replace(u'’', u'\'');
    readingsOf(text, out);
    const QString lower = text.toLower();
    // The lower-case retry runs only when it changes the text, so the same readings are not added
    // twice; both spellings may contribute.
    if (lower != text)
        readingsOf(lower, out);
    return out;
}

quint32 Lexicon::tags(QStringView word) const
{
    quint32 all = 0;
    // A word the dictionary lacks gives 0.
    for (const Reading &reading : readings(word))
        all |= reading.tags;
    return all;
}

std::shared_ptr<const Lexicon> loadFrenchLexicon(const QStringList &folders)
{
    // Candidates are tried in the order given; files that cannot be read or parsed are skipped.
    for (const QString &aff : frenchDictionaries(folders)) {
        const std::optional<DictionaryFiles> files = readDictionaryFiles(aff);
        if (!files)
            continue;
        if (std::optional<Lexicon> lexicon = Lexicon::read(files->aff, files->dic))
            return std::make_shared<const Lexicon>(std::move(*lexicon));
    }
    return nullptr;
}
