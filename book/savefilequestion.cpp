/*
 * Sends every save-file question through one replaceable pointer. The pointer starts at a wrapper
 * around Qt's save dialog and returns to it when setSaveFileQuestion receives nullptr.
 */
#include "savefilequestion.h"

#include <QFileDialog>

namespace {

class QtSaveFileQuestion final : public SaveFileQuestion
{
public:
    QString ask(QWidget *owner, const QString &caption, const QString &proposed, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(owner, caption, proposed, filter);
    }
};

QtSaveFileQuestion qtQuestion;
SaveFileQuestion *current = &qtQuestion;

} // namespace

void setSaveFileQuestion(SaveFileQuestion *question)
{
    // The pointer is never left null, so askSaveFile can call through it without a check.
    current = question ? question : &qtQuestion;
}

QString askSaveFile(QWidget *owner, const QString &caption, const QString &proposed, const QString &filter)
{
    return current->ask(owner, caption, proposed, filter);
}
