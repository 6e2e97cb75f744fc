/*
 * Turns a detected mistake into a sentence addressed to the pupil. childExplanation picks a fixed
 * French sentence from the coach's kind and the lower-cased correction, and builds the sentence
 * from the pupil's own words for the -er and plural kinds. childExplanationOfChecker scans a table
 * of message fragments in order and returns the sentence of the first entry whose fragments both
 * appear in the checker's message. It returns an empty text when no entry matches.
 */
#include "childexplanations.h"

namespace {

// Wraps text in French guillemets with a space inside each, giving « mot ».
QString quoted(const QString &text)
{
    return u"« "_qs + text + u" »"_qs;
}

} // namespace

QString childExplanation(CoachKind kind, const QString &written, const QString &right)
{
    // The correction is lowered once because mark() capitalises it after a capitalised word, so an
    // "A" proposed at a sentence start still compares equal to "a".
    const QString r = right.toLower();
    switch (kind) {
    case CoachKind::AOuA:
        // Within each kind, the sentence is chosen by which member of the pair is the correct
        // word. The final return of the case covers the other member and any other value.
        if (r == u"a")
            return u"Peux-tu dire « avait » à la place ? Oui : écris « a » sans accent."_qs;
        return u"Peux-tu dire « avait » à la place ? Non : écris « à » avec un accent."_qs;
    case CoachKind::EtOuEst:
        if (r == u"est")
            return u"Peux-tu dire « était » à la place ? Oui : écris « est »."_qs;
        return u"Peux-tu dire « et puis » à la place ? Oui : écris « et »."_qs;
    case CoachKind::SonOuSont:
        if (r == u"sont")
            return u"Peux-tu dire « étaient » à la place ? Oui : écris « sont »."_qs;
        return u"Peux-tu dire « mon » à la place ? Oui : écris « son »."_qs;
    case CoachKind::OnOuOnt:
        if (r == u"ont")
            return u"Peux-tu dire « avaient » à la place ? Oui : écris « ont »."_qs;
        return u"Peux-tu dire « il » à la place ? Oui : écris « on »."_qs;
    // Three spellings are tested by name here; anything else, such as "s'est", falls through to
    // the last sentence.
    case CoachKind::CesSesCest:
        if (r == u"ses")
            return u"Ce sont les siens : écris « ses ». Tu peux dire « ses pattes à lui »."_qs;
        if (r == u"ces")
            return u"Tu peux montrer du doigt : « ces jours-là ». Écris « ces »."_qs;
        if (r == u"c'est")
            return u"Peux-tu dire « cela est » à la place ? Oui : écris « c'est »."_qs;
        return u"Il le fait à lui-même : écris « s'est ». Tu peux dire « il s'était »."_qs;
    case CoachKind::LeurOuLeurs:
        if (r == u"leur")
            return u"Devant un verbe, « leur » veut dire « à eux » : il ne prend jamais de « s »."_qs;
        return u"Le nom d'après est au pluriel : écris « leurs » avec un « s »."_qs;
    case CoachKind::OuOuOu:
        if (r == u"où")
            return u"Peux-tu dire « ou bien » à la place ? Non : c'est le lieu ou le moment, écris « où » avec un accent."_qs;
        return u"Peux-tu dire « ou bien » à la place ? Oui : écris « ou » sans accent."_qs;
    case CoachKind::CeOuSe:
        if (r == u"se")
            return u"Devant un verbe, écris « se » : tu peux dire « je me lave », « il se lave »."_qs;
        return u"Devant un nom ou « qui », « que », écris « ce » : tu peux dire « ce chat-là »."_qs;
    case CoachKind::LaLaLa:
        if (r == u"là")
            return u"Peux-tu dire « ici » à la place ? Oui : écris « là » avec un accent."_qs;
        if (r == u"l'a")
            return u"Peux-tu dire « l'avait » à la place ? Oui : écris « l'a »."_qs;
        return u"Devant un nom, écris « la » sans accent : « la maison »."_qs;
    case CoachKind::MesOuMais:
        if (r == u"mais")
            return u"Peux-tu dire « pourtant » à la place ? Oui : écris « mais »."_qs;
        return u"Ce sont les tiens, à toi qui écris : tu peux dire « mon » ou « ma ». Écris « mes »."_qs;
    case CoachKind::ErOuE:
        // The correction is quoted lowered, so "Manger" at a sentence start appears as « manger ».
        if (r.endsWith(u"er"))
            return u"Peux-tu dire « prendre » à la place ? Oui : écris "_qs + quoted(r) + u" avec « er »."_qs;
        return u"Après « il a », on écrit « mangé » : tu peux dire « il a pris ». Écris "_qs + quoted(r) + u"."_qs;
    // For plurals, written is the number before the noun, so "Trois" with "chats" gives « trois »
    // and « trois chats ». The example reuses the pupil's own words.
    case CoachKind::PluralNumber:
        return u"Après "_qs + quoted(written.toLower()) + u", il y en a plusieurs : le nom prend un « s » : "_qs
               + quoted(written.toLower() + u' ' + r) + u"."_qs;
    case CoachKind::PluralDeterminer:
        return u"Après "_qs + quoted(written.toLower()) + u", le nom prend un « s » : « les enfants »."_qs;
    }
    // Reached only for a kind value that none of the cases above handles; it gives an empty
    // explanation.
    return {};
}

