#pragma once

#include <QDialog>

// The story editor. Placeholder until the editor is built.
class TexteRTF_Edit : public QDialog
{
    Q_OBJECT
public:
    explicit TexteRTF_Edit(QWidget *owner = nullptr);
};
