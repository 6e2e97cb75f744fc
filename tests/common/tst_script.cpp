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
        QTest::newRow("width without its space") << QStringLiteral("[LARGEUR]") << exported << QStringLiteral("648");
        QTest::newRow("empty value") << QStringLiteral("[CHEMIN_BIBLIOTHEQUE]") << exported << QString();
        QTest::newRow("absent key") << QStringLiteral("[ABSENT]") << exported << QString();
        QTest::newRow("last line without line end") << QStringLiteral("[B]") << QStringLiteral("[A]1\r\n[B]  deux  ") << QStringLiteral("deux");
        QTest::newRow("first occurrence wins") << QStringLiteral("[A]") << QStringLiteral("[X]v[A]1\r\n[A]2\r\n") << QStringLiteral("1");
        QTest::newRow("lone LF stays in the value") << QStringLiteral("[A]") << QStringLiteral("[A]x\ny\r\n") << QStringLiteral("x\ny");
    }

    void litCle()
    {
        QFETCH(QString, cle);
        QFETCH(QString, script);
        QFETCH(QString, valeur);
        FakeServices services;
        QCOMPARE(Fn_LitCle(cle, script), valeur);
        QVERIFY(services.messages.isEmpty());
    }

    void malformedKeyWarnsThenReads()
    {
        FakeServices services;
        QCOMPARE(Fn_LitCle(QStringLiteral("[LARGEUR"), exported), QStringLiteral("] 648"));
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].text,
                 QStringLiteral("Attention : Erreur dans la clé [LARGEUR\r\nLe programme va néanmoins continuer."));
        QCOMPARE(services.messages[0].style, 48);
        QCOMPARE(services.messages[0].title, QStringLiteral("Débogage programme."));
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
        QTest::newRow("value kept as it is") << QStringLiteral("[FICHIER_RTF]") << QStringLiteral(" conte.rtf ") << renamed;
        QTest::newRow("absent key") << QStringLiteral("[ABSENT]") << QStringLiteral("x") << exported;
    }

    void ecritCle()
    {
        QFETCH(QString, cle);
        QFETCH(QString, valeur);
        QFETCH(QString, attendu);
        QCOMPARE(Fn_EcritCle(cle, exported, valeur), attendu);
    }

    void ecritCleOnLastLineWithoutLineEnd()
    {
        QCOMPARE(Fn_EcritCle(QStringLiteral("[B]"), QStringLiteral("[A]1\r\n[B]2"), QStringLiteral("3")),
                 QStringLiteral("[A]1\r\n[B]3"));
    }
};

QTEST_GUILESS_MAIN(TestScript)
#include "tst_script.moc"
