// The fixed set of twelve screens: created hidden at start-up in their order, destroyed at exit.
#pragma once

void CreateScreens();
void DestroyScreens();
