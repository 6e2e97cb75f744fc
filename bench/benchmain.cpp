#include <QApplication>

#include <benchmark/benchmark.h>

// Every benchmark runs with a Qt application on the offscreen platform: the
// documents they measure need fonts, and the windows some of them open need
// widgets.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
