// Feeds arbitrary bytes to the RTF reader, then checks that what the writer
// makes of the result reads back to the same text.

#include "rtfreader.h"
#include "rtfwriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    readRtf(input, doc);

    QTextDocument again;
    const RtfReadResult result = readRtf(writeRtf(doc), again);
    if (!result.ok || again.toRawText() != doc.toRawText()) {
        std::fprintf(stderr, "The writer's RTF did not read back the same:\n%s\n%s\n",
                     qPrintable(doc.toRawText()), qPrintable(again.toRawText()));
        std::abort();
    }
    return 0;
}
