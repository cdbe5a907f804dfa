#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <zyvantaid/ZoomHistory.h>

namespace
{
ZoomRecord Window(double x1, double y1, double x2, double y2)
{
    ZoomRecord z{};
    z.x1 = x1;
    z.y1 = y1;
    z.x2 = x2;
    z.y2 = y2;
    return z;
}

// A history held as the map holds it: the head and tail pointers.
class ZoomHistoryTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        freeZoomlist(&head, &tail, nullptr);
        EXPECT_EQ(head, nullptr);
        EXPECT_EQ(tail, nullptr);
    }

    // Appends windows of width 10 + i, the i-th at x1 = i.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ZoomRecord z = Window(i, 0.0, i + 10.0 + i, 20.0);
            double side = 0.0;
            saveLastZoom(&head, &tail, &z, &side);
        }
    }

    std::vector<ZoomRecord*> Nodes() const
    {
        std::vector<ZoomRecord*> nodes;
        for (ZoomRecord* z = head; z != nullptr; z = z->next)
            nodes.push_back(z);
        return nodes;
    }

    // The history is a proper list whose last node is the tail.
    void ExpectConsistent() const
    {
        if (head == nullptr)
        {
            EXPECT_EQ(tail, nullptr);
            return;
        }
        const auto nodes = Nodes();
        EXPECT_EQ(nodes.back(), tail);
        EXPECT_EQ(tail->next, nullptr);
    }

    ZoomRecord* head = nullptr;
    ZoomRecord* tail = nullptr;
};

TEST_F(ZoomHistoryTest, SaveReportsTheSmallerSide)
{
    struct Case
    {
        ZoomRecord window;
        int result;
        double side; // expected smaller side; -1: left untouched
        int count;   // windows held afterwards
    };
    const Case cases[] = {
        {Window(0, 0, 4, 10), 1, 4.0, 1},    // narrower than high
        {Window(10, 0, 0, 3), 1, 3.0, 2},    // corners in any order
        {Window(0, 0, 9, 0), 1, 3.0, 2},     // degenerate: not stored, the previous newest is measured
        {Window(2, 2, 2, 5), 1, 3.0, 2},     // degenerate the other way
        {Window(0, 0, 5, 0.5), 0, -1.0, 3},  // smaller side below 1.0
        {Window(3, 3, 3, 8), 0, -1.0, 3},    // degenerate after it: still below 1.0
        {Window(0, 0, 2, 2), 1, 2.0, 4},     // square
        {Window(0, 0, 1.0, 7), 1, 1.0, 5},   // smaller side exactly 1.0
        {Window(0, 0, 0.99, 7), 0, -1.0, 6}, // just below
    };
    for (const auto& c : cases)
    {
        double side = -1.0;
        EXPECT_EQ(saveLastZoom(&head, &tail, &c.window, &side) != 0, c.result != 0);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(numberOfZoom(head), c.count);
    }

    // Empty history, no window.
    freeZoomlist(&head, &tail, nullptr);
    double side = -1.0;
    const ZoomRecord degenerate = Window(3, 3, 3, 8);
    EXPECT_EQ(saveLastZoom(&head, &tail, &degenerate, &side), 0);
    EXPECT_EQ(saveLastZoom(&head, &tail, nullptr, &side), 0);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(side, -1.0);
}

TEST_F(ZoomHistoryTest, SavedWindowIsACopy)
{
    ZoomRecord z = Window(1, 2, 30, 40);
    z.extraX = 7.0;
    z.extraY = 8.0;
    z.next = &z;
    double side = 0.0;
    ASSERT_NE(saveLastZoom(&head, &tail, &z, &side), 0);
    EXPECT_EQ(side, 29.0);
    ASSERT_NE(tail, &z);
    EXPECT_EQ(tail->x1, 1.0);
    EXPECT_EQ(tail->y2, 40.0);
    EXPECT_EQ(tail->extraX, 7.0);
    EXPECT_EQ(tail->extraY, 8.0);
    EXPECT_EQ(tail->next, nullptr);
}

