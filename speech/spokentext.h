#pragma once

#include <QString>
#include <QStringView>

// The words of a sentence as the voice should get them. espeak-ng, and
// speech-dispatcher's symbol handling before it, misread much of what a
// pupil's story holds, so these are spelt out as a French reader says them:
// curly apostrophes made straight, quotation marks and a reply's opening dash
// left out, spaces of any kind made single; titles (M., Mme, Mlle), ordinals
// (1er, 2e, 3ème, XIXe), Roman numerals after a name (Louis XIV), class names
// (CP, CE1, CM2), times (14h30, 8 h 15), temperatures and negative numbers
// (-5 °C), decimals with a comma (3,5), "%", "€" and "n°".
QString spokenText(QStringView sentence);

// A whole number as French words ("quatre-vingt-dix-neuf"), 0 to 999 999.
QString frenchNumber(int n);

// Its ordinal ("premier" or "première", "deuxième", "vingt et unième").
QString frenchOrdinal(int n, bool feminine = false);
