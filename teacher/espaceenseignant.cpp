/*
 * Runs the teacher's window. It shows the class settings, three folders and one checkbox, typed in
 * boxes and saved by writeClassSettings. It lists the templates of the templates folder, each
 * checked on disk and summarised in a coloured list with its full findings beside it. The
 * templates folder, the stories label, the help and the class book all follow the boxes as typed,
 * through reglagesSaisis, not the saved file. Editing a template opens EditeurTrame over this
 * window and refreshes the list on each save; reglagesModifies is set by any edit of the settings,
 * cleared by showing or saving them, and checked when the window closes.
 */
#include "espaceenseignant.h"

#include "classsettings.h"
#include "draftstore.h"
#include "editeurtrame.h"
#include "fic_gestionfichiers.h"
#include "folderchooser.h"
#include "globals.h"
#include "recueilclasse.h"
#include "services.h"
#include "storytemplate.h"
#include "templatecheck.h"
#include "windowframe.h"

#include <QCheckBox>
#include <QColor>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Used in the window title, in the message boxes and in the help's title.
const QString titre = QStringLiteral("Espace enseignant");

QPushButton *bouton(QWidget *parent, const char *nomObjet, const QString &texte, const QString &nomAccessible)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromUtf8(nomObjet));
    b->setAccessibleName(nomAccessible);
    return b;
}

QLineEdit *champDossier(QWidget *parent, const char *nomObjet, const QString &nomAccessible)
{
    auto *c = new QLineEdit(parent);
    c->setObjectName(QString::fromUtf8(nomObjet));
    c->setAccessibleName(nomAccessible);
    return c;
}

// What the checks say of one template, in a few words for the list, and
// its colour there: green when ready, red when refused, brown otherwise.
struct Resume {
    QString texte;
    QColor couleur;
};

// No finding gives "Prête" in green. Any finding whose kind refusesTemplate accepts makes the
// template refused, in red, whatever the others are. Otherwise the findings are counted, in brown:
// one gives "1 point à vérifier", three give "3 points à vérifier".
Resume resume(const QList<TemplateFinding> &remarques)
{
    if (remarques.isEmpty())
        return {QStringLiteral("Prête"), QColor(0, 128, 0)};
    const bool refusee = std::any_of(remarques.cbegin(), remarques.cend(),
                                     [](const TemplateFinding &r) { return refusesTemplate(r.kind); });
    if (refusee)
        return {QStringLiteral("Refusée par la fenêtre des élèves"), QColor(192, 0, 0)};
    return {remarques.size() == 1 ? QStringLiteral("1 point à vérifier")
                                  : QStringLiteral("%1 points à vérifier").arg(remarques.size()),
            QColor(160, 82, 0)};
}


} // namespace

// An empty programFolder stands for the executable's folder. The settings are shown before the
// connections are made, so filling the boxes and the checkbox does not count as an edit. The
// template list is then filled once by hand, since editingFinished does not fire for text set by
// code.
EspaceEnseignant::EspaceEnseignant(const QString &programFolder, QWidget *parent)
    : QWidget(parent)
    , CheminProgramme(folderPath(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder))
{
    // The class book's messages join their lines with FinDeLigne.
    setSharedStrings();
    announceAsWindow(QStringLiteral("EspaceEnseignant"));
    setObjectName(QStringLiteral("EspaceEnseignant"));
    setWindowTitle(QStringLiteral("Fablotin – %1").arg(titre));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/fablotin.png")));
    setupReglages();
    setupTrames();
    setupBas();
    setupDisposition();
    setupOrdreTabulation();
    afficheReglages(readClassSettings(CheminProgramme));
    setupConnexions();
    actualiseTrames();
}

// The controls, destroyed after this window's own part, signal as they go
// (a box losing the focus, a list emptied): nothing of this window answers.
EspaceEnseignant::~EspaceEnseignant()
{
    // findChildren searches the whole tree, so controls inside the group boxes are disconnected
    // too.
    for (QObject *controle : findChildren<QObject *>())
        controle->disconnect(this);
}

// ---- Building the window -------------------------------------------------

