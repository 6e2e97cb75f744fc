#pragma once

#include <QString>

// Reads a mark's explanation to the pupil with the program's voice
// (speechEngine()), starting the voice if it is not yet made. The menu's
// "Écouter l'explication".
void sayExplanation(const QString &explanation);
