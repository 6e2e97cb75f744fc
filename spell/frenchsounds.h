#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How a French word sounds, written in a few symbols: words a child could
// spell from the same sounds get the same key ("contan", "content" and
// "contant" all give "k3t1"). Silent letters, doubled consonants, h and
// accents that do not change the sound leave no trace; an, en, am, em give
// one sound, as do é, er, ez, ai, et; o, au, eau; s, ss, c, ç, z; c, qu, k;
// f, ph; in, ain, ein, un. Spaces, hyphens and apostrophes are ignored.
QString phoneticKey(QStringView word);

// The word's letters without their accents, in small letters ("Élève": "eleve").
QString withoutAccents(QStringView word);

// How far apart two spellings are for a child's hand: an edit distance where
// an accent added, dropped or changed, a letter doubled or undoubled, a silent
// h, a final e, an apostrophe or a hyphen cost little, and two letters
// swapped cost less than two changes. Case is ignored.
double letterDistance(QStringView typed, QStringView word);

// The usual edit distance (insert, delete, change one symbol), for keys.
int editDistance(QStringView a, QStringView b);

// Spellings that sound like the word: each way of writing one of its sounds
// (an, en, em; é, er, ez, ai, et; o, au, eau; s, ss, c, ç; c, qu, k; f, ph;
// in, ain, ein; ill, y; single or doubled consonants; an accent; a silent
// final letter) replaced by another, once or twice. Most are not words:
// the caller keeps those the dictionary knows. At most limit, the nearest
// (one change) first.
QStringList soundAlikes(const QString &word, int limit);
