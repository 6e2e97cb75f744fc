// fablotin-grammaire: the grammar marks Fablotin shows, for the paragraphs of
// standard input (one a line), through the same checkers and the same merge
// as the text boxes. Writes one line per paragraph and nothing else:
//   marks<TAB>corrected<TAB>message
// marks: the number of marks; corrected: the paragraph with each mark's first
// suggestion put in; message: the explanation of the first mark, or nothing.
//
//   fablotin-grammaire                      the coach and Grammalecte
//   fablotin-grammaire --sans-grammalecte   the coach alone, as on Windows
//   fablotin-grammaire --sans-coach         Grammalecte alone, for comparison

#include "coachedgrammar.h"
#include "grammarmarks.h"
#include "lexicon.h"
#include "spellchecker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

namespace {

// The checker Windows lacks.
class NoChecker final : public MarkProvider
{
public:
    MarkKind kind() const override { return MarkKind::Grammar; }
    QString unavailable() const override { return QStringLiteral("Sans Grammalecte"); }
    QList<Mark> marks(const QString &, qsizetype, quint64) override { return {}; }
    std::optional<Correction> correctionAt(const QString &, qsizetype) override { return std::nullopt; }
};

// The marks of a paragraph once every checker has answered (Grammalecte
// answers after a pause, through the event loop; once started, it is asked
// again, as the text boxes do).
QList<Mark> settledMarks(MarkProvider &aid, const MarkProvider &checker, const QString &text, quint64 id,
                         bool waitForChecker)
{
    QList<Mark> found = aid.marks(text, -1, id);
    if (!waitForChecker || text.trimmed().isEmpty())
        return found;
    QEventLoop loop;
    const QMetaObject::Connection checked =
            QObject::connect(&aid, &MarkProvider::paragraphChecked, &loop, [&](const QString &paragraph) {
                if (paragraph == text)
                    loop.quit();
            });
    const QMetaObject::Connection changed = QObject::connect(&aid, &MarkProvider::changed, &loop, [&] {
        if (!checker.unavailable().isEmpty())
            loop.quit();
        else
            aid.marks(text, -1, id);
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(checked);
    QObject::disconnect(changed);
    return aid.marks(text, -1, id);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    const bool coachAlone = arguments.value(0) == QStringLiteral("--sans-grammalecte");
    const bool checkerAlone = arguments.value(0) == QStringLiteral("--sans-coach");
    if (arguments.size() > 1 || (!arguments.isEmpty() && !coachAlone && !checkerAlone)) {
        err << "Usage : fablotin-grammaire [--sans-grammalecte | --sans-coach] < paragraphes.txt\n";
        return 2;
    }
    std::shared_ptr<const Lexicon> lexicon = loadFrenchLexicon(SpellChecker::defaultFolders());
    if (checkerAlone)
        lexicon.reset();
    else if (!lexicon) {
        err << "Dictionnaire français introuvable (Debian : hunspell-fr).\n";
        return 1;
    }
    MarkProvider *checker = coachAlone ? static_cast<MarkProvider *>(new NoChecker) : new GrammarMarks;
    CoachedGrammar aid(checker);
    aid.setLexicon(std::move(lexicon));

    QTextStream in(stdin);
    QTextStream out(stdout);
    QString line;
    quint64 id = 0;
    while (in.readLineInto(&line)) {
        const QList<Mark> marks = settledMarks(aid, *checker, line, ++id, !coachAlone && checker->unavailable().isEmpty());
        QString corrected = line;
        QString message;
        for (auto it = marks.crbegin(); it != marks.crend(); ++it) {
            const std::optional<Correction> correction = aid.correctionAt(line, it->start);
            if (correction && !correction->suggestions.isEmpty())
                corrected.replace(correction->where.start, correction->where.length, correction->suggestions.first());
            if (correction && it == std::prev(marks.crend()))
                message = correction->message;
        }
        message.replace(u'\t', u' ');
        out << marks.size() << u'\t' << corrected << u'\t' << message << u'\n';
        out.flush();
    }
    return 0;
}
