/*
 * Checks how the class settings file in the program folder is read and written: the folder keys
 * and library flag of its [Classe] section, how a written folder becomes the one used, which
 * folder takes over when one cannot be written, and when a library copy is refused. init gives
 * each test a new temporary folder, used both as the program folder and as HOME, so the documents
 * fallback lands inside it too. The private helpers ecrit and contenu put raw bytes in the
 * settings file and read them back, so a test can set a file, call readClassSettings or
 * writeClassSettings, and compare the bytes afterwards.
 */
#include "classsettings.h"
#include "cp1252.h"

#include <QFile>
#include <QStringEncoder>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The class settings as a teacher writes them, by hand or from the teacher's
// window, and the folders the program then works in.
class TestClassSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning a new folder deletes the one before, so no test sees another test's files.
        dossier = std::make_unique<QTemporaryDir>();
        // Ends in a slash, as the folders the functions return do, so expected folders are built
        // by appending to it.
        programme = dossier->path() + u'/';
        // The documents folder is the home's: a home of the test's own.
        qputenv("HOME", QFile::encodeName(dossier->path()));
        // Unset so that, under the XDG rules, the config folder is derived from the HOME set
        // above.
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
        // Spaces around = are dropped, while the spaces and the comma inside the value are kept.
        QTest::newRow("linux paths with spaces and a comma")
            << QByteArray("[Classe]\nDossierBibliotheque = /srv/Notre classe, CM1/\nCopieBibliotheque=false\n")
            << QStringLiteral("/srv/Notre classe, CM1/") << false << QString();
        // The key under [Autre] is ignored, and the lower-case [classe] is still the section that
        // is read.
        QTest::newRow("other sections and unknown keys ignored")
            << QByteArray("[Autre]\nDossierRecits=/faux\n[classe]\nDossierRecits=/vrai\nCouleur=bleu\n")
            << QString() << false << QStringLiteral("/vrai/");
        // The size is given because the bytes hold a nul, where the literal would otherwise stop.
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
        // With no file, the settings are the defaults, and both used folders are then the program
        // folder itself.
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
        // The result's reason says why a save failed, and is shown only on failure.
        const auto ecrit = writeClassSettings(programme, reglages);
        QVERIFY2(ecrit.ok(), qPrintable(ecrit.reason));
        QCOMPARE(readClassSettings(programme), reglages);

        QFile fichier(classSettingsPath(programme));
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(fichier.readAll());
        QVERIFY2(texte.contains(u"[Classe]"), qPrintable(texte));
        // The path has no characters needing escapes, so it must stand in the file as typed.
        QVERIFY2(texte.contains(u"DossierTrames=/srv/trames/"), qPrintable(texte));
    }

    void writingKeepsTheTeachersLines()
    {
        QFile fichier(classSettingsPath(programme));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        // DossierRecits appears twice; after the save neither old value remains, while the comment
        // above and the [Autre] section stay byte for byte.
        fichier.write("; Classe de Mme Roux\r\n[Classe]\r\nDossierRecits=/ancien\r\nDossierRecits=/ancien2\r\n"
                      "[Autre]\r\nCle=valeur\r\n");
        fichier.close();

        ClassSettings reglages;
        reglages.dossierRecits = QStringLiteral("/nouveau/");
        QVERIFY(writeClassSettings(programme, reglages).ok());
        QCOMPARE(readClassSettings(programme), reglages);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(fichier.readAll());
        QVERIFY2(texte.startsWith(u"; Classe de Mme Roux\r\n[Classe]\r\n"), qPrintable(texte));
        QVERIFY2(texte.endsWith(u"[Autre]\r\nCle=valeur\r\n"), qPrintable(texte));
        QVERIFY2(!texte.contains(u"ancien"), qPrintable(texte));
    }

    // A stories folder that cannot be written gives way to the program
    // folder, and only when that cannot be written either, to the documents.
    void storiesFolderFallsBackToTheProgramThenTheDocuments()
    {
        ClassSettings reglages;
        // absent/ does not exist, so it cannot be written, and the program folder is used instead.
        reglages.dossierRecits = programme + QStringLiteral("absent/");
        QCOMPARE(storiesFolder(reglages, programme), programme);
        QVERIFY(!canWriteIn(reglages.dossierRecits));

        // The program folder does not exist either, so the chosen folder lies under the test's
        // home and is created there.
        const QString programmeParti = programme + QStringLiteral("parti/");
        const QString documents = storiesFolder(reglages, programmeParti);
        QVERIFY2(documents.startsWith(dossier->path()) && documents.endsWith(u"/Fablotin/"), qPrintable(documents));
        QVERIFY(QFileInfo(documents).isDir());
        QVERIFY(canWriteIn(documents));
        // Empty settings with the same missing program folder land in the same documents folder.
        QCOMPARE(storiesFolder(ClassSettings{}, programmeParti), documents);
    }

    // The teacher's save changes the lines of its own keys and nothing else:
    // every other byte comes back, in the file's own encoding.
    void savingKeepsEveryOtherByte_data()
    {
        QTest::addColumn<QByteArray>("avant");
        QTest::addColumn<QString>("recits"); // the new stories folder
        QTest::addColumn<QByteArray>("apres");

        // Bytes set before the [Classe] section, including a key of the same name in another
        // section, which the save must leave alone.
        const QByteArray autour = "; Classe de Mme Roux, \xe9" "cole des Tilleuls\r\n\r\n[Avant]\r\nDossierRecits=/autre\r\n\r\n";
        const auto fichier = [](const QByteArray &recits) {
            // A byte order mark, a lower-case section and key, spaces around =, a quoted value and
            // oui as the flag: only the text inside the quotes may change.
            return "\xEF\xBB\xBF; Réglages de la classe\r\n\r\n[classe]\r\n  dossierrecits = \"" + recits
                   + "\"\r\nDossierTrames=trames\r\nDossierBibliotheque=\r\nCopieBibliotheque=oui\r\n\r\n"
                     "[Autre]\r\n# rien\r\nCle=été\r\n";
        };
        QTest::newRow("UTF-8 with its mark: one value in its quotes")
            << fichier("/srv/récits") << QStringLiteral("/srv/nouveaux récits/") << fichier("/srv/nouveaux récits/");

        // Mixed line ends, a byte past ASCII in [Fin], and no line end after the last line.
        const QByteArray cp1252 = autour + "[Classe]\nDossierRecits=/srv/R\xe9" "cits\nDossierTrames=\n"
                                  "DossierBibliotheque=\nCopieBibliotheque=false\n\n[Fin]\nNote=d\xe9j\xe0 vu\x80";
        QByteArray cp1252Apres = cp1252;
        cp1252Apres.replace("/srv/R\xe9" "cits", "/srv/Cl\xe9ment/");
        QTest::newRow("Windows-1252, mixed line ends, no end at the end")
            << cp1252 << QStringLiteral("/srv/Clément/") << cp1252Apres;

        // The new name has letters code page 1252 cannot hold, so the whole file is decoded and
        // written back as UTF-8 behind a byte order mark.
        QTest::newRow("Windows-1252 given a name it cannot hold turns to UTF-8")
            << cp1252 << QStringLiteral("/srv/Ελένη/")
            << "\xEF\xBB\xBF" + Cp1252::decode(cp1252).replace(u"/srv/Récits"_qs, u"/srv/Ελένη/"_qs).toUtf8();

        const QString unicode = u"; Écrit avec le Bloc-notes\r\n[Classe]\r\nDossierRecits=C:\\Récits\r\n"
                                "DossierTrames=\r\nDossierBibliotheque=\r\nCopieBibliotheque=0\r\n"_qs;
        const auto utf16 = [](const QString &texte) {
            // Little-endian UTF-16 after its byte order mark FF FE.
            return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(texte);
        };
        QTest::newRow("UTF-16, Notepad's Unicode")
            << utf16(unicode) << QStringLiteral("/srv/Ελένη/")
            << utf16(QString(unicode).replace(u"C:\\Récits"_qs, u"/srv/Ελένη/"_qs));

        // With no [Classe], a line end is first added after Cle=1, then the section with its four
        // keys in this order, using the file's \n.
        QTest::newRow("no [Classe] yet: added at the end, its last line ended first")
            << QByteArray("[Autre]\nCle=1") << QStringLiteral("/srv/r/")
            << QByteArray("[Autre]\nCle=1\n[Classe]\nDossierBibliotheque=\nCopieBibliotheque=false\n"
                          "DossierRecits=/srv/r/\nDossierTrames=\n");
        // The missing keys go right after DossierRecits and before the blank line, with the file's
        // \r\n.
        QTest::newRow("missing keys go after the last line of [Classe], before its blank lines")
            << QByteArray("[Classe]\r\nDossierRecits=/a\r\n\r\n[Autre]\r\n") << QStringLiteral("/a/")
            << QByteArray("[Classe]\r\nDossierRecits=/a\r\nDossierBibliotheque=\r\nCopieBibliotheque=false\r\n"
                          "DossierTrames=\r\n\r\n[Autre]\r\n");
    }

    void savingKeepsEveryOtherByte()
    {
        QFETCH(QByteArray, avant);
        QFETCH(QString, recits);
        QFETCH(QByteArray, apres);
        ecrit(avant);
        ClassSettings reglages = readClassSettings(programme);
        reglages.dossierRecits = recits;
        const ClassSettingsWrite ecrit = writeClassSettings(programme, reglages);
        QVERIFY2(ecrit.ok(), qPrintable(ecrit.reason));
        QCOMPARE(contenu(), apres);
        QCOMPARE(readClassSettings(programme), reglages);

        // Saved again as read, not one byte changes.
        QVERIFY(writeClassSettings(programme, readClassSettings(programme)).ok());
        QCOMPARE(contenu(), apres);
    }

    // A file far bigger than any settings (a log written there, a copy gone
    // wrong) is neither read nor cut down: the save says why and leaves it.
    void aFileThatIsNoSettingsIsLeftWhole_data()
    {
        QTest::addColumn<QByteArray>("octets");
        // Each added line is 2 + 77 + 2 = 81 bytes, and lines are added until the size passes
        // classSettingsMaxBytes, so DossierRecits lies beyond the bound.
        QByteArray gros = "[Classe]\r\nDossierTrames=/srv/trames\r\n";
        while (gros.size() <= classSettingsMaxBytes)
            gros += "; " + QByteArray(77, 'x') + "\r\n";
        gros += "DossierRecits=/srv/recits\r\n";
        // 55 << 20 adds 55 MiB of semicolons on top.
        QTest::newRow("56 MB file") << gros + QByteArray(55 << 20, ';');
        // Cut to classSettingsMaxBytes + 1 bytes, one byte over the bound.
        QTest::newRow("one byte above the bound") << gros.left(classSettingsMaxBytes + 1);
    }

    void aFileThatIsNoSettingsIsLeftWhole()
    {
        QFETCH(QByteArray, octets);
        ecrit(octets);
        // Nothing is read from the oversized file, not even the [Classe] lines that lie before the
        // bound.
        QCOMPARE(readClassSettings(programme), ClassSettings{});
        ClassSettings reglages;
        reglages.dossierRecits = QStringLiteral("/ailleurs/");
        const ClassSettingsWrite ecrit = writeClassSettings(programme, reglages);
        QCOMPARE(ecrit.issue, ClassSettingsWrite::Issue::FileKept);
        QCOMPARE(ecrit.reason, u"il fait plus de 1 Mo, ce qui n'est pas la taille d'un fichier de réglages"_qs);
        QVERIFY(contenu() == octets);
    }

    // A pipe put in its place is neither waited on nor replaced.
    void aPipeIsNeitherReadNorReplaced()
    {
        // With no writer, opening a FIFO for reading blocks, so the test would hang if either call
        // opened it as a file.
        QVERIFY(::mkfifo(QFile::encodeName(classSettingsPath(programme)).constData(), 0600) == 0);
        QCOMPARE(readClassSettings(programme), ClassSettings{});
        const ClassSettingsWrite ecrit = writeClassSettings(programme, ClassSettings{});
        QCOMPARE(ecrit.issue, ClassSettingsWrite::Issue::FileKept);
        QCOMPARE(ecrit.reason, u"ce n'est pas un fichier ordinaire"_qs);
        QVERIFY(QFileInfo(classSettingsPath(programme)).exists() && !QFileInfo(classSettingsPath(programme)).isFile());
    }

    // Folders as typed by hand, in either encoding, absolute or relative to
    // the program folder, whatever the working directory is.
    void foldersAreFound_data()
    {
        QTest::addColumn<QByteArray>("valeur"); // as written in the file
        QTest::addColumn<QString>("sousDossier"); // under the program folder
        // %1 is replaced by the program folder, making the value absolute; both encodings must
        // find the same Récits/ folder.
        QTest::newRow("Windows-1252, as Notepad writes it") << QByteArray("%1R\xe9" "cits") << QStringLiteral("Récits/");
        QTest::newRow("UTF-8") << QByteArray("%1R\xc3\xa9" "cits\\") << QStringLiteral("Récits/");
        QTest::newRow("relative") << QByteArray("recits") << QStringLiteral("recits/");
        QTest::newRow("relative, Windows separators") << QByteArray(".\\classe\\recits\\")
                                                      << QStringLiteral("classe/recits/");
        QTest::newRow("relative, going up") << QByteArray("prog/../partage") << QStringLiteral("partage/");
    }

    void foldersAreFound()
    {
        QFETCH(QByteArray, valeur);
        QFETCH(QString, sousDossier);
        QVERIFY(QDir(programme).mkpath(sousDossier));
        // replace changes valeur itself, so DossierTrames gets the same value, made absolute
        // wherever %1 was present.
        ecrit("[Classe]\r\nDossierRecits=" + valeur.replace("%1", QFile::encodeName(programme))
              + "\r\nDossierTrames=" + valeur + "\r\n");
        // Another folder holding the same subfolder becomes the working directory, so a relative
        // value read against it would also find a folder; only the comparison with the program
        // folder tells the two apart.
        QTemporaryDir ailleurs;
        QVERIFY(QDir(ailleurs.path()).mkpath(sousDossier));
        const QString avant = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ailleurs.path()));
        const ClassSettings reglages = readClassSettings(programme);
        const QString recits = storiesFolder(reglages, programme);
        const QString trames = templatesFolder(reglages, programme);
        // Restored before the comparisons, since a failing QCOMPARE returns and would leave the
        // working directory changed.
        QDir::setCurrent(avant);
        QCOMPARE(reglages.dossierRecits, programme + sousDossier);
        QCOMPARE(recits, programme + sousDossier);
        QCOMPARE(trames, programme + sousDossier);
    }

    // The folder as the program uses it: only a relative one changes.
    void folderFrom_data()
    {
        QTest::addColumn<QString>("ecrit");
        QTest::addColumn<QString>("utilise");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("absolute") << QStringLiteral("/srv/recits") << QStringLiteral("/srv/recits/");
        QTest::newRow("network share") << QStringLiteral("\\\\serveur\\CM1") << QStringLiteral("//serveur/CM1/");
        QTest::newRow("drive letter") << QStringLiteral("D:\\Ecole") << QStringLiteral("D:/Ecole/");
        // Relative values join the base passed below, /opt/fablotin/, and ..\recits gives
        // /opt/recits/ once the .. is resolved.
        QTest::newRow("relative") << QStringLiteral("recits") << QStringLiteral("/opt/fablotin/recits/");
        QTest::newRow("up") << QStringLiteral("..\\recits") << QStringLiteral("/opt/recits/");
    }

    void folderFrom()
    {
        QFETCH(QString, ecrit);
        QFETCH(QString, utilise);
        QCOMPARE(::folderFrom(ecrit, QStringLiteral("/opt/fablotin/")), utilise);
    }

    // A relative folder the teacher leaves as it is stays relative in the
    // file: the program folder may move (a USB key) and take it along.
    void anUnchangedRelativeFolderStaysRelative()
    {
        ecrit("[Classe]\r\nDossierRecits=recits\r\n");
        ClassSettings reglages = readClassSettings(programme);
        // Reading gives the absolute folder, yet the save below writes recits back as it was.
        QCOMPARE(reglages.dossierRecits, programme + u"recits/"_qs);
        reglages.copieBibliotheque = true;
        QVERIFY(writeClassSettings(programme, reglages).ok());
        // The three missing keys are appended after the existing line, using the file's \r\n.
        QCOMPARE(contenu(), QByteArray("[Classe]\r\nDossierRecits=recits\r\nDossierBibliotheque=\r\n"
                                       "CopieBibliotheque=true\r\nDossierTrames=\r\n"));
    }

    // The library takes a copy only where it is now what it was: a folder
    // there already, and not the bare folder under a share that the system
    // mounts but has not mounted.
    void libraryRefusal_data()
    {
        QTest::addColumn<QString>("bibliotheque"); // under the test's folder
        QTest::addColumn<QString>("declares");     // fstab's mount points, under the test's folder
        QTest::addColumn<QString>("montes");       // mounted now, likewise
        QTest::addColumn<QString>("refus");        // %1: the test's folder

        // %2 is the folder's name; filling %1 with the text %1 keeps a marker that the test
        // replaces with its own folder at the end, e.g. « %1biblio ».
        const QString absent = QStringLiteral("le dossier partagé « %1%2 » n'est pas relié à cet ordinateur en ce moment");
        QTest::newRow("a plain folder") << QStringLiteral("biblio") << QString() << QString() << QString();
        QTest::newRow("gone") << QStringLiteral("partie") << QString() << QString()
                              << QStringLiteral("le dossier n'existe pas");
        QTest::newRow("share mounted") << QStringLiteral("biblio") << QStringLiteral("biblio")
                                       << QStringLiteral("biblio") << QString();
        QTest::newRow("share not mounted: its bare folder")
            << QStringLiteral("biblio") << QStringLiteral("biblio") << QString() << absent.arg(u"%1"_qs, u"biblio"_qs);
        QTest::newRow("folder inside a share not mounted")
            << QStringLiteral("biblio/CM1") << QStringLiteral("biblio") << QString()
            << absent.arg(u"%1"_qs, u"biblio"_qs);
        // fstab writes a space in a mount point as \040, which must match the folder whose name
        // has a space.
        QTest::newRow("a space in the mount point")
            << QStringLiteral("la biblio") << QStringLiteral("la\\040biblio") << QString()
            << absent.arg(u"%1"_qs, u"la biblio"_qs);
        // A share declared at biblio2 does not cover biblio, even though one name starts with the
        // other.
        QTest::newRow("another share not mounted")
            << QStringLiteral("biblio") << QStringLiteral("biblio2") << QString() << QString();
    }

    void libraryRefusal()
    {
        QFETCH(QString, bibliotheque);
        QFETCH(QString, declares);
        QFETCH(QString, montes);
        QFETCH(QString, refus);
        // biblio/CM1 and la biblio exist; partie is never created, which gives the gone row.
        QVERIFY(QDir(programme).mkpath(u"biblio/CM1"_qs) && QDir(programme).mkpath(u"la biblio"_qs));
        const QByteArray racine = QFile::encodeName(programme);
        QFile fstab(programme + u"fstab"_qs);
        QVERIFY(fstab.open(QIODevice::WriteOnly));
        // A root line plus one cifs share, declared at the row's folder, or at /mnt/autre when the
        // row declares none.
        fstab.write("# <file system> <mount point> <type> <options> <dump> <pass>\n"
                    "UUID=1234 / ext4 errors=remount-ro 0 1\n//serveur/bib "
                    + (declares.isEmpty() ? QByteArray("/mnt/autre") : racine + declares.toUtf8())
                    + " cifs credentials=/etc/cifs 0 0\n");
        fstab.close();
        QFile mountinfo(programme + u"mountinfo"_qs);
        QVERIFY(mountinfo.open(QIODevice::WriteOnly));
        // The root is always mounted; the share's line, with its mount point in the fifth field,
        // is added only when the row mounts it.
        mountinfo.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        if (!montes.isEmpty())
            mountinfo.write("98 22 0:50 / " + racine + montes.toUtf8() + " rw - cifs //serveur/bib rw\n");
        mountinfo.close();
        // The mount tables are read from these files only until the reset right after the call,
        // and that reset comes before the comparison so a failure cannot leave them set.
        setMountTables(fstab.fileName(), mountinfo.fileName());
        const QString trouve = ::libraryRefusal(programme + bibliotheque + u'/');
        setMountTables({}, {});
        QCOMPARE(trouve, refus.contains(u"%1"_qs) ? refus.arg(programme) : refus);
    }
private:
    // Writes the bytes as given, truncating any earlier file, and checks that every byte went out.
    void ecrit(const QByteArray &octets) const
    {
        QFile fichier(classSettingsPath(programme));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        QCOMPARE(fichier.write(octets), octets.size());
    }

    QByteArray contenu() const
    {
        QFile fichier(classSettingsPath(programme));
        // Returns an empty array when the file cannot be opened.
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }

    // Keeps the temporary folder alive through the test; init replaces it.
    std::unique_ptr<QTemporaryDir> dossier;
    QString programme;
};

QTEST_GUILESS_MAIN(TestClassSettings)
#include "tst_classsettings.moc"
