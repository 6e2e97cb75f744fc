/*
 * Tests the reading and writing of keyed values in the script the main window saves after an
 * export. Fn_LitCle finds a key only where a line ending in CR LF begins, trims the value and
 * takes the first match. Fn_EcritCle replaces the value on that line and turns its line breaks
 * into spaces through scriptLine, so a pupil's file name can neither add a key nor hide one. A
 * FakeServices instance, alive through each test, gathers the messages the code would show. The
 * tests check that it stays empty, except when a key is malformed.
 */
#include "fakeservices.h"
#include "script.h"

#include <QTest>

using namespace Script;

namespace {

// The script as the main window writes it after an export.
const QString exported = QStringLiteral("[CHEMIN_DESTINATION]/ecole/fablotin/\r\n"
                                        "[FICHIER_RTF]Classe_A3F.rtf\r\n"
                                        "[NOM_DEFAUT]Recit_\r\n"
                                        "[LARGEUR] 648\r\n"
                                        "[HAUTEUR] 553\r\n"
                                        "[CHEMIN_BIBLIOTHEQUE]\r\n");

// The exported script naming another story file.
QString withFileName(const QString &name)
{
    // A copy is taken because replace works in place and exported is const; the story name occurs
    // once, on the [FICHIER_RTF] line, so only that value changes.
    return QString(exported).replace(QStringLiteral("Classe_A3F.rtf"), name);
}

} // namespace

