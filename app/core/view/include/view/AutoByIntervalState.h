#pragma once
// The state of store by interval (routine 7 of the main view): one record for
// the process. The level-set part outlives the routine: its start time and
// best reading are set up once per process, and a spell ends only by a failed
// test or a detected movement.
#include <cstdint>
#include <devcore/RawPoint.h>

struct AutoByIntervalStateRecord
{
    // Milliseconds of the tick counter; 0.0 means that the next tick stores.
    double lastStoreTime = 0.0;
    int32_t pointsStored = 0;
    // 0 to 4, advanced at every tick.
    int32_t refreshCounter = 0;
    // Start of the current level spell (Uclock milliseconds).
    unsigned long levelStartTime = 0;
    // Horizontal distance from the last stored point of the spell's first
    // reading; -1.0 while no spell is under way.
    double firstDistance = -1.0;
    bool levelSetUp = false;
    // The least tilted reading of the current spell.
    GPSRawPoint bestReading;
};
extern AutoByIntervalStateRecord AutoByIntervalState;

// The pole's incline (radians) from its X and Y tilt.
double PoleIncline(double tiltX, double tiltY);
