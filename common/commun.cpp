#include "commun.h"

namespace Commun {

QString Fn_Remplace(const QString &Texte, const QString &Cherche, const QString &Par)
{
    if (Cherche.isEmpty())
        return Texte;
    QString r;
    r.reserve(Texte.size());
    qsizetype from = 0;
    for (qsizetype p = Texte.indexOf(Cherche); p >= 0; p = Texte.indexOf(Cherche, from)) {
        r += QStringView(Texte).mid(from, p - from);
        r += Par;
        from = p + Cherche.size();
    }
    r += QStringView(Texte).mid(from);
    return r;
}

} // namespace Commun
