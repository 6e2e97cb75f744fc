#include "draft.h"

std::array<QString, StoryDraft::AnswerSlots> StoryDraft::storedAnswers() const
{
    std::array<QString, AnswerSlots> stored = answers;
    if (currentQuestion >= 0 && currentQuestion < AnswerSlots)
        stored[std::size_t(currentQuestion)] = text;
    return stored;
}

int StoryDraft::answered() const
{
    const auto stored = storedAnswers();
    int count = 0;
    for (int n = 1; n <= questions && n < AnswerSlots; ++n)
        count += stored[std::size_t(n)].isEmpty() ? 0 : 1;
    return count;
}

bool StoryDraft::hasWork() const
{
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
    return a.storedAnswers() == b.storedAnswers() && a.author == b.author && a.lines == b.lines
           && a.questions == b.questions && a.templateName == b.templateName;
}

QString draftOffer(const StoryDraft *story, bool templateThere, const EditorDraft *editor)
{
    QString text;
    if (story) {
        const int answered = story->answered();
        QString progress = QStringLiteral("pas encore de réponse");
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
