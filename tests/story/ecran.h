#pragma once

// The main window as a pupil sees it: its folder of templates, and what its
// controls show, reached through their objectNames.

#include "cp1252.h"
#include "fablotin.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// A program folder holding templates written by the test.
class Dossier
{
public:
    QString chemin() const { return dir.path() + u'/'; }

    void ecrit(const QString &nom, const QByteArray &octets) const
    {
        QFile f(chemin() + nom);
        if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
            qFatal("cannot write the fixture %s", qPrintable(nom));
    }

    // A template of these lines, in Windows-1252 with CR LF line ends.
    void trame(const QString &nom, const QStringList &lignes) const
    {
        ecrit(nom, Cp1252::encode(lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    // A story as the export writes it, last saved at that moment; no author
    // line when auteur is empty.
    void recit(const QString &nom, const QString &texte, const QString &auteur, const QDateTime &moment) const
    {
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                                     "Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs24 \r\n")
                      + texte + QStringLiteral(" \\par \r\n");
        if (!auteur.isEmpty())
            rtf += QStringLiteral("Texte réalisé par ") + auteur;
        ecrit(nom, Cp1252::encode(rtf + u'}'));
        QFile f(chemin() + nom);
        if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(moment, QFileDevice::FileModificationTime))
            qFatal("cannot date the fixture %s", qPrintable(nom));
    }

private:
    QTemporaryDir dir;
};

inline const QStringList troisQuestions{
    QStringLiteral("Qui est le héros ?"),
    QStringLiteral("Un petit chat."),
    QStringLiteral("Une princesse."),
    QStringLiteral("----"),
    QStringLiteral("Où vit-il ?"),
    QStringLiteral("Dans une forêt."),
    QStringLiteral("Au bord de la mer."),
    QStringLiteral("----"),
    QStringLiteral("Que lui arrive-t-il ?"),
    QStringLiteral("Il trouve un trésor."),
};

class Ecran
{
public:
    explicit Ecran(const Dossier &dossier)
        : Ecran(dossier.chemin())
    {
    }
    explicit Ecran(const QString &dossier)
        : window(dossier)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the main window was not exposed");
    }

    template<class T = QWidget>
    T *w(const char *nom) const
    {
        return window.findChild<T *>(QString::fromUtf8(nom));
    }

    QPushButton *bouton(const char *nom) const { return w<QPushButton>(nom); }
    QListWidget *trames() const { return w<QListWidget>("Liste_Fichiers"); }
    QListWidget *propositions() const { return w<QListWidget>("Liste_Réponses"); }
    QPlainTextEdit *recit() const { return w<QPlainTextEdit>("Saisie_Récit"); }
    QLineEdit *auteur() const { return w<QLineEdit>("Saisie_nomfic"); }

    // The selected row of the template list, -1 for none.
    int trameChoisie() const
    {
        const QList<QListWidgetItem *> choix = trames()->selectedItems();
        return choix.isEmpty() ? -1 : trames()->row(choix.first());
    }
    QString compteur() const { return w<QLabel>("Etiq_Compteur")->text(); }
    QString question() const { return w<QLabel>("Etiq_Question")->text(); }
    QString texte() const { return recit()->toPlainText(); }
    QStringList textesProposes() const
    {
        QStringList textes;
        for (int i = 0; i < propositions()->count(); ++i)
            textes.append(propositions()->item(i)->text());
        return textes;
    }

    void clique(const char *nomBouton) const { QTest::mouseClick(bouton(nomBouton), Qt::LeftButton); }
    void suivant() const { clique("Btn_Suivant"); }
    void precedent() const { clique("Btn_Précédent"); }

    void cliqueLigne(QListWidget *liste, int ligne) const
    {
        liste->scrollToItem(liste->item(ligne));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->item(ligne)).center());
    }
    void choisitTrame(int ligne) const { cliqueLigne(trames(), ligne); }
    void prendProposition(int ligne) const { cliqueLigne(propositions(), ligne); }

    // Types like a keyboard would, accented letters included.
    static void tapeDans(QWidget *champ, const QString &texte)
    {
        for (QChar c : texte) {
            if (c.unicode() < 0x7F)
                QTest::keyClick(champ, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void tape(const QString &texte) const { tapeDans(recit(), texte); }
    void efface() const
    {
        recit()->selectAll();
        QTest::keyClick(recit(), Qt::Key_Delete);
    }
    void tapeAuteur(const QString &texte) const { tapeDans(auteur(), texte); }

    Fablotin window;
};

// Stands in for the pupil at the list of saved stories ("Ouvrir un récit"):
// as soon as it shows, notes what its rows say, then acts on the list with
// the keyboard (geste), once.
class SurListeRecits : public QObject
{
public:
    explicit SurListeRecits(std::function<void(QListWidget *)> geste)
    {
        connect(&timer, &QTimer::timeout, this, [this, geste] {
            auto *liste = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!liste || liste->objectName() != u"ListeRecits" || vue == liste)
                return;
            vue = liste;
            ++ouvertures;
            titre = liste->windowTitle();
            auto *lignes = liste->findChild<QListWidget *>(QStringLiteral("Liste_Récits"));
            focus = liste->focusWidget() == lignes;
            for (int i = 0; i < lignes->count(); ++i) {
                textes.append(lignes->item(i)->text());
                nomsAccessibles.append(lignes->item(i)->data(Qt::AccessibleTextRole).toString());
            }
            geste(lignes);
            // A gesture that left it open must not leave the test waiting.
            if (liste->isVisible())
                liste->done(QDialog::Rejected);
        });
        timer.start(5);
    }

    QTimer timer;
    QPointer<QDialog> vue;
    int ouvertures = 0;
    QString titre;
    bool focus = false;
    QStringList textes;
    QStringList nomsAccessibles;
};
