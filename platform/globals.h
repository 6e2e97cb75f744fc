#pragma once

#include <QString>

// The three strings that every window shares.
extern QString TitreAppli;    // "Conteval", shown in the editor's caption
extern QString FinDeLigne;    // CR LF, used wherever text is joined line by line
extern QString ScriptEchange; // parameters handed from the main window to the editor and back

// Sets TitreAppli and FinDeLigne, as every window that the program starts
// with does first: messages join their lines with FinDeLigne.
void setSharedStrings();
