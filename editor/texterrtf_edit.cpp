#include "texterrtf_edit.h"

#include "classsettings.h"
#include "clipboard.h"
#include "commun.h"
#include "draftstore.h"
#include "editorfiles.h"
#include "fic_gestionfichiers.h"
#include "filework.h"
#include "fontdialog.h"
#include "globals.h"
#include "printpreview.h"
#include "readaloud.h"
#include "writingaids.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "script.h"
#include "selectionformat.h"
#include "services.h"
#include "storyprint.h"
#include "syllablecolours.h"
#include "textzoom.h"
#include "windowframe.h"


#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <span>

namespace {

const QString captionDesign = QStringLiteral("Saisie/Modification de texte RTF");
// What the window shows while a save is slow.
const QString enregistrement = QStringLiteral("Enregistrement du récit…");

// Design places and sizes are in twips; the window works in pixels.
constexpr int twipsParPixel = 15;
QRect pixels(int left, int top, int width, int height)
{
    return {left / twipsParPixel, top / twipsParPixel, width / twipsParPixel,
            height / twipsParPixel};
}

// Toolbar button styles.
constexpr int stylePoussoir = 0;
constexpr int styleGroupe = 2;
constexpr int styleSeparateur = 3;

constexpr int largeurBouton = 24;

struct Bouton {
    const char16_t *cle;
    const char16_t *image;
    int style;
    const char16_t *infobulle;
    // Portable text of the key that triggers it ("F7"), shown in its tooltip.
    const char16_t *raccourci = u"";
};

constexpr Bouton boutonsPresentation[] = {
    {u"Btn_Police", u"Police", stylePoussoir, u"Police", u"Ctrl+D"},
    {u"", u"", styleSeparateur, u""},
    {u"Btn_Gauche", u"Gauche", styleGroupe, u"Gauche", u"Ctrl+L"},
    {u"Btn_Centre", u"Centre", styleGroupe, u"Centre", u"Ctrl+E"},
    {u"Btn_Droite", u"Droite", styleGroupe, u"Droite", u"Ctrl+R"},
    {u"", u"", styleSeparateur, u""},
    {u"Btn_MargeAugmente", u"MargeAugmente", stylePoussoir, u"Augmenter les marges", u"Ctrl+M"},
    {u"Btn_MargeDiminue", u"MargeDiminue", stylePoussoir, u"Diminuer les marges", u"Ctrl+Shift+M"},
    {u"Btn_Puces", u"Puces", stylePoussoir, u"Puces", u"Ctrl+Shift+L"},
};

constexpr Bouton boutonsValidation[] = {
    {u"Btn_Couper", u"Couper", stylePoussoir, u"Couper", u"Ctrl+X"},
    {u"Btn_Copier", u"Copier", stylePoussoir, u"Copier", u"Ctrl+C"},
    {u"Btn_Coller", u"Coller", stylePoussoir, u"Coller", u"Ctrl+V"},
    {u"", u"", styleSeparateur, u""},
    {u"Btn_Abandonner", u"Abandonner", stylePoussoir, u"Abandonner", u"Ctrl+Shift+A"},
    {u"Btn_Valider", u"Valider", stylePoussoir, u"Enregistrer et quitter", u"Ctrl+Q"},
};

// Tools beyond formatting and saving, in a bar of their own right of the two
// others, which keep their places and sizes.
constexpr Bouton boutonsOutils[] = {
    {u"Btn_Lire", u"HautParleur", stylePoussoir, u"Lire à voix haute", u"F8"},
    {u"", u"", styleSeparateur, u""},
    {u"Btn_Imprimer", u"Imprimer", stylePoussoir, u"Imprimer", u"Ctrl+P"},
    {u"Btn_PDF", u"PDF", stylePoussoir, u"Enregistrer en PDF", u"Ctrl+Shift+E"},
};

// Gap between the toolbars, and from the last one to the window's edge.
constexpr int ecartBarres = 9;

// Keys as French keyboards and the help name them: "Ctrl+Maj+M".
QString toucheEnFrancais(const QKeySequence &touche)
{
    return touche.toString(QKeySequence::PortableText).replace(QStringLiteral("Shift"), QStringLiteral("Maj"));
}

void ajouteBoutons(QToolBar *toolbar, const ImageList &images, std::span<const Bouton> boutons)
{
    QActionGroup *groupe = nullptr;
    for (const Bouton &bouton : boutons) {
        if (bouton.style == styleSeparateur) {
            toolbar->addSeparator();
            continue;
        }
        const QString cle = QString::fromUtf16(bouton.cle);
        auto *action = new QAction(images.picture(QString::fromUtf16(bouton.image)), QString(), toolbar);
        action->setObjectName(cle);
        const QString infobulle = QString::fromUtf16(bouton.infobulle);
        const QKeySequence raccourci(QString::fromUtf16(bouton.raccourci));
        action->setShortcut(raccourci);
        const QString touche = toucheEnFrancais(raccourci);
        action->setToolTip(touche.isEmpty() ? infobulle : QStringLiteral("%1 (%2)").arg(infobulle, touche));
        if (bouton.style == styleGroupe) {
            if (!groupe)
                groupe = new QActionGroup(toolbar);
            action->setCheckable(true);
            groupe->addAction(action);
        }
        toolbar->addAction(action);
        QWidget *widget = toolbar->widgetForAction(action);
        widget->setObjectName(cle);
        // The button shows only its picture: a screen reader says its tooltip
        // (the key is said apart, from the action's shortcut).
        widget->setAccessibleName(infobulle);
        widget->setFixedSize(largeurBouton, largeurBouton);
        // Cut, copy and paste act on the text control that had the focus.
        widget->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace

TexteRTF_Edit::TexteRTF_Edit(QWidget *owner)
    : QDialog(owner)
    , m_imageList(ImageList::editorPictures())
    , m_dialogPolice(std::make_unique<DialogFontChooser>(this))
    , m_fontChooser(m_dialogPolice.get())
{
    setupWindow();
    setupControls();
    Load();
    setupLecture();
    setupBrouillon();
    setupClavier();
}

// The reading goes first: the text control's end would stop it and call this
// window back while it is half destroyed.
TexteRTF_Edit::~TexteRTF_Edit()
{
    qApp->removeEventFilter(this);
    delete m_lecture;
}

void TexteRTF_Edit::setFontChooser(FontChooser *chooser)
{
    m_fontChooser = chooser ? chooser : m_dialogPolice.get();
}

void TexteRTF_Edit::setupWindow()
{
    setObjectName(QStringLiteral("TexteRTF_Edit"));
    setWindowTitle(captionDesign);
    // Fixed border: a title and a close control, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setFixedSize(pixels(0, 0, 5220, 7320).size());
}

void TexteRTF_Edit::setupControls()
{
    Saisie_nomfic = new QLineEdit(this);
    Saisie_nomfic->setObjectName(QStringLiteral("Saisie_nomfic"));
    Saisie_nomfic->setGeometry(pixels(180, 60, 4875, 315));
    Saisie_nomfic->setAccessibleName(QStringLiteral("Nom du fichier"));
    QPalette bleu = Saisie_nomfic->palette();
    bleu.setColor(QPalette::Text, QColor(0, 0, 192));
    Saisie_nomfic->setPalette(bleu);

    Toolbar_présentation = new QToolBar(this);
    Toolbar_présentation->setObjectName(QStringLiteral("Toolbar_présentation"));
    Toolbar_présentation->setGeometry(pixels(180, 420, 2805, 390));
    Toolbar_validation = new QToolBar(this);
    Toolbar_validation->setObjectName(QStringLiteral("Toolbar_validation"));
    Toolbar_validation->setGeometry(pixels(3120, 420, 1980, 390));
    Toolbar_outils = new QToolBar(this);
    Toolbar_outils->setObjectName(QStringLiteral("Toolbar_outils"));
    Toolbar_outils->move(Toolbar_validation->geometry().right() + 1 + ecartBarres, Toolbar_validation->y());
    Toolbar_présentation->setAccessibleName(QStringLiteral("Présentation"));
    Toolbar_validation->setAccessibleName(QStringLiteral("Validation"));
    Toolbar_outils->setAccessibleName(QStringLiteral("Outils"));
    for (QToolBar *toolbar : {Toolbar_présentation, Toolbar_validation, Toolbar_outils}) {
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        toolbar->setIconSize(QSize(16, 16));
        toolbar->setFocusPolicy(Qt::NoFocus);
        // Every button within the bar's design width, none in an overflow menu.
        toolbar->setStyleSheet(QStringLiteral("QToolBar { padding: 1px; spacing: 0px; border: none; }"));
    }
    connect(Toolbar_présentation, &QToolBar::actionTriggered, this,
            [this](QAction *action) { Toolbar_présentation_ButtonClick(action->objectName()); });
    connect(Toolbar_validation, &QToolBar::actionTriggered, this,
            [this](QAction *action) { Toolbar_validation_ButtonClick(action->objectName()); });

    Saisie_texte = new QTextEdit(this);
    Saisie_texte->setObjectName(QStringLiteral("Saisie_texte"));
    Saisie_texte->setGeometry(pixels(120, 900, 4980, 6000));
    Saisie_texte->setAcceptRichText(true);
    Saisie_texte->setAccessibleName(QStringLiteral("Texte du récit"));
    const QFont arial(QStringLiteral("Arial"), 12, QFont::Normal);
    Saisie_texte->setFont(arial);
    Saisie_texte->document()->setDefaultFont(arial);
    connect(Saisie_texte, &QTextEdit::textChanged, this, [this] { Modifie = true; });
    m_aides = WritingAids::attach(Saisie_texte);
    attachWholePaste(Saisie_texte);

    Coche_CopieBibliothèque = new QCheckBox(
            QStringLiteral("Mettre ou actualiser la copie du fichier dans la bibliothèque"), this);
    Coche_CopieBibliothèque->setObjectName(QStringLiteral("Coche_CopieBibliothèque"));
    Coche_CopieBibliothèque->setGeometry(pixels(120, 6960, 5055, 195));
    // The caption was drawn for a smaller system font: shrink the font until
    // the whole caption fits the design width, and give the box its height.
    QFont petite = Coche_CopieBibliothèque->font();
    while (Coche_CopieBibliothèque->sizeHint().width() > Coche_CopieBibliothèque->width()
           && petite.pointSizeF() > 6.5) {
        petite.setPointSizeF(petite.pointSizeF() - 0.5);
        Coche_CopieBibliothèque->setFont(petite);
    }
    Coche_CopieBibliothèque->resize(Coche_CopieBibliothèque->width(),
                                    std::max(Coche_CopieBibliothèque->height(),
                                             Coche_CopieBibliothèque->sizeHint().height()));
    Coche_CopieBibliothèque->hide();

    setTabOrder(Saisie_nomfic, Saisie_texte);
    setTabOrder(Saisie_texte, Toolbar_présentation);
    setTabOrder(Toolbar_présentation, Toolbar_validation);
    setTabOrder(Toolbar_validation, Toolbar_outils);
    setTabOrder(Toolbar_outils, Coche_CopieBibliothèque);
    Saisie_nomfic->setFocus();
}

void TexteRTF_Edit::Load()
{
    ScriptParametres = ScriptEchange;

    CheminDestination = Script::Fn_LitCle(QStringLiteral("[CHEMIN_DESTINATION]"), ScriptParametres);
    NomFichier = Script::Fn_LitCle(QStringLiteral("[FICHIER_RTF]"), ScriptParametres);
    const QString prefixe = Script::Fn_LitCle(QStringLiteral("[NOM_DEFAUT]"), ScriptParametres);
    const int largeur = pixelsFromScript(Script::Fn_LitCle(QStringLiteral("[LARGEUR]"), ScriptParametres));
    const int hauteur = pixelsFromScript(Script::Fn_LitCle(QStringLiteral("[HAUTEUR]"), ScriptParametres));
    CheminBibliotheque = Script::Fn_LitCle(QStringLiteral("[CHEMIN_BIBLIOTHEQUE]"), ScriptParametres);

    setWindowTitle(TitreAppli + QStringLiteral(" - ") + captionDesign);

    Coche_CopieBibliothèque->setVisible(!CheminBibliotheque.isEmpty());
    // The teacher says whether the copy is made unless the pupil unticks it.
    Coche_CopieBibliothèque->setChecked(
            !CheminBibliotheque.isEmpty()
            && Script::Fn_LitCle(QStringLiteral("[COPIE_BIBLIOTHEQUE]"), ScriptParametres) == u"1");

    // A story named is looked for and read in one go, while the window goes
    // on painting (shown or not yet), as on a slow school server.
    const QString chemin = CheminDestination + NomFichier;
    const std::optional<StoryFileBytes> lu =
            NomFichier.isEmpty() ? std::nullopt
                                 : runFileWork(this, QStringLiteral("Ouverture du récit…"),
                                               [&chemin]() -> std::optional<StoryFileBytes> {
                                                   if (!Fic_GestionFichiers::Fn_FichierExiste(chemin))
                                                       return std::nullopt;
                                                   return readStoryFile(chemin);
                                               });
    if (lu) {
        m_fichierOuvert = chemin;
        chargeFichier(*lu);
    } else if (NomFichier.isEmpty()) {
        QRandomGenerator hasard(static_cast<quint32>(QTime::currentTime().msecsSinceStartOfDay()));
        NomFichier = madeUpFileName(prefixe, QDateTime::currentDateTime(),
                                    [&hasard] { return hasard.generateDouble(); });
    }
    if (Saisie_texte->document()->isEmpty())
        Saisie_texte->setCurrentCharFormat(charFormatOf(FontChoice{}));

    // Only ".rtf" goes: a name such as "J.-P._Martin11" is saved again as itself.
    Saisie_nomfic->setText(shownName(NomFichier));

    // Outer sizes are set in twips, (pixels + n) x 15.
    if (largeur > 0) {
        Saisie_texte->resize(largeur, Saisie_texte->height());
        if (width() < Saisie_texte->width() + 10)
            m_exterieur.setWidth((Saisie_texte->width() + 20) * twipsParPixel);
    }
    if (hauteur > 0) {
        Saisie_texte->resize(Saisie_texte->width(), hauteur);
        m_exterieur.setHeight((Saisie_texte->height() + 113) * twipsParPixel);
        Coche_CopieBibliothèque->move(Coche_CopieBibliothèque->x(),
                                      Saisie_texte->y() + Saisie_texte->height() + 5);
    }
    // The inner size is the outer size less the frame, which the window
    // system is asked for before the window shows; the first showing checks
    // it against the frame actually drawn.
    create();
    ajusteAuCadre(expectedFrame(this));
    windowHandle()->installEventFilter(this);

    Init_ToolbarPresentation();
    Init_ToolbarValidation();
    Init_ToolbarOutils();

    // Loading the file counts as a change; opening does not.
    Saisie_texte->document()->clearUndoRedoStacks();
    Modifie = false;
}

// Gives the window the outer size that opening set, on the frame given, and
// centres it on its owner's frame, within the owner's screen.
void TexteRTF_Edit::ajusteAuCadre(const QMargins &cadre)
{
    m_cadre = cadre;
    QSize interieur = size();
    if (m_exterieur.width() > 0)
        interieur.setWidth(m_exterieur.width() / twipsParPixel - cadre.left() - cadre.right());
    if (m_exterieur.height() > 0)
        interieur.setHeight(m_exterieur.height() / twipsParPixel - cadre.top() - cadre.bottom());
    setFixedSize(interieur);
    placeOutils();

    const QWidget *proprietaire = parentWidget() ? parentWidget()->window() : nullptr;
    if (!proprietaire || !proprietaire->isVisible())
        return;
    QRect dehors(QPoint(), interieur.grownBy(cadre));
    dehors.moveCenter(proprietaire->frameGeometry().center());
    if (const QScreen *ecran = proprietaire->screen()) {
        const QRect zone = ecran->availableGeometry();
        dehors.moveRight(std::min(dehors.right(), zone.right()));
        dehors.moveBottom(std::min(dehors.bottom(), zone.bottom()));
        dehors.moveLeft(std::max(dehors.left(), zone.left()));
        dehors.moveTop(std::max(dehors.top(), zone.top()));
    }
    setGeometry(dehors - cadre);
}

bool TexteRTF_Edit::eventFilter(QObject *watched, QEvent *event)
{
    if (clicDOuverture(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto *bouton = qobject_cast<QToolButton *>(watched);
        if (bouton && estBoutonDeBarre(bouton) && toucheDansBarre(bouton, static_cast<QKeyEvent *>(event)))
            return true;
    }
    // Shown at last: a frame other than the one expected gets the outer size
    // and the centring right at once.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        if (windowHandle()->frameMargins() != m_cadre)
            ajusteAuCadre(windowHandle()->frameMargins());
    }
    return QDialog::eventFilter(watched, event);
}

// A file too big for a story was not read at all: reading 200 MB took
// minutes and gigabytes, and showed only its last line.
void TexteRTF_Edit::chargeFichier(const StoryFileBytes &fichier)
{
    QTextDocument *document = Saisie_texte->document();
    if (!fichier.refusal.isEmpty()) {
        document->clear();
        showMessage(QStringLiteral("Le fichier « %1 » ne peut pas être ouvert comme texte.").arg(NomFichier) + FinDeLigne
                            + fichier.refusal.at(0).toUpper() + fichier.refusal.mid(1) + u'.' + FinDeLigne
                            + QStringLiteral("Le texte est vide ; le fichier ne sera remplacé que si vous enregistrez."),
                    MsgStyle::Exclamation, titreMessage());
        return;
    }

    const RtfReadResult resultat = readRtf(fichier.bytes, *document);
    // Qt lays the text out at the width without a scroll bar, shows the bar
    // when the text is long and lays it all out again, narrower: the bar is
    // on for the first layout and as needed afterwards, so that a long text
    // is laid out once.
    Saisie_texte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QMetaObject::invokeMethod(
            Saisie_texte, [zone = Saisie_texte] { zone->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); },
            Qt::QueuedConnection);
    if (resultat.ok)
        return;

    // The file stays as it is on disk unless the pupil saves.
    QString message;
    if (document->isEmpty()) {
        document->clear();
        message = QStringLiteral("Le fichier « %1 » ne peut pas être ouvert comme texte.").arg(NomFichier)
                + FinDeLigne + resultat.error + FinDeLigne
                + QStringLiteral("Le texte est vide ; le fichier ne sera remplacé que si vous enregistrez.");
    } else {
        message = QStringLiteral("Le fichier « %1 » est abîmé : une partie du texte peut manquer.")
                          .arg(NomFichier)
                + FinDeLigne + resultat.error + FinDeLigne
                + QStringLiteral("Relisez le texte avant de l'enregistrer.");
    }
    showMessage(message, MsgStyle::Exclamation, titreMessage());
}

void TexteRTF_Edit::Init_ToolbarPresentation()
{
    ajouteBoutons(Toolbar_présentation, m_imageList, boutonsPresentation);
}

void TexteRTF_Edit::Init_ToolbarValidation()
{
    ajouteBoutons(Toolbar_validation, m_imageList, boutonsValidation);
}

void TexteRTF_Edit::Init_ToolbarOutils()
{
    ajouteBoutons(Toolbar_outils, m_imageList, boutonsOutils);
    for (QAction *action : Toolbar_outils->actions()) {
        // The key works even where the bar has no room to show.
        addAction(action);
        connect(action, &QAction::triggered, this,
                [this, cle = action->objectName()] { Toolbar_outils_ButtonClick(cle); });
    }
    // "Syllabes en couleur" (F7): the text in coloured syllables, a view only.
    QAction *syllabes = SyllableColours::newAction(this);
    Toolbar_outils->addAction(syllabes);
    Toolbar_outils->widgetForAction(syllabes)->setObjectName(syllabes->objectName());
    // The pupil's zoom of the text (Ctrl+plus, Ctrl+minus, Ctrl+0), a view only.
    TextZoom::addKeys(this);
    TextZoom::follow(Saisie_texte);
    placeOutils();
}

// The tools take the room left right of the design toolbars: all of it
// that they need, the rest in the bar's overflow menu; no bar where not even
// one button fits.
void TexteRTF_Edit::placeOutils()
{
    const int place = width() - ecartBarres - Toolbar_outils->x();
    const int largeur = std::min(place, Toolbar_outils->sizeHint().width());
    Toolbar_outils->resize(largeur, Toolbar_validation->height());
    Toolbar_outils->setVisible(!Toolbar_outils->actions().isEmpty() && largeur >= largeurBouton + 2);
}

bool TexteRTF_Edit::Sauvegarde()
{
    if (!nomDonne())
        return false;
    const QString nomPrecedent = NomFichier;
    NomFichier = nomEnregistrement();

    const QString chemin = CheminDestination + NomFichier;
    const QFileInfo cible = regarde(chemin);
    if (!peutEcrire(cible) || !accepteRemplacement(cible, {m_fichierOuvert, m_dernierEnregistre})) {
        NomFichier = nomPrecedent;
        return false;
    }

    const QByteArray rtf = writeRtf(*Saisie_texte->document());
    // On a slow school server the window goes on painting while the file and
    // its library copy are written, and a second click meanwhile is not taken.
    Fic_GestionFichiers::WriteResult ecrit;
    QString echec;
    runFileWork(this, enregistrement, [&] {
        ecrit = Fic_GestionFichiers::Fn_EcritFichier(chemin, rtf);
        // The pupil's own file is saved: a library that is gone, locked or
        // full costs only its copy, and the pupil is told.
        if (ecrit.ok)
            echec = copieEnBibliotheque(NomFichier, rtf);
    });
    if (!ecrit.ok) {
        signaleEchec(chemin, ecrit.reason);
        NomFichier = nomPrecedent;
        return false;
    }
    m_dernierEnregistre = chemin;
    if (!echec.isEmpty())
        showMessage(QStringLiteral("Le texte est bien enregistré, mais ") + echec, MsgStyle::Exclamation,
                    titreMessage());
    return true;
}

bool TexteRTF_Edit::copieDemandee() const
{
    return Coche_CopieBibliothèque->isChecked() && !CheminBibliotheque.isEmpty();
}

// The library is a shared drop folder: its copy is put or refreshed whatever
// it held, when the box is ticked. Empty when done or not asked for; else
// what the pupil is told, to follow "mais".
QString TexteRTF_Edit::copieEnBibliotheque(const QString &nom, const QByteArray &contenu) const
{
    if (!copieDemandee())
        return {};
    // Never made here, nor written into the bare folder of a share that is
    // not there: the copy would be out of everyone's sight.
    if (const QString refus = libraryRefusal(CheminBibliotheque); !refus.isEmpty())
        return QStringLiteral("sa copie n'a pas pu être mise dans la bibliothèque « %1 » : %2.")
            .arg(QDir::toNativeSeparators(CheminBibliotheque), refus);
    const Fic_GestionFichiers::WriteResult ecrit = Fic_GestionFichiers::Fn_EcritFichier(CheminBibliotheque + nom,
                                                                                          contenu);
    if (ecrit.ok)
        return {};
    return QStringLiteral("sa copie n'a pas pu être mise dans la bibliothèque « %1 » : %2.")
            .arg(QDir::toNativeSeparators(CheminBibliotheque), ecrit.reason);
}

QString TexteRTF_Edit::nomEnregistrement() const
{
    // Whatever is typed, the file stays in its folder.
    return Fic_GestionFichiers::Fn_NomSur(withRtfExtension(Commun::trimSpaces(Saisie_nomfic->text())));
}

// The file a save is about to write, looked at once while the window goes on
// painting: the checks before the save read what was found.
QFileInfo TexteRTF_Edit::regarde(const QString &chemin)
{
    return runFileWork(this, enregistrement, [&chemin] {
        QFileInfo fichier(chemin);
        // One look at the name: whether it is a link, what it is.
        static_cast<void>(fichier.isSymLink());
        return fichier;
    });
}

// Nothing is written when one of the files may not be (a link out of its
// folder): the pupil is told before any file changes.
bool TexteRTF_Edit::peutEcrire(const QFileInfo &cible)
{
    const QString refus = Fic_GestionFichiers::Fn_RefusEcriture(cible);
    if (!refus.isEmpty())
        signaleEchec(cible.filePath(), refus);
    return refus.isEmpty();
}

// A name with nothing but dots and spaces would make a hidden file, or none
// at all: the pupil is asked for one, and the text stays open.
bool TexteRTF_Edit::nomDonne()
{
    if (isUsableName(Saisie_nomfic->text()))
        return true;
    showMessage(QStringLiteral("Le texte n'a pas pu être enregistré : il n'a pas de nom.") + FinDeLigne
                        + QStringLiteral("Écrivez un nom dans la case en haut de la fenêtre, puis "
                                         "enregistrez de nouveau."),
                MsgStyle::Exclamation, titreMessage());
    Saisie_nomfic->setFocus();
    return false;
}

// A save may replace the editor's own files freely; any other story of that
// name is replaced only if the pupil says so, and Enter keeps it.
bool TexteRTF_Edit::accepteRemplacement(const QFileInfo &fichier, const QStringList &propres)
{
    if (!fichier.isFile())
        return true;
    for (const QString &propre : propres) {
        if (!propre.isEmpty() && fichier == QFileInfo(propre))
            return true;
    }
    return showMessage(QStringLiteral("Le fichier « %1 » existe déjà.").arg(fichier.fileName()) + FinDeLigne
                               + QStringLiteral("Voulez-vous le remplacer par ce texte ?"),
                       MsgStyle::OuiNon | MsgStyle::DefautDeuxieme, titreMessage())
           == MsgAnswer::Oui;
}

bool TexteRTF_Edit::ecritFichier(const QString &chemin, const QByteArray &contenu)
{
    const Fic_GestionFichiers::WriteResult resultat = Fic_GestionFichiers::Fn_EcritFichier(chemin, contenu);
    if (!resultat.ok)
        signaleEchec(chemin, resultat.reason);
    return resultat.ok;
}

void TexteRTF_Edit::signaleEchec(const QString &chemin, const QString &raison)
{
    showMessage(QStringLiteral("Le texte n'a pas pu être enregistré dans le fichier :") + FinDeLigne
                        + chemin + FinDeLigne + QStringLiteral("Cause : %1.").arg(raison) + FinDeLigne
                        + QStringLiteral("Le texte reste ouvert : vous pouvez l'enregistrer de nouveau, "
                                         "au besoin sous un autre nom."),
                MsgStyle::Exclamation, titreMessage());
}

bool TexteRTF_Edit::Fn_DemandeSauvegarde()
{
    if (!Modifie)
        return true;
    switch (showMessage(QStringLiteral("Voulez-vous sauver les modifications de ce texte ?"),
                        MsgStyle::OuiNonAnnuler, titreMessage())) {
    case MsgAnswer::Oui:
        m_enregistre = Sauvegarde() || m_enregistre;
        return m_enregistre;
    case MsgAnswer::Non:
        NomFichier.clear();
        return true;
    default:
        return false;
    }
}

void TexteRTF_Edit::closeEvent(QCloseEvent *event)
{
    // The text is safe while the question waits, and if the session ends then.
    ecritBrouillon();
    if (!Fn_DemandeSauvegarde()) {
        event->ignore();
        return;
    }
    // Saved, thrown away on purpose, or never changed: nothing left to keep.
    m_minuterieBrouillon->stop();
    Drafts::removeEditor();
    Unload();
    event->accept();
}

void TexteRTF_Edit::reject()
{
    close();
}

void TexteRTF_Edit::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible) {
        m_ouverture.start();
        qApp->installEventFilter(this);
    } else {
        m_ouverture.invalidate();
        qApp->removeEventFilter(this);
    }
    // A dialog selects the whole text of the box that gets the focus; the
    // name box opens with its text caret at the end and nothing selected.
    if (visible)
        Saisie_nomfic->deselect();
}

