#include "fablotin.h"

#include "clipboard.h"
#include "commun.h"
#include "cp1252.h"
#include "draftstore.h"
#include "fic_gestionfichiers.h"
#include "filework.h"
#include "frmsplash.h"
#include "globals.h"
#include "imagelist.h"
#include "longlines.h"
#include "questionlook.h"
#include "readaloud.h"
#include "services.h"
#include "spellchecker.h"
#include "toolbaricon.h"
#include "writingaids.h"
#include "storyexport.h"
#include "storylistdialog.h"
#include "storytemplate.h"
#include "texterrtf_edit.h"
#include "windowframe.h"
#include "syllablecolours.h"
#include "textzoom.h"
#include "wordprediction.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

const QColor blanc(255, 255, 255);
const QColor jaunePale(255, 255, 192); // &H00C0FFFF&
const QColor bleu(0, 0, 192);          // &H00C00000&
const QColor marine(0, 0, 128);        // &H00800000&
const QColor violet(192, 0, 192);      // &H00C000C0&

constexpr qreal compteurPoints = 14.25;

QFont arial(qreal points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont boldFont(qreal points)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The number at the start of an encoded line, from its first three characters;
// an empty or non-numeric start counts as 0.
int numeroDeLigne(const QString &ligne)
{
    int n = 0;
    for (QChar c : QStringView(ligne).left(3)) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

// The selected row of a list, -1 for none.
int ligneChoisie(const QListWidget *liste)
{
    const QList<QListWidgetItem *> choix = liste->selectedItems();
    return choix.isEmpty() ? -1 : liste->row(choix.first());
}

// Puts texte in place of the whole text of the box, as one step of its undo
// history, and goes back to its start.
void remplaceTout(QPlainTextEdit *boite, const QString &texte)
{
    QTextCursor tout(boite->document());
    tout.beginEditBlock();
    tout.select(QTextCursor::Document);
    tout.insertText(texte);
    tout.endEditBlock();
    QTextCursor debut = boite->textCursor();
    debut.movePosition(QTextCursor::Start);
    boite->setTextCursor(debut);
}

// How many replaced texts a question keeps: far more than a pupil goes back through.
constexpr qsizetype maxTextesRemplaces = 30;

// A push button whose caption wraps onto as many lines as its width needs,
// as the export button's long caption must.
class WrappingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.drawItemText(area.adjusted(2, 0, -2, 0),
                             Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
                             isEnabled(), caption, QPalette::ButtonText);
    }
};

// Rows no wider than their list: a list view lays a row out as wide as its
// text and scrolls sideways to it, where the row should be elided instead.
class ListWidthDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize taille = QStyledItemDelegate::sizeHint(option, index);
        if (const auto *vue = qobject_cast<const QAbstractItemView *>(parent()))
            taille.setWidth(std::min(taille.width(), vue->viewport()->width()));
        return taille;
    }
};


} // namespace

Fablotin::Fablotin(const QString &programFolder, QWidget *parent)
    : QWidget(parent)
    , CheminProgramme(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    setupWindow();
    setupTemplateRow();
    setupQuestion();
    setupAnswer();
    setupAuthor();
    setupTabOrder();
    setupConnections();
    setupEcoute();
    setupOuvrirRecit();
    setupBrouillon();
    demarrage();
    proposeBrouillon();
}

// The reading goes first: the controls that go after it would stop it and
// call this window back while it is half destroyed.
Fablotin::~Fablotin()
{
    delete lecture;
}

// ---- Building the window -------------------------------------------------

