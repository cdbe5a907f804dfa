#include "surface/SurfaceComparison.h"

#include "surface/ScTIN.h"
#include "surface/TrianglePairWork.h"
#include "surface/VolumeSettings.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace zyvant::surface;

namespace
{

// A surface over the square [0, 10]^2: cells x cells squares, each split on
// one diagonal or the other, elevations from the function. Built triangle by
// triangle so that the two surfaces compared share no triangle edges.
std::unique_ptr<ScTIN> Surface(int cells, bool rising, const std::function<double(double, double)>& z)
{
    auto tin = std::make_unique<ScTIN>();
    tin->quiet = 1;
    const double step = 10.0 / cells;
    auto at = [&](int i, int j) { return ScXYZ{i * step, j * step, z(i * step, j * step)}; };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
        {
            const ScXYZ a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (rising)
            {
                EXPECT_GT(tin->AddTriangleFromCoordinates(a, b, c, 0), 0);
                EXPECT_GT(tin->AddTriangleFromCoordinates(a, c, d, 0), 0);
            }
            else
            {
                EXPECT_GT(tin->AddTriangleFromCoordinates(a, b, d, 0), 0);
                EXPECT_GT(tin->AddTriangleFromCoordinates(b, c, d, 0), 0);
            }
        }
    return tin;
}

// Loads polygon 1 (reference, projected) and polygon 2 (compared) directly.
TrianglePairWork Polygons(const std::vector<ScXYZ>& reference, const std::vector<double>& compared)
{
    TrianglePairWork work;
    TrianglePairWork::Init(work);
    work.count1 = work.count2 = int(reference.size());
    for (size_t i = 0; i < reference.size(); ++i)
    {
        work.polygon1[i] = reference[i];
        work.polygon2[i] = {reference[i].x, reference[i].y, compared[i]};
    }
    return work;
}

} // namespace

TEST(SurfaceComparison, VolumesOfDifferentlyTriangulatedSurfaces)
{
    // Flat ground against a plane crossing it at x = 5: 125 m^3 on each side,
    // whatever triangles the two surfaces happen to have.
    auto flat = Surface(4, true, [](double, double) { return 1.0; });
    auto tilted = Surface(7, false, [](double x, double) { return x - 4.0; });
    double below = -1, above = -1;
    VolumeSettings settings;
    settings.trackExtremes = 1;
    ScTIN difference;
    ASSERT_EQ(SurfaceComparison::Compare(*flat, *tilted, &below, &above, &difference, nullptr, &settings), 1);
    EXPECT_NEAR(below, 125.0, 1e-6);
    EXPECT_NEAR(above, 125.0, 1e-6);
    EXPECT_NEAR(settings.areaTotal, 100.0, 1e-6);
    EXPECT_NEAR(settings.lowestPoint.z, -5.0, 1e-9);
    EXPECT_NEAR(settings.highestPoint.z, 5.0, 1e-9);

    // The difference surface is the compared surface minus the reference.
    ASSERT_GT(difference.TriangleCount(), 0);
    EXPECT_NEAR(difference.ElevationAtPoint({2.5, 7.0, 0}), -2.5, 1e-6);
    EXPECT_NEAR(difference.ElevationAtPoint({8.0, 1.5, 0}), 3.0, 1e-6);

    // The summary splits the triangles crossing zero along the zero line.
    settings.factorAbove = 2.0;
    ASSERT_EQ(SummariseDifferenceSurface(difference, &settings), 1);
    EXPECT_NEAR(settings.volumeAbove, 250.0, 1e-6);
    EXPECT_NEAR(settings.volumeBelow, 125.0, 1e-6);
    EXPECT_NEAR(settings.areaAbove, 50.0, 1e-6);
    EXPECT_NEAR(settings.areaBelow, 50.0, 1e-6);
    EXPECT_NEAR(settings.areaTotal, 100.0, 1e-6);
    EXPECT_EQ(SummariseDifferenceSurface(difference, nullptr), 0);
}

