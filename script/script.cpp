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

// Where the first line that begins with the key starts, -1 when none does.
// The same key inside a value is text, never the key.
qsizetype keyAt(const QString &s, const QString &key)
{
    for (qsizetype line = 0; line < s.size();) {
        if (QStringView(s).sliced(line).startsWith(key))
            return line;
        const qsizetype end = s.indexOf(crlf, line);
        if (end < 0)
            break;
        line = end + crlf.size();
    }
    return -1;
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
    const qsizetype p = keyAt(s, Cle);
    if (p < 0)
        return {};
    const qsizetype start = p + Cle.size();
    const qsizetype end = valueEnd(s, start);
    return Commun::trimSpaces(s.mid(start, end - start));
}

QString Fn_EcritCle(const QString &Cle, const QString &TexteScript, const QString &Valeur)
{
    const QString s = TexteScript + crlf;
    const qsizetype p = keyAt(s, Cle);
    if (p < 0)
        return TexteScript;
    const qsizetype start = p + Cle.size();
    const qsizetype end = valueEnd(s, start);
    const QString r = s.left(start) + scriptValue(Valeur) + s.mid(end);
    return r.left(r.size() - crlf.size());
}

QString scriptValue(const QString &Value)
{
    QString value = Value;
    for (QChar &c : value) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return value;
}

QString scriptLine(const QString &Key, const QString &Value)
{
    return Key + scriptValue(Value) + crlf;
}

} // namespace Script
