#include "fic_gestionfichiers.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Fic_GestionFichiers;

namespace {

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestFichiers : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString folder() const { return dir.path() + u'/'; }

private slots:
    void fichierExiste()
    {
        touch(folder() + QStringLiteral("trame.txt"));
        QDir(dir.path()).mkdir(QStringLiteral("dossier"));
        QVERIFY(Fn_FichierExiste(folder() + QStringLiteral("trame.txt")));
        QVERIFY(!Fn_FichierExiste(folder() + QStringLiteral("absent.txt")));
        QVERIFY(!Fn_FichierExiste(folder() + QStringLiteral("dossier")));
        QVERIFY(!Fn_FichierExiste(QString()));
    }

    void nomUniqueReplacesEveryMark_data()
    {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<QString>("forme");
        QTest::newRow("two marks") << QStringLiteral("Classe_A??.rtf") << QStringLiteral("^Classe_A[0-9A-F]{2}\\.rtf$");
        QTest::newRow("mark in the author") << QStringLiteral("Qui?_??.rtf") << QStringLiteral("^Qui[0-9A-F]_[0-9A-F]{2}\\.rtf$");
        QTest::newRow("no mark") << QStringLiteral("conte.rtf") << QStringLiteral("^conte\\.rtf$");
    }

    void nomUniqueReplacesEveryMark()
    {
        QFETCH(QString, modele);
        QFETCH(QString, forme);
        const QString nom = Fn_NomUnique(folder(), modele);
        QVERIFY2(QRegularExpression(forme).match(nom).hasMatch(), qPrintable(nom));
    }

    void nomUniqueAvoidsExistingNames()
    {
        // Every name but one is taken, one hidden file among them: the free one comes back.
        QTemporaryDir full;
        const QString f = full.path() + u'/';
        for (QChar digit : QStringLiteral("0123456789ABCDEF"))
            touch(f + QStringLiteral("x%1.rtf").arg(digit));
        QVERIFY(QFile::remove(f + QStringLiteral("x7.rtf")));
        QCOMPARE(Fn_NomUnique(f, QStringLiteral("x?.rtf")), QStringLiteral("x7.rtf"));

        touch(f + QStringLiteral(".cache.rtf"));
        QCOMPARE(Fn_NomUnique(f, QStringLiteral(".cache.rtf")), QString());
    }

    void nomUniqueGivesUpWhenEveryNameIsTaken()
    {
        QTemporaryDir full;
        const QString f = full.path() + u'/';
        for (int n = 0; n < 256; ++n)
            touch(f + QStringLiteral("A") + QString::number(n + 256, 16).right(2).toUpper() + QStringLiteral(".rtf"));
        QCOMPARE(Fn_NomUnique(f, QStringLiteral("A??.rtf")), QString());
        QCOMPARE(Fn_NomUnique(f, QStringLiteral("A00.rtf")), QString());
    }

    // Each "?" becomes the digit of r x 15 rounded, r drawn in [0, 1): 1 to E
    // each come with chance 1/15, 0 and F with 1/30, being the ends of the range.
    void nomUniqueDrawsItsDigitsAtRandom()
    {
        // One pattern of many marks, so that every digit comes from one run of
        // the generator: it is seeded from the clock, and calls within the same
        // millisecond would draw the same digits. A name that long is found
        // nowhere, so the first one drawn comes back.
        constexpr int marks = 15000;
        const QString nom = Fn_NomUnique(folder(), QString(marks, u'?'));
        QCOMPARE(nom.size(), marks);
        QMap<QChar, int> counts;
        for (QChar digit : nom)
            ++counts[digit];
        QCOMPARE(counts.size(), 16);

        // Expected: 500 of 0 and of F, 1000 of each other digit. The bounds lie
        // 40 % and 30 % away from those: by Chernoff's bound a sound draw
        // falls outside them less than once in 10^13 runs. A faulty draw falls
        // outside for sure: all "0", or 0 and F as frequent as the others
        // (937.5 each expected, 8 standard deviations above the bound of 700).
        for (QChar digit : QStringLiteral("0123456789ABCDEF")) {
            const bool bout = digit == u'0' || digit == u'F';
            const int attendu = bout ? 500 : 1000;
            const int ecart = bout ? 200 : 300;
            QVERIFY2(qAbs(counts.value(digit) - attendu) <= ecart,
                     qPrintable(QStringLiteral("%1: %2 fois sur %3").arg(digit).arg(counts.value(digit)).arg(marks)));
        }
    }

    void nomSansExtension_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("name") << QStringLiteral("histoire.rtf") << QStringLiteral("histoire");
        QTest::newRow("windows path") << QStringLiteral("C:\\textes\\histoire.rtf") << QStringLiteral("histoire");
        QTest::newRow("dot in folder") << QStringLiteral("C:\\version.2\\histoire.rtf") << QStringLiteral("version");
        QTest::newRow("no extension") << QStringLiteral("histoire") << QStringLiteral("histoire");
        QTest::newRow("unix path") << QStringLiteral("/home/classe/conte.rtf") << QStringLiteral("conte");
        QTest::newRow("two dots") << QStringLiteral("Classe_2.B3F.rtf") << QStringLiteral("Classe_2");
    }

    void nomSansExtension()
    {
        QFETCH(QString, nom);
        QFETCH(QString, attendu);
        QCOMPARE(Fn_NomSansExtension(nom), attendu);
    }

    void nomSur_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("ordinary") << QStringLiteral("Léa et Tom") << QStringLiteral("Léa et Tom");
        QTest::newRow("slashes") << QStringLiteral("../../etc/x") << QStringLiteral(".._.._etc_x");
        QTest::newRow("backslash and colon") << QStringLiteral("C:\\a") << QStringLiteral("C__a");
        QTest::newRow("marks kept") << QStringLiteral("Qui?_??.rtf") << QStringLiteral("Qui?_??.rtf");
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc") << QStringLiteral("a_b_c");
    }

    void nomSur()
    {
        QFETCH(QString, nom);
        QFETCH(QString, attendu);
        QCOMPARE(Fn_NomSur(nom), attendu);
    }
};

QTEST_GUILESS_MAIN(TestFichiers)
#include "tst_fichiers.moc"
