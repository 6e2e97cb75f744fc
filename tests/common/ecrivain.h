#pragma once

#include <QByteArray>

// The texts that the writer program saves, one per letter, each a few hundred
// KB and of its own length, so that a file that is not exactly one of them is
// torn.
inline QByteArray texteEcrivain(char lettre)
{
    const int longueur = 300'000 + 1'000 * (lettre - 'a');
    return QByteArrayLiteral("{\\rtf1 ") + QByteArray(longueur, lettre) + '}';
}
