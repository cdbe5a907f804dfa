#pragma once
// Options and results of a volume between two surfaces: the factors the
// volume command applies, the triangle quality test of the difference
// surface, the plan areas by sign of the difference and the points of the
// lowest and highest difference. A difference within +-0.0001 counts as zero.

#include "surface/SegmentKernels.h"

#include <cstdint>
#include <string>

namespace zyvant::surface
{

class ScTIN;

inline constexpr double kLevelDifference = 0.0001;

struct VolumeSettings
{
    // Options of the volume command, kept for it.
    int32_t options[8] = {0, 0, 1, 0, 0, 2, 2, 0};
    double factorBelow = 1.0;
    double factorAbove = 1.0;
    double thirdFactor = 1.0;
    int32_t callerValue1 = 0;
    char texts[3][260] = {};
    double minEdgeLength = 1.0;
    double flatTolerance = 0.1;
    double maxEdgeRatio = 50.0;
    // On: the difference surface receives points and edges only, its
    // triangles come from a later triangulation.
    int32_t checkTriangleQuality = 0;
    double callerDouble = 0.05;
    int32_t callerValue2 = 1;
    std::wstring title;
    int32_t callerValue3 = 0;
    double volumeBelow = 0.0;
    double volumeAbove = 0.0;
    double areaBelow = 0.0;
    double areaAbove = 0.0;
    double areaLevel = 0.0;
    double areaTotal = 0.0;
    int32_t trackExtremes = 0;
    int32_t firstExtreme = 1;
    ScXYZ lowestPoint;
    ScXYZ highestPoint;
};

// 1 when the triangle is fit for a difference surface, 0 when any test fails:
// shortest 3D edge below minEdge, area below minArea, height on the longest
// edge below minEdge, edge ratio above maxRatio, or all three elevations
// within flatTolerance of each other. Each failure is written to the debug
// output as "skip1" ... "skip5".
int AcceptDifferenceTriangle(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C, double minEdge, double minArea,
                             double maxRatio, double flatTolerance);
// Records the point as the lowest or highest difference so far (x and y moved
// by the offset when one is given); nothing unless trackExtremes is set.
void TrackExtremeDifference(VolumeSettings* settings, double x, double y, double difference,
                            const double* offset);
// Scales the volumes by their factors and recounts the plan areas from the
// finished difference surface, triangles crossing zero split along their zero
// line. 0 without settings.
int SummariseDifferenceSurface(ScTIN& difference, VolumeSettings* settings);

} // namespace zyvant::surface
