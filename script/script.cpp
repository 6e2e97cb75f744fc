#include "script.h"

#include "commun.h"
#include "services.h"

namespace Script {
namespace {

const QString crlf = QStringLiteral("\r\n");

// Where the value starting at start ends: at the next CR LF. A key that
// itself ends inside the final CR LF leaves none; its value then runs to the end.
qsizetype valueEnd(const QString &s, qsizetype start)
{
    const qsizetype end = s.indexOf(crlf, start);
    return end < 0 ? s.size() : end;
}

} // namespace

QString Fn_LitCle(const QString &Cle, const QString &TexteScript)
{
    if (!Cle.startsWith(u'[') || !Cle.endsWith(u']')) {
        showMessage(QStringLiteral("Attention : Erreur dans la clé ") + Cle + crlf
                            + QStringLiteral("Le programme va néanmoins continuer."),
                    MsgStyle::Exclamation, QStringLiteral("Débogage programme."));
    }
    const QString s = TexteScript + crlf;
    const qsizetype p = s.indexOf(Cle);
    if (p < 0)
        return {};
    const qsizetype start = p + Cle.size();
    const qsizetype end = valueEnd(s, start);
    return Commun::trimSpaces(s.mid(start, end - start));
}

QString Fn_EcritCle(const QString &Cle, const QString &TexteScript, const QString &Valeur)
{
    const QString s = TexteScript + crlf;
    const qsizetype p = s.indexOf(Cle);
    if (p < 0)
        return TexteScript;
    const qsizetype start = p + Cle.size();
    const qsizetype end = valueEnd(s, start);
    const QString r = s.left(start) + Valeur + s.mid(end);
    return r.left(r.size() - crlf.size());
}

} // namespace Script
