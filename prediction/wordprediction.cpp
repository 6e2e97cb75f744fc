/*
 * Predicts the next word, or the end of a word being typed, for a pupil's text. A WordPrediction
 * keeps one table of words, each with its form, its accentless spelling, its sound key and its
 * counts from the children's list, the template and the story. Alongside it are tables of the word
 * pairs seen in the template and in the story, and the usual followers of a word. predict
 * tokenises the text before the cursor and gathers candidates by context when nothing is typed, or
 * by prefix and by sound otherwise. It then adjusts scores for agreement, filters and sorts. A
 * shared template list carries a revision counter that callers can compare.
 */
#include "wordprediction.h"

#include "frenchsounds.h"
#include "nextwords.h"
#include "wordlists.h"

#include <algorithm>

namespace {

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

bool startsWithVowelSound(QStringView word)
{
    // Only the first letter counts, and h counts as a vowel sound, so after "l'" both "arbre" and
    // "histoire" are kept.
    return !word.isEmpty() && QStringView(u"aeiouyhàâäéèêëîïôöùûüœæ").contains(word.front().toLower());
}

// Words before which a noun or adjective is plural.
bool isPluralMarker(const QString &word)
{
    static const QStringList markers = {u"les"_qs, u"des"_qs, u"ces"_qs, u"mes"_qs, u"tes"_qs, u"ses"_qs,
                                        u"nos"_qs, u"vos"_qs, u"leurs"_qs, u"plusieurs"_qs, u"quelques"_qs,
                                        u"aux"_qs, u"deux"_qs, u"trois"_qs, u"beaucoup"_qs};
    return markers.contains(word);
}

bool looksPlural(QStringView word)
{
    // Words of one or two letters that end in s or x are not taken as plural.
    return word.size() > 2 && (word.endsWith(u's') || word.endsWith(u'x'));
}

// The usual plural of a noun or an adjective ("cheval": "chevaux").
QString pluralOf(const QString &word)
{
    static const QStringList inOux = {u"bijou"_qs, u"caillou"_qs, u"chou"_qs, u"genou"_qs,
                                      u"hibou"_qs, u"joujou"_qs, u"pou"_qs};
    // A word already ending in s, x or z is returned unchanged: "souris" stays "souris".
    if (word.endsWith(u's') || word.endsWith(u'x') || word.endsWith(u'z'))
        return word;
    if (word.endsWith(u"au") || word.endsWith(u"eu") || inOux.contains(word))
        return word + u'x';
    // Drops the l and adds "ux": "cheval" gives "cheva" + "ux" = "chevaux"; "bal" is only three
    // letters and becomes "bals".
    if (word.endsWith(u"al") && word.size() > 3)
        return word.chopped(1) + QStringLiteral("ux");
    return word + u's';
}

// Endings that are not a verb's third person singular ("mangent",
// "manger", "mangez", "chantons", "vas", "veux"), nor come right after "il"
// ("allé").
bool notThirdPersonSingular(QStringView word)
{
    // Words under three letters, such as "a" or "va", are never ruled out.
    if (word.size() < 3)
        return false;
    return word.endsWith(u"ent") || word.endsWith(u"ons") || word.endsWith(u"ez") || word.endsWith(u"er")
           || word.endsWith(u's') || word.endsWith(u'x') || word.endsWith(u"é") || word.endsWith(u"ée");
}

bool thirdPersonPlural(QStringView word)
{
    // Needs more than three letters, so "sont" counts but a bare "ont" does not.
    return word.size() > 3 && (word.endsWith(u"ent") || word.endsWith(u"ont"));
}

// A letter, or a hyphen inside a word ("arc-en-ciel").
bool continuesWord(QStringView text, qsizetype i, bool inWord)
{
    // A hyphen joins only inside a word and before a letter, so "arc-en-ciel" is one token while a
    // leading or trailing hyphen splits.
    return text[i].isLetter() || (text[i] == u'-' && inWord && i + 1 < text.size() && text[i + 1].isLetter());
}

// The key a word is found under: its small letters.
QString keyOf(QStringView form)
{
    // Also turns the typographic apostrophe into the plain one, so "l’" and "l'" share a key.
    return form.toString().toLower().replace(u'\u2019', u'\'');
}

} // namespace

// Splits text into keys. An apostrophe after letters closes the word with it ("l'"), and a run of
// sentence ends gives a single ".": "Fin !! Puis" gives fin, ., puis.
QStringList predictionTokens(QStringView text)
{
    QStringList tokens;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            tokens.append(keyOf(word));
        word.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (continuesWord(text, i, !word.isEmpty())) {
            word.append(c);
        } else if (isApostrophe(c) && !word.isEmpty()) {
            word.append(u'\'');
            endWord();
        } else {
            endWord();
            if (endsSentence(c) && (tokens.isEmpty() || tokens.last() != u"."))
                tokens.append(u"."_qs);
        }
    }
    endWord();
    return tokens;
}

