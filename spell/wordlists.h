#pragma once

#include <QStringList>
#include <QStringView>

// The words of children's books and pupils' writing, most common first
// (spell/mots/mots_enfants.txt). 1 for the most common, 0 for a word not
// listed; case is ignored.
int childWordRank(QStringView word);
// How many words the list holds.
int childWordCount();
// The listed words, most common first.
const QStringList &childWords();

// A rude or insulting word (spell/mots/grossiers.txt), never offered to a
// pupil; case is ignored.
bool isRudeWord(QStringView word);
