#pragma once

#include <QFont>

class QLabel;
class QListWidget;

// How the main window shows a question: its prompt on one line of the label
// Etiq_Question, its proposals in the list Liste_Réponses, both 625 pixels
// wide. The template checks and the template editor's preview take the look
// from here, so that what the teacher sees is what the pupils will see.
inline constexpr int questionWidth = 625;
inline constexpr int questionLabelHeight = 21;
inline constexpr int proposalListHeight = 258;

QFont questionFont();  // Arial 9.75 bold
QFont proposalFont();  // Arial 9.75

// The prompt's label and the proposals' list as the main window sets them up
// (fonts, plain text, the long-line handling); the place is the caller's.
void setupQuestionLabel(QLabel *label);
void setupProposalList(QListWidget *list);

// True when the prompt, as the label shows it, is wider than the label: its
// end is cut off on the pupils' screen.
bool questionTooWide(const QString &prompt);