namespace {

// Grammalecte's messages, recognised by their words, in the order tried.
struct CheckerKind {
    // A fragment the checker's message must contain, compared without regard to case.
    const char16_t *contains;
    // A second fragment the message must also contain for this entry to apply.
    const char16_t *andContains; // or empty
    // The sentence returned for a matching message.
    const char16_t *explanation;
};

// The first matching entry wins, so the participle entry, which also needs "avoir", comes before
// the broader verb entries. The two "Accord de nombre" entries are told apart by a second word, so
// plural and singular messages get opposite advice. The two hyphen entries differ only in their
// apostrophe, typographic or straight, so either spelling of the message matches.
const CheckerKind checkerKinds[] = {
    {u"participe passé", u"avoir",
     u"Après « il a », on écrit « mangé » : tu peux dire « il a pris »."},
    {u"infinitif", u"",
     u"Peux-tu dire « prendre » à la place ? Oui : le verbe finit par « er », comme « manger »."},
    {u"Accord de nombre", u"pluriel",
     u"Ils sont plusieurs : le mot prend la marque du pluriel, souvent un « s » : « les enfants »."},
    {u"Accord de nombre", u"singulier",
     u"Il n'y en a qu'un : le mot ne prend pas de « s » : « un enfant »."},
    {u"Accord de genre", u"",
     u"Ce mot va avec un nom : il change avec lui, comme dans « un petit garçon », « une petite fille »."},
    {u"personne du pluriel", u"",
     u"Qui fait l'action ? Ils sont plusieurs : le verbe finit souvent par « nt », comme « ils mangent »."},
    {u"personne du singulier", u"",
     u"Qui fait l'action ? Cherche-le dans ta phrase : le verbe va avec lui, comme « il mange »."},
    {u"Conjugaison", u"",
     u"Qui fait l'action ? Cherche-le dans ta phrase : le verbe va avec lui, comme « je mange », « ils mangent »."},
    {u"majuscule", u"",
     u"Une phrase commence par une majuscule, et un prénom aussi : « Léa »."},
    {u"trait d’union", u"",
     u"Mets un petit trait « - » entre ces mots, comme dans « vingt-deux »."},
    {u"trait d'union", u"",
     u"Mets un petit trait « - » entre ces mots, comme dans « vingt-deux »."},
    {u"Confusion", u"",
     u"Ces mots se disent pareil mais ne s'écrivent pas pareil : essaie chaque mot proposé dans ta phrase."},
};

} // namespace

QString childExplanationOfChecker(const QString &message)
{
    // Entries are tried in table order. A message that matches none of them reaches the empty
    // result below.
    for (const CheckerKind &kind : checkerKinds) {
        if (message.contains(QStringView(kind.contains), Qt::CaseInsensitive)
            && message.contains(QStringView(kind.andContains), Qt::CaseInsensitive))
            return QString::fromUtf16(kind.explanation);
    }
    return {};
}
