#pragma once

#include <QString>

class QWidget;

// The system's dialog that picks a folder, behind a seam so that tests can
// answer in its place.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    // The folder picked, or an empty string when the teacher cancels.
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &start) = 0;
};

// Installs the chooser to use (nullptr restores the system's). Not owned.
void setFolderChooser(FolderChooser *chooser);

QString chooseFolder(QWidget *parent, const QString &title, const QString &start);
