#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
struct ClassSettings;

// The teacher's window, opened by "Fablotin --enseignant": the class's
// folders and the library choice, saved in fablotin.ini; the templates of
// the templates folder with what their checks say; the template editor;
// a short help.
class EspaceEnseignant : public QWidget
{
    Q_OBJECT
public:
    // programFolder holds fablotin.ini; empty means the executable's folder.
    explicit EspaceEnseignant(const QString &programFolder = QString(), QWidget *parent = nullptr);
    ~EspaceEnseignant() override;

    // Lists the templates again, with their checks.
    void actualiseTrames();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setupReglages();
    void setupTrames();
    void setupBas();
    void setupDisposition();
    void setupOrdreTabulation();
    void setupConnexions();

    void afficheReglages(const ClassSettings &reglages);
    ClassSettings reglagesSaisis() const;
    QString dossierDesTrames() const;
    void choisitDossier(QLineEdit *champ, const QString &titre);
    bool enregistreReglages();
    void afficheDossierRecits();
    void afficheVerification();
    void nouvelleTrame();
    void modifieTrame();
    void ouvreEditeur(const QString &nom);
    void afficheAide();

    QString CheminProgramme;
    bool reglagesModifies = false;

    QLineEdit *Saisie_DossierTrames = nullptr;
    QPushButton *Btn_ChoisirTrames = nullptr;
    QLineEdit *Saisie_DossierRecits = nullptr;
    QPushButton *Btn_ChoisirRecits = nullptr;
    QLabel *Etiq_Recits = nullptr;
    QLineEdit *Saisie_DossierBibliotheque = nullptr;
    QPushButton *Btn_ChoisirBibliotheque = nullptr;
    QCheckBox *Coche_CopieBibliotheque = nullptr;
    QPushButton *Btn_EnregistrerReglages = nullptr;
    QLabel *Etiq_Reglages = nullptr;

    QLabel *Etiq_Trames = nullptr;
    QTreeWidget *Liste_Trames = nullptr;
    QPlainTextEdit *Texte_Verification = nullptr;
    QPushButton *Btn_NouvelleTrame = nullptr;
    QPushButton *Btn_ModifierTrame = nullptr;
    QPushButton *Btn_Actualiser = nullptr;

    QPushButton *Btn_Aide = nullptr;
    QPushButton *Btn_Recueil = nullptr;
    QPushButton *Btn_Fermer = nullptr;
};
