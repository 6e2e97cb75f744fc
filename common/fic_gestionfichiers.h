#pragma once

#include <QString>
#include <Qt>

class QFileInfo;

// File routines shared by the windows. Folders end in "/"; names are joined
// to them by plain concatenation.
namespace Fic_GestionFichiers {

// True when the file Chemin can be opened for reading (false for a folder,
// a missing file, an empty name or an unreadable file).
bool Fn_FichierExiste(const QString &Chemin);

// A name made from the pattern Modele, each "?" replaced by a random upper-case
// hexadecimal digit, such that nothing of that name exists in Dossier. Returns
// an empty string when every try met an existing name.
QString Fn_NomUnique(const QString &Dossier, const QString &Modele);

// The bare name: no folder part, nothing from the first "." on.
QString Fn_NomSansExtension(const QString &Nom);

// The outcome of a write: done, or why not as a French clause to follow a
// colon ("le disque est plein").
struct WriteResult {
    bool ok = true;
    QString reason;
};

// Why nothing may be written at Chemin, before anything is tried: a name that
// is a symbolic link would lead the write out of its folder. Empty when the
// write may go ahead.
QString Fn_RefusEcriture(const QString &Chemin);
// The same for a file looked at already: what was found then is read, the
// disk is not asked again.
QString Fn_RefusEcriture(const QFileInfo &Cible);

// Replaces the file Chemin by Contenu completely, or leaves the old file byte
// for byte as it was and says why. Every write of the program goes through it.
// The bytes go first to a temporary copy beside the file, named
// "<name>.fablotin-XXXXXX.tmp" (six random letters or digits), which then
// replaces the file in one step. A process killed midway leaves at most that
// copy, which the next write into the folder removes.
WriteResult Fn_EcritFichier(const QString &Chemin, const QByteArray &Contenu);

// Removes the temporary copies that killed writes left in the folder Dossier,
// never one that a living write, of this process or another, still fills.
// Returns how many went. Costs one reading of the folder when there are none.
int Fn_NettoieTemporaires(const QString &Dossier);

// True for a file that Windows marks as the system's (attribute S); Qt's
// QDir::System means other things and lets it through. False elsewhere.
bool Fn_FichierSysteme(const QString &Chemin);

// A file name's length as the file system counts it: UTF-16 units on Windows
// (NTFS, FAT's long names), bytes elsewhere.
qsizetype Fn_LongueurNom(const QString &Nom);

// File names are compared as the system compares them: regardless of case on
// Windows, exactly elsewhere (QListWidget::findItems and the like).
#ifdef Q_OS_WIN
constexpr Qt::MatchFlags correspondanceNoms = Qt::MatchFixedString;
#else
constexpr Qt::MatchFlags correspondanceNoms = Qt::MatchFixedString | Qt::MatchCaseSensitive;
#endif

// Name with every character that would leave the intended folder, that a
// file name cannot hold, or that hides what the name is (control characters,
// the marks that change the direction of text) replaced by "_", and its
// leading dots too, which would make a hidden file. Keeps "?", which patterns
// use, and every other dot.
QString Fn_NomSur(const QString &Nom);

} // namespace Fic_GestionFichiers
