// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed set of twelve screens, each reached by its global name and destroyed at exit.
#pragma once

#include <functional>

// Start-up: makes the links between the screens and creates the title; every other screen is created,
// hidden, the first time it is needed, and starts as it would have had it been created here.
void StartScreens();
// Creates all twelve screens now, in their fixed order (tests, tools and benchmarks that want them all).
void CreateScreens();
void DestroyScreens();

class TfinalForm;
// Runs `use` on the results screen once it exists: at once when it does, else right after its creation.
void WhenResultsScreenExists(std::function<void(TfinalForm *)> use);

class TForm4;
// The same for the work plan.
void WhenWorkPlanExists(std::function<void(TForm4 *)> use);
