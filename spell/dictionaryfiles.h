#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// A hunspell dictionary's two files, read whole, with what they declare
// checked before the spelling library sees them: the library asserts on some
// numbers out of its range, reserves memory by the word count the .dic
// declares, and its compound checks grow exponentially with a word's length.
struct DictionaryFiles {
    QByteArray aff;
    QByteArray dic;
};

// Far above Debian's French dictionary (fr.aff 0.3 MB, fr.dic 2.6 MB, 84,172
// words), yet a bound on what the library builds from them (about twelve
// times the .dic's size).
constexpr qint64 maxAffBytes = qint64(2) * 1024 * 1024;
constexpr qint64 maxDicBytes = qint64(16) * 1024 * 1024;

// Why the .aff cannot be used, or an empty text when it can.
QString affProblem(QByteArrayView aff);
// Why the .dic cannot be used, or an empty text when it can.
QString dicProblem(QByteArrayView dic);
// Why the two cannot be used together: text not in the encoding the .aff
// declares (nuspell allocated gigabytes for an invalid UTF-8 flag).
QString encodingProblem(QByteArrayView aff, QByteArrayView dic);
// Any of the problems above, or an empty text.
QString filesProblem(const DictionaryFiles &files);

// The .aff given and the .dic beside it, checked; nothing when either is
// missing, too big (judged by its size before any read, a sparse file
// included), or declares what the library cannot take. why, if given, says
// what was wrong (in English, for tests and logs).
std::optional<DictionaryFiles> readDictionaryFiles(const QString &affPath, QString *why = nullptr);

// Every French dictionary (its .aff) in the folders given, in order of
// preference, each file once.
QStringList frenchDictionaries(const QStringList &folders);
