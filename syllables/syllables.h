#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Written syllables of French words, as reading books teach them in CP and
// CE1. The convention, stated here once:
//   - a final mute e forms its own syllable after a consonant: é-co-le, rou-ge;
//   - a double consonant is split: pom-me, al-ler;
//   - letter groups that make one sound are never split: ch, ph, gn, qu,
//     gu before e/i, ou, au, eau, ai, ei, oi, eu, an, en, in, on, un, ain,
//     ein, oin;
//   - a consonant followed by l or r starts the syllable together: ta-ble,
//     ou-vrir;
//   - between two other consonants, the cut falls between them: par-tir;
//   - "ill"/"ll" heard as in "papillon" stays whole and starts its syllable:
//     pa-pi-llon, fa-mi-lle (but vil-le, mil-le, tran-quil-le, heard as l);
//   - two vowels heard separately are split: po-è-te, a-é-ro-port;
//   - silent final letters stay in the last syllable: pe-tit, ils chan-tent.
// Letters not heard (the final s of plurals, -ent of verbs, final
// consonants such as the t of "petit", the h of "homme", the e after a
// vowel as in "amie") are marked silent. Words no rule catches come from
// exceptions.txt, one cut a line.

struct WordSyllables {
    QList<qsizetype> starts; // where each syllable starts in the word; the first is 0
    QList<bool> silent;      // one per character of the word: not heard
};

// The syllables of one word (letters only; an empty word has none).
WordSyllables cutWord(QStringView word);
// The word's syllables separated by "-": "pe-tit".
QString hyphenated(QStringView word);

// How a stretch of a paragraph is shown: syllables alternate between two
// colours along the paragraph, and silent letters are grey over either.
enum class SyllableShade { First, Second, Silent };
struct SyllableSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    SyllableShade shade = SyllableShade::First;
    bool operator==(const SyllableSpan &) const = default;
};
// The spans of every word of a paragraph, in order; text between words has none.
QList<SyllableSpan> syllableSpans(QStringView paragraph);

// The table of exceptions.txt, built into the library.
extern const char16_t *const syllableExceptionsText;
