/*
 * Runs the dialog in which a teacher writes a template. The list questions is the one model, and
 * the two lists, the two text boxes and the preview are redrawn from it after every change. Each
 * edit changes the model first, then calls modifie, which marks the template changed and clears
 * the status. It then calls afficheQuestions or affichePropositions, which refill the widgets with
 * their signals blocked so that refilling is never taken for typing. Saving runs a fixed chain in
 * enregistre_: the file name, the refusals of editorRefusals, the findings of checkTemplate on the
 * bytes writeTemplate makes, the question on replacing, the write, then the trameEnregistree
 * signal. Closing through reject asks first, by Fn_DemandeEnregistrement, while changes are
 * unsaved.
 */
#include "editeurtrame.h"

#include "fic_gestionfichiers.h"
#include "longlines.h"
#include "questionlook.h"
#include "services.h"
#include "templatecheck.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Title of every message box this editor shows, and the end of its window title.
const QString titre = QStringLiteral("Éditeur de trames");

// Auto-default is turned off so that Enter in a text box presses no button of the dialog; in the
// proposal box it only raises returnPressed, which adds a proposal.
QPushButton *bouton(QWidget *parent, const QString &nomObjet, const QString &texte, const QString &nomAccessible)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nomObjet);
    b->setAccessibleName(nomAccessible);
    b->setAutoDefault(false);
    return b;
}

// The buddy lets the label's & shortcut put the focus on its control.
QLabel *etiquette(QWidget *parent, const QString &texte, QWidget *pour)
{
    auto *e = new QLabel(texte, parent);
    e->setBuddy(pour);
    return e;
}

// A text the teacher has not written yet, shown greyed in the lists.
void montreTexte(QListWidgetItem *item, const QString &texte, const QString &siVide)
{
    // The font and brush are set both ways, not only for the blank case, because items already
    // shown are redrawn in place as the teacher types, and a text that stops being blank must lose
    // the grey italics.
    const bool vide = isBlank(texte);
    item->setText(vide ? siVide : texte);
    QFont police = item->font();
    police.setItalic(vide);
    item->setFont(police);
    item->setForeground(vide ? QBrush(Qt::gray) : QBrush());
}

// Numbers count from 1: question 3 with an empty prompt reads "3. (question à écrire)".
void montreQuestion(QListWidgetItem *item, int numero, const QString &enonce)
{
    montreTexte(item, enonce, QStringLiteral("(question à écrire)"));
    item->setText(QStringLiteral("%1. %2").arg(numero).arg(item->text()));
}

// Which question or proposal holds a line of the file that writeTemplate
// makes of questions.
QString endroit(const QList<TemplateQuestion> &questions, int ligne)
{
    int premiere = 1;
    for (qsizetype q = 0; q < questions.size(); ++q) {
        const qsizetype p = ligne - premiere;
        if (p == 0)
            return QStringLiteral("question %1").arg(q + 1);
        if (p > 0 && p <= questions.at(q).proposals.size())
            return QStringLiteral("proposition %1 de la question %2").arg(p).arg(q + 1);
        premiere += int(questions.at(q).proposals.size()) + 2; // the separator too
    }
    return QString();
}

// A finding as one sentence; one that does not name its question or
// proposal says its line, and which question or proposal that is.
QString remarqueSituee(const QList<TemplateQuestion> &questions, const TemplateFinding &remarque)
{
    // The sentence starts with a capital when it stands alone; in the located form below, the raw
    // text follows the colon instead.
    QString phrase = remarque.text;
    if (!phrase.isEmpty())
        phrase[0] = phrase.at(0).toUpper();
    // The other findings of a line already name their question.
    const bool sansEndroit = remarque.kind == TemplateFinding::Kind::MistypedSeparator
                             || remarque.kind == TemplateFinding::Kind::LineBreakInLine;
    const QString ou = endroit(questions, remarque.line);
    // The finding is returned as it is when it has no line, when its kind already names its place,
    // or when its line falls on a separator or outside the questions. Otherwise it reads, for
    // instance, "Ligne 6 (proposition 1 de la question 2) : " followed by the finding.
    if (remarque.line <= 0 || !sansEndroit || ou.isEmpty())
        return phrase;
    return QStringLiteral("Ligne %1 (%2) : %3").arg(remarque.line).arg(ou, remarque.text);
}

} // namespace