void TexteRTF_Edit::Unload()
{
    ScriptParametres = Script::Fn_EcritCle(QStringLiteral("[FICHIER_RTF]"), ScriptParametres, NomFichier);
    ScriptEchange = ScriptParametres;
}

QString TexteRTF_Edit::titreMessage() const
{
    const QString caption = windowTitle();
    const qsizetype tiret = caption.indexOf(u'-');
    return tiret < 0 ? caption : caption.left(tiret);
}

void TexteRTF_Edit::Toolbar_présentation_ButtonClick(const QString &key)
{
    if (key == u"Btn_Police")
        police();
    else if (key == u"Btn_Gauche")
        Saisie_texte->setAlignment(Qt::AlignLeft);
    else if (key == u"Btn_Centre")
        Saisie_texte->setAlignment(Qt::AlignHCenter);
    else if (key == u"Btn_Droite")
        Saisie_texte->setAlignment(Qt::AlignRight);
    else if (key == u"Btn_MargeAugmente")
        marges(5);
    else if (key == u"Btn_MargeDiminue")
        marges(-5);
    else if (key == u"Btn_Puces")
        puces();
    Modifie = true;
}

void TexteRTF_Edit::police()
{
    // An attribute the selection does not hold uniformly leaves the dialog
    // with the value it had, which then goes to the whole selection.
    const SelectionFont selection = selectionFont(Saisie_texte->textCursor());
    if (selection.name)
        m_police.name = *selection.name;
    if (selection.size)
        m_police.size = *selection.size;
    if (selection.bold)
        m_police.bold = *selection.bold;
    if (selection.italic)
        m_police.italic = *selection.italic;
    if (selection.underline)
        m_police.underline = *selection.underline;
    if (selection.strikeOut)
        m_police.strikeOut = *selection.strikeOut;
    if (selection.color)
        m_police.color = *selection.color;

    m_fontChooser->choose(m_police);

    Saisie_texte->mergeCurrentCharFormat(charFormatOf(m_police));
}

