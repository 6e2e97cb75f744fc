/*
 * A dialog that lets a teacher pick stories from the library folder or the stories folder, put
 * them in order and write them as one class book PDF. The constructor first reads the folder's
 * stories through runFileWork, deciding in the same work which folders exist, then builds the
 * window top to bottom and fills the list with montreRecits. Each row keeps the story's path,
 * author and date as item data, and chosenStories rebuilds the chosen stories from that data in
 * row order. creePdf checks the choice, asks where to save, writes the book and marks on the rows
 * every story the book left out or found damaged.
 */
#include "recueilclasse.h"

#include "classbook.h"
#include "filework.h"
#include "globals.h"
#include "savefilequestion.h"
#include "services.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString titreFenetre = QStringLiteral("Recueil de la classe");
const QString titreParDefaut = QStringLiteral("Recueil de la classe");
const QString lectureRecits = QStringLiteral("Lecture des récits…");

// "1 récit", "3 récits": in French 0 and 1 take the singular.
QString compte(qsizetype nombre, const QString &nom)
{
    // The "s" is appended to nom as it stands, so only nouns with a plain -s plural fit: compte(0,
    // "page") gives "0 page", compte(12, "page") gives "12 pages".
    return QStringLiteral("%1 %2%3").arg(nombre).arg(nom, nombre > 1 ? QStringLiteral("s") : QString());
}

// The notes a message box shows whole: past these, a box of many notes grew
// taller than the screen, its button out of reach.
constexpr int notesMontrees = 5;
// An empty setting is false without touching the disk, and a path to a file rather than a folder
// is false too.
bool dossierExiste(const QString &dossier)
{
    return !dossier.isEmpty() && QFileInfo(dossier).isDir();
}

} // namespace

RecueilClasse::RecueilClasse(const ClassSettings &settings, const QString &programFolder, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RecueilClasse"));
    setWindowTitle(titreFenetre);
    setAccessibleName(titreFenetre);
    // The folders looked at and the stories read while the windows go on
    // painting, as on a slow school server. The library when there is one,
    // else the stories folder.
    const QList<SavedStory> recits = runFileWork(this, lectureRecits, [this, &settings, &programFolder] {
        // These members are set inside the work, so they are only known once runFileWork has
        // returned; setupSource reads m_dossierBibliotheque, which is why the setup calls come
        // after it.
        m_dossierRecits = storiesFolder(settings, programFolder);
        // The library is offered only when it exists and is not the stories folder itself. A
        // library that is set but missing leaves a sentence, ending in a space, that montreRecits
        // puts before the source line of every folder shown.
        if (dossierExiste(settings.dossierBibliotheque)
            && QFileInfo(settings.dossierBibliotheque) != QFileInfo(m_dossierRecits))
            m_dossierBibliotheque = settings.dossierBibliotheque;
        else if (!settings.dossierBibliotheque.isEmpty() && !dossierExiste(settings.dossierBibliotheque))
            m_bibliothequeIntrouvable = QStringLiteral("La bibliothèque %1 est introuvable. ")
                                                .arg(QDir::toNativeSeparators(settings.dossierBibliotheque));
        // The folder read first is the one montreRecits later shows, the library whenever there is
        // one.
        return listStories(m_dossierBibliotheque.isEmpty() ? m_dossierRecits : m_dossierBibliotheque);
    });

    // Made with the dialog as parent, this becomes layout(), which every setup method casts to
    // QVBoxLayout; it must exist before them, and their call order is the order on screen.
    auto *colonne = new QVBoxLayout(this);
    setupSource();
    setupList();
    setupBook();
    setupButtons();
    resize(760, 560);
    // Only after the setup calls, since it fills m_liste and m_source and enables m_monter and
    // m_descendre.
    montreRecits(m_dossierBibliotheque.isEmpty() ? m_dossierRecits : m_dossierBibliotheque, recits);
    // Lays the widgets out at once rather than waiting for the first show.
    colonne->activate();
}