void Fablotin::setupWindow()
{
    announceAsWindow(QStringLiteral("Fablotin"));
    setObjectName(QStringLiteral("Fablotin"));
    setWindowTitle(QStringLiteral("Fablotin"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/fablotin.png")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(642, 515);
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, blanc);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void Fablotin::setupTemplateRow()
{
    LogoTavik = new QLabel(this);
    LogoTavik->setObjectName(QStringLiteral("LogoTavik"));
    LogoTavik->setGeometry(12, 8, 34, 12);
    LogoTavik->setPixmap(QPixmap(QStringLiteral(":/pictures/logo_tavik.png")));
    LogoTavik->setCursor(Qt::PointingHandCursor);
    LogoTavik->setAccessibleName(QStringLiteral("À propos de Fablotin"));
    LogoTavik->installEventFilter(this);

    for (int i = 0; i < 3; ++i) {
        Etiq[i] = new QLabel(this);
        Etiq[i]->setObjectName(QStringLiteral("Etiq(%1)").arg(i));
        Etiq[i]->setTextFormat(Qt::PlainText);
        Etiq[i]->setWordWrap(true);
        setColour(Etiq[i], QPalette::WindowText, violet);
    }
    Etiq[0]->setGeometry(140, 8, 137, 41);
    Etiq[0]->setText(QStringLiteral("Choisissez la trame de l'histoire que vous voulez raconter :"));
    Etiq[0]->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Liste_Fichiers = new QListWidget(this);
    Liste_Fichiers->setObjectName(QStringLiteral("Liste_Fichiers"));
    Liste_Fichiers->setGeometry(284, 8, 197, 45);
    Liste_Fichiers->setAccessibleName(Etiq[0]->text());
    // A long name would bring a horizontal scroll bar that hides the third
    // row behind its arrows: it is cut in its middle, whole in its tooltip.
    Liste_Fichiers->setTextElideMode(Qt::ElideMiddle);
    Liste_Fichiers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Liste_Fichiers->setItemDelegate(new ListWidthDelegate(Liste_Fichiers));
    Etiq[0]->setBuddy(Liste_Fichiers);

    Btn_Nouveau = new QPushButton(QStringLiteral("&Nouveau récit"), this);
    Btn_Nouveau->setObjectName(QStringLiteral("Btn_Nouveau"));
    Btn_Nouveau->setGeometry(484, 8, 145, 45);
    Btn_Nouveau->setAccessibleName(QStringLiteral("Nouveau récit"));
    setColour(Btn_Nouveau, QPalette::Button, jaunePale);
}

void Fablotin::setupQuestion()
{
    Etiq_Question = new LongLineLabel(this);
    Etiq_Question->setObjectName(QStringLiteral("Etiq_Question"));
    Etiq_Question->setGeometry(8, 60, questionWidth, questionLabelHeight);
    // The look the template checks and the template editor's preview share.
    setupQuestionLabel(Etiq_Question);
    // A screen reader reads the question itself: with no name of its own the
    // label is named by its text, and each new text is announced as a change
    // of name.
    Etiq_Question->setAccessibleDescription(QStringLiteral("Question"));

    Liste_Reponses = new QListWidget(this);
    Liste_Reponses->setObjectName(QStringLiteral("Liste_Réponses"));
    Liste_Reponses->setGeometry(8, 84, questionWidth, proposalListHeight);
    setupProposalList(Liste_Reponses);
    Liste_Reponses->setAccessibleName(QStringLiteral("Propositions"));
}

void Fablotin::setupAnswer()
{
    const auto arrowButton = [this](const QString &name, const QString &arrow, const QString &accessible,
                                    int x) {
        auto *button = new QPushButton(arrow, this);
        button->setObjectName(name);
        button->setGeometry(x, 352, 73, 29);
        button->setFont(boldFont(15.75));
        button->setAccessibleName(accessible);
        setColour(button, QPalette::Button, jaunePale);
        return button;
    };
    Btn_Precedent = arrowButton(QStringLiteral("Btn_Précédent"), QStringLiteral("⇦"),
                                QStringLiteral("Question précédente"), 216);
    Btn_Suivant = arrowButton(QStringLiteral("Btn_Suivant"), QStringLiteral("⇨"),
                              QStringLiteral("Question suivante"), 340);

    Etiq_Compteur = new QLabel(this);
    Etiq_Compteur->setObjectName(QStringLiteral("Etiq_Compteur"));
    Etiq_Compteur->setGeometry(292, 356, 45, 25);
    Etiq_Compteur->setTextFormat(Qt::PlainText);
    Etiq_Compteur->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Etiq_Compteur->setAccessibleDescription(QStringLiteral("Numéro de la question"));
    setColour(Etiq_Compteur, QPalette::WindowText, violet);
    afficheCompteur(1, 1);

    Etiq[2]->setText(QStringLiteral("Vous pouvez modifier le texte ici :"));
    Etiq[2]->setFont(arial(9, true));
    // In Arial 9 bold the text is a little wider than the 189 pixels it was
    // given; on one line it still ends before the left arrow.
    Etiq[2]->setWordWrap(false);
    Etiq[2]->setGeometry(8, 372, std::max(189, Etiq[2]->sizeHint().width()), 17);

    Saisie_Recit = new QPlainTextEdit(this);
    Saisie_Recit->setObjectName(QStringLiteral("Saisie_Récit"));
    Saisie_Recit->setGeometry(8, 392, 625, 61);
    Saisie_Recit->setFont(arial(12, true));
    Saisie_Recit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Saisie_Recit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Saisie_Recit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Saisie_Recit->setTabChangesFocus(true);
    Saisie_Recit->setAccessibleName(Etiq[2]->text());
    setColour(Saisie_Recit, QPalette::Text, marine);
    Etiq[2]->setBuddy(Saisie_Recit);
    WritingAids::attach(Saisie_Recit);
    attachWholePaste(Saisie_Recit);
}

void Fablotin::setupAuthor()
{
    Etiq[1]->setGeometry(12, 472, 113, 37);
    Etiq[1]->setText(QStringLiteral("Entrez le nom du (ou des) auteur(s) :"));
    Etiq[1]->setFont(arial(9, true));
    Etiq[1]->hide();

    Saisie_nomfic = new QLineEdit(this);
    Saisie_nomfic->setObjectName(QStringLiteral("Saisie_nomfic"));
    Saisie_nomfic->setGeometry(124, 474, 357, 27);
    Saisie_nomfic->setFont(arial(12, true));
    Saisie_nomfic->setAccessibleName(Etiq[1]->text());
    setColour(Saisie_nomfic, QPalette::Text, bleu);
    Saisie_nomfic->hide();
    Etiq[1]->setBuddy(Saisie_nomfic);

    Btn_VersTTexte = new WrappingButton(QStringLiteral("Terminer le récit au traitement de texte"), this);
    Btn_VersTTexte->setObjectName(QStringLiteral("Btn_VersTTexte"));
    Btn_VersTTexte->setGeometry(488, 460, 145, 45);
    Btn_VersTTexte->setAccessibleName(Btn_VersTTexte->text());
    setColour(Btn_VersTTexte, QPalette::Button, jaunePale);
    Btn_VersTTexte->hide();
}

void Fablotin::setupTabOrder()
{
    const QWidget *order[] = {Liste_Fichiers, Liste_Reponses, Btn_Precedent, Btn_Suivant,
                              Saisie_Recit,   Btn_VersTTexte, Saisie_nomfic, Btn_Nouveau};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget *>(order[i - 1]), const_cast<QWidget *>(order[i]));
    Liste_Fichiers->setFocus();
}

void Fablotin::setupConnections()
{
    // Every action waits while a question is being shown (see Chargequestion).
    connect(Btn_Nouveau, &QPushButton::clicked, this, [this] { quandLibre(&Fablotin::Btn_Nouveau_Click); });
    // The selection, not the current row: a list that takes the focus makes
    // its first row current without the pupil choosing anything.
    connect(Liste_Fichiers, &QListWidget::itemSelectionChanged, this,
            [this] { quandLibre(&Fablotin::chargeTrame); });
    connect(Liste_Fichiers, &QListWidget::itemActivated, this, &Fablotin::Liste_Fichiers_Entree);
    connect(Btn_Suivant, &QPushButton::clicked, this, [this] { quandLibre(&Fablotin::Btn_Suivant_Click); });
    connect(Btn_Precedent, &QPushButton::clicked, this,
            [this] { quandLibre(&Fablotin::Btn_Precedent_Click); });
    // A click on the proposal already chosen takes it again, so the pupil can
    // get it back after changing it.
    connect(Liste_Reponses, &QListWidget::itemSelectionChanged, this,
            [this] { quandLibre(&Fablotin::Liste_Reponses_Click); });
    connect(Liste_Reponses, &QListWidget::itemClicked, this,
            [this] { quandLibre(&Fablotin::Liste_Reponses_Click); });
    connect(Saisie_nomfic, &QLineEdit::textChanged, this, &Fablotin::Saisie_nomfic_Change);
    connect(Btn_VersTTexte, &QPushButton::clicked, this,
            [this] { quandLibre(&Fablotin::Btn_VersTTexte_Click); });
}

// Speaker buttons in the free corners: above the question's start, and right
// of the arrows, over the pupil's text. They take no focus (the keys F5, F6
// and F8 work from anywhere) and stay out of the tab order.
void Fablotin::setupEcoute()
{
    lecture = new ReadAloud(this);
    const auto hautParleur = [this](const QString &nomObjet, const QString &nom, Qt::Key touche,
                                    const QRect &place) {
        auto *action = new QAction(toolbarIcon(QStringLiteral("HautParleur")), nom, this);
        action->setShortcut(QKeySequence(touche));
        auto *bouton = new QToolButton(this);
        bouton->setObjectName(nomObjet);
        bouton->setDefaultAction(action);
        bouton->setGeometry(place);
        bouton->setIconSize(QSize(20, 20));
        bouton->setFocusPolicy(Qt::NoFocus);
        setColour(bouton, QPalette::Button, jaunePale);
        lecture->addButton(action, nom);
        return bouton;
    };
    Btn_EcouterQuestion = hautParleur(QStringLiteral("Btn_ÉcouterQuestion"), QStringLiteral("Écouter la question"),
                                      Qt::Key_F5, QRect(10, 26, 34, 30));
    Btn_EcouterPropositions = hautParleur(QStringLiteral("Btn_ÉcouterPropositions"),
                                          QStringLiteral("Écouter les propositions"), Qt::Key_F6,
                                          QRect(558, 352, 36, 29));
    Btn_EcouterRecit = hautParleur(QStringLiteral("Btn_ÉcouterRécit"), QStringLiteral("Écouter mon texte"),
                                   Qt::Key_F8, QRect(597, 352, 36, 29));

    connect(Btn_EcouterQuestion, &QToolButton::triggered, this,
            [this](QAction *action) { lecture->toggle(action, Etiq_Question->text()); });
    // The proposals one after the other, each marked while it is heard but
    // not selected: selecting one takes it into the pupil's text.
    connect(Btn_EcouterPropositions, &QToolButton::triggered, this, [this](QAction *action) {
        QStringList propositions;
        for (int i = 0; i < Liste_Reponses->count(); ++i)
            propositions.append(Liste_Reponses->item(i)->text());
        propositionsLues = propositions.join(u'\n');
        lecture->toggle(action, propositionsLues);
    });
    connect(Btn_EcouterRecit, &QToolButton::triggered, this,
            [this](QAction *action) { lecture->toggle(action, texteRecit()); });
    connect(lecture, &ReadAloud::sentenceStarted, this, &Fablotin::marquePropositionEcoutee);
    connect(lecture, &ReadAloud::finished, this, [this] { marquePropositionEcoutee({-1, 0}); });
    // A new question (or template) makes what is being read stale.
    connect(Liste_Reponses->model(), &QAbstractItemModel::modelReset, lecture, &ReadAloud::stop);

    // "Syllabes en couleur" (F7), left of the speakers: the question, the
    // proposals and the pupil's text in coloured syllables.
    setColour(SyllableColours::newButton(this, QRect(519, 352, 36, 29)), QPalette::Button, jaunePale);
    connect(&SyllableColours::instance(), &SyllableColours::shownChanged, this, [this] {
        Etiq_Question->update();
        Liste_Reponses->viewport()->update();
    });
    // The pupil's zoom (Ctrl+plus, Ctrl+minus, Ctrl+0) of what they read and write.
    TextZoom::addKeys(this);
    for (QWidget *texte : std::initializer_list<QWidget *>{Etiq_Question, Liste_Reponses, Saisie_Recit})
        TextZoom::follow(texte);
}

// The stories saved earlier, opened again in the editor: a button in the free
// corner under the small logo, right of the question's speaker. It comes last
// in the tab order, after the window's own controls, and never takes the
// focus by a click.
void Fablotin::setupOuvrirRecit()
{
    Btn_OuvrirRecit = new QPushButton(ImageList::editorPictures().picture(QStringLiteral("Ouvrir")),
                                      QStringLiteral("&Ouvrir"), this);
    Btn_OuvrirRecit->setObjectName(QStringLiteral("Btn_OuvrirRécit"));
    Btn_OuvrirRecit->setGeometry(48, 26, 86, 30);
    Btn_OuvrirRecit->setIconSize(QSize(16, 16));
    Btn_OuvrirRecit->setToolTip(QStringLiteral("Ouvrir un récit déjà enregistré (Alt+O)"));
    Btn_OuvrirRecit->setAccessibleName(QStringLiteral("Ouvrir un récit"));
    Btn_OuvrirRecit->setAccessibleDescription(QStringLiteral("Ouvrir un récit déjà enregistré"));
    Btn_OuvrirRecit->setFocusPolicy(Qt::TabFocus);
    setColour(Btn_OuvrirRecit, QPalette::Button, jaunePale);
    setTabOrder(Btn_Nouveau, Btn_OuvrirRecit);
    connect(Btn_OuvrirRecit, &QPushButton::clicked, this, [this] { quandLibre(&Fablotin::Btn_OuvrirRecit_Click); });
}

// Marks the proposal that holds the sentence being said, when the proposals
// are being read; a start of -1 clears the mark.
void Fablotin::marquePropositionEcoutee(const Sentence &phrase)
{
    if (QListWidgetItem *item = Liste_Reponses->item(propositionEcoutee))
        item->setData(Qt::BackgroundRole, QVariant());
    propositionEcoutee = -1;
    if (phrase.start < 0 || lecture->button() != Btn_EcouterPropositions->defaultAction())
        return;
    propositionEcoutee = int(QStringView(propositionsLues).left(phrase.start).count(u'\n'));
    if (QListWidgetItem *item = Liste_Reponses->item(propositionEcoutee)) {
        item->setBackground(jaunePale);
        Liste_Reponses->scrollToItem(item);
    }
}

// ---- Start-up, new story, loading a template ------------------------------

namespace {

// The folders the start settles on, and what the teacher is told of a folder
// of the settings that is missing or cannot be used.
struct DossiersDeDepart {
    QString trames;
    QStringList nomsTrames;
    QString avis; // empty when every folder is the one chosen
};

// A teacher's folder that cannot be used gives way to the program folder, so
// that a share gone for the day stops no pupil; the message names it. recits
// is where the stories go, as storiesFolder chose it.
DossiersDeDepart dossiersDeDepart(const ClassSettings &reglages, const QString &programme, const QString &recits)
{
    const auto nom = [](const QString &dossier) { return QDir::toNativeSeparators(dossier); };
    DossiersDeDepart choix{programme, {}, {}};
    QStringList avis;
    if (!reglages.dossierTrames.isEmpty()) {
        const QString dossier = templatesFolder(reglages, programme);
        const bool ouvert = canListFolder(dossier);
        const QStringList noms = ouvert ? listTemplates(dossier) : QStringList();
        if (!noms.isEmpty()) {
            choix = {dossier, noms, {}};
        } else {
            choix.nomsTrames = listTemplates(programme);
            const QString manque = ouvert ? QStringLiteral("Le dossier des trames « %1 » ne contient aucune trame "
                                                           "de récit")
                                          : QStringLiteral("Le dossier des trames « %1 » est introuvable ou ne "
                                                           "peut pas être ouvert");
            avis << manque.arg(nom(dossier))
                        + (choix.nomsTrames.isEmpty()
                               ? QStringLiteral(", et le dossier du programme « %1 » n'en contient pas non plus.")
                                     .arg(nom(programme))
                               : QStringLiteral(" : les trames du dossier du programme sont utilisées."));
        }
    } else {
        choix.nomsTrames = listTemplates(programme);
    }
    if (!reglages.dossierRecits.isEmpty()) {
        const QString choisi = folderFrom(reglages.dossierRecits, programme);
        if (recits != choisi)
            avis << QStringLiteral("Le dossier des récits « %1 » est introuvable ou n'accepte pas l'écriture : "
                                   "les récits seront enregistrés dans « %2 ».")
                        .arg(nom(choisi), nom(recits));
    }
    choix.avis = avis.join(QStringLiteral("\n\n"));
    return choix;
}

} // namespace

void Fablotin::demarrage()
{
    setSharedStrings();
    if (!CheminProgramme.endsWith(u'/'))
        CheminProgramme += u'/';
    afficheSplash();

    // On a slow school server the splash goes on painting while the folders
    // are read. Nothing else reads these members until the work is done.
    DossiersDeDepart dossiers;
    runFileWork(this, QStringLiteral("Ouverture de Fablotin…"), [this, &dossiers] {
        // A settings file that is missing or damaged gives the defaults: the
        // program folder for everything, no library.
        reglages = readClassSettings(CheminProgramme);
        const QString recits = storiesFolder(reglages, CheminProgramme);
        // What a save cut short by a kill or a power cut left beside the stories.
        Fic_GestionFichiers::Fn_NettoieTemporaires(recits);
        dossiers = dossiersDeDepart(reglages, CheminProgramme, recits);
    });
    CheminTrames = dossiers.trames;
    Liste_Fichiers->addItems(dossiers.nomsTrames);
    for (int i = 0; i < Liste_Fichiers->count(); ++i)
        Liste_Fichiers->item(i)->setToolTip(Liste_Fichiers->item(i)->text());
    if (Liste_Fichiers->count() == 0) {
        showMessage(dossiers.avis.isEmpty()
                        ? QStringLiteral("Désolé, il n'y a pas de trame de récit disponible dans le "
                                         "dossier du programme.")
                        : QStringLiteral("Désolé, il n'y a pas de trame de récit disponible.\n\n") + dossiers.avis,
                    MsgStyle::Critique, windowTitle());
        endProgram();
        return;
    }
    if (!dossiers.avis.isEmpty())
        showMessage(dossiers.avis, MsgStyle::Exclamation, windowTitle());
    if (Liste_Fichiers->count() == 1)
        nouveauRecit();
    else
        sansRecit();
}

// The button asks before answers that are in no story are wiped; No is the
// default, since Tab from the author box lands here. Start-up's own new story
// never asks.
void Fablotin::Btn_Nouveau_Click()
{
    const StoryDraft etat = etatRecit();
    const bool dansUnRecit = recitExporte && sameWork(etat, *recitExporte);
    if (etat.hasWork() && !dansUnRecit
        && showMessage(QStringLiteral("Commencer une nouvelle histoire ? Les réponses de celle-ci seront effacées."),
                       MsgStyle::OuiNon | MsgStyle::DefautDeuxieme, windowTitle())
                   != MsgAnswer::Oui)
        return;
    nouveauRecit();
}

void Fablotin::nouveauRecit()
{
    std::fill(LignesTrame.begin() + 1, LignesTrame.end(), QString());
    std::fill(Reponses.begin() + 1, Reponses.end(), QString());
    std::fill(textesRemplaces.begin(), textesRemplaces.end(), QStringList());
    trameChargee = -1;

    Etiq_Question->clear();
    Liste_Reponses->clear();
    Saisie_Recit->clear();

    Saisie_nomfic->clear();
    Saisie_nomfic->hide();
    Etiq[1]->hide();

    Liste_Fichiers->setEnabled(true);
    Liste_Fichiers->setCurrentRow(-1);
    Liste_Fichiers->setCurrentRow(0);
}

void Fablotin::chargeTrame()
{
    const int ligne = ligneChoisie(Liste_Fichiers);
    if (ligne < 0)
        return;
    // A key press selects its row twice, the second time after the refusal
    // has set the list back: the pupil is told once.
    if (ligne == trameRefusee) {
        const QSignalBlocker bloque(Liste_Fichiers);
        Liste_Fichiers->setCurrentRow(trameChargee);
        return;
    }
    const QString nom = Liste_Fichiers->item(ligne)->text();

    const auto inutilisable = [this](const QString &pourquoi) {
        refuseTrame(pourquoi + QStringLiteral("\nElle ne peut pas être utilisée."), MsgStyle::Exclamation);
    };
    // On a slow school server the window goes on painting while it is read.
    const TemplateFile fichier = runFileWork(this, QStringLiteral("Ouverture de la trame…"),
                                             [this, &nom] { return readTemplateFile(CheminTrames + nom); });
    switch (fichier.error) {
    case TemplateFile::Error::CannotOpen:
        inutilisable(QStringLiteral("La trame de récit « %1 » ne peut pas être ouverte.").arg(nom));
        return;
    case TemplateFile::Error::CannotRead:
        inutilisable(QStringLiteral("La trame de récit « %1 » ne peut pas être lue.").arg(nom));
        return;
    case TemplateFile::Error::None:
        break;
    }

    const TemplateContent trame = readTemplate(fichier.bytes);
    switch (trame.error) {
    case TemplateContent::Error::TooManyLines:
        inutilisable(QStringLiteral("La trame de récit « %1 » est trop longue : elle a plus de %2 "
                                   "lignes de questions et de propositions.")
                        .arg(nom)
                        .arg(MaxLignesTrame));
        return;
    case TemplateContent::Error::TooManyQuestions:
        inutilisable(QStringLiteral("La trame de récit « %1 » a trop de questions : elle en a plus "
                                   "de %2.")
                        .arg(nom)
                        .arg(MaxQuestions));
        return;
    case TemplateContent::Error::None:
        break;
    }
    // A template the teacher has not filled yet is refused like any other the
    // window cannot take: the story under way is kept, and the program goes on.
    if (trame.lines.isEmpty()) {
        refuseTrame(QStringLiteral("Désolé, cette trame de récit est vide !"), MsgStyle::Critique);
        return;
    }

    NbQuestions = trame.questions;
    NbLignes = int(trame.lines.size());
    std::copy(trame.lines.cbegin(), trame.lines.cend(), LignesTrame.begin() + 1);
    trameChargee = ligne;
    // The template's words, names such as "Pinocchio" among them, are right
    // in both windows, and offered while the pupil types.
    QStringList textes;
    for (const QString &L : trame.lines) {
        SpellChecker::shared().acceptWords(QStringView(L).mid(5));
        textes.append(L.mid(5));
    }
    setPredictionTemplate(textes);

    QuestionCourante = 1;
    Chargequestion(QuestionCourante);
    TesteBoutons();
}

// A template the window cannot take: the pupil is told, and the list shows
// again the template that stays loaded. With none loaded (a new story refused
// on its first template), no story is under way until the pupil picks one.
void Fablotin::refuseTrame(const QString &message, int style)
{
    showMessage(message, style, windowTitle());
    trameRefusee = ligneChoisie(Liste_Fichiers);
    QTimer::singleShot(0, this, [this] { trameRefusee = -1; });
    const QSignalBlocker bloque(Liste_Fichiers);
    Liste_Fichiers->setCurrentRow(trameChargee);
    if (trameChargee < 0)
        sansRecit();
}

// Nothing to walk through nor to export: no count of questions that do not
// exist, no arrows, no author box; only the template list.
void Fablotin::sansRecit()
{
    NbLignes = 0;
    NbQuestions = 0;
    QuestionCourante = 0;
    effaceCompteur();
    Btn_Precedent->setEnabled(false);
    Btn_Suivant->setEnabled(false);
    Etiq[1]->hide();
    Saisie_nomfic->hide();
    Liste_Fichiers->setEnabled(true);
}

void Fablotin::afficheSplash()
{
    if (splash) {
        splash->raise();
        splash->activateWindow();
        return;
    }
    splash = new frmSplash(this);
    splash->show();
}

bool Fablotin::eventFilter(QObject *watched, QEvent *event)
{
    // A click: the left button pressed and released on the logo.
    if (watched == LogoTavik && event->type() == QEvent::MouseButtonRelease) {
        const auto *souris = static_cast<const QMouseEvent *>(event);
        if (souris->button() == Qt::LeftButton && LogoTavik->rect().contains(souris->position().toPoint()))
            afficheSplash();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Questions and navigation ------------------------------------------------

void Fablotin::Chargequestion(int NumQuestion)
{
    const QScopedValueRollback enCours(questionEnCours, true);

    afficheCompteur(NumQuestion, NbQuestions);

    Etiq_Question->clear();
    Liste_Reponses->clear();

    for (int i = 0; i <= NbLignes; ++i) {
        const QString &L = LignesTrame[i];
        if (numeroDeLigne(L) != NumQuestion)
            continue;
        const QChar genre = L.size() > 3 ? L.at(3).toUpper() : QChar();
        if (genre == u'Q') {
            Etiq_Question->setText(L.mid(5));
            laissePasserEvenements();
        } else if (genre == u'R') {
            Liste_Reponses->addItem(L.mid(5));
            laissePasserEvenements();
        }
    }

    remetTexte(NumQuestion);
}

// The question's text, with the texts that its proposals replaced as the
// steps of the box's undo history before it.
void Fablotin::remetTexte(int NumQuestion)
{
    const bool dansLaTable = NumQuestion >= 0 && NumQuestion < int(Reponses.size());
    if (!dansLaTable) {
        Saisie_Recit->setPlainText(QString());
        return;
    }
    const QStringList &avant = textesRemplaces[NumQuestion];
    Saisie_Recit->setPlainText(avant.isEmpty() ? Reponses[NumQuestion] : avant.first());
    QStringList etapes = avant.mid(1);
    etapes.append(Reponses[NumQuestion]);
    for (const QString &texte : std::as_const(etapes)) {
        if (texte != texteRecit())
            remplaceTout(Saisie_Recit, texte);
    }
}

// Keeps the text a proposal is about to replace in the current question.
void Fablotin::retiensTexte(const QString &texte)
{
    if (QuestionCourante < 0 || QuestionCourante >= int(textesRemplaces.size()) || texte.isEmpty())
        return;
    QStringList &avant = textesRemplaces[QuestionCourante];
    if (!avant.isEmpty() && avant.last() == texte)
        return;
    avant.append(texte);
    if (avant.size() > maxTextesRemplaces)
        avant.removeFirst();
}

void Fablotin::TesteBoutons()
{
    Btn_Suivant->setEnabled(true);
    Btn_Precedent->setEnabled(true);
    if (QuestionCourante >= NbQuestions) {
        Btn_Suivant->setEnabled(false);
        QuestionCourante = NbQuestions;
        Etiq[1]->show();
        Saisie_nomfic->show();
    } else if (QuestionCourante <= 1) {
        Btn_Precedent->setEnabled(false);
        QuestionCourante = 1;
    }
}

void Fablotin::Btn_Suivant_Click()
{
    if (!trameEnCours())
        return;
    Liste_Fichiers->setEnabled(false);
    Reponses[QuestionCourante] = texteRecit();
    QuestionCourante += 1;
    TesteBoutons();
    Chargequestion(QuestionCourante);
}

void Fablotin::Btn_Precedent_Click()
{
    if (!trameEnCours())
        return;
    Reponses[QuestionCourante] = texteRecit();
    QuestionCourante -= 1;
    TesteBoutons();
    Chargequestion(QuestionCourante);
}

void Fablotin::Liste_Reponses_Click()
{
    const int ligne = ligneChoisie(Liste_Reponses);
    const QString proposition = ligne < 0 ? QString() : Liste_Reponses->item(ligne)->text();
    // A click both selects and clicks: the proposal goes in once.
    if (ligne < 0 || proposition == texteRecit())
        return;
    // One step of the text box's own history, so that Ctrl+Z gives the
    // pupil's own sentence back, there and after a move to another question.
    retiensTexte(texteRecit());
    remplaceTout(Saisie_Recit, proposition);
}

// Enter chooses the template under the focus, as Space and a double click do.
void Fablotin::Liste_Fichiers_Entree(QListWidgetItem *item)
{
    if (item && !item->isSelected())
        Liste_Fichiers->setCurrentItem(item);
}

void Fablotin::Saisie_nomfic_Change()
{
    Btn_VersTTexte->setVisible(!Commun::trimSpaces(Saisie_nomfic->text()).isEmpty());
}

void Fablotin::Btn_VersTTexte_Click()
{
    // A second click that reaches the button before its editor is closed
    // (a double click) starts nothing.
    if (!trameEnCours() || exportEnCours)
        return;
    const QScopedValueRollback enCours(exportEnCours, true);
    Reponses[QuestionCourante] = texteRecit();
    if (ouvreRecitDejaEcrit())
        return;
    SpellChecker::shared().acceptWords(Saisie_nomfic->text());

    const QStringList textes(Reponses.cbegin() + 1, Reponses.cbegin() + 1 + NbQuestions);
    const QByteArray document = Cp1252::encode(storyDocument(textes, Saisie_nomfic->text()));

    // On a slow school server the window goes on painting while the story is
    // written, and a second click meanwhile is not taken.
    const QString modele = storyFilePattern(Saisie_nomfic->text());
    QString dossier;
    QString nom;
    Fic_GestionFichiers::WriteResult ecrit;
    runFileWork(this, QStringLiteral("Enregistrement du récit…"), [&] {
        // Found again at each export: a network folder may have come or gone.
        dossier = storiesFolder(reglages, CheminProgramme);
        nom = Fic_GestionFichiers::Fn_NomUnique(dossier, modele);
        if (!nom.isEmpty())
            ecrit = Fic_GestionFichiers::Fn_EcritFichier(dossier + nom, document);
    });
    if (nom.isEmpty()) {
        showMessage(QStringLiteral("Le récit n'a pas pu être enregistré : aucun nom de fichier libre "
                                   "n'a été trouvé pour « %1 » dans le dossier « %2 ».")
                        .arg(Commun::trimSpaces(Saisie_nomfic->text()), QDir::toNativeSeparators(dossier)),
                    MsgStyle::Exclamation, windowTitle());
        return;
    }
    if (!ecrit.ok) {
        showMessage(QStringLiteral("Le récit n'a pas pu être enregistré dans le fichier « %1 » : %2.")
                        .arg(QDir::toNativeSeparators(dossier + nom), ecrit.reason),
                    MsgStyle::Exclamation, windowTitle());
        return;
    }

    ScriptEchange = scriptEditeur(dossier, nom);

    recitExporte = etatRecit();
    dossierExporte = dossier;
    fichierExporte = nom;
    ouvreEditeur(nullptr, true);
}

// The same story (template, answers, author) exported again: a second file
// would list it twice in the stories and the class book, so the pupil is
// asked first. No, the default, opens the story already written instead; a
// file that is gone meanwhile is simply written again.
bool Fablotin::ouvreRecitDejaEcrit()
{
    if (!recitExporte || !sameWork(etatRecit(), *recitExporte) || fichierExporte.isEmpty())
        return false;
    const QString chemin = dossierExporte + fichierExporte;
    if (!runFileWork(this, QStringLiteral("Recherche du récit…"), [&chemin] { return QFileInfo::exists(chemin); }))
        return false;
    const int reponse =
            showMessage(QStringLiteral("Ce récit est déjà enregistré dans le fichier « %1 ».\n\n"
                                       "En faire un deuxième fichier, avec la même histoire ?\n\n"
                                       "Oui : un nouveau fichier est créé.\n"
                                       "Non : le récit déjà enregistré s'ouvre.")
                                .arg(fichierExporte),
                        MsgStyle::OuiNon | MsgStyle::DefautDeuxieme, windowTitle());
    if (reponse == MsgAnswer::Oui)
        return false;
    ScriptEchange = scriptEditeur(dossierExporte, fichierExporte);
    ouvreEditeur(nullptr, true);
    return true;
}

// A story saved earlier, chosen in the list of the stories folder, opens in
// the editor as after an export: saved again, it keeps its name.
void Fablotin::Btn_OuvrirRecit_Click()
{
    // The folder found writable, then each story's file read for its line:
    // on a slow school server the window goes on painting meanwhile.
    QString dossier;
    const QList<SavedStory> recits = runFileWork(this, QStringLiteral("Lecture des récits…"), [this, &dossier] {
        dossier = storiesFolder(reglages, CheminProgramme);
        return listStories(dossier);
    });
    if (recits.isEmpty()) {
        showMessage(QStringLiteral("Aucun récit n'a encore été enregistré."), MsgStyle::Information, windowTitle());
        return;
    }
    StoryListDialog liste(recits, this);
    if (liste.exec() != QDialog::Accepted || liste.chosenPath().isEmpty())
        return;
    ScriptEchange = scriptEditeur(dossier, QFileInfo(liste.chosenPath()).fileName());
    ouvreEditeur(nullptr, false);
}

// The editor's parameters for a story of the stories folder, with the
// teacher's library.
QString Fablotin::scriptEditeur(const QString &dossier, const QString &nom) const
{
    return editorScript(dossier, nom, frameGeometry().size(), reglages.dossierBibliotheque,
                        reglages.copieBibliotheque);
}

// The editor, modal, on a story or on its draft. Once the story made of the
// answers is saved there, they need no draft until they change; a story
// opened from the list says nothing of them.
void Fablotin::ouvreEditeur(const EditorDraft *brouillon, bool recitDesReponses)
{
    if (brouillon)
        ScriptEchange = brouillon->parameters;
    TexteRTF_Edit editeur(this);
    if (brouillon)
        editeur.reprendBrouillon(*brouillon);
    ecritBrouillon();
    editeur.exec();
    if (recitDesReponses && editeur.aEnregistre()) {
        recitEnregistre = etatRecit();
        dernierBrouillon.reset();
        ecritBrouillon();
    }
}

// ---- Drafts ------------------------------------------------------------------

void Fablotin::setupBrouillon()
{
    copieBrouillons = std::make_unique<Drafts::Copy>();
    minuterieBrouillon = new DraftTimer(this);
    // Never in the middle of a question being shown: its text is not there yet.
    connect(minuterieBrouillon, &QTimer::timeout, this, [this] { quandLibre(&Fablotin::ecritBrouillonEtPrevient); });
    const auto change = [this] { minuterieBrouillon->changed(); };
    connect(Saisie_Recit, &QPlainTextEdit::textChanged, this, change);
    connect(Saisie_nomfic, &QLineEdit::textChanged, this, change);
    connect(Liste_Fichiers, &QListWidget::itemSelectionChanged, this, change);
    for (QPushButton *bouton : {Btn_Nouveau, Btn_Precedent, Btn_Suivant, Btn_VersTTexte})
        connect(bouton, &QPushButton::clicked, this, change);
    // A session that ends closes the window, or at least quits.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (!questionEnCours)
            ecritBrouillon();
    });
}

// At start, the stories and editors' texts that copies of the program left
// in drafts when they ended or died are offered back, the latest first. Yes
// puts one back (the others wait for the next start); No sets it aside. A
// damaged draft file, or one that is no draft at all, is never applied, only
// set aside, and the pupil is told once. The drafts of a copy still running
// are its own: never offered here.
void Fablotin::proposeBrouillon()
{
    Drafts::removeLeftovers();
    const QList<Drafts::Left> laisses = Drafts::leftBehind();
    bool abimes = false;
    for (const Drafts::Left &laisse : laisses) {
        if (laisse.story.refused() || laisse.editor.refused()) {
            Drafts::keepAside(laisse.copy, laisse.story.refused(), laisse.editor.refused());
            abimes = true;
        }
    }
    if (abimes)
        showMessage(draftsSetAsideNotice(), MsgStyle::Information, windowTitle());

    brouillonsActifs = true;
    for (const Drafts::Left &laisse : laisses) {
        const std::optional<StoryDraft> &recit = laisse.story.draft;
        const std::optional<EditorDraft> &texte = laisse.editor.draft;
        if (!recit && !texte)
            continue;
        const bool trameLa = recit
                             && !Liste_Fichiers->findItems(recit->templateName, Fic_GestionFichiers::correspondanceNoms)
                                         .isEmpty();
        const QString question = draftOffer(recit ? &*recit : nullptr, trameLa, texte ? &*texte : nullptr);
        if (showMessage(question, MsgStyle::OuiNon, windowTitle()) != MsgAnswer::Oui) {
            Drafts::keepAside(laisse.copy);
            continue;
        }
        Drafts::adopt(laisse.copy);
        if (recit)
            reprendRecit(*recit);
        // The editor opens over the main window once it shows.
        if (texte) {
            QTimer::singleShot(0, this, [this, brouillon = *texte] {
                const EditorDraft sur = brouillonEditeurSur(brouillon);
                ouvreEditeur(&sur, true);
            });
        }
        return;
    }
}

// An editor's draft opens as this window would open the editor: with its
// own parameters (sizes, class library) and in the stories folder, whatever
// the draft file says.
EditorDraft Fablotin::brouillonEditeurSur(const EditorDraft &brouillon) const
{
    EditorDraft sur = withinStoriesFolder(brouillon, storiesFolder(reglages, CheminProgramme));
    sur.parameters = scriptEditeur(sur.folder, sur.fileName);
    return sur;
}

StoryDraft Fablotin::etatRecit() const
{
    StoryDraft etat;
    etat.templateName = trameChargee >= 0 ? Liste_Fichiers->item(trameChargee)->text()
                        : NbLignes > 0   ? trameReprise
                                         : QString();
    etat.lines = QStringList(LignesTrame.cbegin() + 1, LignesTrame.cbegin() + 1 + NbLignes);
    etat.questions = NbQuestions;
    std::copy(Reponses.cbegin(), Reponses.cend(), etat.answers.begin());
    etat.currentQuestion = QuestionCourante;
    etat.text = texteRecit();
    etat.author = Saisie_nomfic->text();
    etat.counter = Etiq_Compteur->text();
    etat.templateListEnabled = Liste_Fichiers->isEnabled();
    etat.authorShown = !Saisie_nomfic->isHidden();
    etat.previousEnabled = Btn_Precedent->isEnabled();
    etat.nextEnabled = Btn_Suivant->isEnabled();
    return etat;
}

// Puts a story back as it was: from its own lines, whatever its template
// file has become.
void Fablotin::reprendRecit(const StoryDraft &brouillon)
{
    static_assert(StoryDraft::MaxLines < std::tuple_size_v<decltype(LignesTrame)>);
    static_assert(StoryDraft::AnswerSlots == std::tuple_size_v<decltype(Reponses)>);
    std::fill(LignesTrame.begin() + 1, LignesTrame.end(), QString());
    std::copy(brouillon.lines.cbegin(), brouillon.lines.cend(), LignesTrame.begin() + 1);
    NbLignes = int(brouillon.lines.size());
    NbQuestions = brouillon.questions;
    std::copy(brouillon.answers.cbegin(), brouillon.answers.cend(), Reponses.begin());
    std::fill(textesRemplaces.begin(), textesRemplaces.end(), QStringList());
    QuestionCourante = brouillon.currentQuestion;
    trameReprise = brouillon.templateName;
    for (const QString &L : brouillon.lines)
        SpellChecker::shared().acceptWords(QStringView(L).mid(5));

    {
        // The template is shown as chosen, not read again.
        const QSignalBlocker bloque(Liste_Fichiers);
        const QList<QListWidgetItem *> trouvee =
                Liste_Fichiers->findItems(brouillon.templateName, Fic_GestionFichiers::correspondanceNoms);
        trameChargee = trouvee.isEmpty() ? -1 : Liste_Fichiers->row(trouvee.first());
        Liste_Fichiers->setCurrentRow(trameChargee);
        if (trameChargee < 0)
            Liste_Fichiers->clearSelection();
    }
    Liste_Fichiers->setEnabled(brouillon.templateListEnabled);

    Chargequestion(QuestionCourante);
    // The counter as it was: before any template it need not follow the question.
    const QStringList compteur = brouillon.counter.split(u'/');
    if (compteur.size() == 2)
        afficheCompteur(compteur[0].toInt(), compteur[1].toInt());
    else
        effaceCompteur();
    Saisie_Recit->setPlainText(brouillon.text);
    Saisie_nomfic->setText(brouillon.author);
    Etiq[1]->setVisible(brouillon.authorShown);
    Saisie_nomfic->setVisible(brouillon.authorShown);
    Btn_Precedent->setEnabled(brouillon.previousEnabled);
    Btn_Suivant->setEnabled(brouillon.nextEnabled);
}

// The draft follows the window: written when it holds work that is in no
// saved story, gone when it holds none.
void Fablotin::ecritBrouillon()
{
    if (!brouillonsActifs)
        return;
    const StoryDraft etat = etatRecit();
    if (dernierBrouillon && *dernierBrouillon == etat)
        return;
    if (!etat.hasWork() || (recitEnregistre && sameWork(etat, *recitEnregistre))) {
        Drafts::removeStory();
        dernierBrouillon = etat;
    } else if (Drafts::writeStory(etat)) {
        dernierBrouillon = etat;
    }
}

// The draft of a moment in the work: one that cannot be written is told
// once, and tried again at each change.
void Fablotin::ecritBrouillonEtPrevient()
{
    if (!brouillonsActifs)
        return;
    ecritBrouillon();
    const bool ecrit = dernierBrouillon && *dernierBrouillon == etatRecit();
    if (Drafts::failureToTell(ecrit))
        showMessage(draftNotWrittenNotice(), MsgStyle::Exclamation, windowTitle());
}

void Fablotin::ecritBrouillonsMaintenant()
{
    // Mid-question the window is half shown: the last draft stands.
    if (!questionEnCours) {
        dernierBrouillon.reset();
        ecritBrouillon();
    }
    for (TexteRTF_Edit *editeur : findChildren<TexteRTF_Edit *>())
        editeur->ecritBrouillon();
}

void Fablotin::closeEvent(QCloseEvent *event)
{
    minuterieBrouillon->stop();
    // Written whatever was written before: the file may have gone meanwhile.
    dernierBrouillon.reset();
    if (!questionEnCours)
        ecritBrouillon();
    QWidget::closeEvent(event);
}

// ---- Helpers -----------------------------------------------------------------

// A template is loaded: there are questions to walk through and a story to
// export. Before one is chosen, the arrows and the export do nothing.
bool Fablotin::trameEnCours() const
{
    return NbQuestions > 0;
}

// Runs a window action now, or once the question being shown is complete: a
// click made meanwhile then acts on the new question.
void Fablotin::quandLibre(void (Fablotin::*action)())
{
    if (questionEnCours) {
        QMetaObject::invokeMethod(this, [this, action] { quandLibre(action); }, Qt::QueuedConnection);
        return;
    }
    (this->*action)();
}

// Lets the list fill visibly. The pupil's clicks and keys stay queued until
// the question is complete, so none of them acts on a half-shown question.
void Fablotin::laissePasserEvenements()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The pupil's text, line breaks as LF and every character as typed.
QString Fablotin::texteRecit() const
{
    QString texte = Saisie_Recit->document()->toRawText();
    texte.replace(QChar::ParagraphSeparator, u'\n');
    texte.replace(QChar::LineSeparator, u'\n');
    return texte;
}

// No template, no count of questions.
void Fablotin::effaceCompteur()
{
    Etiq_Compteur->clear();
    Etiq_Compteur->setAccessibleName(QStringLiteral("Aucune trame choisie"));
}

// The counter shows "2/5"; a screen reader says "Question 2 sur 5". From
// question 10 on the counter outgrows its label: its font shrinks to fit.
void Fablotin::afficheCompteur(int numero, int total)
{
    Etiq_Compteur->setText(QStringLiteral("%1/%2").arg(numero).arg(total));
    Etiq_Compteur->setAccessibleName(QStringLiteral("Question %1 sur %2").arg(numero).arg(total));
    QFont font = arial(compteurPoints, true);
    while (font.pointSizeF() > 6
           && QFontMetrics(font).horizontalAdvance(Etiq_Compteur->text()) > Etiq_Compteur->width())
        font.setPointSizeF(font.pointSizeF() - 0.75);
    Etiq_Compteur->setFont(font);
}
