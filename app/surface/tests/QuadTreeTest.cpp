#include "surface/QuadTree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <random>
#include <set>
#include <vector>

using namespace zyvant::surface;

namespace
{

std::vector<QuadTreeBox> RandomBoxes(int n, std::vector<int>& ids)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 1000), size(0, 30);
    ids.resize(size_t(n));
    std::vector<QuadTreeBox> boxes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        ids[size_t(i)] = i;
        const double x = pos(rng), y = pos(rng);
        boxes[size_t(i)] = {x, y, x + size(rng), y + size(rng), &ids[size_t(i)]};
    }
    return boxes;
}

std::set<int> BruteForce(const std::vector<QuadTreeBox>& boxes, const QuadTreeBox& q)
{
    std::set<int> hits;
    for (const QuadTreeBox& b : boxes)
        if (!(q.minX > b.maxX || q.maxX < b.minX || q.minY > b.maxY || q.maxY < b.minY))
            hits.insert(*static_cast<int*>(b.payload));
    return hits;
}

} // namespace

TEST(QuadTree, BothFormsFindExactlyTheOverlappingBoxes)
{
    std::vector<int> ids;
    const std::vector<QuadTreeBox> boxes = RandomBoxes(3000, ids);
    QuadTree tree;
    tree.Build(boxes.data(), int32_t(boxes.size()), 100);
    GrowingQuadTreeIndex index;
    index.Create(int32_t(boxes.size()), 42);
    for (const QuadTreeBox& b : boxes)
        ASSERT_NE(index.Add(b), nullptr);
    EXPECT_EQ(index.Add(boxes[0]), nullptr); // the pool is full

    std::vector<void*> results(boxes.size());
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> pos(-50, 1050), size(0, 200);
    for (int k = 0; k < 50; ++k)
    {
        const double x = pos(rng), y = pos(rng);
        const QuadTreeBox q{x, y, x + size(rng), y + size(rng), nullptr};
        const std::set<int> expected = BruteForce(boxes, q);
        int32_t n = 0;
        EXPECT_EQ(tree.Query(q, results.data(), &n, int32_t(results.size())), 0);
        std::set<int> got;
        for (int32_t i = 0; i < n; ++i)
            got.insert(*static_cast<int*>(results[size_t(i)]));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(size_t(n), expected.size()); // each box once

        EXPECT_EQ(index.Query(q, &n), 0);
        got.clear();
        for (int32_t i = 0; i < n; ++i)
            got.insert(*static_cast<int*>(index.ResultAt(i)->payload));
        EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(index.ResultAt(int32_t(boxes.size()) + 5), nullptr);

    // A caller's full result array: the overflow is reported, never silent.
    const QuadTreeBox all{-1e9, -1e9, 1e9, 1e9, nullptr};
    int32_t n = 0;
    EXPECT_EQ(tree.Query(all, results.data(), &n, 10), int32_t(boxes.size()) - 10);
    EXPECT_EQ(n, 10);
    // The index's own array grows instead.
    GrowingQuadTreeIndex small;
    small.Create(int32_t(boxes.size()), 0);
    for (const QuadTreeBox& b : boxes)
        small.Add(b);
    EXPECT_EQ(small.Query(all, &n), 0);
    EXPECT_EQ(n, int32_t(boxes.size()));
}

TEST(QuadTree, BoxMakersSplitsAndDegenerateBoxes)
{
    QuadTreeBox box;
    SetFromSegment(box, 5, 1, 5, 9, nullptr);
    EXPECT_NEAR(box.maxX - box.minX, 2e-6, 1e-12);
    SetFromPaddedSegment(box, 1, 3, 9, 3, nullptr);
    EXPECT_NEAR(box.maxY - box.minY, 0.0002, 1e-12);
    SetFromArc(box, {1, 0, 0}, {0, 1, 0}, 0.41421356237309503, nullptr);
    EXPECT_NEAR(box.minX, -1, 1e-12);
    EXPECT_NEAR(box.maxY, 1, 1e-12);
    SetFromPoint(box, 2, 3, nullptr);
    EXPECT_DOUBLE_EQ(box.minX, 2 - 0.0001);

    // 101 boxes split the root once; a query touching a box finds it.
    GrowingQuadTree tree;
    std::vector<GrowingQuadTreeBox> boxes(101);
    for (int i = 0; i < 101; ++i)
    {
        SetFromPoint(boxes[size_t(i)], (i % 10) * 10.0, (i / 10) * 10.0, &boxes[size_t(i)]);
        tree.Insert(&boxes[size_t(i)]);
    }
    GrowingQuadTreeBox* found[200];
    int32_t n = 0;
    tree.Query({20.0001, 30.0001, 25, 35, nullptr}, found, &n, 200);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(found[0], &boxes[32]);

    // More identical point boxes than a leaf holds: no endless splitting.
    GrowingQuadTree same;
    std::vector<GrowingQuadTreeBox> points(250);
    for (auto& p : points)
    {
        SetFromTriangle(p, {4, 4, 0}, {4, 4, 0}, {4, 4, 0}, &p);
        same.Insert(&p);
    }
    same.Query({4, 4, 4, 4, nullptr}, found, &n, 200);
    EXPECT_EQ(n, 200);
    QuadTree fixed;
    std::vector<QuadTreeBox> copies(points.begin(), points.end());
    fixed.Build(copies.data(), int32_t(copies.size()), 100);
    void* payloads[300];
    EXPECT_EQ(fixed.Query({3, 3, 5, 5, nullptr}, payloads, &n, 300), 0);
    EXPECT_EQ(n, 250);

    QuadTree empty;
    empty.Build(nullptr, 0, 100);
    EXPECT_EQ(empty.Query({0, 0, 1, 1, nullptr}, payloads, &n, 300), 0);
    EXPECT_EQ(n, 0);
}

TEST(QuadTree, FirstCrossingOfTwoPolylines)
{
    auto list = [](std::initializer_list<ScXYZ> points)
    {
        ScVertex* l = nullptr;
        for (const ScXYZ& p : points)
            l = AppendVertex(&p, l);
        return l;
    };
    ScVertex* road = list({{0, 0, 10}, {10, 0, 20}, {20, 0, 30}});
    ScVertex* fence = list({{15, -5, 0}, {15, 5, 0}, {5, 5, 0}, {5, -5, 0}});
    ScXYZ crossing;
    ASSERT_TRUE(FirstPolylineCrossing(road, fence, crossing, nullptr, false));
    EXPECT_NEAR(crossing.x, 5, 1e-9);
    EXPECT_NEAR(crossing.z, 15, 1e-9); // the first polyline's elevation there

    PolylineQuadTree tree;
    tree.Build(fence, 100);
    EXPECT_EQ(tree.Count(), 3);
    ASSERT_TRUE(FirstPolylineCrossing(road, fence, crossing, &tree, false));
    EXPECT_NEAR(crossing.x, 5, 1e-9);

    // A crossing at a walked segment's start is skipped on request.
    ScVertex* fromStart = list({{5, 0, 0}, {20, 0, 0}});
    ASSERT_TRUE(FirstPolylineCrossing(fromStart, fence, crossing, &tree, true));
    EXPECT_NEAR(crossing.x, 15, 1e-9);

    // An arc segment counts as an arc.
    ScVertex* arc = list({{-1, 0, 0}, {1, 0, 0}});
    arc->bulge = -1; // clockwise half circle over the top: through (0, 1)
    ScVertex* pole = list({{0, 0.5, 0}, {0, 3, 0}});
    ASSERT_TRUE(FirstPolylineCrossing(pole, arc, crossing, nullptr, false));
    EXPECT_NEAR(crossing.y, 1, 1e-9);

    ScVertex* single = list({{0, 0, 0}});
    EXPECT_FALSE(FirstPolylineCrossing(single, fence, crossing, nullptr, false));
    for (ScVertex* l : {road, fence, fromStart, arc, pole, single})
        FreeTinNodeList(l);
}