class TestScript : public QObject
{
    Q_OBJECT

private slots:
    void litCle_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("valeur");
        QTest::newRow("folder") << QStringLiteral("[CHEMIN_DESTINATION]") << exported << QStringLiteral("/ecole/fablotin/");
        // The script holds "[LARGEUR] 648", but values come back trimmed, as the row with "  deux
        // " also shows.
        QTest::newRow("width without its space") << QStringLiteral("[LARGEUR]") << exported << QStringLiteral("648");
        QTest::newRow("empty value") << QStringLiteral("[CHEMIN_BIBLIOTHEQUE]") << exported << QString();
        QTest::newRow("absent key") << QStringLiteral("[ABSENT]") << exported << QString();
        QTest::newRow("last line without line end") << QStringLiteral("[B]") << QStringLiteral("[A]1\r\n[B]  deux  ") << QStringLiteral("deux");
        QTest::newRow("first line wins") << QStringLiteral("[A]") << QStringLiteral("[A]1\r\n[A]2\r\n") << QStringLiteral("1");
        // Only CR LF ends a line, so a lone LF stays part of the value and starts no new line.
        QTest::newRow("lone LF stays in the value") << QStringLiteral("[A]") << QStringLiteral("[A]x\ny\r\n") << QStringLiteral("x\ny");
        // A key counts only where a line begins: inside a value it is text.
        QTest::newRow("key inside another line") << QStringLiteral("[A]") << QStringLiteral("[X]v[A]1\r\n[A]2\r\n") << QStringLiteral("2");
        // As a lone LF starts no line, "[B]1" lies inside the value of [A], and the [B] after the
        // CR LF is the one read.
        QTest::newRow("key after a lone LF") << QStringLiteral("[B]") << QStringLiteral("[A]x\n[B]1\r\n[B]2") << QStringLiteral("2");
        QTest::newRow("key only inside a value") << QStringLiteral("[B]") << QStringLiteral("[A]x[B]1\r\n") << QString();
        // The key text in the file name lies inside the [FICHIER_RTF] value, so
        // [CHEMIN_BIBLIOTHEQUE] still reads its own empty line rather than "3F.rtf".
        QTest::newRow("library named in the author's file name")
            << QStringLiteral("[CHEMIN_BIBLIOTHEQUE]") << withFileName(QStringLiteral("Tom[CHEMIN_BIBLIOTHEQUE]3F.rtf")) << QString();
        QTest::newRow("height named in the author's file name")
            << QStringLiteral("[HAUTEUR]") << withFileName(QStringLiteral("Lea[HAUTEUR]1F.rtf")) << QStringLiteral("553");
        QTest::newRow("file key in the folder's name")
            << QStringLiteral("[FICHIER_RTF]")
            << QString(exported).replace(QStringLiteral("/ecole/"), QStringLiteral("/ecole[FICHIER_RTF]/"))
            << QStringLiteral("Classe_A3F.rtf");
    }

    void litCle()
    {
        QFETCH(QString, cle);
        QFETCH(QString, script);
        QFETCH(QString, valeur);
        FakeServices services;
        QCOMPARE(Fn_LitCle(cle, script), valeur);
        // A well-formed key raises no warning, even when it is absent.
        QVERIFY(services.messages.isEmpty());
    }

    void malformedKeyWarnsThenReads()
    {
        FakeServices services;
        // The key lacks its closing bracket: a warning is shown, yet the line beginning with
        // "[LARGEUR" still matches, so all that follows those characters, "] 648", comes back.
        QCOMPARE(Fn_LitCle(QStringLiteral("[LARGEUR"), exported), QStringLiteral("] 648"));
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].text,
                 QStringLiteral("Attention : Erreur dans la clé [LARGEUR\r\nLe programme va néanmoins continuer."));
        QCOMPARE(services.messages[0].style, 48);
        QCOMPARE(services.messages[0].title, QStringLiteral("Débogage programme."));
        // A count of zero means the warning does not end the program.
        QCOMPARE(services.ends, 0);
    }

    void ecritCle_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("attendu");
        QString emptied = exported;
        emptied.replace(QStringLiteral("Classe_A3F.rtf"), QString());
        QString renamed = exported;
        renamed.replace(QStringLiteral("Classe_A3F.rtf"), QStringLiteral(" conte.rtf "));
        QTest::newRow("emptied") << QStringLiteral("[FICHIER_RTF]") << QString() << emptied;
        // Writing keeps the spaces as given; they go only when the value is read back.
        QTest::newRow("value kept as it is") << QStringLiteral("[FICHIER_RTF]") << QStringLiteral(" conte.rtf ") << renamed;
        // An absent key leaves the script as it was; no line is added.
        QTest::newRow("absent key") << QStringLiteral("[ABSENT]") << QStringLiteral("x") << exported;
    }

    void ecritCle()
    {
        QFETCH(QString, cle);
        QFETCH(QString, valeur);
        QFETCH(QString, attendu);
        QCOMPARE(Fn_EcritCle(cle, exported, valeur), attendu);
    }

    // Whatever a pupil names a file, writing it back changes no other value,
    // and reading it gives the name on one line.
    void ecritCleKeepsTheOtherKeys_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("relue");
        QTest::newRow("keys in the name") << QStringLiteral("Lea[HAUTEUR]1[LARGEUR]2[CHEMIN_BIBLIOTHEQUE]3.rtf")
                                          << QStringLiteral("Lea[HAUTEUR]1[LARGEUR]2[CHEMIN_BIBLIOTHEQUE]3.rtf");
        // Each CR and each LF becomes one space, so CR LF gives two spaces and a lone one gives
        // one. Reading back trims the space that "a.rtf\r" leaves at its end.
        QTest::newRow("CR LF then a key") << QStringLiteral("a.rtf\r\n[CHEMIN_BIBLIOTHEQUE]/tmp/")
                                          << QStringLiteral("a.rtf  [CHEMIN_BIBLIOTHEQUE]/tmp/");
        QTest::newRow("lone CR and LF") << QStringLiteral("a\r[HAUTEUR]1\n[LARGEUR]1")
                                        << QStringLiteral("a [HAUTEUR]1 [LARGEUR]1");
        QTest::newRow("CR at the end") << QStringLiteral("a.rtf\r") << QStringLiteral("a.rtf");
    }

    void ecritCleKeepsTheOtherKeys()
    {
        QFETCH(QString, valeur);
        QFETCH(QString, relue);
        FakeServices services;
        // Twice: once over the exported name, once over the hostile one.
        QString script = Fn_EcritCle(QStringLiteral("[FICHIER_RTF]"), exported, valeur);
        // Writing over the already hostile value checks that the old value is replaced whole,
        // including the key text inside it.
        script = Fn_EcritCle(QStringLiteral("[FICHIER_RTF]"), script, valeur);
        // The exported script has six lines, each ending in CR LF, so a count of six means no
        // break in the value survived.
        QCOMPARE(script.count(QStringLiteral("\r\n")), 6);
        QCOMPARE(Fn_LitCle(QStringLiteral("[FICHIER_RTF]"), script), relue);
        for (const char *cle : {"[CHEMIN_DESTINATION]", "[NOM_DEFAUT]", "[LARGEUR]", "[HAUTEUR]", "[CHEMIN_BIBLIOTHEQUE]"}) {
            const QString key = QString::fromLatin1(cle);
            QCOMPARE(Fn_LitCle(key, script), Fn_LitCle(key, exported));
        }
        // The other keys are written over their own lines only.
        script = Fn_EcritCle(QStringLiteral("[HAUTEUR]"), script, QStringLiteral(" 600"));
        // " 600" is written with its space and read back trimmed, while the [FICHIER_RTF] line
        // stays untouched.
        QCOMPARE(Fn_LitCle(QStringLiteral("[HAUTEUR]"), script), QStringLiteral("600"));
        QCOMPARE(Fn_LitCle(QStringLiteral("[FICHIER_RTF]"), script), relue);
        QVERIFY(services.messages.isEmpty());
    }

    void scriptLineStaysOnOneLine()
    {
        // The CR LF in " x\r\n[B]1\n" becomes two spaces and the final LF one, then the line's own
        // CR LF is added.
        QCOMPARE(scriptLine(QStringLiteral("[A]"), QStringLiteral(" x\r\n[B]1\n")), QStringLiteral("[A] x  [B]1 \r\n"));
        QCOMPARE(scriptLine(QStringLiteral("[A]"), QString()), QStringLiteral("[A]\r\n"));
    }

    void ecritCleOnLastLineWithoutLineEnd()
    {
        // The last line had no CR LF and gets none, so writing adds no line to the script.
        QCOMPARE(Fn_EcritCle(QStringLiteral("[B]"), QStringLiteral("[A]1\r\n[B]2"), QStringLiteral("3")),
                 QStringLiteral("[A]1\r\n[B]3"));
    }
};

QTEST_GUILESS_MAIN(TestScript)
#include "tst_script.moc"