QString surUneLigne(const QString &text)
{
    QString ligne = text;
    // CR LF is replaced first so that a Windows line break becomes one space, not two; every other
    // break is swapped one character for one, so only CR LF pairs shorten the text.
    ligne.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : ligne) {
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\u2028' || c == u'\u2029'
            || c == u'\u0085')
            c = u' ';
    }
    return ligne;
}

// The setup steps run in this order because the layout places the widgets the first four make, and
// the connections need all of them. Setting the name in ouvre raises no textEdited, so connecting
// before loading marks nothing changed. A template that cannot be read leaves questions empty, so
// no row is chosen.
EditeurTrame::EditeurTrame(const QString &folder, const QString &fileName, QWidget *parent)
    : QDialog(parent)
    , dossier(folder)
{
    setObjectName(QStringLiteral("EditeurTrame"));
    setupQuestions();
    setupPropositions();
    setupApercu();
    setupBoutons();
    setupDisposition();
    setupConnexions();

    // A new template starts with one empty question, so the teacher can type at once.
    if (fileName.isEmpty())
        questions.append(TemplateQuestion());
    else
        ouvre(fileName);
    // Whatever loading did, the editor opens as unchanged, so closing at once asks nothing.
    modifiee = false;
    // Row 0 is chosen when there is any question; -1 leaves both lists without a choice.
    afficheQuestions(questions.isEmpty() ? -1 : 0);
    metTitre();
    (fileName.isEmpty() ? Saisie_NomTrame : Saisie_Question)->setFocus();
}

// The controls, destroyed after this window's own part, signal as they go:
// nothing of this window answers.
EditeurTrame::~EditeurTrame()
{
    // findChildren searches the whole tree of children, so the preview's own widgets are
    // disconnected too.
    for (QObject *controle : findChildren<QObject *>())
        controle->disconnect(this);
}

// ---- Building the window -------------------------------------------------

EditeurTrame::BoutonsListe EditeurTrame::setupBoutonsListe(const QString &nom, const QString &ajouter,
                                                          const QString &laChose, const QString &uneChose)
{
    // Object names join the prefix and nom, such as Btn_MonterProposition. Only the add button
    // carries the keyboard shortcut given in ajouter, and its tooltip reads, for questions,
    // "Ajouter une question après la question choisie".
    BoutonsListe boutons;
    boutons.ajouter = bouton(this, QStringLiteral("Btn_Ajouter") + nom, ajouter,
                             QStringLiteral("Ajouter %1").arg(uneChose));
    boutons.ajouter->setToolTip(QStringLiteral("Ajouter %1 après %2 choisie").arg(uneChose, laChose));
    boutons.supprimer = bouton(this, QStringLiteral("Btn_Supprimer") + nom, QStringLiteral("Supprimer"),
                               QStringLiteral("Supprimer %1").arg(laChose));
    boutons.monter = bouton(this, QStringLiteral("Btn_Monter") + nom, QStringLiteral("Monter"),
                            QStringLiteral("Monter %1").arg(laChose));
    boutons.descendre = bouton(this, QStringLiteral("Btn_Descendre") + nom, QStringLiteral("Descendre"),
                               QStringLiteral("Descendre %1").arg(laChose));
    return boutons;
}

void EditeurTrame::BoutonsListe::testeBoutons(int choisie, int nombre) const
{
    // The add button is left alone here. With 3 rows, row 0 allows remove and down, row 2 allows
    // remove and up, and -1 disables all three.
    supprimer->setEnabled(choisie >= 0);
    monter->setEnabled(choisie > 0);
    descendre->setEnabled(choisie >= 0 && choisie + 1 < nombre);
}

