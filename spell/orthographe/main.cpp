// fablotin-orthographe: the suggestions Fablotin offers, for the words of
// standard input (one a line). Prints each word, then its suggestions in
// order, tab-separated. Used to measure them against other spell checkers.
//
//   fablotin-orthographe            as the menu shows them, worked out ahead
//   fablotin-orthographe --rapide   as worked out on the spot
//   fablotin-orthographe --nuspell  nuspell's own, for comparison
//   fablotin-orthographe --aspell   aspell's own, through its library

#include "frenchspeller.h"
#include "spellchecker.h"
#include "spellwords.h"
#include "suggestionsahead.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    QTextStream err(stderr);
    if (!mode.isEmpty() && mode != QStringLiteral("--rapide") && mode != QStringLiteral("--nuspell")
        && mode != QStringLiteral("--aspell")) {
        err << "Usage : fablotin-orthographe [--rapide | --nuspell | --aspell] < mots.txt\n";
        return 2;
    }
    const std::unique_ptr<FrenchSpeller> speller =
            FrenchSpeller::load(findFrenchDictionary(SpellChecker::defaultFolders()));
    if (!speller) {
        err << "Dictionnaire français introuvable (Debian : hunspell-fr).\n";
        return 1;
    }
    const auto isRight = [&](const QString &s) { return speller->isCorrect(s); };
    QTextStream in(stdin);
    QTextStream out(stdout);
    QString line;
    while (in.readLineInto(&line)) {
        const QString word = line.trimmed();
        const QString form = dictionaryForm(word);
        QStringList found;
        if (mode == QStringLiteral("--nuspell"))
            found = speller->dictionarySuggestions(form).mid(0, 5);
        else if (mode == QStringLiteral("--aspell"))
            found = speller->aspellSuggestions(form).mid(0, 5);
        else
            found = shownSuggestions(dictionarySuggestions(*speller, form, mode.isEmpty()), word, *speller, isRight);
        out << word;
        for (const QString &s : found)
            out << u'\t' << s;
        out << u'\n';
        out.flush();
    }
    return 0;
}
