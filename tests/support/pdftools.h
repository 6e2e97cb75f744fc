#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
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

// The text of each page, the first at 0: pdftotext ends each with a form feed.
inline QStringList pageTexts(const QString &pdf)
{
    QStringList pages = text(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The first line of a page's text that is not blank, trimmed.
inline QString firstLine(const QString &page)
{
    for (const QString &line : page.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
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

struct Word {
    int page = 0;
    QRectF box; // in points, from the page's top left corner
    QString text;
};

// Every word of the file with its box, as pdftotext -bbox gives them.
inline QList<Word> wordsOf(const QString &pdf)
{
    const QString html = PdfTools::run(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                                 .value_or(QString());
    static const QRegularExpression tag(QStringLiteral(
            R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    int page = 0;
    for (const QRegularExpressionMatch &match : tag.globalMatch(html)) {
        if (match.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        words.append({page, QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                   QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())),
                      match.captured(5)});
    }
    return words;
}

// The first word that is text, page 0 when there is none.
inline Word find(const QList<Word> &words, const QString &text)
{
    for (const Word &word : words) {
        if (word.text == text)
            return word;
    }
    return {};
}

} // namespace PdfTools