void TexteRTF_Edit::marges(double ecart)
{
    // The indents go from the second character to the end of the text; the
    // pupil's own selection and caret come back afterwards, so that the next
    // key types where the pupil was instead of replacing the story.
    const QTextCursor avant = Saisie_texte->textCursor();
    const int longueur = Saisie_texte->document()->characterCount() - 1;
    QTextCursor selection(Saisie_texte->document());
    selection.setPosition(std::min(1, longueur));
    selection.setPosition(longueur, QTextCursor::KeepAnchor);
    Saisie_texte->setTextCursor(selection);

    // Paragraphs with different left indents change nothing; an indent
    // below 0 is refused.
    if (const auto gauche = selectionLeftIndent(selection); gauche && *gauche + ecart >= 0) {
        QTextBlockFormat format;
        format.setLeftMargin(*gauche + ecart);
        selection.mergeBlockFormat(format);
    }
    if (const auto gauche = selectionLeftIndent(selection); gauche && *gauche + ecart >= 0) {
        QTextBlockFormat format;
        format.setRightMargin(*gauche + ecart);
        selection.mergeBlockFormat(format);
    }
    Saisie_texte->setTextCursor(avant);
}

void TexteRTF_Edit::puces()
{
    Saisie_texte->document()->setIndentWidth(20);
    const QTextCursor selection = Saisie_texte->textCursor();
    setSelectionBullets(selection, selectionBullets(selection) == Bullets::Off);
}

