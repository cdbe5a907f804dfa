#include "surface/ScPointTree.h"

#include "surface/ScTIN.h"

#include <gtest/gtest.h>

using namespace zyvant::surface;

namespace
{

// A point stored without a search is indexed like any other: later searches
// and adds within the tolerance find it, whether or not the index was sized.
TEST(ScPointTree, UnmatchedPointsAreIndexed)
{
    for (const size_t reserved : {size_t(0), size_t(1000)})
    {
        ScPointTree tree(3, 40, 1e-3);
        if (reserved)
            tree.ReserveIndex(reserved);
        auto* p = new ScPoint(10.0, 20.0, 5.0);
        const int32_t id = tree.AddUnmatched(p);
        ASSERT_EQ(id, 1) << reserved;
        EXPECT_EQ(p->id, 1);
        EXPECT_EQ(tree.FindPointAt(10.0 + 1e-5, 20.0, 5.0, 1e-4), id);
        auto* q = new ScPoint(10.0, 20.0 + 1e-5, 5.0);
        EXPECT_EQ(tree.AddPoint(q, 1e-4), id);
        delete q;
        auto* r = new ScPoint(11.0, 20.0, 5.0);
        EXPECT_EQ(tree.AddUnmatched(r), 2);
        EXPECT_EQ(tree.FindPointAt(11.0, 20.0, 5.0, 1e-4), 2);
        EXPECT_EQ(tree.AddUnmatched(nullptr), 0);
    }
}

// Adding to a surface still merges a position within the tolerance of a
// stored point and keeps apart one just outside it.
TEST(ScPointTree, SurfaceAddsMergeWithinTolerance)
{
    ScTIN tin;
    tin.quiet = 1;
    const double tol = tin.tolerance;
    const int32_t a = tin.AddPoint({100.0, 200.0, 3.0});
    ASSERT_GT(a, 0);
    EXPECT_EQ(tin.AddPoint({100.0 + 0.5 * tol, 200.0, 3.0}), a);
    EXPECT_NE(tin.AddPoint({100.0 + 3.0 * tol, 200.0, 3.0}), a);
    EXPECT_EQ(tin.PointCount(), 2);
}

} // namespace
