#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Story templates: plain text files of the program folder (Windows-1252,
// UTF-8 as Linux editors write them, or UTF-16 as Notepad's "Unicode"), one
// block of lines per question, blocks parted by lines that begin with "----".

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

// Splits a template's bytes into its encoded lines. The bytes are UTF-16 when
// they begin with its byte-order mark (either byte order); UTF-8 when they
// begin with its byte-order mark, or when they are valid UTF-8 and not all
// ASCII; Windows-1252 otherwise. A line ends at CR or CR LF, and a lone LF
// stays in the text; in a file without any CR, a line ends at LF. Reading
// stops at the first line or separator that goes past the limits above, with
// error set.
TemplateContent readTemplate(const QByteArray &bytes);

// The names of the "*.txt" templates of a folder (letter case not counting):
// ordinary visible files only, no folders. Sorted by name, letter case not
// counting, then letter case counting so the order never depends on the disk.
QStringList listTemplates(const QString &folder);

// The text of a template's bytes, decoded as readTemplate does.
QString templateText(const QByteArray &bytes);

// A line that parts two questions: its first four characters are "----".
bool isSeparator(QStringView line);

// A template's text as the teacher wrote it, with no limit: its blocks in
// file order, each with its lines (separators left out) and their numbers
// in the file, from 1, as readTemplate splits them.
struct TemplateLine {
    int number = 0;
    QString text;
};
struct TemplateBlock {
    int separatorLine = 0; // the separator that opens the block; 0 for the first
    QList<TemplateLine> lines;
};
QList<TemplateBlock> templateBlocks(const QString &text);

// One question as the template editor holds it.
struct TemplateQuestion {
    QString prompt;
    QStringList proposals;

    bool operator==(const TemplateQuestion &) const = default;
};

// The file of these questions: the prompt, its proposals, "----" between two
// questions, every line ending in CR LF; in Windows-1252 when every character
// has a byte there, else in UTF-8 with its byte-order mark.
QByteArray writeTemplate(const QList<TemplateQuestion> &questions);
