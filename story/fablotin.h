#pragma once

#include "classsettings.h"
#include "draft.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class DraftTimer;
namespace Drafts {
class Copy;
}
class QToolButton;
class ReadAloud;
struct Sentence;
class frmSplash;

// The main window: the pupil picks a story template, answers its questions
// one by one, names the author and sends the story to the word processor.
class Fablotin : public QWidget
{
    Q_OBJECT
public:
    // programFolder holds the templates and receives the stories, unless the
    // class settings (its fablotin.ini) name other folders; empty means the
    // executable's folder.
    explicit Fablotin(const QString &programFolder = QString(), QWidget *parent = nullptr);
    ~Fablotin() override;

    // Shows question NumQuestion: counter, prompt, proposals, the pupil's text.
    void Chargequestion(int NumQuestion);
    // Enables the navigation buttons that make sense and clamps QuestionCourante.
    void TesteBoutons();
    // Writes the drafts now, the editor's too if it is open: the program is
    // about to be ended from outside.
    void ecritBrouillonsMaintenant();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupWindow();
    void setupTemplateRow();
    void setupQuestion();
    void setupAnswer();
    void setupAuthor();
    void setupTabOrder();
    void setupConnections();
    void setupEcoute();
    void setupOuvrirRecit();
    void marquePropositionEcoutee(const Sentence &phrase);

    void demarrage();
    void Btn_Nouveau_Click();
    void nouveauRecit();
    void chargeTrame();
    void refuseTrame(const QString &message, int style);
    void sansRecit();
    void afficheSplash();

    void Btn_Suivant_Click();
    void Btn_Precedent_Click();
    void Liste_Reponses_Click();
    void Liste_Fichiers_Entree(QListWidgetItem *item);
    void retiensTexte(const QString &texte);
    void remetTexte(int NumQuestion);
    void Saisie_nomfic_Change();
    void Btn_VersTTexte_Click();
    bool ouvreRecitDejaEcrit();
    void Btn_OuvrirRecit_Click();

    bool trameEnCours() const;
    QString scriptEditeur(const QString &dossier, const QString &nom) const;
    void ouvreEditeur(const EditorDraft *brouillon, bool recitDesReponses);

    void setupBrouillon();
    void proposeBrouillon();
    StoryDraft etatRecit() const;
    void reprendRecit(const StoryDraft &brouillon);
    void ecritBrouillon();
    void ecritBrouillonEtPrevient();
    EditorDraft brouillonEditeurSur(const EditorDraft &brouillon) const;

    void quandLibre(void (Fablotin::*action)());
    void laissePasserEvenements();
    QString texteRecit() const;
    void afficheCompteur(int numero, int total);
    void effaceCompteur();

    QString CheminProgramme;
    // The teacher's settings beside the program, read at start-up, and the
    // folder the templates come from.
    ClassSettings reglages;
    QString CheminTrames;
    std::array<QString, 1000> LignesTrame;
    int NbLignes = 0;
    int NbQuestions = 0;
    std::array<QString, 301> Reponses;
    // For each question, the texts that proposals replaced there, oldest
    // first: the question's text box gets them back as its undo history each
    // time it is shown, so that Ctrl+Z finds the pupil's own words again.
    std::array<QStringList, 301> textesRemplaces;
    int QuestionCourante = 0;

    // True while Chargequestion lets window events run; the window's actions
    // wait for it to finish.
    bool questionEnCours = false;
    // Row of Liste_Fichiers whose template is in LignesTrame, -1 for none.
    int trameChargee = -1;
    // Row of the template just refused, until the gesture that picked it
    // has run its course.
    int trameRefusee = -1;

    QPointer<frmSplash> splash;

    // Drafts of the story in progress: written a moment after each change and
    // at close, once start-up has offered the last one back.
    DraftTimer *minuterieBrouillon = nullptr;
    // This window's drafts are its own, whatever other copies of the
    // program run on the account.
    std::unique_ptr<Drafts::Copy> copieBrouillons;
    bool brouillonsActifs = false;
    std::optional<StoryDraft> dernierBrouillon;
    // The template of a story taken back from a draft, when the list lacks it.
    QString trameReprise;
    // The work that went into the last story exported, and into the last one
    // saved from the editor.
    std::optional<StoryDraft> recitExporte;
    std::optional<StoryDraft> recitEnregistre;
    // The file the last export wrote, offered again when the same story is
    // exported once more.
    QString dossierExporte;
    QString fichierExporte;
    // True from a click on the export button until its editor is closed.
    bool exportEnCours = false;

    QLabel *LogoTavik = nullptr;
    std::array<QLabel *, 3> Etiq{};
    QListWidget *Liste_Fichiers = nullptr;
    QPushButton *Btn_Nouveau = nullptr;
    QLabel *Etiq_Question = nullptr;
    QListWidget *Liste_Reponses = nullptr;
    QPushButton *Btn_Precedent = nullptr;
    QLabel *Etiq_Compteur = nullptr;
    QPushButton *Btn_Suivant = nullptr;
    QPlainTextEdit *Saisie_Recit = nullptr;
    QLineEdit *Saisie_nomfic = nullptr;
    QPushButton *Btn_VersTTexte = nullptr;
    QPushButton *Btn_OuvrirRecit = nullptr;

    // Reading aloud: the question, the proposals (the one being heard is
    // marked, not chosen) and the pupil's text.
    ReadAloud *lecture = nullptr;
    QToolButton *Btn_EcouterQuestion = nullptr;
    QToolButton *Btn_EcouterPropositions = nullptr;
    QToolButton *Btn_EcouterRecit = nullptr;
    QString propositionsLues;
    int propositionEcoutee = -1;
};
