// fablotin-syllabes: the written syllables of the words of standard input
// (one a line), separated by "-", one word a line on standard output and
// nothing else. The same cut the windows colour.

#include "syllables.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QString line;
    while (in.readLineInto(&line)) {
        out << hyphenated(line.trimmed()) << u'\n';
        out.flush();
    }
    return 0;
}
