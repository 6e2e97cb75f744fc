#pragma once

#include "storytemplate.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The template editor: the teacher writes a template as a list of questions,
// each with its proposals, sees each question as the pupils will, and saves
// it into the templates folder in the form the main window reads.
class EditeurTrame : public QDialog
{
    Q_OBJECT
public:
    // A new template for folder (ending in "/"), or the template fileName of
    // that folder. A template that cannot be read leaves the editor empty
    // with aTrame() false, after saying why.
    EditeurTrame(const QString &folder, const QString &fileName = QString(), QWidget *parent = nullptr);
    ~EditeurTrame() override;

    bool aTrame() const { return trameLue; }
    // The name of the file last saved, empty when nothing was saved.
    QString fichierEnregistre() const { return enregistre; }
    QList<TemplateQuestion> trame() const { return questions; }

signals:
    void trameEnregistree(const QString &fileName);

public slots:
    // Closing asks first when changes are not saved.
    void reject() override;

private:
    // The buttons under a list: add after the chosen row, remove it, move it
    // up or down.
    struct BoutonsListe {
        QPushButton *ajouter = nullptr;
        QPushButton *supprimer = nullptr;
        QPushButton *monter = nullptr;
        QPushButton *descendre = nullptr;

        // Those that make sense for the row choisie (-1 for none) of nombre.
        void testeBoutons(int choisie, int nombre) const;
    };
    // nom: "Question" in the buttons' names; laChose, uneChose: "la question",
    // "une question" in what they say.
    BoutonsListe setupBoutonsListe(const QString &nom, const QString &ajouter, const QString &laChose,
                                   const QString &uneChose);

    void setupQuestions();
    void setupPropositions();
    void setupApercu();
    void setupBoutons();
    void setupDisposition();
    void setupConnexions();

    void ouvre(const QString &fileName);
    void afficheQuestions(int choisie);
    void affichePropositions(int choisie);
    void afficheApercu();
    void testeBoutons();

    int questionChoisie() const;
    int propositionChoisie() const;

    void ajouteQuestion();
    void supprimeQuestion();
    void deplaceQuestion(int sens);
    void ajouteProposition();
    void supprimeProposition();
    void deplaceProposition(int sens);
    void Saisie_Question_Change(const QString &texte);
    void Saisie_Proposition_Change(const QString &texte);
    void signaleSeparateur();
    void metTitre();

    bool enregistre_();
    bool Fn_DemandeEnregistrement();
    void modifie();

    QString dossier;
    QString ouvert;     // the file the template was read from, or last saved to
    QString enregistre;
    QList<TemplateQuestion> questions;
    bool trameLue = true;
    bool modifiee = false;

    QLineEdit *Saisie_NomTrame = nullptr;
    QListWidget *Liste_Questions = nullptr;
    BoutonsListe boutonsQuestions; // Btn_AjouterQuestion, Btn_SupprimerQuestion, ...
    QLineEdit *Saisie_Question = nullptr;
    QListWidget *Liste_Propositions = nullptr;
    BoutonsListe boutonsPropositions; // Btn_AjouterProposition, ...
    QLineEdit *Saisie_Proposition = nullptr;
    QLabel *Etiq_Separateur = nullptr;
    QWidget *Apercu = nullptr;
    QLabel *Apercu_Question = nullptr;
    QListWidget *Apercu_Propositions = nullptr;
    QLabel *Etiq_Etat = nullptr;
    QPushButton *Btn_Enregistrer = nullptr;
    QPushButton *Btn_Fermer = nullptr;
};

// The text as one line: each line break (CR, LF, CR LF, the Unicode line and
// paragraph separators, vertical tab, form feed) becomes a space.
QString surUneLigne(const QString &text);