void EspaceEnseignant::setupReglages()
{
    Saisie_DossierTrames = champDossier(this, "Saisie_DossierTrames", QStringLiteral("Dossier des trames"));
    Saisie_DossierRecits = champDossier(this, "Saisie_DossierRecits", QStringLiteral("Dossier des récits"));
    Saisie_DossierBibliotheque = champDossier(this, "Saisie_DossierBibliotheque",
                                              QStringLiteral("Dossier de la bibliothèque de la classe"));
    const QString programme = QDir::toNativeSeparators(CheminProgramme);
    // The placeholders say what an empty box means: the program folder for templates and stories,
    // and no library.
    Saisie_DossierTrames->setPlaceholderText(QStringLiteral("le dossier du programme : %1").arg(programme));
    Saisie_DossierRecits->setPlaceholderText(QStringLiteral("le dossier du programme : %1").arg(programme));
    Saisie_DossierBibliotheque->setPlaceholderText(QStringLiteral("aucune"));

    Btn_ChoisirTrames = bouton(this, "Btn_ChoisirTrames", QStringLiteral("Choisir…"),
                               QStringLiteral("Choisir le dossier des trames"));
    Btn_ChoisirRecits = bouton(this, "Btn_ChoisirRecits", QStringLiteral("Choisir…"),
                               QStringLiteral("Choisir le dossier des récits"));
    Btn_ChoisirBibliotheque = bouton(this, "Btn_ChoisirBibliotheque", QStringLiteral("Choisir…"),
                                     QStringLiteral("Choisir le dossier de la bibliothèque"));

    // Filled by afficheDossierRecits.
    Etiq_Recits = new QLabel(this);
    Etiq_Recits->setObjectName(QStringLiteral("Etiq_Recits"));
    Etiq_Recits->setWordWrap(true);

    // Names the word processor's box by its own label.
    Coche_CopieBibliotheque = new QCheckBox(
        QStringLiteral("&La case « Mettre ou actualiser la copie du fichier dans la bibliothèque » du traitement "
                       "de texte est cochée au départ"),
        this);
    Coche_CopieBibliotheque->setObjectName(QStringLiteral("Coche_CopieBibliotheque"));
    Coche_CopieBibliotheque->setAccessibleName(QStringLiteral(
        "La case « Mettre ou actualiser la copie du fichier dans la bibliothèque » du traitement de texte est "
        "cochée au départ"));

    Btn_EnregistrerReglages = bouton(this, "Btn_EnregistrerReglages", QStringLiteral("&Enregistrer les réglages"),
                                     QStringLiteral("Enregistrer les réglages"));
    Etiq_Reglages = new QLabel(this);
    Etiq_Reglages->setObjectName(QStringLiteral("Etiq_Reglages"));
    Etiq_Reglages->setWordWrap(true);
}

void EspaceEnseignant::setupTrames()
{
    Etiq_Trames = new QLabel(this);
    Etiq_Trames->setObjectName(QStringLiteral("Etiq_Trames"));
    Etiq_Trames->setWordWrap(true);

    Liste_Trames = new QTreeWidget(this);
    Liste_Trames->setObjectName(QStringLiteral("Liste_Trames"));
    Liste_Trames->setAccessibleName(QStringLiteral("Trames du dossier des trames"));
    Liste_Trames->setRootIsDecorated(false);
    // Column 0 holds the file name and column 1 the summary; the full findings text is kept in
    // column 0's user data.
    Liste_Trames->setHeaderLabels({QStringLiteral("Trame"), QStringLiteral("Vérification")});
    Liste_Trames->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Liste_Trames->header()->setStretchLastSection(true);

    Texte_Verification = new QPlainTextEdit(this);
    Texte_Verification->setObjectName(QStringLiteral("Texte_Verification"));
    Texte_Verification->setAccessibleName(QStringLiteral("Vérification de la trame choisie"));
    Texte_Verification->setReadOnly(true);
    // Tab leaves the read-only text instead of being typed into it.
    Texte_Verification->setTabChangesFocus(true);

    Btn_NouvelleTrame = bouton(this, "Btn_NouvelleTrame", QStringLiteral("&Nouvelle trame…"),
                               QStringLiteral("Nouvelle trame"));
    Btn_ModifierTrame = bouton(this, "Btn_ModifierTrame", QStringLiteral("&Modifier la trame choisie…"),
                               QStringLiteral("Modifier la trame choisie"));
    Btn_Actualiser = bouton(this, "Btn_Actualiser", QStringLiteral("Act&ualiser la liste"),
                            QStringLiteral("Actualiser la liste des trames"));
}

