#include "draftstore.h"
#include "editeurtrame.h"
#include "espaceenseignant.h"
#include "fablotin.h"
#include "fakeservices.h"
#include "globals.h"
#include "recueilclasse.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <utility>

// The teachers' guide is the program's help, and it names every key the
// windows answer to: a key added to a window and left out of the guide, or a
// section of the guide the help does not show, fails here.

namespace {

QString guide()
{
    QFile fichier(QStringLiteral(FABLOTIN_GUIDE));
    if (!fichier.open(QIODevice::ReadOnly))
        qFatal("the guide %s cannot be read", FABLOTIN_GUIDE);
    return QString::fromUtf8(fichier.readAll());
}

QStringList titresDeSection(const QString &texte)
{
    QStringList titres;
    for (const QString &ligne : texte.split(u'\n'))
        if (ligne.startsWith(u"## "))
            titres.append(ligne.mid(3).trimmed());
    return titres;
}

// The part of the text under a heading, up to the next heading of its level
// or above.
QString partie(const QString &texte, const QString &titre)
{
    const qsizetype debut = texte.indexOf(u'\n' + titre + u'\n');
    if (debut < 0)
        return {};
    const QString niveau = titre.left(titre.indexOf(u' ') + 1);
    qsizetype fin = texte.size();
    for (QString suivant = QStringLiteral("\n#"); suivant.size() <= niveau.size(); suivant += u'#') {
        const qsizetype ici = texte.indexOf(suivant + u' ', debut + 1);
        if (ici >= 0)
            fin = std::min(fin, ici);
    }
    return texte.mid(debut, fin - debut);
}

// A key as the guide writes it, the French way.
QString toucheEnFrancais(const QKeySequence &sequence)
{
    static const QList<std::pair<QString, QString>> noms = {
            {QStringLiteral("Shift"), QStringLiteral("Maj")},    {QStringLiteral("Esc"), QStringLiteral("Échap")},
            {QStringLiteral("Return"), QStringLiteral("Entrée")}, {QStringLiteral("Enter"), QStringLiteral("Entrée")},
            {QStringLiteral("Up"), QStringLiteral("Haut")},       {QStringLiteral("Down"), QStringLiteral("Bas")},
            {QStringLiteral("Left"), QStringLiteral("Gauche")},   {QStringLiteral("Right"), QStringLiteral("Droite")},
            {QStringLiteral("Space"), QStringLiteral("Espace")},  {QStringLiteral("Del"), QStringLiteral("Suppr")},
            {QStringLiteral("Ins"), QStringLiteral("Inser")},     {QStringLiteral("Backtab"), QStringLiteral("Maj+Tab")},
    };
    QStringList parties = sequence.toString(QKeySequence::PortableText).split(u'+');
    for (QString &partie : parties)
        for (const auto &[qt, francais] : noms)
            if (partie == qt)
                partie = francais;
    return parties.join(u'+');
}

bool nomme(const QString &section, const QString &touche)
{
    const QRegularExpression seule(QStringLiteral("(?<![\\w+])%1(?![\\w+])").arg(QRegularExpression::escape(touche)));
    return seule.match(section).hasMatch();
}

// Every key a window defines at run time: its actions' and shortcuts' keys
// and the letters underlined in its buttons, labels and boxes, each with
// where it comes from.
QList<std::pair<QString, QString>> touchesDe(const QWidget &fenetre)
{
    QList<std::pair<QString, QString>> touches;
    const QString nomFenetre = fenetre.objectName();
    const auto ajoute = [&](const QKeySequence &sequence, const QString &ou) {
        if (!sequence.isEmpty())
            touches.append({toucheEnFrancais(sequence), nomFenetre + u'/' + ou});
    };
    for (const QAction *action : fenetre.findChildren<QAction *>())
        for (const QKeySequence &sequence : action->shortcuts())
            ajoute(sequence, action->objectName().isEmpty() ? action->text() : action->objectName());
    for (const QShortcut *raccourci : fenetre.findChildren<QShortcut *>())
        for (const QKeySequence &sequence : raccourci->keys())
            ajoute(sequence, raccourci->objectName());
    for (const QAbstractButton *bouton : fenetre.findChildren<QAbstractButton *>())
        ajoute(QKeySequence::mnemonic(bouton->text()), bouton->text());
    for (const QLabel *etiquette : fenetre.findChildren<QLabel *>())
        if (etiquette->buddy())
            ajoute(QKeySequence::mnemonic(etiquette->text()), etiquette->text());
    for (const QGroupBox *cadre : fenetre.findChildren<QGroupBox *>())
        ajoute(QKeySequence::mnemonic(cadre->title()), cadre->title());
    return touches;
}

void ecrit(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(octets), octets.size());
}

} // namespace

class TestGuide : public QObject
{
    Q_OBJECT

private slots:
    void init() { brouillonsDeTest(); }