void RecueilClasse::setupSource()
{
    auto *groupe = new QGroupBox(QStringLiteral("Récits pris dans"), this);
    groupe->setAccessibleName(QStringLiteral("Récits pris dans"));
    auto *ligne = new QHBoxLayout(groupe);
    m_choixBibliotheque = new QRadioButton(QStringLiteral("la &bibliothèque"), groupe);
    m_choixBibliotheque->setObjectName(QStringLiteral("choixBibliotheque"));
    m_choixBibliotheque->setAccessibleName(QStringLiteral("La bibliothèque"));
    m_choixRecits = new QRadioButton(QStringLiteral("le &dossier des récits"), groupe);
    m_choixRecits->setObjectName(QStringLiteral("choixRecits"));
    m_choixRecits->setAccessibleName(QStringLiteral("Le dossier des récits"));
    ligne->addWidget(m_choixBibliotheque);
    ligne->addWidget(m_choixRecits);
    ligne->addStretch();
    // Only when there are both to choose from.
    groupe->setVisible(!m_dossierBibliotheque.isEmpty());
    // Exactly one button is checked, the one matching the folder shown first.
    m_choixBibliotheque->setChecked(!m_dossierBibliotheque.isEmpty());
    m_choixRecits->setChecked(m_dossierBibliotheque.isEmpty());
    // Both exclusive buttons toggle on each switch, but only this one is connected, so the folder
    // is read once: true means the library, false the stories folder.
    connect(m_choixBibliotheque, &QRadioButton::toggled, this, [this](bool coche) {
        afficheDossier(coche ? m_dossierBibliotheque : m_dossierRecits);
    });
    layout()->addWidget(groupe);

    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("source"));
    m_source->setWordWrap(true);
    // Selectable so the teacher can copy the folder's path.
    m_source->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout()->addWidget(m_source);
}

void RecueilClasse::setupList()
{
    auto *ligne = new QHBoxLayout;
    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("listeRecits"));
    m_liste->setAccessibleName(QStringLiteral("Récits du dossier"));
    m_liste->setAccessibleDescription(QStringLiteral(
            "Cochez les récits du recueil. Contrôle et flèche vers le haut ou vers le bas change leur ordre."));
    m_liste->setHeaderLabels({QStringLiteral("Auteur"), QStringLiteral("Début du récit"),
                              QStringLiteral("Enregistré le")});
    m_liste->setRootIsDecorated(false);
    // One current row at a time: it is the row that Monter, Descendre and Ctrl+arrows move.
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->header()->setStretchLastSection(false);
    m_liste->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_liste->setColumnWidth(0, 180);
    m_liste->setColumnWidth(2, 130);
    // Lets eventFilter catch Ctrl+Up and Ctrl+Down before the tree moves its current row.
    m_liste->installEventFilter(this);
    // Keeps the two move buttons enabled only where a move is possible.
    connect(m_liste, &QTreeWidget::currentItemChanged, this, &RecueilClasse::actualiseBoutons);
    ligne->addWidget(m_liste);

    auto *boutons = new QVBoxLayout;
    m_monter = new QPushButton(QStringLiteral("&Monter"), this);
    m_monter->setObjectName(QStringLiteral("monter"));
    m_monter->setAccessibleName(QStringLiteral("Monter le récit"));
    m_monter->setToolTip(QStringLiteral("Placer le récit choisi plus tôt dans le recueil (Ctrl+Haut)"));
    m_descendre = new QPushButton(QStringLiteral("D&escendre"), this);
    m_descendre->setObjectName(QStringLiteral("descendre"));
    m_descendre->setAccessibleName(QStringLiteral("Descendre le récit"));
    m_descendre->setToolTip(QStringLiteral("Placer le récit choisi plus loin dans le recueil (Ctrl+Bas)"));
    connect(m_monter, &QPushButton::clicked, this, [this] { deplace(-1); });
    connect(m_descendre, &QPushButton::clicked, this, [this] { deplace(1); });
    boutons->addWidget(m_monter);
    boutons->addWidget(m_descendre);
    boutons->addSpacing(16);
    // A book of a few stories out of thirty starts from none ticked.
    for (const bool coche : {true, false}) {
        auto *tous = new QPushButton(coche ? QStringLiteral("To&ut cocher") : QStringLiteral("Tout déc&ocher"), this);
        tous->setObjectName(coche ? QStringLiteral("toutCocher") : QStringLiteral("toutDecocher"));
        tous->setAccessibleName(coche ? QStringLiteral("Cocher tous les récits") : QStringLiteral("Décocher tous les récits"));
        // coche is captured by value, so each of the two buttons keeps its own state to set on
        // every row.
        connect(tous, &QPushButton::clicked, this, [this, coche] {
            for (int rang = 0; rang < m_liste->topLevelItemCount(); ++rang)
                m_liste->topLevelItem(rang)->setCheckState(0, coche ? Qt::Checked : Qt::Unchecked);
        });
        boutons->addWidget(tous);
    }
    boutons->addStretch();
    ligne->addLayout(boutons);
    // Stretch 1 gives the list all the height the dialog gains when resized.
    static_cast<QVBoxLayout *>(layout())->addLayout(ligne, 1);

    auto *aide = new QLabel(QStringLiteral("Cochez les récits à mettre dans le recueil ; ils y seront dans "
                                           "l'ordre de la liste."),
                            this);
    aide->setWordWrap(true);
    layout()->addWidget(aide);
}

