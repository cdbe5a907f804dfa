#pragma once
// Height bookkeeping shared by the GNSS sentence parsers of GPSDriver and by
// the concrete receiver drivers.
//
// A receiver reports one height, referred to one point of the antenna (its
// phase centre, its reference point or the ground mark under it) and to one
// height system; that point and system travel as an ElevationType bit set.
// From it and the antenna set-up the reading gets all three heights that the
// rest of the system reads: the raw value as reported, the height of the
// phase centre and the height of the ground mark. The reductions are plain
// vertical offsets along the pole (GPSAntennaHeight).

#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSOptionTexts.h>
#include <devcore/GPSReading.h>

// Stores height as the reading's raw elevation of the given type and derives
// the phase-centre and ground elevations by the antenna point bits of type:
// phase centre (APC), reference point (ARP, lifted by the L1 offset) or
// ground (GND, lifted by the phase-centre height above the ground). A type
// with none of those bits changes only the raw elevation and its type.
void SetElevationsFromRaw(GPSReading& reading, double height, ElevationType type,
                          const GPSAntennaHeight& antenna);
