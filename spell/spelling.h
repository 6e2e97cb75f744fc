#pragma once

class QPlainTextEdit;
class QTextEdit;

// Checks the spelling of a text box as the pupil types: wrong words get a red
// wavy line (display only: the text and its formats stay as they are), and a
// right click on one offers suggestions and "Ignorer" above the usual edit
// actions. The dictionary of SpellChecker::shared() is loaded once the box
// first shows. The box owns what this adds.
void attachSpelling(QPlainTextEdit *box);
void attachSpelling(QTextEdit *box);
