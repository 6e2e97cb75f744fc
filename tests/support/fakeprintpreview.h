#pragma once

#include "printpreview.h"

#include <QList>
#include <QStringList>
#include <QTextDocument>

// Stands in for the modal print preview while it lives: records the
// documents it is asked to show, their text at that moment and the owner.
class FakePrintPreview final : public PrintPreview
{
public:
    FakePrintPreview() { setPrintPreview(this); }
    ~FakePrintPreview() override { setPrintPreview(nullptr); }
    FakePrintPreview(const FakePrintPreview &) = delete;
    FakePrintPreview &operator=(const FakePrintPreview &) = delete;

    void preview(const QTextDocument &document, QWidget *owner) override
    {
        documents.append(&document);
        texts.append(document.toPlainText());
        owners.append(owner);
    }

    QList<const QTextDocument *> documents;
    QStringList texts;
    QList<QWidget *> owners;
};
