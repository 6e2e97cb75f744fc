/*
 * Holds three program-wide strings, empty until code assigns them before opening windows.
 */
#include "globals.h"

QString TitreAppli;
QString FinDeLigne;
QString ScriptEchange;
