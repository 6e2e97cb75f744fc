#pragma once

#include "draftstore.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringView>

// Drafts go to this test program's own data folder (Qt's test mode), emptied
// before each test: no test reads or writes a user's drafts, nor sees those
// another test left.
inline void brouillonsDeTest()
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}

// The draft of that kind ("recit", "editeur") left by a copy of the program
// that has ended (as a main window that goes ends its copy), or by an
// earlier version; empty when there is none, or more than one.
inline QString brouillonLaisse(QStringView sorte)
{
    const QDir dossier(Drafts::folder());
    const QString mien = QFileInfo(sorte == u"recit" ? Drafts::storyPath() : Drafts::editorPath()).fileName();
    QStringList noms = dossier.entryList({sorte.toString() + QStringLiteral("*.brouillon")}, QDir::Files | QDir::System);
    noms.removeAll(mien);
    return noms.size() == 1 ? dossier.filePath(noms[0]) : QString();
}
