#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TemplateQuestion;

// What a teacher should know about a template file before the pupils open
// it: whether the main window takes it at all, and what looks like a slip.

struct TemplateFinding {
    enum class Kind {
        // The main window refuses the template.
        Unreadable,
        Empty,
        TooManyLines,
        TooManyQuestions,
        // The main window opens it, but the pupils meet something wrong.
        NotATemplate,
        MistypedSeparator,
        BlankQuestion,
        BlankProposal,
        QuestionTooLong,
        LineBreakInLine,
    };

    Kind kind;
    int line = 0;     // in the file, from 1; 0 for the whole file
    QString text;     // what is wrong, in French, as the end of a sentence

    bool operator==(const TemplateFinding &) const = default;
};

// "Ligne 4 : " and the finding's text, or the text alone for the whole file.
QString describe(const TemplateFinding &finding);

// True for the findings that make the main window refuse the template.
bool refusesTemplate(TemplateFinding::Kind kind);

// The findings on a template's bytes, whole-file ones first, then by line;
// empty when the template is fine. Needs a QGuiApplication: a prompt is
// measured in the main window's font.
QList<TemplateFinding> checkTemplate(const QByteArray &bytes);

// The same for the template file at path, which may not be readable.
QList<TemplateFinding> checkTemplateFile(const QString &path);

// True when the line holds nothing but spaces or invisible characters.
bool isBlank(const QString &line);

// Why the template editor must not save these questions, one French sentence
// each; empty when it may. What the main window refuses (no question, too
// many questions or lines), a question without prompt, a blank proposal, and
// a text that would read as a separator.
QStringList editorRefusals(const QList<TemplateQuestion> &questions);
