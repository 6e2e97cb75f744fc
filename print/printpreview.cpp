/*
 * Routes each preview request through one replaceable PrintPreview pointer, which by default runs
 * a modal Qt preview dialog made by storyPreviewDialog. That dialog calls paintStory whenever it
 * needs pages, so the document it captures by reference must outlive it. setPrintPreview swaps the
 * pointer and falls back to the built-in preview on nullptr.
 */
#include "printpreview.h"

#include "storyprint.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace {

class QtPrintPreview final : public PrintPreview
{
public:
    void preview(const QTextDocument &document, QWidget *owner) override
    {
        storyPreviewDialog(document, owner)->exec();
    }
};

QtPrintPreview qtPreview;
PrintPreview *current = &qtPreview;

} // namespace

void setPrintPreview(PrintPreview *preview)
{
    current = preview ? preview : &qtPreview;
}

void showPrintPreview(const QTextDocument &document, QWidget *owner)
{
    current->preview(document, owner);
}

std::unique_ptr<QPrintPreviewDialog> storyPreviewDialog(const QTextDocument &document, QWidget *owner)
{
    auto dialog = std::make_unique<QPrintPreviewDialog>(owner);
    dialog->printer()->setPageLayout(storyPageLayout());
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [&document](QPrinter *printer) { paintStory(document, *printer); });
    // Wide enough for the whole toolbar, print button included (it would go
    // to the bar's overflow menu), and as tall as the screen allows.
    if (const QScreen *ecran = owner ? owner->screen() : dialog->screen()) {
        const QRect zone = ecran->availableGeometry();
        const auto *barre = dialog->findChild<QToolBar *>();
        // The toolbar's width plus twice its height leaves room around the buttons; the result
        // never shrinks the dialog below its own width nor exceeds the screen's free width.
        const int largeur = barre ? barre->sizeHint().width() + 2 * barre->height() : dialog->width();
        dialog->resize(std::min(std::max(largeur, dialog->width()), zone.width()), zone.height() * 9 / 10);
    }
    return dialog;
}
