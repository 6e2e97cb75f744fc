#include "fablotin.h"

Fablotin::Fablotin(const QString &programFolder, QWidget *parent)
    : QWidget(parent)
{
    Q_UNUSED(programFolder);
    setObjectName(QStringLiteral("Fablotin"));
}
