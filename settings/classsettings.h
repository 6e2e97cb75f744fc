#pragma once

#include "fic_gestionfichiers.h"

#include <QString>

// The class's settings, kept in "fablotin.ini" beside the program, section
// [Classe]. A teacher may write it by hand, with any editor: in UTF-8 or in
// Windows-1252 (Notepad's "ANSI"), or UTF-16 with its byte-order mark
// (Notepad's "Unicode"); folders with "\" or "/", with or without a separator
// at the end, absolute or relative to the program folder, a value being the
// rest of its line. A missing or damaged file, or a key left out, means the
// default.
struct ClassSettings {
    // Folders end in "/" when set; empty means the default. As read, they
    // are absolute: a relative one is taken from the program folder.
    QString dossierBibliotheque;  // none by default
    bool copieBibliotheque = false; // the library box starts ticked
    QString dossierRecits;          // the program folder by default
    QString dossierTrames;          // the program folder by default

    bool operator==(const ClassSettings &) const = default;
};

inline constexpr QStringView classSettingsFileName = u"fablotin.ini";

// Above this size a file is nobody's settings: it is neither read nor
// rewritten.
inline constexpr qint64 classSettingsMaxBytes = 1 << 20;

// programFolder ends in "/".
QString classSettingsPath(const QString &programFolder);

ClassSettings readClassSettings(const QString &programFolder);

// What became of a save of the settings.
struct ClassSettingsWrite {
    enum class Issue {
        Written,
        // The file there is not one this program may rewrite (too big, not
        // an ordinary file, unreadable): it is left byte for byte as it was.
        FileKept,
        // The write itself failed; the old file is left as it was.
        WriteFailed,
    };
    Issue issue = Issue::Written;
    QString reason; // a French clause to follow a colon, when not written
    bool ok() const { return issue == Issue::Written; }
};

// Writes the four keys through the checked write, so a half-written file
// never replaces a good one. Only the lines of keys whose value changes are
// touched; every other byte (comments, other sections, blank lines, line
// ends, the encoding) stays. Folders are written with the platform's
// separators, as given (a relative folder stays relative).
ClassSettingsWrite writeClassSettings(const QString &programFolder, const ClassSettings &settings);

// A folder as typed or read ("C:\Ecole\Recits", "/srv/recits/"): "/" as
// separator, ending in "/"; empty stays empty.
QString folderPath(const QString &typed);

// The folder as the program uses it: a relative one is taken from the
// program folder, never from the working directory; empty stays empty.
QString folderFrom(const QString &folder, const QString &programFolder);

// Where templates are listed and read: the teacher's folder if set.
QString templatesFolder(const ClassSettings &settings, const QString &programFolder);

// Where the stories are written: the teacher's folder; when that cannot be
// written (gone, unreachable, locked), the program folder; when that cannot
// be written either (a system folder, a locked school image), the user's own
// documents folder, subfolder "Fablotin", made if need be. Tried by creating
// a file there, since permissions alone do not tell on network shares. Ends
// in "/".
QString storiesFolder(const ClassSettings &settings, const QString &programFolder);

// True when a file can be created in folder (it is then removed).
bool canWriteIn(const QString &folder);

// True when folder exists and its list of files can be read.
bool canListFolder(const QString &folder);

// Why the library folder may not take a copy now, as a French clause to
// follow a colon; empty when it may. The library is never made by this
// program: it must be there already. On Linux, a library in a share that the
// system's table of disks (/etc/fstab) mounts is refused while nothing is
// mounted there: the copy would go into the bare folder under the mount,
// where nobody finds it, and vanish from sight once the share comes back.
QString libraryRefusal(const QString &folder);

// Tests name other tables: the disks declared (fstab form) and those mounted
// now (the form of /proc/self/mountinfo). Empty names give back the system's.
void setMountTables(const QString &declared, const QString &mounted);
