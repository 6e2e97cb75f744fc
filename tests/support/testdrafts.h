#pragma once

#include <QDir>
#include <QStandardPaths>

// Drafts go to this test program's own data folder (Qt's test mode), emptied
// before each test: no test reads or writes a user's drafts, nor sees those
// another test left.
inline void brouillonsDeTest()
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}
