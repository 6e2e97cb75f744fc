#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

// poppler's command-line tools (poppler-utils), which read a PDF as a
// reader program would. Tests that need them skip where they are absent.
namespace PdfTools {

inline bool present()
{
    for (const char *tool : {"pdftotext", "pdfinfo", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
            return false;
    }
    return true;
}

// What the tool writes, or nothing when it fails.
inline std::optional<QString> run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the file's pages (first to last, all when 0), in reading order.
inline QString text(const QString &pdf, int first = 0, int last = 0)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    return run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-")).value_or(QString());
}

// The number of pages, 0 when the file is no PDF.
inline int pages(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf}).value_or(QString());
    for (const QString &line : info.split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

} // namespace PdfTools