TEST_F(ZoomHistoryTest, FullHistoryDropsTheOldestHalf)
{
    Fill(100);
    ASSERT_EQ(numberOfZoom(head), 100);
    ZoomRecord z = Window(500, 0, 520, 20);
    double side = 0.0;
    EXPECT_NE(saveLastZoom(&head, &tail, &z, &side), 0);
    EXPECT_EQ(numberOfZoom(head), 51);
    EXPECT_EQ(head->x1, 50.0); // windows 0 to 49 are gone
    EXPECT_EQ(tail->x1, 500.0);
    ExpectConsistent();

    // 99 windows: nothing is dropped.
    freeZoomlist(&head, &tail, nullptr);
    Fill(99);
    saveLastZoom(&head, &tail, &z, &side);
    EXPECT_EQ(numberOfZoom(head), 100);
    EXPECT_EQ(head->x1, 0.0);
}

TEST_F(ZoomHistoryTest, GetAndFreeTheNewest)
{
    ZoomRecord out = Window(-1, -1, -1, -1);
    EXPECT_EQ(getLastZoom(&head, &tail, &out), 0);
    EXPECT_EQ(freeLastZoomNow(&head, &tail), 0);

    Fill(3);
    ASSERT_EQ(getLastZoom(&head, &tail, &out), 1);
    EXPECT_EQ(out.x1, 2.0);
    EXPECT_EQ(getLastZoom(&head, &tail, nullptr), 0);

    EXPECT_EQ(freeLastZoomNow(&head, &tail), 1);
    EXPECT_EQ(numberOfZoom(head), 2);
    EXPECT_EQ(tail->x1, 1.0);
    ExpectConsistent();
    EXPECT_EQ(freeLastZoomNow(&head, &tail), 1);
    EXPECT_EQ(freeLastZoomNow(&head, &tail), 1); // a one-window history empties
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(tail, nullptr);
    EXPECT_EQ(freeLastZoomNow(&head, &tail), 0);
}

TEST_F(ZoomHistoryTest, FreeListGivesTheNewestWindow)
{
    Fill(2);
    tail->extraX = 5.0;
    ZoomRecord out = Window(0, 0, 0, 0);
    ZoomRecord other{};
    out.next = &other;
    freeZoomlist(&head, &tail, &out);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(tail, nullptr);
    EXPECT_EQ(out.x1, 1.0);
    EXPECT_EQ(out.extraX, 1.0);
    EXPECT_EQ(out.extraY, 1.0);
    EXPECT_EQ(out.next, nullptr);

    // An empty history leaves out alone.
    out = Window(9, 9, 9, 9);
    freeZoomlist(&head, &tail, &out);
    EXPECT_EQ(out.x1, 9.0);
}

TEST_F(ZoomHistoryTest, ResetToAMark)
{
    Fill(5);
    ZoomRecord out{};
    ZoomRecord* mark = Nodes()[2];
    ResetZoomBackOsnap(&head, &tail, mark, &out);
    EXPECT_EQ(numberOfZoom(head), 3);
    EXPECT_EQ(tail, mark);
    EXPECT_EQ(out.x1, 2.0);
    ExpectConsistent();

    // The head as mark: Osnap keeps it, ResetZoomBack empties the history.
    ResetZoomBackOsnap(&head, &tail, head, nullptr);
    EXPECT_EQ(numberOfZoom(head), 1);
    EXPECT_EQ(tail, head);
    Fill(3);
    out.x1 = -7.0;
    ResetZoomBack(&head, &tail, head, &out);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(tail, nullptr);
    EXPECT_EQ(out.x1, -7.0);

    // A mark after the head behaves as with Osnap; no mark empties the history.
    Fill(4);
    ResetZoomBack(&head, &tail, Nodes()[1], &out);
    EXPECT_EQ(numberOfZoom(head), 2);
    EXPECT_EQ(out.x1, 1.0);
    ExpectConsistent();
    ResetZoomBack(&head, &tail, nullptr, &out);
    EXPECT_EQ(head, nullptr);

    // A mark that is not in the history changes nothing.
    Fill(3);
    ZoomRecord stranger = Window(0, 0, 1, 1);
    out.x1 = -7.0;
    ResetZoomBack(&head, &tail, &stranger, &out);
    ResetZoomBackOsnap(&head, &tail, &stranger, &out);
    ResetZoomBackOsnap(&head, &tail, nullptr, &out);
    EXPECT_EQ(numberOfZoom(head), 3);
    EXPECT_EQ(out.x1, -7.0);
}

