#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

// Every benchmark runs with a Qt application on the offscreen platform: the
// documents they measure need fonts, and the windows some of them open need
// widgets. The windows' drafts go to Qt's test folder, never the user's.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
