#include "childsuggestions.h"

#include "frenchsounds.h"
#include "spellwords.h"
#include "wordlists.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sound-alike spellings tried against the dictionary: enough for two changes
// in a long word, few enough to stay within a millisecond or two.
constexpr int maxSoundAlikes = 120;
// Candidates returned: the menu shows five once the shown ones are filtered.
constexpr qsizetype maxReturned = 10;

// How a candidate's score is made (lower is better): a child writes by ear,
// so a different sound weighs most; a common word wins over a rare one that
// sounds the same; words side by side and other people's names come last.
constexpr double soundWeight = 1.5;
constexpr double letterWeight = 0.8;
// Letters count less between spellings of the same sounds ("kan", "quand").
constexpr double sameSoundLetterWeight = 0.4;
constexpr double rarityWeight = 2.0;
constexpr double splitCost = 1.4;
constexpr double otherNameCost = 0.6;
// What a source's word gains: aspell's and nuspell's are a second opinion on
// the letters; an elision or a hyphenated word found whole is rarely wrong.
constexpr double quickSourceBonus = 0.2;
constexpr double slowSourceBonus = 0.1;
constexpr double wholeFormBonus = 0.3;

bool startsWithVowelSound(QStringView word)
{
    return !word.isEmpty() && QStringView(u"aeiouyh").contains(withoutAccents(word.left(1)).front());
}

// The pronouns that follow a verb with a hyphen ("dit-il", "peut-on").
bool isHyphenedPronoun(QStringView part)
{
    static const QSet<QString> pronouns = {
            QStringLiteral("il"),   QStringLiteral("elle"), QStringLiteral("on"),   QStringLiteral("ils"),
            QStringLiteral("elles"), QStringLiteral("je"),  QStringLiteral("tu"),   QStringLiteral("nous"),
            QStringLiteral("vous"), QStringLiteral("moi"),  QStringLiteral("toi"),  QStringLiteral("le"),
            QStringLiteral("la"),   QStringLiteral("les"),  QStringLiteral("lui"),  QStringLiteral("leur"),
            QStringLiteral("y"),    QStringLiteral("en"),   QStringLiteral("ci"),   QStringLiteral("là")};
    return pronouns.contains(part.toString().toLower());
}

// The child list's words with their keys, worked out once.
struct KeyedWord {
    QString word;
    QString key;
};

const std::vector<KeyedWord> &keyedChildWords()
{
    static const std::vector<KeyedWord> keyed = [] {
        std::vector<KeyedWord> out;
        const QStringList &words = childWords();
        out.reserve(std::size_t(words.size()));
        for (const QString &w : words)
            out.push_back({w, phoneticKey(w)});
        return out;
    }();
    return keyed;
}

// How rare a word (or each word of a few) is in children's writing: 0 for
// the most common, up to 1 for a word not in the list.
double rarity(const QString &candidate)
{
    const double count = std::max(2, childWordCount());
    double worst = 0;
    for (QStringView part : QStringView(candidate).split(u' ')) {
        const int rank = childWordRank(part);
        worst = std::max(worst, rank == 0 ? 1.0 : 0.6 * std::log(double(rank)) / std::log(count));
    }
    return worst;
}

class Candidates
{
public:
    Candidates(const SuggestionSources &sources, const QString &form)
        : m_sources(sources)
        , m_form(form)
    {
    }

    // Adds a candidate the dictionary knows; a word written side by side
    // with another is judged by mayBeShown alone.
    void addKnown(const QString &candidate, double bonus = 0)
    {
        if (candidate.isEmpty() || candidate == m_form)
            return;
        if (const auto there = m_bonus.find(candidate); there != m_bonus.end()) {
            there.value() = std::max(there.value(), bonus);
            return;
        }
        if (!candidate.contains(u' ') && !m_sources.dictionary.isCorrect(candidate))
            return;
        if (!mayBeShown(candidate, m_form, m_sources.dictionary))
            return;
        m_bonus.insert(candidate, bonus);
    }