void EspaceEnseignant::setupBas()
{
    Btn_Aide = bouton(this, "Btn_Aide", QStringLiteral("&Aide"), QStringLiteral("Aide de l'espace enseignant"));
    Btn_Recueil = bouton(this, "Btn_Recueil", QStringLiteral("&Recueil de la classe…"),
                         QStringLiteral("Recueil de la classe"));
    Btn_Fermer = bouton(this, "Btn_Fermer", QStringLiteral("&Fermer"), QStringLiteral("Fermer l'espace enseignant"));
}

void EspaceEnseignant::setupDisposition()
{
    const auto ligneDossier = [this](QLineEdit *champ, QPushButton *choisir) {
        auto *ligne = new QHBoxLayout;
        ligne->addWidget(champ, 1);
        ligne->addWidget(choisir);
        return ligne;
    };
    auto *reglages = new QGroupBox(QStringLiteral("Réglages de la classe (fichier fablotin.ini)"), this);
    auto *formulaire = new QFormLayout;
    // Each folder row has its label, buddy of the box, then the box stretched beside its Choisir
    // button.
    const auto rang = [this, formulaire, &ligneDossier](const QString &texte, QLineEdit *champ, QPushButton *choisir) {
        auto *etiquette = new QLabel(texte, this);
        etiquette->setBuddy(champ);
        formulaire->addRow(etiquette, ligneDossier(champ, choisir));
    };
    rang(QStringLiteral("Dossier des &trames :"), Saisie_DossierTrames, Btn_ChoisirTrames);
    rang(QStringLiteral("Dossier des ré&cits :"), Saisie_DossierRecits, Btn_ChoisirRecits);
    // The stories' label sits under the stories' row, with no label of its own.
    formulaire->addRow(QString(), Etiq_Recits);
    rang(QStringLiteral("&Bibliothèque de la classe :"), Saisie_DossierBibliotheque, Btn_ChoisirBibliotheque);
    // Its label is long: the whole width.
    formulaire->addRow(Coche_CopieBibliotheque);
    auto *enregistrer = new QHBoxLayout;
    enregistrer->addWidget(Btn_EnregistrerReglages);
    enregistrer->addWidget(Etiq_Reglages, 1);
    formulaire->addRow(enregistrer);
    reglages->setLayout(formulaire);

    auto *trames = new QGroupBox(QStringLiteral("Trame&s de récit"), this);
    auto *colonne = new QVBoxLayout(trames);
    colonne->addWidget(Etiq_Trames);
    auto *listeEtDetail = new QHBoxLayout;
    listeEtDetail->addWidget(Liste_Trames, 3);
    listeEtDetail->addWidget(Texte_Verification, 2);
    colonne->addLayout(listeEtDetail, 1);
    auto *boutonsTrames = new QHBoxLayout;
    boutonsTrames->addWidget(Btn_NouvelleTrame);
    boutonsTrames->addWidget(Btn_ModifierTrame);
    boutonsTrames->addStretch(1);
    boutonsTrames->addWidget(Btn_Actualiser);
    colonne->addLayout(boutonsTrames);

    auto *bas = new QHBoxLayout;
    bas->setObjectName(QStringLiteral("Boutons_Bas"));
    bas->addWidget(Btn_Aide);
    bas->addWidget(Btn_Recueil);
    bas->addStretch(1);
    bas->addWidget(Btn_Fermer);

    // The settings are on top, the templates group takes the spare height, and the bottom buttons
    // come last.
    auto *tout = new QVBoxLayout(this);
    tout->addWidget(reglages);
    tout->addWidget(trames, 1);
    tout->addLayout(bas);
    resize(820, 640);
}

// Tab follows the rows: each folder's box, then its « Choisir… ».
void EspaceEnseignant::setupOrdreTabulation()
{
    const QList<QWidget *> ordre = {Saisie_DossierTrames, Btn_ChoisirTrames, Saisie_DossierRecits,
                                    Btn_ChoisirRecits, Saisie_DossierBibliotheque, Btn_ChoisirBibliotheque,
                                    Coche_CopieBibliotheque, Btn_EnregistrerReglages, Liste_Trames,
                                    Texte_Verification, Btn_NouvelleTrame, Btn_ModifierTrame, Btn_Actualiser,
                                    Btn_Aide, Btn_Recueil, Btn_Fermer};
    // Each widget is set after the one before it: 16 widgets make 15 pairs.
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre.at(i - 1), ordre.at(i));
}