void RecueilClasse::setupBook()
{
    auto *champs = new QFormLayout;
    // Starts filled in; creePdf refuses a title that is empty once trimmed.
    m_titre = new QLineEdit(titreParDefaut, this);
    m_titre->setObjectName(QStringLiteral("titre"));
    m_titre->setAccessibleName(QStringLiteral("Titre du recueil"));
    m_classe = new QLineEdit(this);
    m_classe->setObjectName(QStringLiteral("classe"));
    m_classe->setAccessibleName(QStringLiteral("Classe"));
    m_classe->setPlaceholderText(QStringLiteral("par exemple : CM1 de Mme Martin"));
    champs->addRow(QStringLiteral("&Titre :"), m_titre);
    champs->addRow(QStringLiteral("C&lasse :"), m_classe);
    static_cast<QVBoxLayout *>(layout())->addLayout(champs);
}

void RecueilClasse::setupButtons()
{
    auto *ligne = new QHBoxLayout;
    ligne->addStretch();
    m_creer = new QPushButton(QStringLiteral("&Créer le PDF…"), this);
    m_creer->setObjectName(QStringLiteral("creerPdf"));
    m_creer->setAccessibleName(QStringLiteral("Créer le PDF du recueil"));
    // Enter in the title or class field creates the PDF.
    m_creer->setDefault(true);
    auto *fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    fermer->setObjectName(QStringLiteral("fermer"));
    fermer->setAccessibleName(QStringLiteral("Fermer"));
    connect(m_creer, &QPushButton::clicked, this, &RecueilClasse::creePdf);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    ligne->addWidget(m_creer);
    ligne->addWidget(fermer);
    static_cast<QVBoxLayout *>(layout())->addLayout(ligne);
}

void RecueilClasse::afficheDossier(const QString &dossier)
{
    // Each story's file is read for its line: the window goes on painting.
    montreRecits(dossier, runFileWork(this, lectureRecits, [&dossier] { return listStories(dossier); }));
}

// Every story of the folder, ticked, by title in alphabetical order: the
// teacher unticks and moves what the book should not hold as it is.
void RecueilClasse::montreRecits(const QString &dossier, QList<SavedStory> recits)
{
    m_dossier = dossier;
    QCollator ordre{QLocale(QLocale::French, QLocale::France)};
    ordre.setCaseSensitivity(Qt::CaseInsensitive);
    ordre.setNumericMode(true);
    // Case-insensitive and numeric: "Léo 2" comes before "léo 10". The stable sort keeps
    // listStories' order among stories of the same title.
    std::stable_sort(recits.begin(), recits.end(), [&ordre](const SavedStory &a, const SavedStory &b) {
        return ordre.compare(storyTitle(a), storyTitle(b)) < 0;
    });

    // Clearing deletes the former rows, so switching folder loses the ticks, the order and any
    // note marks.
    m_liste->clear();
    const QLocale francais(QLocale::French, QLocale::France);
    for (const SavedStory &recit : recits) {
        auto *element = new QTreeWidgetItem(m_liste);
        element->setText(0, storyTitle(recit));
        element->setText(1, recit.firstWords);
        element->setText(2, francais.toString(recit.modified, QStringLiteral("dd/MM/yyyy HH:mm")));
        element->setToolTip(0, QDir::toNativeSeparators(recit.path));
        element->setFlags(element->flags() | Qt::ItemIsUserCheckable);
        element->setCheckState(0, Qt::Checked);
        // The shown texts are not the story's fields (column 0 shows the title, column 2 a
        // formatted date), so path, author and date are kept as data for chosenStories;
        // resumeNotes finds rows by this path.
        element->setData(0, Qt::UserRole, QVariant::fromValue(recit.path));
        element->setData(1, Qt::UserRole, QVariant::fromValue(recit.author));
        element->setData(2, Qt::UserRole, QVariant::fromValue(recit.modified));
    }
    const QString chemin = QDir::toNativeSeparators(dossier);
    m_source->setText(m_bibliothequeIntrouvable + (recits.isEmpty() ? QStringLiteral("Aucun récit dans le dossier %1").arg(chemin)
                                       : QStringLiteral("%1 dans le dossier %2").arg(compte(recits.size(), QStringLiteral("récit")), chemin)));
    // A current row from the start, so Descendre is usable without a click first.
    if (m_liste->topLevelItemCount() > 0)
        m_liste->setCurrentItem(m_liste->topLevelItem(0));
    actualiseBoutons();
}

