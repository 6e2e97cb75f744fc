#pragma once

#include "lexicon.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

// The classic mistakes of French primary pupils, each a kind of its own: the
// menu explains each in child words.
enum class CoachKind {
    AOuA,        // a / à
    EtOuEst,     // et / est
    SonOuSont,   // son / sont
    OnOuOnt,     // on / ont
    CesSesCest,  // ces / ses / c'est / s'est
    LeurOuLeurs, // leur / leurs
    OuOuOu,      // ou / où
    CeOuSe,      // ce / se
    LaLaLa,      // la / là / l'a
    MesOuMais,   // mes / mais
    ErOuE,       // manger / mangé
    PluralNumber,     // deux chats
    PluralDeterminer, // les chats
};

// One mistake found: where it lies in the paragraph, the text to put there,
// and what the pupil hears and reads about it.
struct CoachMark {
    qsizetype start = 0;
    qsizetype length = 0;
    QString replacement;
    CoachKind kind = CoachKind::AOuA;
    QString explanation;
};

// Finds the classic homophone and agreement mistakes from the words around
// them. It flags only where the words around leave no doubt: a mark on a
// correct sentence would teach the pupil a mistake.
class HomophoneCoach
{
public:
    explicit HomophoneCoach(std::shared_ptr<const Lexicon> lexicon);

    // The mistakes of a paragraph, in the order of their start.
    QList<CoachMark> check(QStringView paragraph) const;

private:
    std::shared_ptr<const Lexicon> m_lexicon;
};
