#pragma once

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// The pages a story prints on: A4, portrait, 2 cm margins.
QPageLayout storyPageLayout();

// Paints documents page after page onto one device, within the margins of the
// device's page layout, each page numbered "n/N" centred in the bottom margin
// when asked. The story's print and PDF and the class book all go through it,
// so that a story looks the same on each.
class StoryPagePainter
{
public:
    explicit StoryPagePainter(QPagedPaintDevice &device);

    // A copy of document laid out on the printable area as the editor shows
    // it, no line cut across two pages; its pageCount() is its number of
    // pages. It must not outlive this painter.
    std::unique_ptr<QTextDocument> layOut(const QTextDocument &document) const;

    // Paints page page (from 1) of a document from layOut on the next page of
    // the device, numbered "number/total" unless number is 0.
    void paintPage(const QTextDocument &laidOut, int page, int number, int total);

private:
    QPagedPaintDevice &m_device;
    mutable QImage m_screen; // only the layout of the copies reads it
    qreal m_scale;
    QSizeF m_body;
    qreal m_bottomMargin;
    QPainter m_painter;
    bool m_firstPage = true;
};

// Paints the document as it is formatted onto the device's pages, with
// "n/N" when it takes more than one page. Only the device's page ranges are
// painted, when it has any. The preview and the PDF both go through it, so
// that they show the same pages. Returns the number of pages of the story.
int paintStory(const QTextDocument &document, QPagedPaintDevice &device);

// The document as a PDF file of story pages, titled title.
QByteArray storyPdf(const QTextDocument &document, const QString &title);

// A PDF file of story pages, titled title, holding what paint paints on them.
QByteArray storyPagesPdf(const QString &title, const std::function<void(QPagedPaintDevice &)> &paint);
