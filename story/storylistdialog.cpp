/*
 * Builds the dialog that lists saved stories. Each SavedStory becomes a two-line row showing who
 * wrote it, when (in frenchDateTime's form) and its first words, with the file path stored under
 * Qt::UserRole. After the dialog closes, chosenPath reads that path back from the current row.
 */
#include "storylistdialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

QString frenchDateTime(const QDateTime &moment)
{
    const QDate jour = moment.date();
    // Day 1 reads "1er" and any other day reads its number. Month and year come from the French
    // locale whatever the system language, and the minute is padded to two digits, so 9 and 5 give
    // "9 h 05".
    const QString numero = jour.day() == 1 ? QStringLiteral("1er") : QString::number(jour.day());
    return QStringLiteral("%1 %2, %3 h %4")
            .arg(numero, QLocale(QLocale::French).toString(jour, QStringLiteral("MMMM yyyy")))
            .arg(moment.time().hour())
            .arg(moment.time().minute(), 2, 10, QLatin1Char('0'));
}

StoryListDialog::StoryListDialog(const QList<SavedStory> &stories, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ListeRecits"));
    setWindowTitle(QStringLiteral("Ouvrir un récit"));
    // CustomizeWindowHint limits the title bar to the hints listed here, so it offers only the
    // system menu and close button, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(520, 380);

    auto *invite = new QLabel(QStringLiteral("Choisis le récit à ouvrir :"), this);
    QFont grande = font();
    grande.setPointSizeF(12);
    invite->setFont(grande);

    // Two lines a row, in the size of the pupil's own text: who and when,
    // then how it begins.
    Liste_Recits = new QListWidget(this);
    Liste_Recits->setObjectName(QStringLiteral("Liste_Récits"));
    Liste_Recits->setFont(grande);
    Liste_Recits->setSpacing(3);
    Liste_Recits->setAlternatingRowColors(true);
    Liste_Recits->setAccessibleName(QStringLiteral("Récits enregistrés"));
    invite->setBuddy(Liste_Recits);
    for (const SavedStory &recit : stories) {
        // An unsigned story falls back to its file name and an empty one to "(texte vide)", so no
        // row is left blank.
        const QString qui = recit.author.isEmpty() ? QFileInfo(recit.path).fileName() : recit.author;
        const QString quand = frenchDateTime(recit.modified);
        const QString debut = recit.firstWords.isEmpty() ? QStringLiteral("(texte vide)") : recit.firstWords;
        auto *ligne = new QListWidgetItem(QStringLiteral("%1 — %2\n%3").arg(qui, quand, debut), Liste_Recits);
        ligne->setData(Qt::UserRole, recit.path);
        // Screen readers get the row as one line, with commas in place of the dash and the line
        // break.
        ligne->setData(Qt::AccessibleTextRole, QStringLiteral("%1, %2 : %3").arg(qui, quand, debut));
    }
    // The first row starts current, so Enter or Ouvrir opens it at once; with no stories there is
    // no row, and chosenPath returns an empty string.
    Liste_Recits->setCurrentRow(0);

    auto *boutons = new QDialogButtonBox(this);
    QPushButton *ouvrir = boutons->addButton(QStringLiteral("Ouvrir"), QDialogButtonBox::AcceptRole);
    QPushButton *annuler = boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    ouvrir->setObjectName(QStringLiteral("Btn_Ouvrir"));
    annuler->setObjectName(QStringLiteral("Btn_Annuler"));
    for (QPushButton *bouton : {ouvrir, annuler})
        bouton->setFont(grande);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter on a row, or a double click, opens it.
    connect(Liste_Recits, &QListWidget::itemActivated, this, &QDialog::accept);

    auto *colonne = new QVBoxLayout(this);
    colonne->addWidget(invite);
    colonne->addWidget(Liste_Recits, 1);
    colonne->addWidget(boutons);
    Liste_Recits->setFocus();
}

QString StoryListDialog::chosenPath() const
{
    const QListWidgetItem *ligne = Liste_Recits->currentItem();
    // Empty when the list has no current item.
    return ligne ? ligne->data(Qt::UserRole).toString() : QString();
}
