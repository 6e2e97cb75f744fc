#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Story templates: plain text files of the program folder (Windows-1252, or
// UTF-8 as Linux editors write them), one block of lines per question, blocks
// parted by lines that begin with "----".

// The room the main window has for one template: the question number is
// written with three digits and the answers table holds 300 questions.
constexpr int MaxLignesTrame = 999;
constexpr int MaxQuestions = 300;

struct TemplateContent {
    enum class Error { None, TooManyLines, TooManyQuestions };

    // Encoded lines, in file order: "001Q prompt", "001R proposal", ...
    QStringList lines;
    int questions = 0;
    Error error = Error::None;
};

// The bytes of the template file at path. Only an ordinary file is read (a
// link to one counts): anything else put in a template's place, a named pipe
// above all, is refused at once rather than waited on.
struct TemplateFile {
    enum class Error { None, CannotOpen, CannotRead };

    QByteArray bytes;
    Error error = Error::None;
};
TemplateFile readTemplateFile(const QString &path);

// Splits a template's bytes into its encoded lines. The bytes are UTF-8 when
// they begin with its byte-order mark, or when they are valid UTF-8 and not
// all ASCII; Windows-1252 otherwise. A line ends at CR or CR LF, and a lone LF
// stays in the text; in a file without any CR, a line ends at LF. Reading
// stops at the first line or separator that goes past the limits above, with
// error set.
TemplateContent readTemplate(const QByteArray &bytes);

// The names of the "*.txt" templates of a folder (letter case not counting):
// ordinary visible files only, no folders. Sorted by name, letter case not
// counting, then letter case counting so the order never depends on the disk.
QStringList listTemplates(const QString &folder);
