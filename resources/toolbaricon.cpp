#include "toolbaricon.h"

QIcon toolbarIcon(const QString &key)
{
#ifdef FABLOTIN_TOOLBAR_PNG
    // QIcon finds the "@2x" picture beside it for high-density screens.
    return QIcon(QStringLiteral(":/toolbar/%1.png").arg(key));
#else
    return QIcon(QStringLiteral(":/toolbar/%1.svg").arg(key));
#endif
}
