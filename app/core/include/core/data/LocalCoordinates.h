#pragma once
// Geodetic positions to the job's local (grid) coordinates through the job's
// coordinate system, and the warnings a failed conversion raises.

#include <basekit/Errors.h>
#include <devcore/GPSReading.h>
#include <geoshift/engine/IntermediateValues.h>

class Job;
class BaseFromRoverList;

// Every conversion step.
constexpr unsigned kAllTransformationSteps = 0xFFFF;

// The reading's antenna position to northing, easting and elevation in job
// units, through the steps of the mask. The base-from-rover shift of the list
// (when given and the job applies it) moves the position first. 1 when
// converted; 0 when the coordinate system refused the position (outside a
// grid, no geoid...), with the warning reported and the outputs untouched, so
// that a failed conversion is never stored as a point.
int CalcLocalCoordinates(const GPSReading& reading, Job& job, unsigned mask, double* northing,
                         double* easting, double* elevation, Geoshift::IntermediateValues* values,
                         BaseFromRoverList* baseShift = nullptr);

// Latitude and longitude in degrees and a height in metres, likewise. The
// tilt and height adjustment steps need a reading and are refused here.
bool CalcLocalCoordinates(double latitude, double longitude, double height, Job& job, unsigned mask,
                          double* northing, double* easting, double* elevation,
                          Geoshift::IntermediateValues* values);

// Hands the warning of a failed conversion to the debug log, once per
// message and grid file in a run; nothing for success or while the GNSS
// simulation is the selected instrument.
void ReportTransformationWarning(ErrorID error, const Geoshift::LocalOutput& output, Job& job);
