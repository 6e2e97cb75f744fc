#pragma once

#include "classbook.h"
#include "classsettings.h"
#include "storycatalogue.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The teacher's dialog for the class book: the stories of the library or of
// the stories folder, ticked and put in order, a title and a class, then one
// PDF.
class RecueilClasse : public QDialog
{
    Q_OBJECT

public:
    RecueilClasse(const ClassSettings &settings, const QString &programFolder, QWidget *parent = nullptr);

    // The stories ticked, in the order of the list.
    QList<SavedStory> chosenStories() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupSource();
    void setupList();
    void setupBook();
    void setupButtons();

    void afficheDossier(const QString &dossier);
    void montreRecits(const QString &dossier, QList<SavedStory> recits);
    void deplace(int ecart);
    void actualiseBoutons();
    void creePdf();
    QString resumeNotes(const ClassBookPdf &book);

    QString m_dossierRecits;
    QString m_dossierBibliotheque; // empty when there is none
    QString m_bibliothequeIntrouvable; // said above the list when the library set is missing
    QString m_dossier;             // the one listed

    QRadioButton *m_choixBibliotheque = nullptr;
    QRadioButton *m_choixRecits = nullptr;
    QLabel *m_source = nullptr;
    QTreeWidget *m_liste = nullptr;
    QPushButton *m_monter = nullptr;
    QPushButton *m_descendre = nullptr;
    QLineEdit *m_titre = nullptr;
    QLineEdit *m_classe = nullptr;
    QPushButton *m_creer = nullptr;
};

// Shows the class book dialog over owner until the teacher closes it.
void showClassBook(QWidget *owner, const ClassSettings &settings, const QString &programFolder);