void TexteRTF_Edit::Toolbar_validation_ButtonClick(const QString &key)
{
    if (key == u"Btn_Couper")
        couper();
    else if (key == u"Btn_Copier")
        copier();
    else if (key == u"Btn_Coller")
        coller();
    else if (key == u"Btn_Abandonner")
        abandonner();
    else if (key == u"Btn_Valider")
        valider();
}

void TexteRTF_Edit::Toolbar_outils_ButtonClick(const QString &key)
{
    if (key == u"Btn_Lire")
        m_aides->readAloud();
    else if (key == u"Btn_Imprimer")
        showPrintPreview(*Saisie_texte->document(), this);
    else if (key == u"Btn_PDF")
        enregistrePdf();
}

// The PDF goes beside the RTF file, under the name the RTF save would take,
// with no question: the PDF of that name is this story's own. The text, its
// name and its state of change stay as they are.
void TexteRTF_Edit::enregistrePdf()
{
    if (!nomDonne())
        return;
    const QString nom = pdfNameOf(nomEnregistrement());
    const QString chemin = CheminDestination + nom;
    const QFileInfo cible = regarde(chemin);
    if (!peutEcrire(cible))
        return;
    // The PDF of the story this editor opened or saved is its own; another
    // story's is replaced only if the pupil says so.
    const auto pdfDe = [](const QString &rtf) { return rtf.isEmpty() ? QString() : pdfNameOf(rtf); };
    if (!accepteRemplacement(cible, {pdfDe(m_fichierOuvert), pdfDe(m_dernierEnregistre), m_dernierPdf}))
        return;

    // Its title is its name, whole, without ".pdf".
    const QByteArray pdf = storyPdf(*Saisie_texte->document(), nom.chopped(4));
    if (!ecritFichier(chemin, pdf))
        return;
    m_dernierPdf = chemin;
    QString message = QStringLiteral("Le texte est enregistré en PDF dans le fichier :") + FinDeLigne + chemin;
    if (const QString echec = copieEnBibliotheque(nom, pdf); !echec.isEmpty()) {
        showMessage(message + FinDeLigne + QStringLiteral("mais ") + echec, MsgStyle::Exclamation, titreMessage());
        return;
    }
    if (copieDemandee())
        message += FinDeLigne + QStringLiteral("et dans la bibliothèque :") + FinDeLigne + CheminBibliotheque + nom;
    showMessage(message, MsgStyle::Information, titreMessage());
}