TEST(SurfaceComparison, RaisedSurfaceOffsetAndEmptyInputs)
{
    auto low = Surface(3, true, [](double, double) { return 100.0; });
    auto high = Surface(5, false, [](double x, double y) { return 102.0 + 0.01 * (x - y); });
    double below = -1, above = -1;
    ASSERT_EQ(SurfaceComparison::Compare(*low, *high, &below, &above), 1);
    EXPECT_NEAR(above, 200.0, 1e-6);
    EXPECT_NEAR(below, 0.0, 1e-9);

    // The plan offset moves what the difference surface receives.
    const double offset[2] = {1000.0, 2000.0};
    ScTIN difference;
    SurfaceComparison::Compare(*low, *high, &below, &above, &difference, offset);
    ScXYZ min, max;
    ASSERT_TRUE(difference.Extent(min, max));
    EXPECT_NEAR(min.x, 1000.0, 1e-9);
    EXPECT_NEAR(max.y, 2010.0, 1e-9);

    ScTIN empty;
    EXPECT_EQ(SurfaceComparison::Compare(*low, empty, &below, &above), 0);
    EXPECT_EQ(SurfaceComparison::Compare(empty, *low, &below, &above), 0);
    EXPECT_EQ(below, 0.0);
    EXPECT_EQ(above, 0.0);
}

TEST(SurfaceComparison, QualityCheckLeavesTrianglesToTriangulation)
{
    auto flat = Surface(5, true, [](double, double) { return 0.0; });
    auto bumpy = Surface(6, false, [](double x, double y) { return std::sin(x) + std::cos(y) + 3.0; });
    VolumeSettings settings;
    settings.checkTriangleQuality = 1;
    settings.minEdgeLength = 0.5;
    ScTIN difference;
    double below = 0, above = 0;
    SurfaceComparison::Compare(*flat, *bumpy, &below, &above, &difference, nullptr, &settings);
    EXPECT_GT(difference.PointCount(), 0);
    EXPECT_EQ(difference.TriangleCount(), 0);
}

TEST(DifferenceBookkeeping, FanAreasBySignOfDifference)
{
    const std::vector<ScXYZ> square{{0, 0, 10}, {2, 0, 10}, {2, 2, 10}, {0, 2, 10}};
    struct Case
    {
        std::vector<double> compared;
        double VolumeSettings::*area;
    } cases[] = {
        {{11, 12, 13, 11}, &VolumeSettings::areaAbove},
        {{9, 8, 9.5, 9}, &VolumeSettings::areaBelow},
        {{10.00005, 9.99995, 10, 10}, &VolumeSettings::areaLevel},
        {{9, 11, 11, 11}, &VolumeSettings::areaLevel}, // mixed signs
    };
    for (const Case& c : cases)
    {
        TrianglePairWork work = Polygons(square, c.compared);
        VolumeSettings settings;
        double below = 0, above = 0;
        AccumulatePrism(work, &below, &above, nullptr, nullptr, &settings);
        EXPECT_NEAR(settings.*c.area, 4.0, 1e-12);
        EXPECT_NEAR(settings.areaTotal, 4.0, 1e-12);
        EXPECT_NEAR(settings.areaAbove + settings.areaBelow + settings.areaLevel, 4.0, 1e-12);
    }
}

TEST(DifferenceBookkeeping, SummarySplitsAlongZeroLine)
{
    ScTIN difference;
    ASSERT_GT(difference.AddTriangleFromCoordinates({0, 0, -1}, {2, 0, 1}, {0, 2, 1}, 0), 0);
    VolumeSettings settings;
    ASSERT_EQ(SummariseDifferenceSurface(difference, &settings), 1);
    EXPECT_NEAR(settings.areaBelow, 0.5, 1e-12);
    EXPECT_NEAR(settings.areaAbove, 1.5, 1e-12);
    EXPECT_NEAR(settings.areaTotal, 2.0, 1e-12);
}

