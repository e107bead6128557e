// SPDX-License-Identifier: GPL-3.0-or-later
// The pause of the animations, which dispatches pending messages while it waits, and the end of the program.
#pragma once

#include <functional>

// Message-dispatching pause: waits the given milliseconds in a nested event loop ended by a timer
// (no polling, no busy core). With instant pauses switched on (tests), it dispatches what is pending
// once, moves the stepped clock of the screens' timers on by the pause (FormTimer) and returns at once,
// so animations run without real waiting and in the order real time would give them.
void PauseWithMessages(int milliseconds);
void SetInstantPauses(bool on);
bool InstantPauses();
void ProcessMessages();

// Ending the program: the flag animations look at to leave their loops, and the request itself.
void TerminateApplication();
bool ApplicationTerminating();
void ResetTerminating(); // tests only: allow a fresh run after a terminate request
// Tests only: what a terminate request does instead of quitting the application (the flag is still set).
void SetTerminateHook(std::function<void()> hook);