TEST_F(ZoomHistoryTest, RemoveBetweenMarkAndNewest)
{
    Fill(6);
    const auto nodes = Nodes();
    RemoveZoomBackOsnap(&head, &tail, nodes[1]);
    ASSERT_EQ(numberOfZoom(head), 3);
    EXPECT_EQ(nodes[1]->next, tail);
    EXPECT_EQ(tail->x1, 5.0);
    ExpectConsistent();

    // The newest as mark (which would link it to itself), no mark, a stranger.
    RemoveZoomBackOsnap(&head, &tail, tail);
    ZoomRecord stranger = Window(0, 0, 1, 1);
    RemoveZoomBackOsnap(&head, &tail, &stranger);
    RemoveZoomBackOsnap(&head, &tail, nullptr);
    EXPECT_EQ(numberOfZoom(head), 3);
    EXPECT_EQ(stranger.next, nullptr);
    ExpectConsistent();
}

TEST_F(ZoomHistoryTest, CopyInitializeAndCheck)
{
    ZoomRecord a = Window(1, 2, 3, 4);
    a.extraX = 5;
    a.extraY = 6;
    ZoomRecord b{};
    b.next = &a;
    EXPECT_EQ(CopyZoomStruct(&a, &b), &a);
    EXPECT_EQ(b.x2, 3.0);
    EXPECT_EQ(b.extraY, 6.0);
    EXPECT_EQ(b.next, &a); // the link is not copied
    EXPECT_EQ(CopyZoomStruct(&a, nullptr), &a);
    EXPECT_EQ(CopyZoomStruct(nullptr, &b), nullptr);

    ZoomRecord* slot = nullptr;
    InitializeLastZoomPrevScUsed(&slot, 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->x1, 0.0);
    EXPECT_EQ(slot->next, nullptr);
    slot->x1 = 4.0;
    InitializeLastZoomPrevScUsed(&slot, 0);
    EXPECT_EQ(slot->x1, 0.0);
    free(slot);
    slot = nullptr;
    InitializeLastZoomPrevScUsed(&slot, 0);
    EXPECT_EQ(slot, nullptr);
    InitializeLastZoomPrevScUsed(nullptr, 1);

    EXPECT_TRUE(CheckStructs_(5, sizeof(ZoomRecord)));
    EXPECT_FALSE(CheckStructs_(5, sizeof(ZoomRecord) + 4));
    EXPECT_TRUE(CheckStructs_(0, sizeof(DrawList)));
    EXPECT_FALSE(CheckStructs_(0, sizeof(DrawList) - 8));
    EXPECT_TRUE(CheckStructs_(1, 32));
    EXPECT_TRUE(CheckStructs_(2, 8));
    EXPECT_TRUE(CheckStructs_(3, 4));
    EXPECT_TRUE(CheckStructs_(4, 8));
    EXPECT_FALSE(CheckStructs_(3, 8));
    EXPECT_TRUE(CheckStructs_(6, 12345));
    EXPECT_TRUE(CheckStructs_(-1, 0));
}

// ---------------------------------------------------------------------------
// Fitting windows.

void ExpectWindow(const ZoomRecord& z, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(z.x1, x1, 1e-9);
    EXPECT_NEAR(z.y1, y1, 1e-9);
    EXPECT_NEAR(z.x2, x2, 1e-9);
    EXPECT_NEAR(z.y2, y2, 1e-9);
}

TEST(ZoomFitTest, FixOldZoomWidensToTheViewRatio)
{
    ZoomRecord z = Window(0, 0, 10, 10);
    FixOldZoom(&z, 200, 100); // ratio 2: wider
    ExpectWindow(z, -5, 0, 15, 10);
    z = Window(0, 0, 10, 10);
    FixOldZoom(&z, 100, 200); // ratio 0.5: higher
    ExpectWindow(z, 0, -5, 10, 15);
    z = Window(0, 0, 20.00001, 10);
    FixOldZoom(&z, 200, 100); // within 0.0001 of the ratio: left alone
    ExpectWindow(z, 0, 0, 20.00001, 10);
    z = Window(0, 0, 0, 0);
    FixOldZoom(&z, 200, 100); // no size: nothing to fit
    ExpectWindow(z, 0, 0, 0, 0);
    z = Window(0, 0, 10, 10);
    FixOldZoom(&z, 200, 0); // no view
    ExpectWindow(z, 0, 0, 10, 10);
    FixOldZoom(nullptr, 200, 100);
}

