#pragma once

// A circular arc segment of a horizontal alignment, given by its start, end and centre points
// (x, y and, in z, the station along the alignment) and its signed central angle (positive: the
// arc turns with increasing direction angle). ComputeDerived fills in the radius, arc length, chord
// and the direction angles at both ends, which the road conversions use to build curves.

#include "core/util/GeometryPrimitives.h"

class ArcSegment
{
public:
    const PointXYZ* startPoint = nullptr;
    const PointXYZ* endPoint = nullptr;
    const PointXYZ* centrePoint = nullptr;
    double radius = 0.0;
    double chord = 0.0;
    double centralAngle = 0.0;
    double arcLength = 0.0;
    double endDirection = 0.0;
    double startDirection = 0.0;

    // Returns the segment, or none when none is given. Missing points leave it unchanged. A central
    // angle of 0 is a straight piece: radius 0 and both directions along the chord.
    static ArcSegment* ComputeDerived(ArcSegment* segment);
};