void EspaceEnseignant::setupConnexions()
{
    connect(Btn_ChoisirTrames, &QPushButton::clicked, this,
            [this] { choisitDossier(Saisie_DossierTrames, QStringLiteral("Dossier des trames")); });
    connect(Btn_ChoisirRecits, &QPushButton::clicked, this,
            [this] { choisitDossier(Saisie_DossierRecits, QStringLiteral("Dossier des récits")); });
    connect(Btn_ChoisirBibliotheque, &QPushButton::clicked, this, [this] {
        choisitDossier(Saisie_DossierBibliotheque, QStringLiteral("Bibliothèque de la classe"));
    });
    // textEdited comes only from typing; folders set by choisitDossier mark the change themselves,
    // and afficheReglages marks none.
    for (QLineEdit *champ : {Saisie_DossierTrames, Saisie_DossierRecits, Saisie_DossierBibliotheque})
        connect(champ, &QLineEdit::textEdited, this, [this] {
            reglagesModifies = true;
            Etiq_Reglages->clear();
        });
    // toggled also fires for setChecked, which is why this is connected after afficheReglages in
    // the constructor.
    connect(Coche_CopieBibliotheque, &QCheckBox::toggled, this, [this] {
        reglagesModifies = true;
        Etiq_Reglages->clear();
    });
    // The templates listed are those of the folder in the box, saved or not.
    connect(Saisie_DossierTrames, &QLineEdit::editingFinished, this, &EspaceEnseignant::actualiseTrames);
    // textChanged follows typing and text set by code alike, so the label keeps up with a chosen
    // folder too.
    connect(Saisie_DossierRecits, &QLineEdit::textChanged, this, &EspaceEnseignant::afficheDossierRecits);
    connect(Btn_EnregistrerReglages, &QPushButton::clicked, this, &EspaceEnseignant::enregistreReglages);

    // itemActivated, from a double click or Enter on a row, opens the editor as the Modifier
    // button does.
    connect(Liste_Trames, &QTreeWidget::currentItemChanged, this, &EspaceEnseignant::afficheVerification);
    connect(Liste_Trames, &QTreeWidget::itemActivated, this, &EspaceEnseignant::modifieTrame);
    connect(Btn_NouvelleTrame, &QPushButton::clicked, this, &EspaceEnseignant::nouvelleTrame);
    connect(Btn_ModifierTrame, &QPushButton::clicked, this, &EspaceEnseignant::modifieTrame);
    connect(Btn_Actualiser, &QPushButton::clicked, this, &EspaceEnseignant::actualiseTrames);

    connect(Btn_Aide, &QPushButton::clicked, this, &EspaceEnseignant::afficheAide);
    // The book takes its stories from the folders in the boxes, saved or not.
    connect(Btn_Recueil, &QPushButton::clicked, this,
            [this] { showClassBook(this, reglagesSaisis(), CheminProgramme); });
    // close goes through closeEvent and its question on unsaved settings.
    connect(Btn_Fermer, &QPushButton::clicked, this, &QWidget::close);
}

// ---- Settings ------------------------------------------------------------

void EspaceEnseignant::afficheReglages(const ClassSettings &reglages)
{
    // The folders are shown with the platform's separators. afficheDossierRecits is called by hand
    // because textChanged is not yet connected at construction, and the flag is cleared last.
    Saisie_DossierTrames->setText(QDir::toNativeSeparators(reglages.dossierTrames));
    Saisie_DossierRecits->setText(QDir::toNativeSeparators(reglages.dossierRecits));
    Saisie_DossierBibliotheque->setText(QDir::toNativeSeparators(reglages.dossierBibliotheque));
    Coche_CopieBibliotheque->setChecked(reglages.copieBibliotheque);
    afficheDossierRecits();
    reglagesModifies = false;
}

ClassSettings EspaceEnseignant::reglagesSaisis() const
{
    // Each box goes through folderPath, so the result describes what is typed, saved or not.
    ClassSettings reglages;
    reglages.dossierTrames = folderPath(Saisie_DossierTrames->text());
    reglages.dossierRecits = folderPath(Saisie_DossierRecits->text());
    reglages.dossierBibliotheque = folderPath(Saisie_DossierBibliotheque->text());
    reglages.copieBibliotheque = Coche_CopieBibliotheque->isChecked();
    return reglages;
}

QString EspaceEnseignant::dossierDesTrames() const
{
    // Computed by templatesFolder from the typed settings and the program folder.
    return templatesFolder(reglagesSaisis(), CheminProgramme);
}