void EditeurTrame::setupQuestions()
{
    Saisie_NomTrame = new QLineEdit(this);
    Saisie_NomTrame->setObjectName(QStringLiteral("Saisie_NomTrame"));
    Saisie_NomTrame->setAccessibleName(QStringLiteral("Nom du fichier de la trame"));
    Saisie_NomTrame->setPlaceholderText(QStringLiteral("par exemple : conte_du_loup.txt"));

    Liste_Questions = new QListWidget(this);
    Liste_Questions->setObjectName(QStringLiteral("Liste_Questions"));
    Liste_Questions->setAccessibleName(QStringLiteral("Questions de la trame"));

    boutonsQuestions = setupBoutonsListe(QStringLiteral("Question"), QStringLiteral("&Ajouter une question"),
                                         QStringLiteral("la question"), QStringLiteral("une question"));

    Saisie_Question = new QLineEdit(this);
    Saisie_Question->setObjectName(QStringLiteral("Saisie_Question"));
    Saisie_Question->setAccessibleName(QStringLiteral("Texte de la question"));
}

void EditeurTrame::setupPropositions()
{
    Liste_Propositions = new QListWidget(this);
    Liste_Propositions->setObjectName(QStringLiteral("Liste_Propositions"));
    Liste_Propositions->setAccessibleName(QStringLiteral("Propositions de la question"));

    boutonsPropositions = setupBoutonsListe(QStringLiteral("Proposition"), QStringLiteral("A&jouter une proposition"),
                                            QStringLiteral("la proposition"), QStringLiteral("une proposition"));

    Saisie_Proposition = new QLineEdit(this);
    Saisie_Proposition->setObjectName(QStringLiteral("Saisie_Proposition"));
    Saisie_Proposition->setAccessibleName(QStringLiteral("Texte de la proposition"));

    Etiq_Separateur = new QLabel(this);
    Etiq_Separateur->setObjectName(QStringLiteral("Etiq_Separateur"));
    Etiq_Separateur->setWordWrap(true);
    QPalette rouge = Etiq_Separateur->palette();
    rouge.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Etiq_Separateur->setPalette(rouge);
    // Room for the warning is kept, so that nothing moves when it shows.
    Etiq_Separateur->setMinimumHeight(2 * Etiq_Separateur->fontMetrics().lineSpacing());
}

// The question as the main window shows it: the prompt's label and the
// proposals' list at their size, on the window's white.
void EditeurTrame::setupApercu()
{
    Apercu = new QWidget(this);
    Apercu->setObjectName(QStringLiteral("Apercu"));
    // The 16 is 8 pixels of margin on each side; in height, 8 above, 3 between the label and the
    // list and 8 below make the 19.
    Apercu->setFixedSize(questionWidth + 16, questionLabelHeight + proposalListHeight + 19);
    Apercu->setAutoFillBackground(true);
    QPalette blanc = Apercu->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    Apercu->setPalette(blanc);

    Apercu_Question = new LongLineLabel(Apercu);
    Apercu_Question->setObjectName(QStringLiteral("Apercu_Question"));
    Apercu_Question->setGeometry(8, 8, questionWidth, questionLabelHeight);
    setupQuestionLabel(Apercu_Question);
    Apercu_Question->setAccessibleDescription(QStringLiteral("Aperçu de la question"));

    Apercu_Propositions = new QListWidget(Apercu);
    Apercu_Propositions->setObjectName(QStringLiteral("Apercu_Propositions"));
    Apercu_Propositions->setGeometry(8, 8 + questionLabelHeight + 3, questionWidth, proposalListHeight);
    setupProposalList(Apercu_Propositions);
    Apercu_Propositions->setAccessibleName(QStringLiteral("Aperçu des propositions"));
}

void EditeurTrame::setupBoutons()
{
    Etiq_Etat = new QLabel(this);
    Etiq_Etat->setObjectName(QStringLiteral("Etiq_Etat"));
    Btn_Enregistrer = bouton(this, QStringLiteral("Btn_Enregistrer"), QStringLiteral("&Enregistrer"),
                             QStringLiteral("Enregistrer la trame"));
    Btn_Fermer = bouton(this, QStringLiteral("Btn_Fermer"), QStringLiteral("&Fermer"), QStringLiteral("Fermer l'éditeur"));
}

