#pragma once
// The plane coordinate-geometry kernel of the position solvers (triangulation
// of a target, resection of an occupied station): azimuths, distances, angle
// derivatives and closed-form start positions: pure functions of their
// arguments, kept as static members of the hub (core/data/Data.h). This
// header holds the records they work on.
//
// A plane point is (northing, easting) unless an operation says it takes the
// easting first. Azimuths are radians in [0, 2π) clockwise from north; angle
// derivatives are in seconds of arc. Result codes: 0 success, 1 no solution.

#include <core/entry/PointRecords.h>
#include <cstdint>

struct PlanePoint
{
    double north = 0.0;
    double east = 0.0;
};

// One station of a triangulation: the station and its backsight, the mean
// turned angle (radians, backsight to target) and mean horizontal distance to
// the target, with their standard errors. A missing angle or distance is
// TRIANGULATION_MISSING. The residuals are results.
constexpr double TRIANGULATION_MISSING = -99999999.0;

struct TriangulationGroup
{
    double stationN = 0, stationE = 0;
    double backsightN = 0, backsightE = 0;
    double angle = TRIANGULATION_MISSING;
    double distance = TRIANGULATION_MISSING;
    double angleSE = 0;    // seconds of arc
    double distanceSE = 0; // combined with the centring errors
    double instrumentCentring = 0, backsightCentring = 0, targetCentring = 0;
    double distanceResidual = 0, angleResidual = 0;
};

// One known point of a resection: its coordinates, the mean circle direction
// to it (radians) and mean horizontal distance (TRIANGULATION_MISSING when
// not measured), with their standard errors. The residuals are results.
struct ResectionGroup
{
    double northing = 0, easting = 0;
    double direction = TRIANGULATION_MISSING;
    double distance = TRIANGULATION_MISSING;
    double directionSE = 0; // seconds of arc
    double distanceSE = 0;  // combined with the centring errors
    double instrumentCentring = 0, targetCentring = 0;
    double distanceResidual = 0, angleResidual = 0;
};

// The station a resection gives. northing, easting and elevation are the start
// position when given (all exactly 0: none) and the station afterwards; the
// root mean squares are of the angle residuals (seconds of arc), the
// horizontal distance and the elevation residuals; closure is the precision
// ratio of the one-angle-two-distances case, else 0.
struct ResectionAdjustment
{
    double northing = 0, easting = 0, elevation = 0;
    double sigmaEasting = 0, sigmaNorthing = 0;
    double closure = 0;
    double angleRMS = 0, distanceRMS = 0, elevationRMS = 0;
};

// One observation of a known point from the station to be resected. Angles in
// degrees; a slope distance that is not positive means none. The residuals
// are results: angle in seconds of arc, distance in distance units, and the
// point's station-elevation estimate minus the adopted station elevation.
struct ResectionObservation
{
    PointId point;
    double northing = 0, easting = 0, elevation = 0;
    double horizontalAngle = 0;
    double slopeDistance = 0;
    double zenith = 90;
    double instrumentCentring = 0, targetCentring = 0;
    double distanceError = 0;
    double directionError = 0; // seconds of arc
    double targetHeight = 0;
    double angleResidual = 0, distanceResidual = 0, elevationResidual = 0;
    int32_t excludeHorizontal = 0, excludeVertical = 0, screenFlag = 0;
};
