/*
 * Sets French as the default locale, then looks for Qt's qtbase_fr catalogue in three folders in
 * turn and installs the first one found. The translator belongs to the application, or is deleted
 * when no folder holds it.
 */
#include "frenchtranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installFrenchTranslation(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto *translator = new QTranslator(&app);
    const QStringList folders = {QCoreApplication::applicationDirPath(),
                                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString &folder : folders) {
        if (translator->load(QStringLiteral("qtbase_fr"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    // Never installed, so it is freed here instead of waiting for the application to go.
    delete translator;
    return false;
}