void EspaceEnseignant::choisitDossier(QLineEdit *champ, const QString &titreDialogue)
{
    // A blank box starts the chooser in the program folder.
    const QString depart = champ->text().trimmed().isEmpty() ? CheminProgramme : folderPath(champ->text());
    const QString choisi = chooseFolder(this, titreDialogue, depart);
    // An empty result, as from a cancelled chooser, changes nothing.
    if (choisi.isEmpty())
        return;
    champ->setText(QDir::toNativeSeparators(folderPath(choisi)));
    // setText raises no textEdited, so the change is marked here.
    reglagesModifies = true;
    Etiq_Reglages->clear();
    // editingFinished does not fire for text set by code, so the list is refreshed here.
    if (champ == Saisie_DossierTrames)
        actualiseTrames();
}

// Where the pupils' stories will go, said before they go there: a folder
// that takes no file sends them to each pupil's documents.
void EspaceEnseignant::afficheDossierRecits()
{
    const ClassSettings reglages = reglagesSaisis();
    // A blank box means the program folder. Three cases follow: the folder takes files; or it does
    // not, and the program folder, if different, does; or neither does, and each pupil's
    // Documents\Fablotin is named. A blank box over a program folder that refuses writing falls
    // into the third case.
    const QString choisi = reglages.dossierRecits.isEmpty() ? CheminProgramme
                                                            : folderFrom(reglages.dossierRecits, CheminProgramme);
    if (canWriteIn(choisi))
        Etiq_Recits->setText(QStringLiteral("Les récits des élèves seront enregistrés dans %1.")
                                 .arg(QDir::toNativeSeparators(choisi)));
    else if (choisi != CheminProgramme && canWriteIn(CheminProgramme))
        Etiq_Recits->setText(QStringLiteral("Ce dossier n'accepte pas l'écriture (ou n'existe pas) : les récits "
                                            "iront dans le dossier du programme, %1.")
                                 .arg(QDir::toNativeSeparators(CheminProgramme)));
    else
        Etiq_Recits->setText(QStringLiteral("Ce dossier n'accepte pas l'écriture (ou n'existe pas) : les récits "
                                            "iront dans le dossier Documents\\Fablotin de chaque élève."));
}

bool EspaceEnseignant::enregistreReglages()
{
    // The file's path, with native separators, is named in every message.
    const QString fichier = QDir::toNativeSeparators(classSettingsPath(CheminProgramme));
    const ClassSettingsWrite ecrit = writeClassSettings(CheminProgramme, reglagesSaisis());
    // Written falls through to the success state. The two failures return false and leave the flag
    // set, so closing still asks.
    switch (ecrit.issue) {
    case ClassSettingsWrite::Issue::Written:
        break;
    case ClassSettingsWrite::Issue::FileKept:
        // Whatever that file is, it is not cut down to the settings.
        showMessage(QStringLiteral("Les réglages n'ont pas été enregistrés : le fichier « %1 » est laissé tel "
                                   "quel, car %2.\n\n"
                                   "Regardez ce qu'il contient, puis déplacez-le ou remplacez-le par un fichier "
                                   "de réglages, et enregistrez les réglages à nouveau.")
                        .arg(fichier, ecrit.reason),
                    MsgStyle::Exclamation, titre);
        return false;
    case ClassSettingsWrite::Issue::WriteFailed:
        showMessage(QStringLiteral("Les réglages n'ont pas pu être enregistrés dans le fichier « %1 » : %2.\n\n"
                                   "Le dossier du programme n'accepte sans doute pas l'écriture pour ce "
                                   "compte : ouvrez l'espace enseignant avec un compte qui peut y écrire, ou "
                                   "demandez-le à la personne qui s'occupe des ordinateurs de l'école.")
                        .arg(fichier, ecrit.reason),
                    MsgStyle::Exclamation, titre);
        return false;
    }
    // The label says the settings take effect only at the next start of the program.
    reglagesModifies = false;
    Etiq_Reglages->setText(QStringLiteral("Réglages enregistrés dans %1. Ils comptent au prochain démarrage de "
                                          "Fablotin.")
                               .arg(fichier));
    return true;
}

// ---- Templates -------------------------------------------------------------

