/*
 * Routes each folder pick through one installed chooser, the system's dialog until
 * setFolderChooser installs another; passing nullptr puts the dialog back.
 */
#include "folderchooser.h"

#include <QFileDialog>

namespace {

class SystemFolderChooser final : public FolderChooser
{
public:
    QString chooseFolder(QWidget *parent, const QString &title, const QString &start) override
    {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }
};

SystemFolderChooser systemChooser;
// Starts on the static system chooser, so chooseFolder always has a target.
FolderChooser *installed = &systemChooser;

} // namespace

void setFolderChooser(FolderChooser *chooser)
{
    installed = chooser ? chooser : &systemChooser;
}

QString chooseFolder(QWidget *parent, const QString &title, const QString &start)
{
    return installed->chooseFolder(parent, title, start);
}
