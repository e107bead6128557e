// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window text, the caption of the main window and of the standard dialogs.
#pragma once

#include <QString>

QString ProgramTitle();