void EditeurTrame::setupDisposition()
{
    auto *nom = new QHBoxLayout;
    nom->addWidget(etiquette(this, QStringLiteral("&Nom du fichier :"), Saisie_NomTrame));
    nom->addWidget(Saisie_NomTrame, 1);

    // Builds one column: the label and the list, the four buttons in a row, then the label and box
    // for the chosen row's text.
    const auto colonne = [this](const QString &titreListe, QListWidget *liste, const BoutonsListe &boutons,
                                const QString &titreSaisie, QLineEdit *saisie) {
        auto *c = new QVBoxLayout;
        c->addWidget(etiquette(this, titreListe, liste));
        c->addWidget(liste, 1);
        auto *rang = new QHBoxLayout;
        for (QPushButton *b : {boutons.ajouter, boutons.supprimer, boutons.monter, boutons.descendre})
            rang->addWidget(b);
        c->addLayout(rang);
        c->addWidget(etiquette(this, titreSaisie, saisie));
        c->addWidget(saisie);
        return c;
    };
    auto *listes = new QHBoxLayout;
    listes->addLayout(colonne(QStringLiteral("&Questions :"), Liste_Questions,
                              boutonsQuestions,
                              QStringLiteral("&Texte de la question choisie :"), Saisie_Question));
    listes->addLayout(colonne(QStringLiteral("&Propositions de la question choisie :"), Liste_Propositions,
                              boutonsPropositions,
                              QStringLiteral("Te&xte de la proposition choisie :"), Saisie_Proposition));

    auto *bas = new QHBoxLayout;
    bas->addWidget(Etiq_Etat, 1);
    bas->addWidget(Btn_Enregistrer);
    bas->addWidget(Btn_Fermer);

    auto *consigne = new QLabel(QStringLiteral("Chaque question a un énoncé, puis les phrases proposées aux élèves, "
                                               "qui peuvent aussi écrire la leur. Entrée dans le texte d'une "
                                               "proposition en ajoute une autre."),
                                this);
    consigne->setWordWrap(true);

    // The name row and the instructions come first, then the two list columns side by side taking
    // the spare height, then the separator warning, the preview centred at its fixed size, and
    // last the status and buttons.
    auto *tout = new QVBoxLayout(this);
    tout->addLayout(nom);
    tout->addWidget(consigne);
    tout->addLayout(listes, 1);
    tout->addWidget(Etiq_Separateur);
    tout->addWidget(new QLabel(QStringLiteral("Aperçu : la question choisie telle que les élèves la verront"),
                               this));
    tout->addWidget(Apercu, 0, Qt::AlignHCenter);
    tout->addLayout(bas);
    // Wide enough for the preview, which is questionWidth plus its margins.
    resize(questionWidth + 60, 700);
}

void EditeurTrame::setupConnexions()
{
    // textEdited comes only from typing, so setting the name by code, on opening or on saving,
    // marks nothing changed.
    connect(Saisie_NomTrame, &QLineEdit::textEdited, this, [this] {
        modifie();
        metTitre();
    });
    connect(Liste_Questions, &QListWidget::currentRowChanged, this, [this](int ligne) {
        // The list's row is already the new one, so affichePropositions reads it through
        // questionChoisie; the question's first proposal is chosen, or none.
        affichePropositions(ligne >= 0 && !questions.at(ligne).proposals.isEmpty() ? 0 : -1);
    });
    connect(Liste_Propositions, &QListWidget::currentRowChanged, this, [this] {
        const int p = propositionChoisie();
        // Blocked so that filling the box is not taken for an edit by Saisie_Proposition_Change,
        // which would mark the template changed.
        const QSignalBlocker bloque(Saisie_Proposition);
        Saisie_Proposition->setText(p < 0 ? QString() : questions.at(questionChoisie()).proposals.at(p));
        signaleSeparateur();
        testeBoutons();
    });
    connect(boutonsQuestions.ajouter, &QPushButton::clicked, this, &EditeurTrame::ajouteQuestion);
    connect(boutonsQuestions.supprimer, &QPushButton::clicked, this, &EditeurTrame::supprimeQuestion);
    connect(boutonsQuestions.monter, &QPushButton::clicked, this, [this] { deplaceQuestion(-1); });
    connect(boutonsQuestions.descendre, &QPushButton::clicked, this, [this] { deplaceQuestion(1); });
    connect(boutonsPropositions.ajouter, &QPushButton::clicked, this, &EditeurTrame::ajouteProposition);
    connect(boutonsPropositions.supprimer, &QPushButton::clicked, this, &EditeurTrame::supprimeProposition);
    connect(boutonsPropositions.monter, &QPushButton::clicked, this, [this] { deplaceProposition(-1); });
    connect(boutonsPropositions.descendre, &QPushButton::clicked, this, [this] { deplaceProposition(1); });
    // textChanged also fires on setText, which is why every display that fills these boxes blocks
    // their signals first.
    connect(Saisie_Question, &QLineEdit::textChanged, this, &EditeurTrame::Saisie_Question_Change);
    connect(Saisie_Proposition, &QLineEdit::textChanged, this, &EditeurTrame::Saisie_Proposition_Change);
    // Enter in a proposal's box adds the next one, as a new line would.
    connect(Saisie_Proposition, &QLineEdit::returnPressed, this, &EditeurTrame::ajouteProposition);
    connect(Btn_Enregistrer, &QPushButton::clicked, this, &EditeurTrame::enregistre_);
    // Fermer goes through reject, and so through the question on unsaved changes.
    connect(Btn_Fermer, &QPushButton::clicked, this, &EditeurTrame::reject);
}