struct PointList
{
    std::vector<DrawList> nodes;
    CadLayer off{};

    PointList(std::initializer_list<std::pair<double, double>> points)
    {
        for (const auto& p : points)
        {
            DrawList d{};
            d.x = p.first;
            d.y = p.second;
            d.labelKind = 2;
            nodes.push_back(d);
        }
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            nodes[i].next = &nodes[i + 1];
    }
    DrawList* first() { return &nodes[0]; }
};

TEST(ZoomFitTest, ZoomAroundTheLastPoints)
{
    PointList list{{0, 0}, {100, 100}, {10, 0}, {20, 10}};
    ZoomRecord z = Window(0, 0, 1, 1);
    // All points: box (0,0)-(100,100), square view, margin 0.4.
    ZoomLsPoints(list.first(), 10, &z, 100, 100);
    ExpectWindow(z, -40, -40, 140, 140);
    // The last two: box (10,0)-(20,10).
    ZoomLsPoints(list.first(), 2, &z, 100, 100);
    ExpectWindow(z, 6, -4, 24, 14);
    // A view twice as wide: (5,0)-(25,10), then the margin.
    ZoomLsPoints(list.first(), 2, &z, 200, 100);
    ExpectWindow(z, -3, -4, 33, 14);
    // Nothing chosen (count 0 keeps no node): the window stays.
    ZoomLsPoints(list.first(), 0, &z, 200, 100);
    ExpectWindow(z, -3, -4, 33, 14);
}

TEST(ZoomFitTest, ZoomLeavesOutNodesThatAreNotShown)
{
    PointList list{{0, 0}, {500, 500}, {600, 600}, {700, 700}, {800, 800}, {10, 10}};
    list.nodes[1].displayState = 3;  // not drawn
    list.nodes[2].labelKind = 4;     // not a point label
    list.nodes[3].layer = &list.off; // layer off
    list.nodes[4].symbolKind = 5;    // left out for a negative count
    CadLayer on{};
    on.on = 1;
    list.nodes[5].layer = &on;
    ZoomRecord z{};
    ZoomLsPoints(list.first(), -100, &z, 100, 100);
    ExpectWindow(z, -4, -4, 14, 14);
    // With a positive count, symbol kind 5 counts again.
    ZoomLsPoints(list.first(), 100, &z, 100, 100);
    ExpectWindow(z, -320, -320, 1120, 1120);
}

TEST(ZoomFitTest, CloseTogetherPointsGiveAUnitWindow)
{
    PointList single{{50, 60}};
    ZoomRecord z{};
    ZoomLsPoints(single.first(), 1, &z, 100, 100);
    ExpectWindow(z, 49.5 - 0.4, 59.5 - 0.4, 50.5 + 0.4, 60.5 + 0.4);

    PointList near{{50, 60}, {50.5, 60.5}}; // diagonal 0.707
    ZoomLsPoints(near.first(), 2, &z, 100, 100);
    ExpectWindow(z, 49.75 - 0.4, 59.75 - 0.4, 50.75 + 0.4, 60.75 + 0.4);

    ZoomLsPoints(nullptr, 5, &z, 100, 100);
    ZoomLsPoints(single.first(), 1, nullptr, 100, 100);
}

TEST(ZoomFitTest, StakeoutKeepsBothPointsInView)
{
    DrawList node{};
    node.x = 100;
    node.y = 200;
    ZoomRecord z{};
    z.extraX = 110;
    z.extraY = 205;
    // Box (100,200)-(110,205), ratio 1: (100,197.5)-(110,207.5), margin 0.2.
    resizeZoomStakeout(&node, &z, 100, 100);
    ExpectWindow(z, 98, 195.5, 112, 209.5);
    EXPECT_EQ(z.extraX, 110.0);

    // Target on the point: the unit window.
    z.extraX = 100;
    z.extraY = 200;
    resizeZoomStakeout(&node, &z, 100, 100);
    ExpectWindow(z, 99.3, 199.3, 100.7, 200.7);
    resizeZoomStakeout(nullptr, &z, 100, 100);
    resizeZoomStakeout(&node, nullptr, 100, 100);
}
} // namespace
