#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A sentence of a text: where it starts and how long it is, trimmed of the
// spaces around it.
struct Sentence {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Sentence &) const = default;
};

// Cuts a text into the sentences to say one after the other. A sentence ends
// at a line break, or at . ! ? … (or a run of them, "...", "?!") followed by
// a space, together with the closing quotes after it ("» ; »"). A full stop
// that ends an abbreviation ("M.", "Mme.", "etc." before a small letter) or a
// number ("3.5") ends nothing. Pieces with no letter nor digit are left out.
QList<Sentence> splitSentences(QStringView text);

// The words of a sentence as the voice should get them: curly apostrophes
// made straight, quotation marks left out, spaces of any kind made single.
QString spokenText(QStringView sentence);
