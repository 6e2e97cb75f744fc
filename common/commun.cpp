/*
 * Two string helpers: a one-pass replace that copies the unmatched stretches between matches, and
 * a trim of plain spaces.
 */
#include "commun.h"

namespace Commun {

QString Fn_Remplace(const QString &Texte, const QString &Cherche, const QString &Par)
{
    // An empty Cherche counts as no match, so Texte comes back as it is instead of the loop never
    // ending.
    const qsizetype first = Cherche.isEmpty() ? -1 : Texte.indexOf(Cherche);
    // Nothing to replace: the text itself, shared rather than copied.
    if (first < 0)
        return Texte;
    QString r;
    r.reserve(Texte.size());
    qsizetype from = 0;
    for (qsizetype p = first; p >= 0; p = Texte.indexOf(Cherche, from)) {
        r += QStringView(Texte).mid(from, p - from);
        r += Par;
        // Because the search resumes past the match, "aaa" searched for "aa" gets one replacement,
        // never overlapping ones.
        from = p + Cherche.size();
    }
    r += QStringView(Texte).mid(from);
    return r;
}

QString trimSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace Commun
