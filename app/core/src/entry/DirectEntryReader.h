#pragma once

// One-pass readers of the shapes users type most: angle expressions of plain numbers, single
// quadrant bearings, distance expressions with unit suffixes, chains and links, feet and inches,
// and stations. They give exactly what the staged evaluation gives: every term an earlier stage
// would write back as "%.16f" text is rounded through that text before it is used. A text of any
// other shape, and any text the stages would refuse, is left to the staged evaluation.

#include <basekit/String.h>

namespace entry
{
struct DirectAngle
{
    double value = 0.0; // the signed sum, before the field's azimuth reference
    int quadrant = 0;   // the quadrant the bearing letters or digits gave, 0 for none
};

// Not for latitudes and longitudes. False when the text is not one of the shapes read directly.
bool ReadAngleDirect(const String& text, bool bearing, int unitCode, DirectAngle& out);
// False when the text is not one of the shapes read directly.
bool ReadDistanceDirect(const String& text, int distanceType, bool station, int unitCode, int stationType,
                        double& value);
} // namespace entry
