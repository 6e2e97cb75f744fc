#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The story the export writes: an RTF document of one paragraph followed by
// the author line, its file name pattern and the editor's parameters.

// The story document for the pupil's texts (questions 1, 2, ... in order; the
// empty ones are left out) and the author as typed. The texts and the author
// are written as RTF text: "\", "{" and "}" escaped, a typed line break as
// \line, a character that Windows-1252 cannot hold as \uN?. Every other
// character is one Windows-1252 character, so Cp1252::encode loses nothing.
QString storyDocument(const QStringList &texts, const QString &author);

// The longest author's part of a story's file name, in the bytes the file
// system counts: well within the 255 a name may hold, with room for the
// temporary name that a later save writes beside the file.
inline constexpr qsizetype maxAuthorNameBytes = 100;

// The pattern for Fn_NomUnique: the author (not stripped) with "_" for each
// space, made safe as a file name and cut to maxAuthorNameBytes, then "??.rtf".
QString storyFilePattern(const QString &author);

// A single-precision number as the parameter script writes it: a leading
// space when it is not negative, up to seven significant digits, "." as the
// decimal separator, a whole number without point or exponent.
QString formatSingle(float value);

// The six lines handed to the editor, each ended by CR LF, the folders with
// the system's separators, each value on its own line. With a library
// (a folder ending in its separator), "[CHEMIN_BIBLIOTHEQUE]" names it, and a
// seventh line "[COPIE_BIBLIOTHEQUE]" says with 1 or 0 whether the editor's
// library box starts ticked.
QString editorScript(const QString &folder, const QString &fileName, QSize outerSize,
                     const QString &library = {}, bool libraryTicked = false);
