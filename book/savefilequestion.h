#pragma once

#include <QString>

class QWidget;

// Asks the teacher where to save a file, as the system's save dialog does
// (it asks before replacing a file). The class book calls askSaveFile; tests
// install a stand-in that answers at once.
class SaveFileQuestion
{
public:
    virtual ~SaveFileQuestion() = default;
    // The chosen file, or empty when the teacher cancels.
    virtual QString ask(QWidget *owner, const QString &caption, const QString &proposed, const QString &filter) = 0;
};

// Installs the question to use (nullptr restores the real one). Not owned.
void setSaveFileQuestion(SaveFileQuestion *question);

QString askSaveFile(QWidget *owner, const QString &caption, const QString &proposed, const QString &filter);