QList<SavedStory> RecueilClasse::chosenStories() const
{
    QList<SavedStory> choisis;
    // Row order is book order, as set by the sort and any moves.
    for (int ligne = 0; ligne < m_liste->topLevelItemCount(); ++ligne) {
        const QTreeWidgetItem *element = m_liste->topLevelItem(ligne);
        if (element->checkState(0) == Qt::Checked)
            choisis.append({element->data(0, Qt::UserRole).toString(), element->data(1, Qt::UserRole).toString(),
                            element->text(1), element->data(2, Qt::UserRole).toDateTime()});
    }
    return choisis;
}

bool RecueilClasse::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Up and Ctrl+Down move the current story, as the buttons do.
    if (watched == m_liste && event->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(event);
        // Only Ctrl alone: Ctrl+Shift+Up is left to the tree. Returning true eats the key so the
        // current row does not also change.
        if (touche->modifiers() == Qt::ControlModifier
            && (touche->key() == Qt::Key_Up || touche->key() == Qt::Key_Down)) {
            deplace(touche->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecueilClasse::deplace(int ecart)
{
    QTreeWidgetItem *element = m_liste->currentItem();
    if (!element)
        return;
    const int place = m_liste->indexOfTopLevelItem(element);
    const int nouvelle = place + ecart;
    // Moving the first row up or the last row down does nothing.
    if (nouvelle < 0 || nouvelle >= m_liste->topLevelItemCount())
        return;
    // Taking the item out and putting it back keeps its tick, data and tooltips; making it current
    // again lets repeated presses go on moving the same story.
    m_liste->takeTopLevelItem(place);
    m_liste->insertTopLevelItem(nouvelle, element);
    m_liste->setCurrentItem(element);
    actualiseBoutons();
}

void RecueilClasse::actualiseBoutons()
{
    QTreeWidgetItem *element = m_liste->currentItem();
    const int place = element ? m_liste->indexOfTopLevelItem(element) : -1;
    // With three rows and the third one current, Monter is on and Descendre off; with no current
    // row both are off.
    m_monter->setEnabled(place > 0);
    m_descendre->setEnabled(place >= 0 && place + 1 < m_liste->topLevelItemCount());
}

void RecueilClasse::creePdf()
{
    // 1. The stories and the title.
    const QList<SavedStory> choisis = chosenStories();
    if (choisis.isEmpty()) {
        // Two cases: an empty folder, or stories that are all unticked.
        showMessage(m_liste->topLevelItemCount() == 0
                            ? QStringLiteral("Il n'y a aucun récit dans ce dossier : le recueil ne peut pas être créé.")
                            : QStringLiteral("Cochez au moins un récit à mettre dans le recueil."),
                    MsgStyle::Exclamation, titreFenetre);
        m_liste->setFocus();
        return;
    }
    const QString titre = m_titre->text().trimmed();
    if (titre.isEmpty()) {
        showMessage(QStringLiteral("Donnez un titre au recueil : il est écrit sur la couverture."),
                    MsgStyle::Exclamation, titreFenetre);
        m_titre->setFocus();
        return;
    }

    // 2. Where, in the stories folder unless the teacher chooses another.
    const QString propose = m_dossierRecits + Fic_GestionFichiers::Fn_NomSur(titre) + QStringLiteral(".pdf");
    QString chemin = askSaveFile(this, QStringLiteral("Enregistrer le recueil"), propose,
                                 QStringLiteral("Documents PDF (*.pdf)"));
    // An empty path means the teacher cancelled.
    if (chemin.isEmpty())
        return;
    // "Recueil" becomes "Recueil.pdf"; "Recueil.PDF" is kept as typed.
    if (!chemin.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        chemin += QStringLiteral(".pdf");

    // 3. The book, written whole or not at all. Every story is read again for
    // it: on a slow school server the window goes on painting meanwhile.
    const ClassBook contenu{titre, m_classe->text().trimmed(), QDate::currentDate(), choisis};
    const ClassBookWrite ecrit = runFileWork(this, QStringLiteral("Création du recueil…"),
                                             [&chemin, &contenu] { return writeClassBook(chemin, contenu); });

    // 4. What became of it.
    const QString natif = QDir::toNativeSeparators(chemin);
    // Called before any outcome is chosen, so rows are marked even when nothing was written, and
    // the marks of an earlier attempt are cleared.
    const QString notes = resumeNotes(ecrit.book);
    // Tested before write.ok: with no readable story writeClassBook writes nothing and its write
    // has no reason to show.
    if (ecrit.book.pdf.isEmpty()) {
        showMessage(QStringLiteral("Le recueil n'a pas été créé : aucun des récits cochés n'a pu être lu.")
                            + FinDeLigne + notes,
                    MsgStyle::Exclamation, titreFenetre);
        return;
    }
    if (!ecrit.write.ok) {
        showMessage(QStringLiteral("Le recueil n'a pas pu être enregistré dans le fichier :") + FinDeLigne + natif
                            + FinDeLigne + QStringLiteral("Cause : %1.").arg(ecrit.write.reason) + FinDeLigne
                            + QStringLiteral("Vous pouvez le créer de nouveau, au besoin dans un autre dossier."),
                    MsgStyle::Exclamation, titreFenetre);
        return;
    }
    // For example "Le recueil est enregistré…" followed by "3 récits, 14 pages.", the page count
    // including cover and contents.
    QString message = QStringLiteral("Le recueil est enregistré dans le fichier :") + FinDeLigne + natif + FinDeLigne
                      + QStringLiteral("%1, %2.").arg(compte(ecrit.book.stories, QStringLiteral("récit")),
                                                      compte(ecrit.book.pages, QStringLiteral("page")));
    if (!notes.isEmpty())
        message += FinDeLigne + FinDeLigne + notes;
    // Any note makes the box a warning even though the book was written.
    showMessage(message, notes.isEmpty() ? MsgStyle::Information : MsgStyle::Exclamation, titreFenetre);
}

// The first notes, then how many more; every story noted is marked on its
// row of the list, its note as the row's tooltip, so that none is lost.
QString RecueilClasse::resumeNotes(const ClassBookPdf &book)
{
    // Every row is visited, noted or not, so a row without a note loses its icon and gets back its
    // plain path tooltip.
    for (int ligne = 0; ligne < m_liste->topLevelItemCount(); ++ligne) {
        QTreeWidgetItem *element = m_liste->topLevelItem(ligne);
        // Rows are matched to notes by path; notedStories and notes are in the same order, so the
        // same index gives the row's note.
        const qsizetype rang = book.notedStories.indexOf(element->data(0, Qt::UserRole).toString());
        const QString note = rang >= 0 ? book.notes.value(rang) : QString();
        element->setIcon(0, note.isEmpty() ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
        const QString chemin = QDir::toNativeSeparators(element->data(0, Qt::UserRole).toString());
        element->setToolTip(0, note.isEmpty() ? chemin : note + u'\n' + chemin);
        // The other columns show only the note, or nothing once a row has no note.
        for (int colonne = 1; colonne < m_liste->columnCount(); ++colonne)
            element->setToolTip(colonne, note);
    }
    if (book.notes.isEmpty())
        return {};
    QStringList lignes;
    // No more than notesMontrees notes are written out whole.
    for (const QString &note : book.notes.mid(0, notesMontrees))
        lignes.append(note);
    // With 7 notes, five are shown and autres is 2, giving "… et 2 autres récits…"; with 5 or
    // fewer, autres is zero or less and no line is added.
    const qsizetype autres = book.notes.size() - notesMontrees;
    if (autres == 1)
        lignes.append(QStringLiteral("… et 1 autre récit n'a pas pu être lu en entier."));
    else if (autres > 1)
        lignes.append(QStringLiteral("… et %1 autres récits n'ont pas pu être lus en entier.").arg(autres));
    lignes.append(QStringLiteral("Dans la liste, ces récits sont marqués d'un signe « attention » : "
                                 "laissez la souris dessus pour en voir la raison."));
    return lignes.join(FinDeLigne);
}

void showClassBook(QWidget *owner, const ClassSettings &settings, const QString &programFolder)
{
    // Built on the stack and run modally, so the dialog and its list are gone when showClassBook
    // returns.
    RecueilClasse recueil(settings, programFolder, owner);
    recueil.exec();
}
