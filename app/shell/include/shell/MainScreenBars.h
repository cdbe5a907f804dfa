#pragma once
// Services of the main screen's top and bottom bars that the main view calls
// before the bars are part of the program. Each gives the one honest answer
// it has now: the main frame has no such bar in this build.
#include <basekit/Errors.h>

// Whether the main frame shows its top bar (the instrument buttons).
bool HasTopBar();
// The command the top bar's instrument button (1 GNSS, 2 total station)
// carries: 61233 running, 61254 paused; 0 without a top bar.
int GetInstrumentButtonCommand(int index);
// Not in this build: an error, the button is not there to take it.
ErrorID SetInstrumentButtonCommand(int index, int command);
