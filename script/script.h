#pragma once

#include <QString>

// The parameter script: lines of "[KEY]value", each ended by CR LF, by which
// the main window and the editor pass parameters.
namespace Script {

// The value of Cle (brackets included), stripped of leading and trailing
// spaces; empty when the key is absent. Warns when Cle is not bracketed.
QString Fn_LitCle(const QString &Cle, const QString &TexteScript);

// TexteScript with the value of Cle replaced by Valeur (as it is); unchanged
// when the key is absent.
QString Fn_EcritCle(const QString &Cle, const QString &TexteScript, const QString &Valeur);

} // namespace Script
