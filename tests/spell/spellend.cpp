// A program that ends while its dictionary is stuck: the suggestions of a
// long word under compound rules (the dictionary folder and the word are its
// arguments) take minutes in nuspell. It opens a menu's worth of
// suggestions, says how long that took ("stuck <ms>"), and returns from main
// as the real program does, destroying the application and its checker.

#include "dictionaryspeller.h"
#include "spellchecker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    // Read as it is, past the checks that would refuse it.
    const DictionaryFiles files{read(arguments[1] + QStringLiteral("/fr.aff")),
                                read(arguments[1] + QStringLiteral("/fr.dic"))};
    std::shared_ptr<const Speller> checking = DictionarySpeller::load(files);
    std::shared_ptr<const Speller> suggesting = DictionarySpeller::load(files);
    if (!checking || !suggesting)
        return 3;
    SpellChecker &checker = SpellChecker::shared();
    checker.setSpeller(checking, suggesting);
    // The worker takes the word and stays inside nuspell.
    checker.suggestAhead(arguments[2]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QElapsedTimer menu;
    menu.start();
    const QStringList found = checker.suggestions(arguments[2] + QStringLiteral("a"));
    std::printf("stuck %lld ms, %lld suggestions\n", static_cast<long long>(menu.elapsed()),
                static_cast<long long>(found.size()));
    std::fflush(stdout);
    return found.isEmpty() && menu.elapsed() < 2 * SpellChecker::menuWait.count() ? 0 : 4;
}
