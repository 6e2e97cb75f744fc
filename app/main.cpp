#include "fablotin.h"
#include "frenchtranslation.h"
#include "version.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fablotin"));
    QApplication::setApplicationVersion(QStringLiteral(FABLOTIN_VERSION_STRING));
    installFrenchTranslation(app);

    Fablotin window;
    window.show();
    return QApplication::exec();
}
