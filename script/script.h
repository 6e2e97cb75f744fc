#pragma once

#include <QString>

// The parameter script: lines of "[KEY]value", each ended by CR LF, by which
// the main window and the editor pass parameters. A key counts only at the
// start of a line, and no value holds a line end: a value (an author's name
// in a file name, a folder) can never pass for a key and change another
// parameter.
namespace Script {

// The value of Cle (brackets included) on the first line that begins with
// it, stripped of leading and trailing spaces; empty when no line begins
// with it. Warns when Cle is not bracketed.
QString Fn_LitCle(const QString &Cle, const QString &TexteScript);

// TexteScript with the value of Cle, on the first line that begins with it,
// replaced by Valeur (as it is, but on one line: see scriptValue); unchanged
// when no line begins with Cle.
QString Fn_EcritCle(const QString &Cle, const QString &TexteScript, const QString &Valeur);

// Value as a script value: each CR and each LF made a space, so that the
// value stays on its line.
QString scriptValue(const QString &Value);

// One line of a script: the key, the value on one line, CR LF.
QString scriptLine(const QString &Key, const QString &Value);

} // namespace Script
