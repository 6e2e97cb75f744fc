#pragma once

#include "fontchooser.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;

// The font dialog a child can use: scalable fonts only, a list of sizes, the
// four effects and a row of big colour swatches.
class FontDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit FontDialog(QWidget *owner = nullptr);

    void setValues(const FontChoice &values);
    // What the dialog shows now; a size or name that cannot be read keeps the
    // value that was given.
    FontChoice values() const;

private:
    void setupWidgets();
    void showSample();

    FontChoice m_given;
    QColor m_color;
    QFontComboBox *m_name = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QButtonGroup *m_swatches = nullptr;
    QLabel *m_sample = nullptr;
};

// The real dialog, shown modally over the owner.
class DialogFontChooser final : public FontChooser
{
public:
    explicit DialogFontChooser(QWidget *owner) : m_owner(owner) {}
    void choose(FontChoice &values) override;

private:
    QWidget *m_owner;
};
