#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The words that usually follow a word or two words in pupils' writing, best
// first (prediction/mots/suites.txt): "il" → "était", "a"…; "." stands for
// the start of a sentence. Keys and words in small letters.
QHash<QString, QStringList> usualNextWords();