// ---- Reading a template ------------------------------------------------------

void EditeurTrame::ouvre(const QString &fileName)
{
    // setText raises no textEdited, so the name does not count as a change; ouvert keeps the name
    // so that saving under it again asks nothing about replacing.
    Saisie_NomTrame->setText(fileName);
    ouvert = fileName;
    // folder ends in "/", so the path is a plain join.
    const TemplateFile fichier = readTemplateFile(dossier + fileName);
    if (fichier.error != TemplateFile::Error::None) {
        // questions stays empty and aTrame() reports false; the caller decides whether to show the
        // editor.
        trameLue = false;
        showMessage(QStringLiteral("La trame « %1 » ne peut pas être lue : elle n'est pas ouverte dans "
                                   "l'éditeur.")
                        .arg(QDir::toNativeSeparators(dossier + fileName)),
                    MsgStyle::Exclamation, titre);
        return;
    }
    // Every block, the empty ones too, so that the teacher sees the questions
    // the pupils would find empty and nothing of the file is left out.
    const QList<TemplateBlock> blocs = templateBlocks(templateText(fichier.bytes));
    for (const TemplateBlock &bloc : blocs) {
        TemplateQuestion question;
        for (qsizetype i = 0; i < bloc.lines.size(); ++i) {
            // Lines are flattened with surUneLigne because the editor keeps each text on one line.
            // The block's first line is the prompt and the rest are its proposals, so an empty
            // block makes a question with no prompt and no proposal.
            const QString ligne = surUneLigne(bloc.lines.at(i).text);
            if (i == 0)
                question.prompt = ligne;
            else
                question.proposals.append(ligne);
        }
        questions.append(question);
    }
    // An empty file is a template still to write.
    if (blocs.size() == 1 && blocs.first().lines.isEmpty())
        questions = {TemplateQuestion()};
}

// ---- Showing -------------------------------------------------------------------

int EditeurTrame::questionChoisie() const
{
    // -1 when no question is chosen, as after a template that could not be read.
    return Liste_Questions->currentRow();
}

int EditeurTrame::propositionChoisie() const
{
    // -1 without a question, whatever the proposals list says, so callers can index questions
    // whenever the result is 0 or more.
    return questionChoisie() < 0 ? -1 : Liste_Propositions->currentRow();
}

// The model must already hold the change, and choisie must be -1 or a valid index, since the
// proposals of questions.at(choisie) are read.
void EditeurTrame::afficheQuestions(int choisie)
{
    {
        // Signals are blocked so that clearing and refilling do not run the row handler once for
        // each change; affichePropositions is called once, below, instead.
        const QSignalBlocker bloque(Liste_Questions);
        Liste_Questions->clear();
        for (qsizetype q = 0; q < questions.size(); ++q) {
            montreQuestion(new QListWidgetItem(Liste_Questions), int(q) + 1, questions.at(q).prompt);
        }
        Liste_Questions->setCurrentRow(choisie);
    }
    // The first proposal is chosen when the question has any.
    const int p = choisie >= 0 && !questions.at(choisie).proposals.isEmpty() ? 0 : -1;
    affichePropositions(p);
}

