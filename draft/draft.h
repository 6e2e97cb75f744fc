#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The main window's story in progress, as much as it takes to show it again
// exactly: the template's encoded lines travel with it, so a template gone
// or changed since does not matter.
struct StoryDraft {
    // The main window's tables: 999 encoded lines, answers 0 to 300.
    static constexpr int MaxLines = 999;
    static constexpr int AnswerSlots = 301;

    QString templateName;                      // as the template list shows it
    QStringList lines;                         // LignesTrame 1..NbLignes
    int questions = 0;                         // NbQuestions
    std::array<QString, AnswerSlots> answers;  // Reponses
    int currentQuestion = 0;                   // QuestionCourante
    QString text;                              // Saisie_Récit
    QString author;                            // the author box
    QString counter;                           // the counter as shown ("2/5")
    bool templateListEnabled = true;
    bool authorShown = false;
    bool previousEnabled = true;
    bool nextEnabled = true;

    bool operator==(const StoryDraft &) const = default;

    // The answers with the text on screen in the current question's place:
    // what an export would take.
    std::array<QString, AnswerSlots> storedAnswers() const;
    // Questions of the template that hold an answer.
    int answered() const;
    // Something typed or chosen: an answer, the text on screen, an author.
    bool hasWork() const;
};

// Same answers, author and template lines: moving between questions changes
// no work.
bool sameWork(const StoryDraft &a, const StoryDraft &b);

// The editor's unsaved text and what it was opened with.
struct EditorDraft {
    QString parameters;    // the parameter script it was opened with
    QString folder;        // CheminDestination
    QString fileName;      // NomFichier
    QString typedName;     // the name box
    bool libraryCopy = false;
    QString openedFile;    // the file it opened, which a save may replace
    QString lastSaved;     // the file it last saved
    QByteArray rtf;        // the text, as writeRtf writes it

    bool operator==(const EditorDraft &) const = default;
};

// The start-up question that offers drafts back, in a child's French;
// either may be missing (not both). templateThere: the story's template is
// still in the template list.
QString draftOffer(const StoryDraft *story, bool templateThere, const EditorDraft *editor);

// An editor draft as far as the program trusts it (a draft is a file anyone
// may have written): its text, its name made safe, and the library box; the
// folder is the stories folder whatever the draft named, and what it opened
// or last saved is kept only when it lies there. Its parameters are left
// out: the window that opens it writes them again, its own sizes and the
// class library with them.
EditorDraft withinStoriesFolder(const EditorDraft &draft, const QString &storiesFolder);

// Told once at start when drafts were damaged or refused and set aside.
QString draftsSetAsideNotice();
// Told once when a draft cannot be written, until one is written again.
QString draftNotWrittenNotice();
