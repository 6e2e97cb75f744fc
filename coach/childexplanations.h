#pragma once

#include "homophonecoach.h"

#include <QString>

// What the pupil reads and hears about a mistake: in child words, speaking
// to the pupil with "tu", with the trick the classroom teaches. written is
// the text marked (for a plural, the number or the little word before the
// noun), right what to write instead.
QString childExplanation(CoachKind kind, const QString &written, const QString &right);

// The child's explanation of a grammar checker's message (Grammalecte's most
// frequent kinds: agreement, conjugation, participles, capitals…), or an
// empty text for a message of another kind.
QString childExplanationOfChecker(const QString &message);