// Capitalises when the text before is blank or ends a sentence, or when the pupil typed a capital
// first; a word that already starts with a capital, such as a name, is left as it is.
QString asWritten(const QString &word, QStringView before, QStringView prefix)
{
    const QStringView trimmed = before.trimmed();
    const bool sentenceStart = trimmed.isEmpty() || endsSentence(trimmed.back());
    const bool capital = sentenceStart || (!prefix.isEmpty() && prefix.front().isUpper());
    if (!capital || word.isEmpty() || word.front().isUpper())
        return word;
    return word.front().toUpper() + word.mid(1);
}

// Children's words enter m_words first, in list order, each with its rank; when two entries share
// a key, the first entry keeps its rank. In Full mode the usual followers are indexed next, which
// may add words. m_firstPupilWord marks where words learned later begin.
WordPrediction::WordPrediction(Mode mode) : m_mode(mode)
{
    const QStringList &child = childWords();
    for (const QString &w : child) {
        if (m_byKey.contains(keyOf(w)))
            continue;
        m_words[std::size_t(wordIndex(w))].childRank = childWordRank(w);
    }
    m_childWordCount = std::max(1, childWordCount());
    if (mode == Mode::Full) {
        const QHash<QString, QStringList> next = usualNextWords();
        for (auto it = next.cbegin(); it != next.cend(); ++it) {
            QList<int> &after = m_usualNext[it.key()];
            for (const QString &w : it.value())
                after.append(wordIndex(w));
        }
    }
    m_firstPupilWord = int(m_words.size());
}

// Returns the word's slot and adds the word when its key is new; an addition marks the prefix
// index as out of date, so predict rebuilds it.
int WordPrediction::wordIndex(const QString &form)
{
    const QString key = keyOf(form);
    const auto found = m_byKey.constFind(key);
    if (found != m_byKey.cend()) {
        Word &w = m_words[std::size_t(*found)];
        // A word seen in small letters is a common word, not a name.
        if (w.form != key && form == key)
            w.form = key;
        return *found;
    }
    Word w;
    w.form = form;
    w.plain = withoutAccents(key);
    w.sound = phoneticKey(key);
    m_words.push_back(w);
    m_byKey.insert(key, int(m_words.size()) - 1);
    m_sortedValid = false;
    return int(m_words.size()) - 1;
}

// Clears the earlier template counts and pairs before adding the new ones; lines that are only
// "----" are skipped. Words from an earlier template stay in the table with a count of zero.
void WordPrediction::setTemplate(const QStringList &lines)
{
    if (m_mode == Mode::FrequencyOnly)
        return;
    for (Word &w : m_words)
        w.templateCount = 0;
    m_templatePairs.clear();
    for (const QString &line : lines) {
        if (line.trimmed() != u"----")
            addText(line, true);
    }
}

// Clears even in FrequencyOnly mode, where learn then adds nothing.
void WordPrediction::setStoryText(QStringView text)
{
    for (Word &w : m_words)
        w.storyCount = 0;
    m_storyPairs.clear();
    learn(text);
}

void WordPrediction::learn(QStringView text)
{
    if (m_mode == Mode::FrequencyOnly)
        return;
    addText(text, false);
}

// The words of text and the pairs they make. A name keeps its capital; a
// word that starts a sentence is kept as it is known ("Soudain": "soudain",
// "Mila": "Mila").
void WordPrediction::addText(QStringView text, bool fromTemplate)
{
    // Starts as ".", so the first word is paired with a sentence start, as predictionTokens would
    // give it.
    QString before = u"."_qs;
    QString word;
    bool sentenceStart = true;
    const auto endWord = [&] {
        if (word.isEmpty())
            return;
        // An elided word such as "l'" gets no count of its own but still enters the pairs, so the
        // word after it is paired with "l'".
        const bool elision = word.endsWith(u'\'');
        QString form = word;
        // An unknown word at a sentence start is stored with its capital; a known one takes its
        // stored form.
        if (sentenceStart && m_byKey.contains(keyOf(form)))
            form = m_words[std::size_t(m_byKey.value(keyOf(form)))].form;
        const int index = wordIndex(form);
        const QString key = keyOf(form);
        if (!elision) {
            Word &w = m_words[std::size_t(index)];
            (fromTemplate ? w.templateCount : w.storyCount) += 1;
        }
        // Pairs are keyed by the key of the word before and count the index of the word that
        // follows.
        QHash<int, int> &after = (fromTemplate ? m_templatePairs : m_storyPairs)[before];
        after[index] += 1;
        before = key;
        sentenceStart = false;
        word.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (continuesWord(text, i, !word.isEmpty())) {
            word.append(c);
        } else if (isApostrophe(c) && !word.isEmpty()) {
            word.append(u'\'');
            endWord();
        } else {
            endWord();
            if (endsSentence(c)) {
                before = u"."_qs;
                sentenceStart = true;
            }
        }
    }
    endWord();
}

