/*
 * Defines the shared strings; setSharedStrings leaves ScriptEchange untouched.
 */
#include "globals.h"

QString TitreAppli;
QString FinDeLigne;
QString ScriptEchange;

void setSharedStrings()
{
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = QStringLiteral("\r\n");
}
