#pragma once

#include "fic_gestionfichiers.h"

#include <QString>

// The class's settings, kept in "fablotin.ini" beside the program (INI,
// UTF-8), section [Classe]. A teacher may write it by hand: folders with "\"
// or "/", with or without a separator at the end, a value being the rest of
// its line. A missing or damaged file, or a key left out, means the default.
struct ClassSettings {
    // Folders end in "/" when set; empty means the default.
    QString dossierBibliotheque;  // none by default
    bool copieBibliotheque = false; // the library box starts ticked
    QString dossierRecits;          // the program folder by default
    QString dossierTrames;          // the program folder by default

    bool operator==(const ClassSettings &) const = default;
};

inline constexpr QStringView classSettingsFileName = u"fablotin.ini";

// programFolder ends in "/".
QString classSettingsPath(const QString &programFolder);

ClassSettings readClassSettings(const QString &programFolder);

// Writes the four keys through the checked write, so a half-written file
// never replaces a good one; the teacher's other lines stay. Folders are
// written with the platform's separators.
Fic_GestionFichiers::WriteResult writeClassSettings(const QString &programFolder, const ClassSettings &settings);

// A folder as typed or read ("C:\Ecole\Recits", "/srv/recits/"): "/" as
// separator, ending in "/"; empty stays empty.
QString folderPath(const QString &typed);

// Where templates are listed and read.
QString templatesFolder(const ClassSettings &settings, const QString &programFolder);

// Where the stories are written: the teacher's folder, else the program
// folder; when that cannot be written (a system folder, a locked school
// image), the user's own documents folder, subfolder "Fablotin", made if
// need be. Tried by creating a file there, since permissions alone do not
// tell on network shares. Ends in "/".
QString storiesFolder(const ClassSettings &settings, const QString &programFolder);

// True when a file can be created in folder (it is then removed).
bool canWriteIn(const QString &folder);
