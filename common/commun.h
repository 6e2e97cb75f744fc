#pragma once

#include <QString>

// String routines shared by the windows.
namespace Commun {

// Every occurrence of Cherche in Texte replaced by Par, left to right, in one
// pass: what a replacement puts in is not searched again, so replacing two
// spaces by one turns three spaces into two. Cherche must not be empty.
QString Fn_Remplace(const QString &Texte, const QString &Cherche, const QString &Par);

// Text without its leading and trailing spaces (spaces only, not tabs), as
// the author's name and the parameter script's values are stripped.
QString trimSpaces(const QString &text);

} // namespace Commun