    // The help is the guide: each of its sections, this computer's folders,
    // and nothing of the other system.
    void helpShowsTheGuideWithThisComputersFolders()
    {
        FakeServices services;
        QTemporaryDir programme;
        // A folder name with what the help's markup would take for its own.
        const QString dossier = QDir(programme.path()).absolutePath() + QStringLiteral("/CM1_*a* [b] `c/");
        QVERIFY(QDir().mkpath(dossier));
        EspaceEnseignant espace(dossier);
        espace.show();
        QTest::mouseClick(espace.findChild<QPushButton *>(QStringLiteral("Btn_Aide")), Qt::LeftButton);
        auto *aide = espace.findChild<QTextBrowser *>(QStringLiteral("Texte_Aide"));
        QVERIFY(aide && aide->isVisible());
        const QString texte = aide->toPlainText();

        const QStringList titres = titresDeSection(guide());
        QVERIFY(titres.size() >= 10);
        for (const QString &titre : titres)
            QVERIFY2(texte.contains(titre), qPrintable(titre));
        // Its tables and lists come through as text, not as markup.
        QVERIFY(texte.contains(QStringLiteral("Ctrl+Maj+E")));
        QVERIFY(!texte.contains(QStringLiteral("|---|")));
        QVERIFY(!texte.contains(QStringLiteral("<!--")));

        for (const QString &ici : {dossier, dossier + QStringLiteral("fablotin.ini"), Drafts::folder(),
                                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
            QVERIFY2(texte.contains(QDir::toNativeSeparators(ici)), qPrintable(ici));
        // Where the stories go, as the window itself says it.
        const QString recits = espace.findChild<QLabel *>(QStringLiteral("Etiq_Recits"))->text();
        QVERIFY(recits.contains(QDir::toNativeSeparators(dossier)));
        QVERIFY2(texte.contains(recits), qPrintable(recits));
#ifdef Q_OS_WIN
        const QStringList ailleurs = {QStringLiteral("~/.local/share"), QStringLiteral("rm -rf")};
#else
        const QStringList ailleurs = {QStringLiteral("Documents\\Fablotin"), QStringLiteral("%APPDATA%"),
                                      QStringLiteral("C:\\Users")};
#endif
        for (const QString &autre : ailleurs)
            QVERIFY2(!texte.contains(autre), qPrintable(autre));
    }

    // Every key of the pupils' window, the editor, the teacher's window, the
    // template editor and the class book is in the guide's section of keys.
    void everyKeyOfTheWindowsIsInTheGuide()
    {
        const QString touchesDuGuide = partie(guide(), QStringLiteral("## Les raccourcis clavier"));
        QVERIFY(!touchesDuGuide.isEmpty());

        FakeServices services;
        QTemporaryDir programme;
        const QString dossier = QDir(programme.path()).absolutePath() + u'/';
        ecrit(dossier + QStringLiteral("conte.txt"), "Qui est le h\xE9ros ?\r\nUne f\xE9" "e.\r\n");
        ecrit(dossier + QStringLiteral("Tom_3A.rtf"), "{\\rtf1\\ansi Un chat.\\par Texte r\\'e9alis\\'e9 par Tom}");

        Fablotin eleves(dossier);
        eleves.show();
        EspaceEnseignant espace(dossier);
        espace.show();
        ScriptEchange = QStringLiteral("[CHEMIN_DESTINATION]") + dossier + QStringLiteral("\r\n[FICHIER_RTF]")
                        + QStringLiteral("Tom_3A.rtf\r\n");
        TexteRTF_Edit editeur;
        editeur.show();
        EditeurTrame trames(dossier, QStringLiteral("conte.txt"));
        QVERIFY(trames.aTrame());
        RecueilClasse recueil(ClassSettings{}, dossier);

        // Each window's keys in its own part of the section.
        const std::pair<const QWidget *, QString> fenetres[] = {
                {&eleves, QStringLiteral("### La fenêtre des élèves")},
                {&espace, QStringLiteral("### L'espace enseignant")},
                {&editeur, QStringLiteral("### Le traitement de texte")},
                {&trames, QStringLiteral("### L'éditeur de trames")},
                {&recueil, QStringLiteral("### Le recueil de la classe")},
        };
        int vues = 0;
        QStringList absentes;
        for (const auto &[fenetre, titre] : fenetres) {
            const QString section = partie(touchesDuGuide, titre);
            QVERIFY2(!section.isEmpty(), qPrintable(titre));
            for (const auto &[touche, ou] : touchesDe(*fenetre)) {
                ++vues;
                if (!nomme(section, touche))
                    absentes.append(touche + QStringLiteral(" (") + ou + u')');
            }
        }
        QVERIFY2(absentes.isEmpty(), qPrintable(absentes.join(QStringLiteral(", "))));
        // The windows were read: their speaker keys, mnemonics and print key.
        QVERIFY(vues >= 25);
    }
};

QTEST_MAIN(TestGuide)
#include "tst_guide.moc"