// ---- Draft ---------------------------------------------------------------------

// A moment after the last change (a keystroke, a format, the name), the
// unsaved text goes to its draft; never on each key, and never much later
// than the first change, however steadily the pupil types.
void TexteRTF_Edit::setupBrouillon()
{
    m_minuterieBrouillon = new DraftTimer(this);
    connect(m_minuterieBrouillon, &QTimer::timeout, this, [this] {
        // One that cannot be written is told once, and tried again at each change.
        if (Drafts::failureToTell(ecritBrouillon()))
            showMessage(draftNotWrittenNotice(), MsgStyle::Exclamation, titreMessage());
    });
    const auto change = [this] { m_minuterieBrouillon->changed(); };
    connect(Saisie_texte, &QTextEdit::textChanged, this, change);
    connect(Saisie_nomfic, &QLineEdit::textChanged, this, change);
    connect(Coche_CopieBibliothèque, &QCheckBox::toggled, this, change);
    connect(Toolbar_présentation, &QToolBar::actionTriggered, this, change);
    connect(Toolbar_validation, &QToolBar::actionTriggered, this, change);
}

bool TexteRTF_Edit::ecritBrouillon()
{
    // An unchanged text is in its file already.
    return !Modifie || Drafts::writeEditor(brouillon());
}

