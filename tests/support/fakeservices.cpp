/*
 * Registers itself as the platform services for its lifetime; message boxes are recorded, then
 * answered from the queue or by default.
 */
#include "fakeservices.h"

FakeServices::FakeServices()
{
    setPlatformServices(this);
}

FakeServices::~FakeServices()
{
    setPlatformServices(nullptr);
}

int FakeServices::messageBox(const QString &text, int style, const QString &title)
{
    messages.append({text, style, title});
    if (!answers.isEmpty())
        return answers.takeFirst();
    // Masking DefautDeuxieme off compares only the buttons, so OuiNon with DefautDeuxieme still
    // counts as a yes/no box.
    const int boutons = style & ~MsgStyle::DefautDeuxieme;
    if (boutons != MsgStyle::OuiNonAnnuler && boutons != MsgStyle::OuiNon)
        return MsgAnswer::Ok;
    // Enter: the default button.
    return (style & MsgStyle::DefautDeuxieme) ? MsgAnswer::Non : MsgAnswer::Oui;
}
