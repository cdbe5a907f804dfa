#pragma once

// Units: the display units of linear, angular and slope values, the process-wide current unit of
// each kind, and each unit's names, suffix markup and factor to metres or radians.
//
// Values 0 to 2 of DisplayUnits name a kind ("the current linear / angular / slope unit"); 3 to 12
// are concrete units. These codes are shared with stored settings and other libraries and never
// change. Suffixes are markup ("&apos;", "&deg;", "&per;") that ReplaceSpecial turns into
// characters. The current units are plain process-wide settings, set at configuration time and
// read by formatting code on any thread; they are held in atomics so a read never tears.

#include <basekit/String.h>

namespace Units
{
enum DisplayUnits : int
{
    LinearUnitType = 0,
    AngularUnitType = 1,
    SlopeUnitType = 2,
    USSurveyFeet = 3,
    Meters = 4,
    InternationalFeet = 5,
    Degrees = 6,
    Grads = 7,
    Percent = 8,
    RiseRun = 9,
    RunRise = 10,
    SlopeDegrees = 11,
    Ratio = 12,
};

bool IsUnitType(int value);
bool IsDisplayUnit(int value);
bool IsLinearDisplayUnit(int value);
bool IsAngularDisplayUnit(int value);
bool IsSlopeDisplayUnit(int value);

// Kind 1 gives the current angular unit, 2 the current slope unit, anything else the linear one.
int GetDisplayUnit(int kind);
// A kind (0..2) returns its current unit; a concrete unit becomes the current unit of its kind and
// is returned; any other value is returned and nothing changes.
int units(int value);
// "LINEAR", "ANGULAR" or "SLOPE" (any case) give the current unit of that kind; other texts -1.
int units(String const& kindName);

// Long name ("US-Survey Feet"); empty for a value that is not a display unit.
String units2i(int value);
// The unit whose long name matches, case-blind; -1 when none does.
int i2units(String const& name);
// Short name ("US Ft"); empty for a value that is not a display unit (kinds are not replaced).
String units2s(DisplayUnits value);
// Short name; a kind gives the current unit's, any other value that of US survey feet.
String units2s(int value);
// The unit whose short name matches, case-blind (first of 3..12); -1 when none does.
int s2units(String const& name);
// Suffix markup of the unit; rise/run and run/rise follow the current linear unit.
String units2u(int value);
// Suffix of the current unit of the named kind (both forms).
String units2u(String const& kindName);
String units2s(String const& kindName);
// Factor of the unit to metres or radians; 1.0 for slopes and anything else.
double units2d(int value);
double units2d(String const& kindName);
} // namespace Units
