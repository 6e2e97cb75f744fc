#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The words a pupil may want next, best first, from what is typed so far:
// the story template's words (its questions and proposals), the pupil's own
// words in this story, then the words children read and write most
// (spell/mots/mots_enfants.txt). Follows the word before where it is cheap:
// plural forms after "les", "des"…; third-person forms after "il", "elle";
// the usual next word after a space (prediction/mots/suites.txt and the
// template's and pupil's own pairs). Forgives spelling by sound ("chval":
// "cheval"). Never a rude word, never the word already typed in full, never
// a word under 3 letters unless taking it saves at least two keys.
// Knows no window.
class WordPrediction
{
public:
    // Which sources are used: all, or the children's list alone by
    // frequency (the baseline the benchmark measures against).
    enum class Mode { Full, FrequencyOnly };

    explicit WordPrediction(Mode mode = Mode::Full);

    // The template's lines (questions and proposals; "----" and empty lines
    // are ignored). Replaces the template before.
    void setTemplate(const QStringList &lines);
    // The pupil's text in this story: its words and pairs of words, added to
    // those learnt before (learn) or replacing them (setStoryText).
    void setStoryText(QStringView text);
    void learn(QStringView text);

    // Up to count words for the word being typed: before is the text before
    // it, prefix the letters typed of it (empty after a space). Each is
    // written as it should stand: a capital at the start of a sentence or
    // where the pupil typed one.
    QStringList predict(QStringView before, QStringView prefix, int count = 5) const;

private:
    struct Word {
        QString form;       // as it is written ("dragon", "Mila")
        QString plain;      // small letters without accents, to find it by prefix
        QString sound;      // phoneticKey
        int childRank = 0;  // 1 for the most common, 0 when not listed
        int templateCount = 0;
        int storyCount = 0;
    };

    int wordIndex(const QString &form);
    void addText(QStringView text, bool fromTemplate);
    void buildPrefixIndex() const;
    double baseScore(const Word &w) const;

    Mode m_mode;
    std::vector<Word> m_words;
    QHash<QString, int> m_byKey;             // small letters → m_words index
    // Pairs: the word before (small letters, "." at a sentence start) → the
    // words after it with how often.
    QHash<QString, QHash<int, int>> m_templatePairs;
    QHash<QString, QHash<int, int>> m_storyPairs;
    QHash<QString, QList<int>> m_usualNext;  // from suites.txt, best first
    int m_childWordCount = 1;
    int m_firstPupilWord = 0;                // words past the child list and suites
    // Indices sorted by plain, for prefix search; rebuilt when words come.
    mutable std::vector<int> m_sorted;
    mutable bool m_sortedValid = false;
};

// The words of a text, in order, in small letters; an elision keeps its
// apostrophe ("l'", "qu'"); "." stands for each sentence end.
QStringList predictionTokens(QStringView text);

// The word as it stands in the text: with a capital at the start of a
// sentence (before is the text before it) or where the prefix typed has one.
QString asWritten(const QString &word, QStringView before, QStringView prefix);

// The template of the story under way, that every window's list offers
// words from (its lines' texts, questions and proposals); revision changes
// with each template set.
void setPredictionTemplate(const QStringList &lines);
const QStringList &predictionTemplate();
int predictionTemplateRevision();