// Sorts the indices by accentless spelling, so that predict can find every word with a given
// prefix by binary search.
void WordPrediction::buildPrefixIndex() const
{
    m_sorted.resize(m_words.size());
    for (std::size_t i = 0; i < m_words.size(); ++i)
        m_sorted[i] = int(i);
    std::sort(m_sorted.begin(), m_sorted.end(),
              [this](int a, int b) { return m_words[std::size_t(a)].plain < m_words[std::size_t(b)].plain; });
    m_sortedValid = true;
}

// The template before the pupil's words, those before the children's list;
// within each, the more often the better.
double WordPrediction::baseScore(const Word &w) const
{
    // With 100 children's words, rank 1 gives 2000 × (1 − 1/101) ≈ 1980. A word seen 12 times in
    // the story adds 1500 + 150 × 10 = 3000, because counts stop at 10, and a single template use
    // adds 3600.
    double score = 0;
    if (w.childRank > 0)
        score += 2000.0 * (1.0 - double(w.childRank) / (m_childWordCount + 1));
    if (w.storyCount > 0)
        score += 1500.0 + 150.0 * std::min(w.storyCount, 10);
    if (w.templateCount > 0)
        score += 3500.0 + 100.0 * std::min(w.templateCount, 10);
    return score;
}

QStringList WordPrediction::predict(QStringView before, QStringView prefix, int count) const
{
    if (!m_sortedValid)
        buildPrefixIndex();
    // Only the last 200 characters are read, which bounds the work of each call on a long story.
    const QStringList tokens = predictionTokens(before.right(200));
    // With no words before, the context is "." (a sentence start), whose pairs hold the words that
    // began sentences.
    const QString last = tokens.isEmpty() ? u"."_qs : tokens.last();
    // The two-word key can only match usual followers, because addText keys its pairs by a single
    // word.
    const QString lastTwo = tokens.size() >= 2 ? tokens[tokens.size() - 2] + u' ' + last : QString();
    const QString typed = keyOf(prefix);
    const QString plain = withoutAccents(typed);

    // Candidates with their score; a plural made from a word has none of its own.
    struct Candidate {
        QString form;
        double score;
    };
    QHash<QString, Candidate> candidates;
    // A key offered twice keeps the form offered first and the better of the two scores.
    const auto offer = [&](const QString &form, double score) {
        const QString key = keyOf(form);
        auto found = candidates.find(key);
        if (found == candidates.end())
            candidates.insert(key, {form, score});
        else
            found->score = std::max(found->score, score);
    };
    const auto contextScore = [&](int index) {
        double score = 0;
        if (m_mode == Mode::FrequencyOnly)
            return score;
        // For each context, template pairs add 4000 per occurrence and story pairs 2500, each
        // capped at three occurrences; a usual follower adds 3000 minus 100 per place, so the
        // second in its list adds 2900.
        for (const QString &key : {lastTwo, last}) {
            if (key.isEmpty())
                continue;
            score += 4000.0 * std::min(m_templatePairs.value(key).value(index), 3);
            score += 2500.0 * std::min(m_storyPairs.value(key).value(index), 3);
            const QList<int> usual = m_usualNext.value(key);
            const qsizetype at = usual.indexOf(index);
            if (at >= 0)
                score += 3000.0 - 100.0 * double(at);
        }
        return score;
    };
    const auto consider = [&](int index, double penalty) {
        const Word &w = m_words[std::size_t(index)];
        // FrequencyOnly offers only words from the children's list.
        if (m_mode == Mode::FrequencyOnly && w.childRank == 0)
            return;
        offer(w.form, baseScore(w) + contextScore(index) - penalty);
    };

    if (typed.isEmpty()) {
        // The next word: what follows the words before, then the most common.
        if (m_mode == Mode::Full) {
            for (const QString &key : {lastTwo, last}) {
                for (const auto *pairs : {&m_templatePairs, &m_storyPairs}) {
                    const QHash<int, int> after = pairs->value(key);
                    for (auto it = after.cbegin(); it != after.cend(); ++it)
                        consider(it.key(), 0);
                }
                for (int index : m_usualNext.value(key))
                    consider(index, 0);
            }
        }
        // Then the first 40 children's words, so some next word is offered even without context.
        for (int i = 0; i < std::min<int>(40, int(childWords().size())); ++i)
            consider(m_byKey.value(keyOf(childWords()[i])), 0);
    } else {
        // The words that start with the letters typed, accents forgiven.
        const auto start = std::lower_bound(m_sorted.begin(), m_sorted.end(), plain, [this](int i, const QString &p) {
            return m_words[std::size_t(i)].plain < p;
        });
        for (auto it = start; it != m_sorted.end() && m_words[std::size_t(*it)].plain.startsWith(plain); ++it)
            consider(*it, 0);
        // Spelt as heard: words whose sounds start as the typed letters sound.
        if (m_mode == Mode::Full && plain.size() >= 3) {
            const QString sound = phoneticKey(typed);
            // One sound may differ when the typed sound key has three or more sounds, none
            // otherwise.
            const int allowed = sound.size() >= 3 ? 1 : 0;
            for (std::size_t i = 0; i < m_words.size(); ++i) {
                const Word &w = m_words[i];
                if (w.plain.startsWith(plain) || w.sound.isEmpty() || w.plain.front() != plain.front())
                    continue;
                int best = allowed + 1;
                // Compares with the word's sound key cut to the typed length, one shorter or one
                // longer, so the match need only start the word; the penalty is 1500 plus 800 per
                // differing sound.
                for (qsizetype n = std::max<qsizetype>(1, sound.size() - 1); n <= sound.size() + 1; ++n)
                    best = std::min(best, editDistance(sound, QStringView(w.sound).left(n)));
                if (best <= allowed)
                    consider(int(i), 1500.0 + 800.0 * best);
            }
        }
    }

    // Agreement with the word before: plural forms after "les", third
    // person forms after "il", "elle".
    if (m_mode == Mode::Full) {
        // Agreement looks only at the last token.
        const bool plural = isPluralMarker(last);
        const bool third = last == u"il" || last == u"elle" || last == u"on";
        const bool thirdPlural = last == u"ils" || last == u"elles";
        const QList<Candidate> found = candidates.values();
        for (const Candidate &c : found) {
            const QString key = keyOf(c.form);
            // Not a group of words ("petit chaperon rouge"), whose plural is not its last letter's.
            if (plural && !looksPlural(key) && !typed.isEmpty() && !key.contains(u' ') && !key.contains(u'-')) {
                const QString many = pluralOf(c.form);
                // The plural is offered only if it still starts with the typed letters minus the
                // last one: for "cheva" (checked as "chev"), "cheval" yields "chevaux" at its own
                // score plus 1000.
                if (many != c.form && keyOf(many).startsWith(typed.left(std::max<qsizetype>(1, typed.size() - 1))))
                    offer(many, c.score + 1000.0);
            }
        }
        // Runs after the plurals are added, so a made plural also earns the 2000 for looking
        // plural: "chevaux" ends at least 3000 above "cheval".
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            if (plural && looksPlural(it.key()))
                it->score += 2000.0;
            if (third && notThirdPersonSingular(it.key()))
                it->score -= 2000.0;
            if (thirdPlural && thirdPersonPlural(it.key()))
                it->score += 2000.0;
        }
    }

    // After an elided word such as "l'", only words that start with a vowel sound are kept.
    const bool afterElision = last.endsWith(u'\'');
    QList<Candidate> kept;
    for (const Candidate &c : std::as_const(candidates)) {
        const QString key = keyOf(c.form);
        // Drops the typed word itself, rude words, and elided forms, which are never offered on
        // their own.
        if (key == typed || isRudeWord(key) || key.endsWith(u'\''))
            continue;
        // Taking a word costs a key: a short one must spare two.
        if (key.size() < 3 && key.size() - typed.size() < 2)
            continue;
        if (afterElision && !startsWithVowelSound(key))
            continue;
        kept.append(c);
    }
    // Equal scores are ordered by form, so the result does not depend on the hash's order.
    std::sort(kept.begin(), kept.end(), [](const Candidate &a, const Candidate &b) {
        return a.score != b.score ? a.score > b.score : a.form < b.form;
    });
    QStringList words;
    for (qsizetype i = 0; i < kept.size() && i < count; ++i)
        words.append(asWritten(kept[i].form, before, prefix));
    return words;
}

namespace {

// Template lines shared by every WordPrediction user; the revision grows on each set, so a caller
// holding an older number knows the lines have changed.
struct SharedTemplate {
    QStringList lines;
    int revision = 0;
};

SharedTemplate &sharedTemplate()
{
    static SharedTemplate shared;
    return shared;
}

} // namespace

void setPredictionTemplate(const QStringList &lines)
{
    sharedTemplate().lines = lines;
    ++sharedTemplate().revision;
}

const QStringList &predictionTemplate()
{
    return sharedTemplate().lines;
}

int predictionTemplateRevision()
{
    return sharedTemplate().revision;
}
