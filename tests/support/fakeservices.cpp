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
    return (style == MsgStyle::OuiNonAnnuler || style == MsgStyle::OuiNon) ? MsgAnswer::Oui
                                                                           : MsgAnswer::Ok;
}