EditorDraft TexteRTF_Edit::brouillon() const
{
    EditorDraft draft;
    draft.parameters = ScriptParametres;
    draft.folder = CheminDestination;
    draft.fileName = NomFichier;
    draft.typedName = Saisie_nomfic->text();
    draft.libraryCopy = Coche_CopieBibliothèque->isChecked();
    draft.openedFile = m_fichierOuvert;
    draft.lastSaved = m_dernierEnregistre;
    draft.rtf = writeRtf(*Saisie_texte->document());
    return draft;
}

void TexteRTF_Edit::reprendBrouillon(const EditorDraft &draft)
{
    ScriptParametres = draft.parameters;
    CheminDestination = draft.folder;
    NomFichier = draft.fileName;
    m_fichierOuvert = draft.openedFile;
    m_dernierEnregistre = draft.lastSaved;
    readRtf(draft.rtf, *Saisie_texte->document());
    Saisie_nomfic->setText(draft.typedName);
    Coche_CopieBibliothèque->setChecked(draft.libraryCopy);
    Modifie = true;
}

// ---- Reading aloud -----------------------------------------------------------

void TexteRTF_Edit::setupLecture()
{
    m_lecture = new ReadAloud(this);
    const QList<QAction *> outils = Toolbar_outils->actions();
    const auto lire = std::find_if(outils.cbegin(), outils.cend(),
                                   [](const QAction *action) { return action->objectName() == u"Btn_Lire"; });
    m_lecture->addButton(*lire, QStringLiteral("Lire à voix haute"));
    m_aides->readWith(m_lecture, *lire);
}

