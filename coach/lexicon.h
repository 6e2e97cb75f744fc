#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <QStringList>

#include <memory>
#include <optional>

// What the French hunspell dictionary says of a word: its kinds, gender,
// number and verb forms, read from the morphological fields of its stem
// (`po:nom is:fem`) and of the suffix rule that made it (`po:ppas is:pl`).
// The coach's only lexicon: the dictionary the program ships, on every system.
namespace WordTag {
enum : quint32 {
    Noun = 1u << 0,
    Adjective = 1u << 1,
    Verb = 1u << 2,           // any form of a verb
    Infinitive = 1u << 3,
    PastParticiple = 1u << 4,
    PresentParticiple = 1u << 5,
    Finite = 1u << 6,         // a conjugated form (indicative, subjunctive, conditional)
    Imperative = 1u << 7,
    Third = 1u << 8,          // third person (with Singular or Plural)
    Masculine = 1u << 9,
    Feminine = 1u << 10,
    Singular = 1u << 11,
    Plural = 1u << 12,
    Determiner = 1u << 13,
    Pronoun = 1u << 14,
    Preposition = 1u << 15,
    Adverb = 1u << 16,
    Conjunction = 1u << 17,
    ProperNoun = 1u << 18,
    Number = 1u << 19,
    Grammatical = 1u << 20,   // a "little word" (po:mg)
    Interjection = 1u << 21,
    FirstSecond = 1u << 22,   // first or second person
};
}

// One way of reading a word: a stem with one of its suffix rules.
struct Reading {
    quint32 tags = 0;
    QString lemma;
};

class Lexicon
{
public:
    // The dictionary's two files; nothing when the .aff has no suffix rule
    // or the .dic no word.
    static std::optional<Lexicon> read(QByteArrayView aff, QByteArrayView dic);

    // Every reading of word, as written (a capital at the start of a sentence
    // is tried in lower case too); empty for a word the dictionary lacks.
    QList<Reading> readings(QStringView word) const;
    // The union of the tags of every reading.
    quint32 tags(QStringView word) const;
    bool isWord(QStringView word) const { return !readings(word).isEmpty(); }

private:
    struct Stem {
        QList<quint16> flags;
        quint32 tags = 0;
    };
    struct Suffix {
        quint16 flag = 0;
        QString strip;
        QString add;
        // The condition on the stem's end, one character class a position.
        QList<QString> condition;
        QList<bool> negated;
        quint32 tags = 0;
    };
    void readingsOf(const QString &word, QList<Reading> &out) const;
    static bool endsLike(const QString &root, const Suffix &suffix);

    QHash<QString, QList<Stem>> m_stems;
    QList<Suffix> m_suffixes;
    QHash<QString, QList<int>> m_suffixesByAdd;
    qsizetype m_longestAdd = 0;
    quint16 m_needAffix = 0;
    quint16 m_forbidden = 0;
};

// The tags of the morphological fields in text (`po:nom is:fem is:pl`).
quint32 morphologyTags(QStringView text);

// The lexicon of the first French dictionary of frenchDictionaries(folders)
// that can be read; nothing when none can. Reads 3 MB and takes a few tenths
// of a second: never on the user-interface thread.
std::shared_ptr<const Lexicon> loadFrenchLexicon(const QStringList &folders);
