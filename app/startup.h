// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up and run, kept in the library so tests and benchmarks run the same code.
#pragma once

// Prepares the application object (fonts, Russian dialogs), creates the screens, shows the title
// screen and runs until the program is told to end. Returns the exit code.
int RunLabProgram(int argc, char **argv);

// True when a graphical session is at hand (or a platform was chosen explicitly).
bool HaveDisplay();

// Font substitutes and the Russian translation of the toolkit's standard dialogs.
void PrepareApplication();

// Shows the title screen, which must have been created, as the program starts; the program's icon
// follows its first paint.
void ShowTitleScreen();