void EditeurTrame::affichePropositions(int choisie)
{
    // choisie is -1 or an index into the chosen question's proposals. Both boxes, the warning, the
    // preview and the buttons are redrawn from the model here, so every edit of the proposals ends
    // by calling this.
    const int q = questionChoisie();
    {
        const QSignalBlocker bloque(Liste_Propositions);
        Liste_Propositions->clear();
        if (q >= 0) {
            for (const QString &proposition : questions.at(q).proposals)
                montreTexte(new QListWidgetItem(Liste_Propositions), proposition,
                            QStringLiteral("(proposition vide)"));
        }
        Liste_Propositions->setCurrentRow(choisie);
    }
    {
        // Filled with signals blocked, so the text-change handlers do not write the same texts
        // back and mark the template changed.
        const QSignalBlocker bloqueQ(Saisie_Question);
        const QSignalBlocker bloqueP(Saisie_Proposition);
        Saisie_Question->setText(q < 0 ? QString() : questions.at(q).prompt);
        Saisie_Proposition->setText(choisie < 0 ? QString() : questions.at(q).proposals.at(choisie));
    }
    signaleSeparateur();
    afficheApercu();
    testeBoutons();
}

void EditeurTrame::afficheApercu()
{
    // The preview is rebuilt whole, with the texts as typed and no placeholder for empty ones.
    const int q = questionChoisie();
    Apercu_Question->setText(q < 0 ? QString() : questions.at(q).prompt);
    Apercu_Propositions->clear();
    if (q >= 0)
        Apercu_Propositions->addItems(questions.at(q).proposals);
}

void EditeurTrame::testeBoutons()
{
    // The question buttons need only the list's row; the proposals' add button needs a question,
    // and the proposal box needs a chosen proposal. Adding a question is never disabled here.
    const int q = questionChoisie();
    const int p = propositionChoisie();
    const int nbPropositions = q < 0 ? 0 : int(questions.at(q).proposals.size());
    boutonsQuestions.testeBoutons(q, int(questions.size()));
    Saisie_Question->setEnabled(q >= 0);
    boutonsPropositions.ajouter->setEnabled(q >= 0);
    boutonsPropositions.testeBoutons(p, nbPropositions);
    Saisie_Proposition->setEnabled(p >= 0);
}

// The texts being typed may not begin with "----": said at once, refused at
// the save.
void EditeurTrame::signaleSeparateur()
{
    // The question's text is checked first, so when both texts start with the separator only the
    // question is named.
    const QString texte = isSeparator(Saisie_Question->text())      ? QStringLiteral("de la question")
                          : isSeparator(Saisie_Proposition->text()) ? QStringLiteral("de la proposition")
                                                                    : QString();
    Etiq_Separateur->setText(texte.isEmpty() ? QString()
                                             : QStringLiteral("Le texte %1 ne peut pas commencer par « ---- » : la "
                                                              "fenêtre des élèves y verrait un séparateur. Pour une "
                                                              "nouvelle question, utilisez « Ajouter une question ».")
                                                   .arg(texte));
}

void EditeurTrame::metTitre()
{
    // The box's text is used, not the name last saved, so the title follows typing: "* conte.txt –
    // Éditeur de trames" while unsaved, and "Nouvelle trame" when the box is blank.
    const QString nom = Saisie_NomTrame->text().trimmed();
    setWindowTitle(QStringLiteral("%1%2 – %3")
                       .arg(modifiee ? QStringLiteral("* ") : QString(),
                            nom.isEmpty() ? QStringLiteral("Nouvelle trame") : nom, titre));
}

void EditeurTrame::modifie()
{
    modifiee = true;
    // The saved-in status no longer holds once anything changes.
    Etiq_Etat->clear();
    metTitre();
}

// ---- Editing ---------------------------------------------------------------------

void EditeurTrame::ajouteQuestion()
{
    // The new question goes after the chosen one, or first when none is chosen (-1 + 1 = 0), and
    // it becomes the chosen row.
    const int q = questionChoisie() + 1;
    questions.insert(q, TemplateQuestion());
    modifie();
    afficheQuestions(q);
    Saisie_Question->setFocus();
}

void EditeurTrame::supprimeQuestion()
{
    const int q = questionChoisie();
    if (q < 0)
        return;
    questions.removeAt(q);
    modifie();
    // The row now at the same place is chosen, or the last one when the removed question was last.
    // With 3 questions, removing row 2 chooses row min(2, 1) = 1; removing the only one gives -1.
    afficheQuestions(std::min(q, int(questions.size()) - 1));
}

