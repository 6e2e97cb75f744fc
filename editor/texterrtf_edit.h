#pragma once

#include "draft.h"
#include "fontchooser.h"
#include "imagelist.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QFileInfo>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QTextCursor>

#include <memory>

class QAction;
class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QTextEdit;
class DraftTimer;
class QToolBar;
class QToolButton;
class QKeyEvent;
class ReadAloud;
struct StoryFileBytes;
class WritingAids;

// The story editor: a small word processor over one RTF file. It takes its
// parameters from ScriptEchange when it is built, and writes the name it
// saved under back into ScriptEchange when it closes.
class TexteRTF_Edit : public QDialog
{
    Q_OBJECT
public:
    explicit TexteRTF_Edit(QWidget *owner = nullptr);
    ~TexteRTF_Edit() override;

    // The font dialog to use (not owned); nullptr restores the real one.
    void setFontChooser(FontChooser *chooser);

    void Init_ToolbarPresentation();
    void Init_ToolbarValidation();
    void Init_ToolbarOutils();
    // True when the text is in its file. The library copy, when ticked, comes
    // after it; one that fails is told and does not undo the save.
    bool Sauvegarde();
    // False when the window must stay open.
    bool Fn_DemandeSauvegarde();

    // The draft of the unsaved text: what it holds now, and putting one back
    // (its text then counts as changed).
    EditorDraft brouillon() const;
    void reprendBrouillon(const EditorDraft &draft);
    // Writes the draft now, when the text has changed; false when it could
    // not be written.
    bool ecritBrouillon();
    // True once the text was saved since the window opened.
    bool aEnregistre() const { return m_enregistre; }

    // Escape asks the same question as the "Abandonner" button.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupWindow();
    void setupControls();
    void Load();
    void ajusteAuCadre(const QMargins &cadre);
    void placeOutils();
    void chargeFichier(const StoryFileBytes &fichier);
    void Unload();
    void setupBrouillon();
    void setupClavier();

    // The keyboard in the toolbars: F10 goes in, the arrows along a bar, Tab
    // to the next bar, Space or Enter presses, Escape goes back.
    QList<QList<QToolButton *>> boutonsAuClavier() const;
    void entreDansBarres();
    bool toucheDansBarre(QToolButton *bouton, const QKeyEvent *touche);
    bool estBoutonDeBarre(const QWidget *widget) const;
    // The second click of the double click that opened the window.
    bool clicDOuverture(QObject *watched, const QEvent *event);
    void enregistre();
    void basculeGras();
    void basculeItalique();
    void basculeSouligne();

    void Toolbar_présentation_ButtonClick(const QString &key);
    void Toolbar_validation_ButtonClick(const QString &key);
    void Toolbar_outils_ButtonClick(const QString &key);
    void setupLecture();
    void police();
    void marges(double ecart);
    void puces();
    void couper();
    void copier();
    void coller();
    void abandonner();
    void valider();

    void enregistrePdf();

    QString nomEnregistrement() const;
    QFileInfo regarde(const QString &chemin);
    bool peutEcrire(const QFileInfo &cible);
    bool nomDonne();
    bool accepteRemplacement(const QFileInfo &fichier, const QStringList &propres);
    bool ecritFichier(const QString &chemin, const QByteArray &contenu);
    bool copieDemandee() const;
    // Writes and tells nothing itself: a save runs it off the window's thread.
    QString copieEnBibliotheque(const QString &nom, const QByteArray &contenu) const;
    void signaleEchec(const QString &chemin, const QString &raison);
    QString titreMessage() const;
    QWidget *controleTexteActif() const;

    // Working data.
    bool Modifie = false;
    QString ScriptParametres;
    QString CheminDestination;
    QString NomFichier;
    QString CheminBibliotheque;
    // The editor's own files, which a save replaces without asking: the one
    // it opened and the one it last saved.
    QString m_fichierOuvert;
    QString m_dernierEnregistre;
    QString m_dernierPdf;

    // The outer size in twips that opening set, 0 where the design size
    // stays; the frame the inner size was given for.
    QSize m_exterieur{0, 0};
    QMargins m_cadre;

    // The draft of the unsaved text, written a moment after each change.
    DraftTimer *m_minuterieBrouillon = nullptr;
    bool m_enregistre = false;

    // Controls.
    QCheckBox *Coche_CopieBibliothèque = nullptr;
    QTextEdit *Saisie_texte = nullptr;
    QLineEdit *Saisie_nomfic = nullptr;
    QToolBar *Toolbar_présentation = nullptr;
    QToolBar *Toolbar_validation = nullptr;
    QToolBar *Toolbar_outils = nullptr;
    ImageList m_imageList;

    // The font dialog keeps its values from one use to the next.
    FontChoice m_police;
    std::unique_ptr<FontChooser> m_dialogPolice;
    FontChooser *m_fontChooser = nullptr;

    // Where the keyboard was before F10: Escape gives it back there.
    QPointer<QWidget> m_retourClavier;
    // Running from the window's showing until a click no longer belongs to
    // the double click that may have opened it.
    QElapsedTimer m_ouverture;

    WritingAids *m_aides = nullptr;
    ReadAloud *m_lecture = nullptr;
};
