#include "surface/SurfaceClone.h"

#include "surface/ScTIN.h"

#include <gtest/gtest.h>

using namespace zyvant::surface;

TEST(SurfaceClone, AttributesFollowTheGroundAcrossARebuild)
{
    ScTIN source;
    source.quiet = 1;
    const int32_t a = source.AddPoint({0, 0, 1});
    const int32_t gone = source.AddPoint({50, 50, 0});
    const int32_t b = source.AddPoint({10, 0, 2});
    const int32_t c = source.AddPoint({10, 10, 3});
    const int32_t d = source.AddPoint({0, 10, 4});
    source.RemovePoint(gone);
    // Two triangles split on a-c, with different values.
    const int32_t ac = source.AddEdge(a, c);
    const int32_t lower = source.AddTriangle(source.AddEdge(a, b), source.AddEdge(b, c), ac, 0, 1);
    const int32_t upper = source.AddTriangle(ac, source.AddEdge(c, d), source.AddEdge(d, a), 0, 1);
    ASSERT_GT(lower, 0);
    ASSERT_GT(upper, 0);
    source.Triangle(lower)->attribute = 7;
    source.Triangle(upper)->attribute = -3;

    SurfaceClone record(source);
    ASSERT_EQ(record.pointMap.count, 5);
    EXPECT_EQ(record.pointMap.Get(gone), 0);
    EXPECT_NE(record.pointMap.Get(c), 0);
    EXPECT_EQ(record.clone->TriangleCount(), 2);
    EXPECT_EQ(record.clone->Triangle(record.triangleMap.Get(lower))->attribute, 7);

    // Rebuild: each new triangle takes the value of the old one under its
    // centre; one beyond the old ground keeps its own.
    source.RemoveTriangle(lower, 1);
    source.RemoveTriangle(upper, 1);
    const int32_t north = source.AddTriangleFromCoordinates({0, 10, 4}, {0, 5, 2}, {3, 9, 3}, 0);
    const int32_t south = source.AddTriangleFromCoordinates({5, 0, 1}, {10, 0, 2}, {10, 4, 3}, 0);
    const int32_t beyond = source.AddTriangleFromCoordinates({20, 0, 0}, {30, 0, 0}, {20, 10, 0}, 0);
    ASSERT_GT(north, 0);
    ASSERT_GT(south, 0);
    ASSERT_GT(beyond, 0);
    source.Triangle(beyond)->attribute = 99;
    CopyTriangleAttributesBack(record, source);
    EXPECT_EQ(source.Triangle(north)->attribute, -3);
    EXPECT_EQ(source.Triangle(south)->attribute, 7);
    EXPECT_EQ(source.Triangle(beyond)->attribute, 99);

    record.clone.reset();
    source.Triangle(south)->attribute = 5;
    CopyTriangleAttributesBack(record, source);
    EXPECT_EQ(source.Triangle(south)->attribute, 5);
}
