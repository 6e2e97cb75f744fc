#pragma once

#include "services.h"

#include <QList>
#include <QString>

// Stands in for the platform services while it lives: records every message
// box and answers it from a queue of answers (when the queue is empty, the
// default button's: OK, Yes, or No for a style with DefautDeuxieme), records program ends and beeps.
class FakeServices final : public PlatformServices
{
public:
    struct Message {
        QString text;
        int style;
        QString title;
    };

    FakeServices();
    ~FakeServices() override;
    FakeServices(const FakeServices &) = delete;
    FakeServices &operator=(const FakeServices &) = delete;

    int messageBox(const QString &text, int style, const QString &title) override;
    void endProgram() override { ++ends; }
    void beep() override { ++beeps; }

    QList<int> answers; // consumed front first
    QList<Message> messages;
    int ends = 0;
    int beeps = 0;
};
