// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told about the toolkit's controls: picture buttons, links and the chute as
// push buttons and a slider with their actions, painted texts as static text, screens as windows.
#pragma once

// Installs the toolkit's accessibility factory, once; every screen's constructor calls it.
void InstallAccessibility();
