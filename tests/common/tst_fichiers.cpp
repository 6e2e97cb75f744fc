#include "childprocess.h"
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

QByteArray contenu(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        QTest::newRow("slashes") << QStringLiteral("../../etc/x") << QStringLiteral("___.._etc_x");
        QTest::newRow("backslash and colon") << QStringLiteral("C:\\a") << QStringLiteral("C__a");
        QTest::newRow("marks kept") << QStringLiteral("Qui?_??.rtf") << QStringLiteral("Qui?_??.rtf");
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc") << QStringLiteral("a_b_c");
        QTest::newRow("delete and C1 controls") << u"a\u007Fb\u0085c\u009Fd"_qs << u"a_b_c_d"_qs;
        // A hidden file: no list of stories would show it.
        QTest::newRow("leading dot") << u".52.rtf"_qs << u"_52.rtf"_qs;
        QTest::newRow("leading dots, the others kept") << u"..J.-P._Martin.rtf"_qs << u"__J.-P._Martin.rtf"_qs;
        QTest::newRow("only dots") << u".."_qs << u"__"_qs;
        // Each mark that turns the direction of text, and a letter of a
        // right-to-left script, which stays.
        QTest::newRow("right-to-left override") << u"L\u00E9a\u202Efdp.exe"_qs << u"L\u00E9a_fdp.exe"_qs;
        QTest::newRow("every direction mark")
            << u"a\u200Eb\u200Fc\u202Ad\u202Be\u202Cf\u202Dg\u2066h\u2067i\u2068j\u2069k\u061Cl"_qs
            << u"a_b_c_d_e_f_g_h_i_j_k_l"_qs;
        QTest::newRow("right-to-left letters kept") << u"\u0633\u0627\u0631\u0629"_qs << u"\u0633\u0627\u0631\u0629"_qs;
        QTest::newRow("characters next to the marks kept") << u"\u2029\u2065\u206A\u2010"_qs << u"\u2029\u2065\u206A\u2010"_qs;
    }

    void nomSur()
    {
        QFETCH(QString, nom);
        QFETCH(QString, attendu);
        QCOMPARE(Fn_NomSur(nom), attendu);
    }

    // A class folder holding a story, a folder and a link to a file outside;
    // a read-only folder holding a story. The write runs in a child process
    // that meets the limits of each row.
    void ecritFichier_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<int>("taille");     // of the new text
        QTest::addColumn<qint64>("limite");  // file-size limit, -1 for none
        QTest::addColumn<bool>("eleve");     // as an ordinary user
        QTest::addColumn<QString>("raison"); // empty: written

        QTest::newRow("replaces a story whole") << u"classe/conte.rtf"_qs << 100 << -1LL << false << QString();
        QTest::newRow("new story") << u"classe/nouveau.rtf"_qs << 100 << -1LL << false << QString();
        QTest::newRow("disk full midway") << u"classe/conte.rtf"_qs << 100 << 10LL << false
                                          << u"le fichier dépasse la taille permise"_qs;
        QTest::newRow("disk full midway, story over 16 KB") << u"classe/conte.rtf"_qs << 40000 << 20000LL
                                                            << false << u"le fichier dépasse la taille permise"_qs;
        QTest::newRow("disk full, new story") << u"classe/nouveau.rtf"_qs << 100 << 10LL << false
                                              << u"le fichier dépasse la taille permise"_qs;
        QTest::newRow("folder gone") << u"absent/conte.rtf"_qs << 100 << -1LL << false
                                     << u"le dossier n'existe pas"_qs;
        QTest::newRow("a folder of that name") << u"classe/dossier.rtf"_qs << 100 << -1LL << false
                                               << u"un dossier porte déjà ce nom"_qs;
        QTest::newRow("longest name") << u"classe/"_qs + QString(251, u'b') + u".rtf"_qs << 100 << -1LL << false
                                      << QString();
        QTest::newRow("name too long") << u"classe/"_qs + QString(296, u'b') + u".rtf"_qs << 100 << -1LL << false
                                       << u"le nom du fichier est trop long"_qs;
        QTest::newRow("link out of the folder") << u"classe/lien.rtf"_qs << 100 << -1LL << false
                                                << u"ce nom est celui d'un lien vers un autre fichier"_qs;
        QTest::newRow("read-only folder") << u"lecture/conte.rtf"_qs << 100 << -1LL << true
                                          << u"le dossier est protégé en écriture"_qs;
        QTest::newRow("read-only file") << u"classe/protege.rtf"_qs << 100 << -1LL << true
                                        << u"le fichier est protégé en écriture"_qs;
    }

    void ecritFichier()
    {
        QFETCH(QString, cible);
        QFETCH(int, taille);
        QFETCH(qint64, limite);
        QFETCH(bool, eleve);
        QFETCH(QString, raison);

        QTemporaryDir racine;
        const QString r = racine.path() + u'/';
        QDir(r).mkpath(u"classe/dossier.rtf"_qs);
        QDir(r).mkpath(u"dehors"_qs);
        QDir(r).mkpath(u"lecture"_qs);
        const QByteArray ancien = "{\\rtf1 Il \xe9tait une fois.}";
        for (const char *nom : {"classe/conte.rtf", "classe/protege.rtf", "lecture/conte.rtf", "dehors/cible.rtf"}) {
            QFile f(r + QString::fromLatin1(nom));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(ancien) == ancien.size());
        }
        QVERIFY(QFile::link(r + u"dehors/cible.rtf"_qs, r + u"classe/lien.rtf"_qs));
        // The pupil's account may enter every folder and write in the class folder only.
        const auto lecture = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                             | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        const auto ecriture = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QVERIFY(QFile::setPermissions(r, lecture | QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(r + u"classe"_qs, lecture | ecriture));
        QVERIFY(QFile::setPermissions(r + u"lecture"_qs, lecture));
        QVERIFY(QFile::setPermissions(r + u"classe/protege.rtf"_qs, QFileDevice::ReadOwner | QFileDevice::ReadOther));

        const QString dossier = QFileInfo(r + cible).absolutePath();
        const QStringList avant = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const QByteArray avantCible = contenu(r + cible);
        const QByteArray nouveau(taille, 'n');

        const std::optional<QByteArray> rendu = runInChild({limite, eleve}, [&] {
            const WriteResult resultat = Fn_EcritFichier(r + cible, nouveau);
            return resultat.ok ? QByteArray() : resultat.reason.toUtf8();
        });
        QFile::setPermissions(r + u"lecture"_qs, lecture | QFileDevice::WriteOwner);
        QVERIFY(rendu);
        QCOMPARE(QString::fromUtf8(*rendu), raison);

        if (raison.isEmpty()) {
            // The story, and no copy left beside it.
            QCOMPARE(contenu(r + cible), nouveau);
            QStringList attendus = avant;
            if (!attendus.contains(QFileInfo(cible).fileName()))
                attendus.append(QFileInfo(cible).fileName());
            attendus.sort();
            QStringList apres = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
            apres.sort();
            QCOMPARE(apres, attendus);
        } else {
            // Nothing changed: the old file byte for byte, no half-written copy beside it.
            QCOMPARE(contenu(r + cible), avantCible);
            QCOMPARE(QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), avant);
        }
        QCOMPARE(contenu(r + u"dehors/cible.rtf"_qs), ancien);
    }
};

QTEST_GUILESS_MAIN(TestFichiers)
#include "tst_fichiers.moc"
