#pragma once

#include <memory>

class QPrintPreviewDialog;
class QTextDocument;
class QWidget;

// Shows a document's pages as they will print, with the printer dialog a
// click away. The editor calls showPrintPreview; tests install a stand-in for
// the modal dialog.
class PrintPreview
{
public:
    virtual ~PrintPreview() = default;
    virtual void preview(const QTextDocument &document, QWidget *owner) = 0;
};

// Installs the preview to use (nullptr restores the real one). Not owned.
void setPrintPreview(PrintPreview *preview);

// Returns when the pupil closes the preview (printed or not).
void showPrintPreview(const QTextDocument &document, QWidget *owner);

// The real preview dialog, not yet shown, on story pages (A4, portrait, 2 cm
// margins). It paints the document each time it needs the pages: the document
// must outlive it.
std::unique_ptr<QPrintPreviewDialog> storyPreviewDialog(const QTextDocument &document, QWidget *owner);
