/*
 * Helpers around the two saved drafts. StoryDraft folds the on-screen text into its answers for
 * counting and comparing. draftOffer builds the child-facing question from either draft.
 * withinStoriesFolder narrows an editor draft read from disk to what lies in the stories folder.
 * The notices are fixed French texts.
 */
#include "draft.h"

#include "fic_gestionfichiers.h"

#include <QDir>
#include <QFileInfo>

std::array<QString, StoryDraft::AnswerSlots> StoryDraft::storedAnswers() const
{
    std::array<QString, AnswerSlots> stored = answers;
    // The current slot may still hold an older value, so the on-screen text overrides it. A
    // currentQuestion outside 0 to 300 leaves the answers as they are.
    if (currentQuestion >= 0 && currentQuestion < AnswerSlots)
        stored[std::size_t(currentQuestion)] = text;
    return stored;
}

int StoryDraft::answered() const
{
    const auto stored = storedAnswers();
    int count = 0;
    // Only slots 1 to questions are counted, capped at 300 whatever questions says. Slot 0 never
    // counts.
    for (int n = 1; n <= questions && n < AnswerSlots; ++n)
        count += stored[std::size_t(n)].isEmpty() ? 0 : 1;
    return count;
}

bool StoryDraft::hasWork() const
{
    // An author of only whitespace is no work, while any non-empty text or raw answer is.
    if (!text.isEmpty() || !author.trimmed().isEmpty())
        return true;
    for (const QString &answer : answers) {
        if (!answer.isEmpty())
            return true;
    }
    return false;
}

bool sameWork(const StoryDraft &a, const StoryDraft &b)
{
    // The comparison uses stored answers, so text on screen in the current slot equals the same
    // answer stored. The counter, currentQuestion and the button states are ignored.
    return a.storedAnswers() == b.storedAnswers() && a.author == b.author && a.lines == b.lines
           && a.questions == b.questions && a.templateName == b.templateName;
}

QString draftOffer(const StoryDraft *story, bool templateThere, const EditorDraft *editor)
{
    QString text;
    if (story) {
        const int answered = story->answered();
        QString progress = QStringLiteral("pas encore de réponse");
        // With 5 questions, one answer gives "1 réponse sur 5" and three give "3 réponses sur 5".
        if (answered == 1)
            progress = QStringLiteral("1 réponse sur %1").arg(story->questions);
        else if (answered > 1)
            progress = QStringLiteral("%1 réponses sur %2").arg(answered).arg(story->questions);
        if (story->templateName.isEmpty())
            text = QStringLiteral("Tu avais commencé une histoire, %1").arg(progress);
        else
            text = QStringLiteral("Tu avais commencé une histoire : « %1 », %2").arg(story->templateName, progress);
        const QString author = story->author.trimmed();
        if (!author.isEmpty())
            text += QStringLiteral(", par %1").arg(author);
        text += u'.';
        if (!templateThere && !story->templateName.isEmpty())
            text += QStringLiteral(" La trame n'est plus là, mais tes réponses sont gardées.");
        if (editor)
            text += QStringLiteral(" Tu étais en train de la mettre en forme.");
    } else if (editor) {
        text = QStringLiteral("Tu étais en train de mettre en forme une histoire : « %1 ».")
                       .arg(editor->typedName.trimmed());
    }
    return text + QStringLiteral(" Veux-tu la reprendre ?");
}

EditorDraft withinStoriesFolder(const EditorDraft &draft, const QString &storiesFolder)
{
    EditorDraft trusted = draft;
    trusted.parameters.clear();
    trusted.folder = storiesFolder;
    trusted.fileName = Fic_GestionFichiers::Fn_NomSur(draft.fileName);
    const QString there = QDir::cleanPath(storiesFolder);
    const auto inStoriesFolder = [&there](const QString &path) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        // A path is kept only if it names a file directly in the cleaned stories folder. For
        // example, "/s/../s/a.rtf" is kept with folder "/s". Relative paths, "..", and names that
        // Fn_NomSur would change become empty.
        const bool kept = info.isAbsolute() && QDir::cleanPath(info.absolutePath()) == there && !name.isEmpty()
                          && name != u".." && Fic_GestionFichiers::Fn_NomSur(name) == name;
        return kept ? path : QString();
    };
    trusted.openedFile = inStoriesFolder(draft.openedFile);
    trusted.lastSaved = inStoriesFolder(draft.lastSaved);
    return trusted;
}

QString draftsSetAsideNotice()
{
    return QStringLiteral("Fablotin avait gardé une copie de ton travail, mais elle est abîmée : il ne peut pas "
                          "la reprendre. Elle est rangée à part, ton enseignant peut la retrouver.");
}

QString draftNotWrittenNotice()
{
    return QStringLiteral("Attention : Fablotin n'arrive pas à garder une copie de secours de ton travail. Si "
                          "l'ordinateur s'arrête, tu pourrais le perdre. Enregistre ton histoire bientôt et "
                          "préviens ton enseignant.");
}
