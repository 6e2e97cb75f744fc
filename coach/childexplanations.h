#pragma once

#include "homophonecoach.h"

#include <QString>

// What the pupil reads and hears about a mistake: in child words, speaking
// to the pupil with "tu", with the trick the classroom teaches. written is
// the text marked (for a plural, the number or the little word before the
// noun), right what to write instead.
QString childExplanation(CoachKind kind, const QString &written, const QString &right);