void EspaceEnseignant::actualiseTrames()
{
    const QString dossier = dossierDesTrames();
    // The chosen template's name is kept so that the same file is chosen again after the rebuild.
    const QString choisie = Liste_Trames->currentItem() ? Liste_Trames->currentItem()->text(0) : QString();
    Liste_Trames->clear();
    const QStringList noms = listTemplates(dossier);
    for (const QString &nom : noms) {
        // Each file is checked again on disk at every refresh, so the list shows files as they are
        // now.
        const QList<TemplateFinding> remarques = checkTemplateFile(dossier + nom);
        const Resume etat = resume(remarques);
        auto *item = new QTreeWidgetItem(Liste_Trames, {nom, etat.texte});
        item->setForeground(1, etat.couleur);
        // The detail starts with the name and the summary in lower case, then each finding as
        // describe words it, with paragraphs separated by a blank line.
        QStringList lignes{QStringLiteral("%1 : %2").arg(nom, etat.texte.toLower())};
        for (const TemplateFinding &remarque : remarques)
            lignes.append(describe(remarque));
        if (remarques.isEmpty())
            lignes.append(QStringLiteral("Rien à signaler : les élèves peuvent s'en servir."));
        item->setData(0, Qt::UserRole, lignes.join(QLatin1String("\n\n")));
        // Names are compared exactly; when none matches, the first row is chosen below.
        if (nom == choisie)
            Liste_Trames->setCurrentItem(item);
    }
    if (!Liste_Trames->currentItem() && Liste_Trames->topLevelItemCount() > 0)
        Liste_Trames->setCurrentItem(Liste_Trames->topLevelItem(0));
    Etiq_Trames->setText(noms.isEmpty() ? QStringLiteral("Aucune trame dans %1.").arg(QDir::toNativeSeparators(dossier))
                                        : QStringLiteral("Les trames de %1 :").arg(QDir::toNativeSeparators(dossier)));
    // Called again so that the detail and the Modifier button match the final choice in every
    // case, an empty list included.
    afficheVerification();
}

void EspaceEnseignant::afficheVerification()
{
    const QTreeWidgetItem *item = Liste_Trames->currentItem();
    Texte_Verification->setPlainText(item ? item->data(0, Qt::UserRole).toString() : QString());
    // Modifier is enabled only while a template is chosen.
    Btn_ModifierTrame->setEnabled(item != nullptr);
}

void EspaceEnseignant::nouvelleTrame()
{
    ouvreEditeur(QString());
}

void EspaceEnseignant::modifieTrame()
{
    // Does nothing without a chosen row; itemActivated also comes here, with its arguments unused.
    if (const QTreeWidgetItem *item = Liste_Trames->currentItem())
        ouvreEditeur(item->text(0));
}

// The editor over this window; each save shows at once in the list.
void EspaceEnseignant::ouvreEditeur(const QString &nom)
{
    // A blank name opens a new template. The editor is a child of this window and is deleted when
    // it closes.
    auto *editeur = new EditeurTrame(dossierDesTrames(), nom, this);
    editeur->setAttribute(Qt::WA_DeleteOnClose);
    if (!editeur->aTrame()) {
        // An editor that could not read its file has already said why, so it is deleted without
        // being shown.
        delete editeur;
        return;
    }
    connect(editeur, &EditeurTrame::trameEnregistree, this, [this](const QString &enregistree) {
        actualiseTrames();
        // The list is rebuilt first, then the saved file is chosen by its name, matched with
        // correspondanceNoms.
        const QList<QTreeWidgetItem *> trouvees = Liste_Trames->findItems(enregistree, Fic_GestionFichiers::correspondanceNoms, 0);
        if (!trouvees.isEmpty())
            Liste_Trames->setCurrentItem(trouvees.first());
    });
    // open() shows the editor window-modal and returns at once; the save signal does the rest.
    editeur->open();
}

