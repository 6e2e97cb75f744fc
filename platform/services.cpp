#include "services.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdlib>

namespace {

// The box stands over the active window, unless that window deletes itself
// when it closes (the splash, on its timer, while the draft question is up):
// it would take the box along. Its owner then, or no parent at all.
QWidget *lastingParent()
{
    QWidget *window = QApplication::activeWindow();
    while (window && window->testAttribute(Qt::WA_DeleteOnClose))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

class QtServices final : public PlatformServices
{
public:
    int messageBox(const QString &text, int style, const QString &title) override
    {
        // On the heap and watched: should its parent still go while it is up,
        // the box goes with it instead of being freed twice.
        const QPointer<QMessageBox> guarded = new QMessageBox(lastingParent());
        QMessageBox &box = *guarded;
        box.setWindowTitle(title);
        // Names typed by the pupil or found on disk may hold "<" and ">": they
        // are shown as typed, never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        const bool deuxiemeParDefaut = (style & MsgStyle::DefautDeuxieme) != 0;
        style &= ~MsgStyle::DefautDeuxieme;
        switch (style) {
        case MsgStyle::Critique:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgStyle::Information:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgStyle::OuiNonAnnuler:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgStyle::OuiNon:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        default:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        // The first button is the one Enter presses, unless the caller asks
        // for the second.
        const bool question = style == MsgStyle::OuiNonAnnuler || style == MsgStyle::OuiNon;
        box.setDefaultButton(!question ? QMessageBox::Ok
                                       : deuxiemeParDefaut ? QMessageBox::No
                                                           : QMessageBox::Yes);
        const int pressed = box.exec();
        // A box taken away unanswered counts as its escape: never a Yes.
        if (guarded.isNull())
            return question ? (style == MsgStyle::OuiNon ? MsgAnswer::Non : MsgAnswer::Annuler) : MsgAnswer::Ok;
        delete guarded.data();
        switch (pressed) {
        case QMessageBox::Yes:
            return MsgAnswer::Oui;
        case QMessageBox::No:
            return MsgAnswer::Non;
        case QMessageBox::Cancel:
            return MsgAnswer::Annuler;
        default:
            return MsgAnswer::Ok;
        }
    }

    void endProgram() override
    {
        // Nothing of the program may run after this: no close question, no
        // unload handler. Leave without unwinding the event loop, and without
        // flushing stdio: that takes every stream's lock, and the speech
        // library's thread may hold one for as long as speech-dispatcher keeps
        // silent. The program writes its files through its own checked write,
        // never through stdio.
        std::_Exit(EXIT_FAILURE);
    }

    void beep() override { QApplication::beep(); }
};

QtServices qtServices;
PlatformServices *current = &qtServices;

} // namespace

void setPlatformServices(PlatformServices *services)
{
    current = services ? services : &qtServices;
}

int showMessage(const QString &text, int style, const QString &title)
{
    return current->messageBox(text, style, title);
}

void endProgram()
{
    current->endProgram();
}

void beep()
{
    current->beep();
}