QWidget *TexteRTF_Edit::controleTexteActif() const
{
    QWidget *actif = focusWidget();
    // A button pressed from the keyboard acts where the keyboard came from.
    if (estBoutonDeBarre(actif))
        actif = m_retourClavier;
    if (actif && (actif == Saisie_texte || Saisie_texte->isAncestorOf(actif)))
        return Saisie_texte;
    if (actif == Saisie_nomfic)
        return Saisie_nomfic;
    return nullptr;
}

namespace {

QString texteSelectionne(QWidget *controle)
{
    if (auto *texte = qobject_cast<QTextEdit *>(controle))
        return texte->textCursor().selection().toPlainText();
    if (auto *ligne = qobject_cast<QLineEdit *>(controle))
        return ligne->selectedText();
    return {};
}

// Replaces the control's selection by text (plain), or removes it.
void remplaceSelection(QWidget *controle, const QString &texte)
{
    if (auto *zone = qobject_cast<QTextEdit *>(controle)) {
        QTextCursor curseur = zone->textCursor();
        if (texte.isEmpty())
            curseur.removeSelectedText();
        else
            curseur.insertText(texte);
        zone->setTextCursor(curseur);
    } else if (auto *ligne = qobject_cast<QLineEdit *>(controle)) {
        // The name box holds one line.
        QString uneLigne = texte;
        uneLigne.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        uneLigne.replace(u'\r', u' ');
        uneLigne.replace(u'\n', u' ');
        ligne->insert(uneLigne);
    }
}

} // namespace

void TexteRTF_Edit::couper()
{
    QClipboard *pressePapiers = QGuiApplication::clipboard();
    pressePapiers->clear();
    QWidget *controle = controleTexteActif();
    const QString texte = texteSelectionne(controle);
    if (texte.isEmpty()) {
        beep();
        return;
    }
    pressePapiers->setText(texte);
    remplaceSelection(controle, QString());
}

void TexteRTF_Edit::copier()
{
    QClipboard *pressePapiers = QGuiApplication::clipboard();
    pressePapiers->clear();
    const QString texte = texteSelectionne(controleTexteActif());
    if (texte.isEmpty()) {
        beep();
        return;
    }
    pressePapiers->setText(texte);
}

void TexteRTF_Edit::coller()
{
    remplaceSelection(controleTexteActif(), clipboardSnapshot()->text());
    Modifie = true;
}

void TexteRTF_Edit::abandonner()
{
    // Enter keeps the text: a child may read the button as "close".
    if (showMessage(QStringLiteral("Voulez-vous abandonner les modifications de ce texte ?"),
                    MsgStyle::OuiNon | MsgStyle::DefautDeuxieme, titreMessage())
        != MsgAnswer::Oui) {
        return;
    }
    NomFichier.clear();
    Modifie = false;
    close();
}

void TexteRTF_Edit::valider()
{
    // A save that failed keeps the window open with the text.
    if (!Sauvegarde())
        return;
    m_enregistre = true;
    Modifie = false;
    close();
}

// ---- Keyboard -----------------------------------------------------------------

void TexteRTF_Edit::setupClavier()
{
    const auto ajouteAction = [this](const QList<QKeySequence> &touches, auto faire) {
        auto *action = new QAction(this);
        action->setShortcuts(touches);
        addAction(action);
        connect(action, &QAction::triggered, this, faire);
        return action;
    };
    ajouteAction({QKeySequence(Qt::Key_F10)}, [this] { entreDansBarres(); });
    ajouteAction({QKeySequence(QStringLiteral("Ctrl+S"))}, [this] { enregistre(); });
    ajouteAction({QKeySequence(QStringLiteral("Ctrl+G")), QKeySequence(QStringLiteral("Ctrl+B"))},
                 [this] { basculeGras(); });
    ajouteAction({QKeySequence(QStringLiteral("Ctrl+I"))}, [this] { basculeItalique(); });
    ajouteAction({QKeySequence(QStringLiteral("Ctrl+U"))}, [this] { basculeSouligne(); });

    // Undo, redo, cut, copy and paste in the text boxes stay the boxes' own
    // (rich text included): the boxes claim those keys before the window.
    // Every button, also those hidden or disabled for now.
    for (const QToolBar *barre : {Toolbar_présentation, Toolbar_validation, Toolbar_outils}) {
        for (QAction *action : barre->actions()) {
            if (QWidget *bouton = barre->widgetForAction(action))
                bouton->installEventFilter(this);
        }
    }
}

