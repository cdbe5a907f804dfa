#pragma once
// Intersection of two plane constraints from two known points: two bearings,
// a bearing and a distance, or two distances, with up to two solutions and a
// code that says how many there are and why there are none.
//
// Coordinates are (x east, y north) in one unit; bearings are azimuths in
// degrees clockwise from north.

#include <core/util/GeometryPrimitives.h>

// Codes of ComputeIntersection.
enum IntersectionCode : int
{
    INTERSECTION_BAD_MODE = 0,
    INTERSECTION_TWO_CIRCLE_POINTS = 1,
    INTERSECTION_CIRCLES_TOUCH = 2,
    INTERSECTION_CIRCLES_APART = 3,
    INTERSECTION_TWO_LINE_CIRCLE_POINTS = 4,
    INTERSECTION_LINE_TOUCHES = 5,
    INTERSECTION_LINE_MISSES = 6,
    INTERSECTION_BEARINGS_MEET = 7,
    INTERSECTION_BEARINGS_PARALLEL = 8,
};

// mode 1 two bearings (a1, a2); 2 bearing a2 from P2 and distance d1 from P1;
// 3 distances d1 and d2; 4 bearing a1 from P1 and distance d2 from P2. The
// inputs receive the working values (points exchanged, bearings and distances
// as used). False when an argument is missing or there is no solution.
bool ComputeIntersection(double* mode, double* p1x, double* p1y, double* d1, double* a1, double* p2x,
                         double* p2y, double* d2, double* a2, PointXYZ* result1, PointXYZ* result2,
                         int* code);
