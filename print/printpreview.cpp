#include "printpreview.h"

#include "storyprint.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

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
    return dialog;
}
