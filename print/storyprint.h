#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QTextDocument;

// The pages a story prints on: A4, portrait, 2 cm margins.
QPageLayout storyPageLayout();

// Paints the document as it is formatted onto the device's pages, within the
// margins of the device's page layout, with "n/N" centred in the bottom margin
// when it takes more than one page. Only the device's page ranges are painted,
// when it has any. The preview and the PDF both go through it, so that they
// show the same pages. Returns the number of pages of the story.
int paintStory(const QTextDocument &document, QPagedPaintDevice &device);

// The document as a PDF file of story pages, titled title.
QByteArray storyPdf(const QTextDocument &document, const QString &title);
