// Process-wide objects of the library that other source files reach directly.
// They are all defined in Globals.cpp, in the one order in which the library
// builds them at load and, reversed, frees them at unload.
#pragma once

#include <basekit/CriticalSection.h>
#include <memory>
#include <platform/Sync.h>

// The event that Usleep waits on. Nothing signals it, so every wait runs to
// its time-out; other parts of the program open the same named event.
extern std::shared_ptr<SyncEvent> s_sleepEvent;

// Held for the whole of each ephemeris processing run, so that two threads
// never process ephemerides at the same time.
extern CriticalSection g_ephemerisLock;

class String;
// The built-in error-text table holds one entry.
extern String errtbl[1];
