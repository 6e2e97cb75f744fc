#pragma once

class QCoreApplication;

// Loads Qt's own French translation (the captions of the standard buttons:
// "Oui", "Non", "Annuler"), from the program folder first, then from Qt's.
// Returns false when none was found; the program then runs with English captions.
bool installFrenchTranslation(QCoreApplication &app);
