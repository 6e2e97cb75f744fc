#pragma once

#include <functional>

class QObject;

// The program ended from outside, as the end of a session does (SIGTERM,
// SIGHUP): save() runs on the user-interface thread, then the program ends as
// the signal asked, with nothing else of it running. Where the platform sends
// no such signal, nothing is installed.
void onSessionEnd(QObject *context, std::function<void()> save);
