#pragma once

#include <QString>

// Message box styles (buttons plus icon) and the answers callers rely on.
namespace MsgStyle {
constexpr int Critique = 16;      // OK, stop sign
constexpr int Exclamation = 48;   // OK, exclamation mark
constexpr int OuiNonAnnuler = 35; // Yes, No, Cancel, question mark
constexpr int OuiNon = 36;        // Yes, No, question mark
constexpr int Information = 64;   // OK, information sign
// Added to a style: the second button (No) is the one Enter presses, for a
// question whose Yes would throw a pupil's work away.
constexpr int DefautDeuxieme = 256;
}
namespace MsgAnswer {
constexpr int Ok = 1;
constexpr int Annuler = 2;
constexpr int Oui = 6;
constexpr int Non = 7;
}

// The window system's services that the program cannot test through widgets:
// modal message boxes, the immediate end of the program and the beep.
// Windows call the free functions below; tests install a stand-in.
class PlatformServices
{
public:
    virtual ~PlatformServices() = default;
    virtual int messageBox(const QString &text, int style, const QString &title) = 0;
    // Never returns in the real program; a test stand-in records it and returns,
    // so every caller returns at once after calling it.
    virtual void endProgram() = 0;
    virtual void beep() = 0;
};

// Installs the services to use (nullptr restores the real ones). Not owned.
void setPlatformServices(PlatformServices *services);

int showMessage(const QString &text, int style, const QString &title);
void endProgram();
void beep();