namespace {

// The teachers' guide as the help shows it: the paragraphs of the other
// system left out, and this computer's own folders named under the title.
QString guideDeCetOrdinateur(QString guide, const QStringList &dossiers)
{
#ifdef Q_OS_WIN
    // The paragraphs marked for the other system are removed.
    const QString autreSysteme = QStringLiteral("linux");
#else
    const QString autreSysteme = QStringLiteral("windows");
#endif
    // The lazy .*? removes each marked block on its own, from its opening marker to the nearest
    // <!-- fin -->, with the newline after it.
    guide.remove(QRegularExpression(QStringLiteral("<!-- %1 -->.*?<!-- fin -->\\n?").arg(autreSysteme),
                                    QRegularExpression::DotMatchesEverythingOption));
    // Every marker left, such as those around this system's paragraphs and their <!-- fin -->, is
    // then removed, and the text between them stays.
    guide.remove(QRegularExpression(QStringLiteral("<!-- \\w+ -->\\n?")));
    QString ici = QStringLiteral("\n**Sur cet ordinateur :**\n\n");
    for (const QString &dossier : dossiers)
        ici += QStringLiteral("- %1\n").arg(dossier);
    // The list goes just after the first line, the title; a guide with no newline gets it at the
    // start (-1 + 1 = 0).
    const qsizetype finTitre = guide.indexOf(u'\n') + 1;
    return guide.insert(finTitre, ici);
}

// A path of this computer as the teacher types it, in a code span whose
// fences are longer than any run of backquotes in the path.
QString chemin(const QString &path)
{
    const QString natif = QDir::toNativeSeparators(path);
    // The fence grows one backquote at a time until the path holds no run that long: for a path
    // containing "``" but not "```", the fence is "```".
    QString bornes(1, u'`');
    while (natif.contains(bornes))
        bornes += u'`';
    // The spaces inside the fences keep a backquote at either end of the path apart from them.
    return QStringLiteral("%1 %2 %1").arg(bornes, natif);
}

// A sentence of the window in the help as it reads there: a network path's
// "\\\\" is not taken for markup.
QString texteSimple(QString texte)
{
    // Each match is one character among the backslash, the backquote, * _ [ ] < > # and |.
    return texte.replace(QRegularExpression(QStringLiteral("([\\\\`*_\\[\\]<>#|])")), QStringLiteral("\\\\1"));
}

} // namespace

void EspaceEnseignant::afficheAide()
{
    // Each click makes a new help window, not modal, deleted when it is closed.
    auto *aide = new QDialog(this);
    aide->setObjectName(QStringLiteral("Aide"));
    aide->setAttribute(Qt::WA_DeleteOnClose);
    aide->setWindowTitle(QStringLiteral("Aide – %1").arg(titre));
    auto *texte = new QTextBrowser(aide);
    texte->setObjectName(QStringLiteral("Texte_Aide"));
    texte->setAccessibleName(QStringLiteral("Aide"));
    QFile guide(QStringLiteral(":/teacher/guide-enseignant.md"));
    // A guide that cannot be read leaves only the list of this computer's folders.
    const QString markdown = guide.open(QIODevice::ReadOnly) ? QString::fromUtf8(guide.readAll()) : QString();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folders listed follow the boxes as typed, through dossierDesTrames and the stories
    // label; the label's sentence is escaped since it is not in a code span.
    texte->setMarkdown(guideDeCetOrdinateur(
            markdown,
            {QStringLiteral("le dossier du programme : %1").arg(chemin(CheminProgramme)),
             QStringLiteral("le fichier des réglages : %1").arg(chemin(classSettingsPath(CheminProgramme))),
             QStringLiteral("le dossier des trames : %1").arg(chemin(dossierDesTrames())),
             texteSimple(Etiq_Recits->text()),
             QStringLiteral("le dossier Documents de ce compte, où vont les récits quand aucun autre dossier "
                            "n'accepte l'écriture : %1").arg(chemin(documents)),
             QStringLiteral("les brouillons de ce compte : %1").arg(chemin(Drafts::folder()))}));
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Close, aide);
    boutons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    boutons->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Fermer l'aide"));
    // The Close button's rejected signal closes the dialog, which WA_DeleteOnClose then deletes.
    connect(boutons, &QDialogButtonBox::rejected, aide, &QDialog::reject);
    auto *disposition = new QVBoxLayout(aide);
    disposition->addWidget(texte);
    disposition->addWidget(boutons);
    aide->resize(720, 600);
    aide->show();
}

// Settings typed and not saved are not lost without a question.
void EspaceEnseignant::closeEvent(QCloseEvent *event)
{
    // Only unsaved settings are asked about.
    if (reglagesModifies) {
        switch (showMessage(QStringLiteral("Les réglages ont été modifiés. Les enregistrer ?"),
                            MsgStyle::OuiNonAnnuler, titre)) {
        case MsgAnswer::Oui:
            // A failed save has already said why, and the window stays open.
            if (!enregistreReglages()) {
                event->ignore();
                return;
            }
            break;
        case MsgAnswer::Non:
            break;
        // Annuler, or any other answer, keeps the window open.
        default:
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}
