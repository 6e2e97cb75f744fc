// fablotin-prediction: the words the windows would offer while the pupil
// types. Reads lines "context<TAB>prefix" on standard input (the text before
// the word, the letters typed of it, perhaps none after a space) and writes
// one line each: up to 5 words, best first, tab-separated, each as it would
// stand in the text.
//
//   fablotin-prediction                  without a template
//   fablotin-prediction --trame FICHIER  with the words of a story template

#include "storytemplate.h"
#include "wordprediction.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    const bool withTemplate = arguments.size() == 2 && arguments[0] == QStringLiteral("--trame");
    if (!arguments.isEmpty() && !withTemplate) {
        err << "Usage : fablotin-prediction [--trame FICHIER] < contextes.tsv\n";
        return 2;
    }
    WordPrediction prediction;
    if (withTemplate) {
        const TemplateFile file = readTemplateFile(arguments[1]);
        if (file.error != TemplateFile::Error::None) {
            err << "Trame illisible : " << arguments[1] << '\n';
            return 1;
        }
        prediction.setTemplate(templateText(file.bytes).split(u'\n'));
    }
    QTextStream in(stdin);
    QTextStream out(stdout);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype tab = line.lastIndexOf(u'\t');
        const QStringView context = tab < 0 ? QStringView(line) : QStringView(line).left(tab);
        const QStringView prefix = tab < 0 ? QStringView() : QStringView(line).mid(tab + 1);
        out << prediction.predict(context, prefix).join(u'\t') << u'\n';
        out.flush();
    }
    return 0;
}