    QStringList ranked() const
    {
        const QString key = phoneticKey(m_form);
        std::vector<std::pair<double, QString>> scored;
        for (auto it = m_bonus.cbegin(); it != m_bonus.cend(); ++it) {
            const QString &c = it.key();
            const double sound = editDistance(key, phoneticKey(c));
            // A name the pupil did not mean: its capital is not the mistake.
            const bool otherName = c.front().isUpper() && c.toLower() != m_form.toLower();
            const double letters = (sound == 0 ? sameSoundLetterWeight : letterWeight) * letterDistance(m_form, c);
            const double score = soundWeight * sound + letters + rarityWeight * rarity(c)
                                 + (c.contains(u' ') ? splitCost : 0)
                                 + (otherName ? otherNameCost : 0) - it.value();
            scored.emplace_back(score, c);
        }
        std::sort(scored.begin(), scored.end());
        QStringList out;
        for (const auto &[score, c] : scored) {
            out.append(c);
            if (out.size() == maxReturned)
                break;
        }
        return out;
    }

private:
    const SuggestionSources &m_sources;
    const QString &m_form;
    QHash<QString, double> m_bonus;
};

} // namespace

bool mayBeShown(const QString &suggestion, const QString &form, const Speller &dictionary)
{
    // Each word of it, between spaces, apostrophes and hyphens.
    QString words = suggestion;
    for (QChar &c : words) {
        if (c == u'\'' || c == u'\u2019' || c == u'-')
            c = u' ';
    }
    for (QStringView part : QStringView(words).split(u' ', Qt::SkipEmptyParts)) {
        if (isRudeWord(part))
            return false;
    }
    if (suggestion.contains(u' ')) {
        for (QStringView part : QStringView(suggestion).split(u' ', Qt::SkipEmptyParts)) {
            if (childWordRank(part) == 0)
                return false;
        }
    }
    const QString plain = QString(suggestion).replace(u'\u2019', u'\'');
    if (const qsizetype elided = elisionLength(plain); elided > 0 && !startsWithVowelSound(plain.mid(elided)))
        return false;
    if (plain.contains(u'-') && !dictionary.holdsEntry(plain)) {
        const bool pupilsLetters = QString(plain).remove(u'-').compare(form, Qt::CaseInsensitive) == 0;
        if (pupilsLetters || !isHyphenedPronoun(plain.mid(plain.lastIndexOf(u'-') + 1)))
            return false;
    }
    return true;
}

QStringList childSuggestions(const SuggestionSources &sources, const QString &form)
{
    if (form.isEmpty() || form.size() > maxWordLength)
        return {};
    const Speller &dictionary = sources.dictionary;
    Candidates candidates(sources, form);
    const QString lower = form.toLower();

    if (sources.quick) {
        for (const QString &s : sources.quick->suggestions(form).mid(0, 15))
            candidates.addKnown(s, quickSourceBonus);
    }
    if (sources.slow) {
        for (const QString &s : sources.slow->suggestions(form))
            candidates.addKnown(s, slowSourceBonus);
    }

    // The child's words that sound the same, or nearly.
    const QString key = phoneticKey(form);
    for (const KeyedWord &w : keyedChildWords()) {
        if (std::abs(w.key.size() - key.size()) > 1)
            continue;
        const int sound = editDistance(key, w.key);
        if (sound == 0 || (sound == 1 && letterDistance(lower, w.word) <= 2.0))
            candidates.addKnown(w.word);
    }

    for (const QString &s : soundAlikes(lower, maxSoundAlikes))
        candidates.addKnown(s);

    // A name or a place written without its capital.
    if (!dictionary.isCorrect(lower)) {
        QString capital = lower;
        capital[0] = capital[0].toUpper();
        candidates.addKnown(capital);
    }

    // Words glued together, an elision glued to its word ("larbre").
    for (qsizetype i = 1; i < lower.size(); ++i) {
        const QString left = lower.left(i);
        const QString right = lower.mid(i);
        if (childWordRank(left) > 0 && childWordRank(right) > 0 && dictionary.isCorrect(right))
            candidates.addKnown(left + u' ' + right);
        // Three words glued ("ilya", "toutàcoup").
        for (qsizetype j = 1; childWordRank(left) > 0 && j < right.size(); ++j) {
            if (childWordRank(right.left(j)) > 0 && childWordRank(right.mid(j)) > 0)
                candidates.addKnown(left + u' ' + right.left(j) + u' ' + right.mid(j));
        }
        if (const QString elided = left + u'\'';
            elisionLength(elided + right) == elided.size() && startsWithVowelSound(right)) {
            candidates.addKnown(elided + right, wholeFormBonus);
            for (const QString &s : soundAlikes(right, 30))
                candidates.addKnown(elided + s, wholeFormBonus);
        }
    }

    // A hyphenated word typed without its hyphens ("arcenciel").
    if (sources.compounds) {
        QString letters = withoutAccents(lower);
        letters.remove(u'-');
        letters.remove(u' ');
        for (const QString &s : sources.compounds->value(letters))
            candidates.addKnown(s, wholeFormBonus);
    }
    return candidates.ranked();
}