void EditeurTrame::deplaceQuestion(int sens)
{
    const int q = questionChoisie();
    // sens is -1 for up and 1 for down; a move past either end does nothing, though the buttons
    // are already disabled there.
    if (q < 0 || q + sens < 0 || q + sens >= questions.size())
        return;
    questions.move(q, q + sens);
    modifie();
    // The choice follows the moved question.
    afficheQuestions(q + sens);
}

void EditeurTrame::ajouteProposition()
{
    const int q = questionChoisie();
    if (q < 0)
        return;
    // The proposal goes after the chosen one, or first when none is chosen. Enter in the proposal
    // box also lands here, so typing a line and pressing Enter starts the next one.
    const int p = propositionChoisie() + 1;
    questions[q].proposals.insert(p, QString());
    modifie();
    affichePropositions(p);
    Saisie_Proposition->setFocus();
}

void EditeurTrame::supprimeProposition()
{
    const int q = questionChoisie();
    // When p is 0 or more a question is chosen, so q is a valid index.
    const int p = propositionChoisie();
    if (p < 0)
        return;
    questions[q].proposals.removeAt(p);
    modifie();
    // The choice is made as for questions: the proposal now at the same place, the previous one
    // when the last is removed, and -1 when none is left.
    affichePropositions(std::min(p, int(questions.at(q).proposals.size()) - 1));
}

void EditeurTrame::deplaceProposition(int sens)
{
    const int q = questionChoisie();
    const int p = propositionChoisie();
    if (p < 0 || p + sens < 0 || p + sens >= questions.at(q).proposals.size())
        return;
    questions[q].proposals.move(p, p + sens);
    modifie();
    affichePropositions(p + sens);
}

// A line break typed or pasted becomes a space: one question, one line.
void EditeurTrame::Saisie_Question_Change(const QString &texte)
{
    const int q = questionChoisie();
    if (q < 0)
        return;
    const QString ligne = surUneLigne(texte);
    // The box is rewritten only when a break was found, with its signals blocked so this handler
    // does not run again, and the cursor is put back at its place.
    if (ligne != texte) {
        const int position = Saisie_Question->cursorPosition();
        const QSignalBlocker bloque(Saisie_Question);
        Saisie_Question->setText(ligne);
        Saisie_Question->setCursorPosition(position);
    }
    questions[q].prompt = ligne;
    // Only the chosen row's item is redrawn; a full afficheQuestions would reset the box being
    // typed in.
    montreQuestion(Liste_Questions->item(q), q + 1, ligne);
    modifie();
    signaleSeparateur();
    afficheApercu();
}

void EditeurTrame::Saisie_Proposition_Change(const QString &texte)
{
    const int q = questionChoisie();
    const int p = propositionChoisie();
    if (p < 0)
        return;
    const QString ligne = surUneLigne(texte);
    if (ligne != texte) {
        const int position = Saisie_Proposition->cursorPosition();
        const QSignalBlocker bloque(Saisie_Proposition);
        Saisie_Proposition->setText(ligne);
        Saisie_Proposition->setCursorPosition(position);
    }
    // q is valid here, because p is 0 or more only when a question is chosen.
    questions[q].proposals[p] = ligne;
    montreTexte(Liste_Propositions->item(p), ligne, QStringLiteral("(proposition vide)"));
    modifie();
    signaleSeparateur();
    afficheApercu();
}

// ---- Saving --------------------------------------------------------------------

