#include "texterrtf_edit.h"

TexteRTF_Edit::TexteRTF_Edit(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TexteRTF_Edit"));
}