QList<QList<QToolButton *>> TexteRTF_Edit::boutonsAuClavier() const
{
    QList<QList<QToolButton *>> barres;
    for (const QToolBar *barre : {Toolbar_présentation, Toolbar_validation, Toolbar_outils}) {
        QList<QToolButton *> boutons;
        for (QAction *action : barre->actions()) {
            auto *bouton = qobject_cast<QToolButton *>(barre->widgetForAction(action));
            // A button the bar has no room for, or that cannot act now, is passed over.
            if (bouton && bouton->isVisible() && bouton->isEnabled())
                boutons.append(bouton);
        }
        if (!boutons.isEmpty())
            barres.append(boutons);
    }
    return barres;
}

bool TexteRTF_Edit::estBoutonDeBarre(const QWidget *widget) const
{
    if (!widget || !qobject_cast<const QToolButton *>(widget))
        return false;
    const QObject *parent = widget->parent();
    return parent == Toolbar_présentation || parent == Toolbar_validation || parent == Toolbar_outils;
}

void TexteRTF_Edit::entreDansBarres()
{
    const QList<QList<QToolButton *>> barres = boutonsAuClavier();
    if (barres.isEmpty())
        return;
    if (QWidget *actif = focusWidget(); !estBoutonDeBarre(actif))
        m_retourClavier = actif;
    // The buttons never take the focus from a click (cut and copy act on the
    // box that has it); the keyboard gives it to them on purpose.
    barres.first().first()->setFocus(Qt::ShortcutFocusReason);
}

bool TexteRTF_Edit::toucheDansBarre(QToolButton *bouton, const QKeyEvent *touche)
{
    const QList<QList<QToolButton *>> barres = boutonsAuClavier();
    qsizetype barre = -1;
    qsizetype rang = -1;
    for (qsizetype b = 0; b < barres.size() && barre < 0; ++b) {
        rang = barres[b].indexOf(bouton);
        if (rang >= 0)
            barre = b;
    }
    if (barre < 0)
        return false;
    const QList<QToolButton *> &ici = barres[barre];
    const auto modulo = [](qsizetype valeur, qsizetype taille) { return ((valeur % taille) + taille) % taille; };
    const Qt::KeyboardModifiers sansPave = touche->modifiers() & ~Qt::KeypadModifier;
    switch (touche->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const qsizetype pas = touche->key() == Qt::Key_Right ? 1 : -1;
        ici[modulo(rang + pas, ici.size())]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool arriere = touche->key() == Qt::Key_Backtab || (sansPave & Qt::ShiftModifier);
        const qsizetype suivante = modulo(barre + (arriere ? -1 : 1), barres.size());
        barres[suivante].first()->setFocus(arriere ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (sansPave != Qt::NoModifier)
            return false;
        if (!touche->isAutoRepeat())
            bouton->click();
        return true;
    case Qt::Key_Escape:
        if (QWidget *retour = m_retourClavier.data(); retour != nullptr && retour->isVisible())
            retour->setFocus(Qt::OtherFocusReason);
        else
            Saisie_texte->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

// A double click on the button that opens this window sends its second click
// here: in the text it would move the caret or select a word, which the
// next key then replaces.
bool TexteRTF_Edit::clicDOuverture(QObject *watched, const QEvent *event)
{
    if (!m_ouverture.isValid())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    if (m_ouverture.elapsed() >= QApplication::doubleClickInterval()) {
        m_ouverture.invalidate();
        qApp->removeEventFilter(this);
        return false;
    }
    const auto *souris = static_cast<const QMouseEvent *>(event);
    if (souris->button() != Qt::LeftButton)
        return false;
    // Taken at the window, before the click gives a box the focus.
    const QWidget *cible = qobject_cast<const QWidget *>(watched);
    if (watched == windowHandle())
        cible = childAt(souris->position().toPoint());
    return cible && (cible == Saisie_nomfic || cible == Saisie_texte || Saisie_texte->isAncestorOf(cible));
}

// Saves under the story's name, as "Enregistrer et quitter" does, and stays.
void TexteRTF_Edit::enregistre()
{
    if (!Sauvegarde())
        return;
    m_enregistre = true;
    Modifie = false;
    // The text is in its file: the draft has nothing more to keep.
    m_minuterieBrouillon->stop();
    Drafts::removeEditor();
}

namespace {

// Sets an attribute on the selection, or off when all of it has it already.
void bascule(QTextEdit *zone, const std::optional<bool> &actuel, void (QTextCharFormat::*pose)(bool))
{
    QTextCharFormat format;
    (format.*pose)(!actuel.value_or(false));
    zone->mergeCurrentCharFormat(format);
}

} // namespace

void TexteRTF_Edit::basculeGras()
{
    const std::optional<bool> gras = selectionFont(Saisie_texte->textCursor()).bold;
    QTextCharFormat format;
    format.setFontWeight(gras.value_or(false) ? QFont::Normal : QFont::Bold);
    Saisie_texte->mergeCurrentCharFormat(format);
}

void TexteRTF_Edit::basculeItalique()
{
    bascule(Saisie_texte, selectionFont(Saisie_texte->textCursor()).italic, &QTextCharFormat::setFontItalic);
}

void TexteRTF_Edit::basculeSouligne()
{
    bascule(Saisie_texte, selectionFont(Saisie_texte->textCursor()).underline, &QTextCharFormat::setFontUnderline);
}