// Writes the template when the main window can take it; says why not, in the
// teacher's words, otherwise. True once it is written.
bool EditeurTrame::enregistre_()
{
    // The name is trimmed before any check, and the trimmed name is the one written and shown
    // back.
    QString nom = Saisie_NomTrame->text().trimmed();
    if (nom.isEmpty()) {
        showMessage(QStringLiteral("Donnez d'abord un nom à la trame : c'est le nom de son fichier, que "
                                   "les élèves verront dans la liste des trames."),
                    MsgStyle::Exclamation, titre);
        Saisie_NomTrame->setFocus();
        return false;
    }
    // "conte" becomes "conte.txt"; "Conte.TXT" is kept as it is.
    if (!nom.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        nom += QLatin1String(".txt");
    // The name must come back unchanged from Fn_NomSur; a question mark or a leading dot is
    // refused here as well.
    if (Fic_GestionFichiers::Fn_NomSur(nom) != nom || nom.contains(u'?') || nom.startsWith(u'.')) {
        showMessage(QStringLiteral("« %1 » ne peut pas servir de nom de fichier : enlevez les caractères "
                                   "/ \\ : * ? \" < > | et le point du début.")
                        .arg(nom),
                    MsgStyle::Exclamation, titre);
        Saisie_NomTrame->setFocus();
        return false;
    }

    // Refusals stop the save outright and are listed one per dash line; the findings below only
    // ask.
    const QStringList refus = editorRefusals(questions);
    if (!refus.isEmpty()) {
        showMessage(QStringLiteral("La trame n'est pas enregistrée, car la fenêtre des élèves ne pourrait "
                                   "pas s'en servir :\n- %1")
                        .arg(refus.join(QLatin1String("\n- "))),
                    MsgStyle::Exclamation, titre);
        return false;
    }

    // The checks run on the exact bytes that would be written, and the same bytes are written if
    // the teacher goes on.
    const QByteArray octets = writeTemplate(questions);
    QStringList remarques;
    for (const TemplateFinding &remarque : checkTemplate(octets))
        remarques.append(remarqueSituee(questions, remarque));
    // Any answer but Oui stops before writing.
    if (!remarques.isEmpty()
        && showMessage(QStringLiteral("À vérifier avant de l'enregistrer :\n- %1\n\nEnregistrer quand même ?")
                           .arg(remarques.join(QLatin1String("\n- "))),
                       MsgStyle::OuiNon, titre)
               != MsgAnswer::Oui)
        return false;

    const QString chemin = dossier + nom;
    // Replacing is asked about only when the name differs from ouvert, so saving again to the file
    // read or last saved asks nothing; the second answer is the default.
    if (nom != ouvert && QFileInfo::exists(chemin)
        && showMessage(QStringLiteral("Il existe déjà une trame « %1 ». La remplacer ?").arg(nom),
                       MsgStyle::OuiNon | MsgStyle::DefautDeuxieme, titre)
               != MsgAnswer::Oui)
        return false;

    const Fic_GestionFichiers::WriteResult ecrit = Fic_GestionFichiers::Fn_EcritFichier(chemin, octets);
    // On failure nothing of the editor's state changes, and the template stays marked changed.
    if (!ecrit.ok) {
        showMessage(QStringLiteral("La trame n'a pas pu être enregistrée dans le fichier « %1 » : %2.")
                        .arg(QDir::toNativeSeparators(chemin), ecrit.reason),
                    MsgStyle::Exclamation, titre);
        return false;
    }
    // ouvert takes the new name so that the next save to it does not ask to replace; enregistre is
    // what fichierEnregistre() returns.
    ouvert = nom;
    enregistre = nom;
    Saisie_NomTrame->setText(nom);
    modifiee = false;
    metTitre();
    Etiq_Etat->setText(QStringLiteral("Enregistrée dans %1").arg(QDir::toNativeSeparators(chemin)));
    // Emitted only after the file is written.
    emit trameEnregistree(nom);
    return true;
}

// Nothing the teacher wrote goes without a question: true when the editor
// may close.
bool EditeurTrame::Fn_DemandeEnregistrement()
{
    // Nothing is asked when there is no unsaved change.
    if (!modifiee)
        return true;
    switch (showMessage(QStringLiteral("La trame a été modifiée. Enregistrer les modifications ?"),
                        MsgStyle::OuiNonAnnuler, titre)) {
    case MsgAnswer::Oui:
        // The editor closes only when the save went through; a refused or cancelled save keeps it
        // open.
        return enregistre_();
    case MsgAnswer::Non:
        return true;
    // Annuler, or any other answer, keeps the editor open.
    default:
        return false;
    }
}

void EditeurTrame::reject()
{
    // Escape, Fermer and the window's close button all reach this through QDialog; the dialog
    // closes only when Fn_DemandeEnregistrement allows it.
    if (Fn_DemandeEnregistrement())
        QDialog::reject();
}
