#include "classsettings.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The class settings as a teacher writes them, by hand or from the teacher's
// window, and the folders the program then works in.
class TestClassSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dossier = std::make_unique<QTemporaryDir>();
        programme = dossier->path() + u'/';
        // The documents folder is the home's: a home of the test's own.
        qputenv("HOME", QFile::encodeName(dossier->path()));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void byHand_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("bibliotheque");
        QTest::addColumn<bool>("copie");
        QTest::addColumn<QString>("recits");

        QTest::newRow("windows paths, no end separator")
            << QByteArray("[Classe]\r\nDossierBibliotheque=C:\\Ecole\\Bibliothèque\r\nCopieBibliotheque=true\r\n"
                          "DossierRecits=\\\\serveur\\CM1\\\r\n")
            << QStringLiteral("C:/Ecole/Bibliothèque/") << true << QStringLiteral("//serveur/CM1/");
        QTest::newRow("linux paths with spaces and a comma")
            << QByteArray("[Classe]\nDossierBibliotheque = /srv/Notre classe, CM1/\nCopieBibliotheque=false\n")
            << QStringLiteral("/srv/Notre classe, CM1/") << false << QString();
        QTest::newRow("other sections and unknown keys ignored")
            << QByteArray("[Autre]\nDossierRecits=/faux\n[classe]\nDossierRecits=/vrai\nCouleur=bleu\n")
            << QString() << false << QStringLiteral("/vrai/");
        QTest::newRow("damaged file")
            << QByteArray("\xff\xfe\x00garbage=\n[Classe\n===\n", 16) << QString() << false << QString();
        QTest::newRow("empty file") << QByteArray() << QString() << false << QString();
    }

    void byHand()
    {
        QFETCH(QByteArray, ini);
        QFile fichier(classSettingsPath(programme));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(ini);
        fichier.close();

        QFETCH(QString, bibliotheque);
        QFETCH(bool, copie);
        QFETCH(QString, recits);
        const ClassSettings lus = readClassSettings(programme);
        QCOMPARE(lus.dossierBibliotheque, bibliotheque);
        QCOMPARE(lus.copieBibliotheque, copie);
        QCOMPARE(lus.dossierRecits, recits);
    }

    void missingFileMeansDefaults()
    {
        QCOMPARE(readClassSettings(programme), ClassSettings{});
        QCOMPARE(templatesFolder(ClassSettings{}, programme), programme);
        QCOMPARE(storiesFolder(ClassSettings{}, programme), programme);
    }

    // What the teacher's window writes reads back the same, and stays a file
    // a teacher can read: one key a line, no escapes in a plain path.
    void writtenThenRead()
    {
        ClassSettings reglages;
        reglages.dossierBibliotheque = QStringLiteral("/srv/Bibliothèque de l'école, CM1/");
        reglages.copieBibliotheque = true;
        reglages.dossierRecits = QStringLiteral("/home/élève/Récits/");
        reglages.dossierTrames = QStringLiteral("/srv/trames/");
        const auto ecrit = writeClassSettings(programme, reglages);
        QVERIFY2(ecrit.ok, qPrintable(ecrit.reason));
        QCOMPARE(readClassSettings(programme), reglages);

        QFile fichier(classSettingsPath(programme));
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(fichier.readAll());
        QVERIFY2(texte.contains(u"[Classe]"), qPrintable(texte));
        QVERIFY2(texte.contains(u"DossierTrames=/srv/trames/"), qPrintable(texte));
    }

    void writingKeepsTheTeachersLines()
    {
        QFile fichier(classSettingsPath(programme));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write("; Classe de Mme Roux\r\n[Classe]\r\nDossierRecits=/ancien\r\nDossierRecits=/ancien2\r\n"
                      "[Autre]\r\nCle=valeur\r\n");
        fichier.close();

        ClassSettings reglages;
        reglages.dossierRecits = QStringLiteral("/nouveau/");
        QVERIFY(writeClassSettings(programme, reglages).ok);
        QCOMPARE(readClassSettings(programme), reglages);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(fichier.readAll());
        QVERIFY2(texte.startsWith(u"; Classe de Mme Roux\r\n[Classe]\r\n"), qPrintable(texte));
        QVERIFY2(texte.endsWith(u"[Autre]\r\nCle=valeur\r\n"), qPrintable(texte));
        QVERIFY2(!texte.contains(u"ancien"), qPrintable(texte));
    }

    void storiesFolderFallsBackToDocuments()
    {
        ClassSettings reglages;
        reglages.dossierRecits = programme + QStringLiteral("absent/");
        const QString documents = storiesFolder(reglages, programme);
        QVERIFY2(documents.startsWith(dossier->path()) && documents.endsWith(u"/Fablotin/"), qPrintable(documents));
        QVERIFY(QFileInfo(documents).isDir());
        QVERIFY(canWriteIn(documents));
        QVERIFY(!canWriteIn(reglages.dossierRecits));
    }

private:
    std::unique_ptr<QTemporaryDir> dossier;
    QString programme;
};

QTEST_GUILESS_MAIN(TestClassSettings)
#include "tst_classsettings.moc"
