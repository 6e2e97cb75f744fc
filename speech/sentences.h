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
// a space, together with the closing quotes after it ("» ; »"). As French
// readers read them, "!", "?" and "…" before a small letter end nothing
// ("— Oh ! oui, dit-il."), and neither does a full stop that ends an
// abbreviation ("M.", "Mme.", "etc." before a small letter) or a number
// ("3.5"). Pieces with no letter nor digit are left out.
QList<Sentence> splitSentences(QStringView text);