TEST(DifferenceBookkeeping, ExtremesTrackedOnlyWhenAsked)
{
    VolumeSettings settings;
    TrackExtremeDifference(&settings, 1, 1, 5.0, nullptr);
    EXPECT_EQ(settings.firstExtreme, 1);

    settings.trackExtremes = 1;
    const double offset[2] = {100, 200};
    TrackExtremeDifference(&settings, 1, 1, 0.5, offset);
    EXPECT_EQ(settings.lowestPoint.x, 101);
    EXPECT_EQ(settings.highestPoint.y, 201);
    TrackExtremeDifference(&settings, 2, 2, -1.0, nullptr);
    TrackExtremeDifference(&settings, 3, 3, 2.0, nullptr);
    EXPECT_EQ(settings.lowestPoint.z, -1.0);
    EXPECT_EQ(settings.lowestPoint.x, 2);
    EXPECT_EQ(settings.highestPoint.z, 2.0);
    EXPECT_EQ(settings.highestPoint.x, 3);

    // A prism on a reference projected to exactly 0 leaves the extremes alone.
    VolumeSettings fresh;
    fresh.trackExtremes = 1;
    TrianglePairWork work = Polygons({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {4, 4, 4});
    double below = 0, above = 0;
    AccumulatePrism(work, &below, &above, nullptr, nullptr, &fresh);
    EXPECT_EQ(fresh.firstExtreme, 1);
}

TEST(DifferenceBookkeeping, TriangleQualityTests)
{
    struct Case
    {
        ScXYZ a, b, c;
        int accepted;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 1}, {0, 10, 2}, 1},    {{0, 0, 0}, {0.5, 0, 0}, {0, 10, 2}, 0}, // short edge
        {{0, 0, 0}, {10, 0.1, 1}, {20, 0, 2}, 0},  // low height on the longest edge
        {{0, 0, 0}, {10, 0, 0.05}, {0, 10, 0}, 0}, // flat
        {{0, 0, 0}, {100, 0, 1}, {0, 1.2, 0}, 0},  // edge ratio
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptDifferenceTriangle(c.a, c.b, c.c, 1.0, 1.0, 50.0, 0.1), c.accepted)
            << c.b.x << "," << c.b.y;
}

TEST(SurfaceVolumes, AgainstPlaneAndSurface)
{
    auto square = Surface(3, true, [](double, double) { return 10.0; });
    struct Case
    {
        double plane, above, below;
    } cases[] = {{0.0, 0.0, 1000.0}, {20.0, 1000.0, 0.0}, {10.0, 0.0, 0.0}};
    for (const Case& c : cases)
    {
        ScTIN result;
        double above = -1, below = -1;
        ASSERT_EQ(result.ComputeVolumes(nullptr, *square, c.plane, &above, &below, 0, nullptr), 1);
        EXPECT_NEAR(above, c.above, 1e-6) << c.plane;
        EXPECT_NEAR(below, c.below, 1e-6) << c.plane;
        EXPECT_NEAR(result.ElevationAtPoint({3.3, 6.1, 0}), 10.0 - c.plane, 1e-9) << c.plane;
    }

    // Far from the origin, as grid coordinates are, the prisms still close.
    auto far1 = Surface(4, true, [](double x, double) { return 50.0 + 0.3 * x; });
    auto far2 = Surface(6, false, [](double, double y) { return 52.0 + 0.1 * y; });
    for (auto* tin : {far1.get(), far2.get()})
        for (int32_t id = 1; id <= tin->points->count; ++id)
            if (ScPoint* p = tin->Point(id))
                tin->MovePoint(id, {p->x + 500000.0, p->y + 6800000.0, p->z});
    ScTIN difference;
    VolumeSettings settings;
    settings.factorAbove = 0.5;
    double above = -1, below = -1;
    ASSERT_EQ(difference.ComputeVolumes(far1.get(), *far2, 0, &above, &below, 0, &settings), 1);
    // second - first = 2 + 0.1y - 0.3x, integrated over the square.
    // Where it is positive the first lies below: exact integral of the
    // positive and negative parts, by fine sampling.
    double positive = 0, negative = 0;
    const int steps = 2000;
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j)
        {
            const double x = (i + 0.5) * 10.0 / steps, y = (j + 0.5) * 10.0 / steps;
            const double d = 2 + 0.1 * y - 0.3 * x;
            (d > 0 ? positive : negative) += std::fabs(d) * 100.0 / steps / steps;
        }
    EXPECT_NEAR(above, negative, 1e-3);
    EXPECT_NEAR(below, 0.5 * positive, 1e-3);
    EXPECT_NEAR(difference.ElevationAtPoint({500002.0, 6800007.0, 0}), 2 + 0.7 - 0.6, 1e-6);

    // Identical surfaces: nothing between them, a difference of zero.
    ScTIN same;
    ASSERT_EQ(same.ComputeVolumes(far1.get(), *far1, 0, &above, &below, 0, nullptr), 1);
    EXPECT_NEAR(above, 0.0, 1e-9);
    EXPECT_NEAR(below, 0.0, 1e-9);
    EXPECT_NEAR(same.ElevationAtPoint({500005.5, 6800001.5, 0}), 0.0, 1e-9);

    ScTIN empty, unused;
    EXPECT_EQ(unused.ComputeVolumes(far1.get(), empty, 0, &above, &below, 0, nullptr), 0);
}
