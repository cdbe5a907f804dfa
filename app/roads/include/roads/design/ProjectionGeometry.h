#pragma once

// Element geometry of the station-and-offset search: right-hand normals, bulge arcs, the corner
// segment through a vertex between two elements, and the side of a point.

#include "roads/design/RoadRecords.h"

struct BulgeArc
{
    double chord = 0.0;
    double sagitta = 0.0;
    double apothem = 0.0;
    double radius = 0.0;
    double centre[2] = {0.0, 0.0};
    double angleA = 0.0;
    double angleB = 0.0;
};

struct CornerSegment
{
    double s1[2] = {0.0, 0.0};
    double s2[2] = {0.0, 0.0};
    double box[4] = {0.0, 0.0, 0.0, 0.0}; // min x, min y, max x, max y
};

void SegmentRightNormal(const AlignmentPoint* a, const AlignmentPoint* b, double normal[2]);
BulgeArc BulgeArcGeometry(const AlignmentPoint* a, const AlignmentPoint* b, const double normal[2]);
CornerSegment CornerProjectionSegment(const AlignmentPoint* a, const AlignmentPoint* b,
                                      const AlignmentPoint* c);
double SideOfFoot(const double point[2], const double foot[2], const double normal[2]);
double SideAtVertex(const double point[2], const AlignmentPoint* vertex, const AlignmentPoint* list);
