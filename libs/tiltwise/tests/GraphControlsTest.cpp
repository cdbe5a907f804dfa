#include "TiltwiseTestSupport.h"
#include "tiltwise/GraphDial.h"
#include "tiltwise/GraphMagnetic.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/Folders.h>
#include <platform/Window.h>
#include <platform/controls/CommonControls.h>

namespace
{
constexpr const wchar_t* kParentClass = L"TiltwiseTestParent";

HWND makeParent()
{
    static bool registered = []
    {
        RegisterControlClasses();
        WNDCLASSW wc{};
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = kParentClass;
        RegisterClassW(&wc);
        return true;
    }();
    (void)registered;
    return CreateWindowExW(0, kParentClass, L"", WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr, nullptr,
                           nullptr);
}

// Each test keeps its view files in a folder of its own.
class GraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_ = TestFolder();
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        dir_ = Folders::DataRoot();
        std::filesystem::create_directories(dir_);
        parent_ = makeParent();
        ASSERT_NE(parent_, nullptr);
        parentWnd_.Attach(parent_);
    }
    void TearDown() override
    {
        parentWnd_.Detach();
        DestroyWindow(parent_);
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    // A graph whose client area is exactly w x h.
    template <class Graph> void createSized(Graph& graph, int w, int h)
    {
        Graph probe;
        probe.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, &parentWnd_, 0);
        RECT client;
        probe.GetClientRect(&client);
        const int border = 100 - client.right;
        probe.DestroyWindow();
        graph.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, w + border, h + border}, &parentWnd_,
                     0);
    }
    std::filesystem::path home_;
    std::filesystem::path dir_;
    HWND parent_ = nullptr;
    CWnd parentWnd_;
};

TEST_F(GraphTest, FitWritesTheViewToTheDataRoot)
{
    CGraphMagnetic_XY graph;
    EXPECT_EQ(graph.GetOrigin().x, -500);
    EXPECT_EQ(graph.GetScale(), 2.5);
    createSized(graph, 200, 100);
    graph.AddTrackPoint(0, 0, 0);
    graph.ZoomAll(); // one point: nothing
    EXPECT_FALSE(std::filesystem::exists(dir_ / "GraphMagnetic_XY.cfg"));
    graph.AddTrackPoint(300, 150, 0);
    graph.ZoomAll();
    EXPECT_DOUBLE_EQ(graph.GetScale(), 2.25);
    EXPECT_EQ(graph.GetOrigin().x, -74);
    EXPECT_EQ(graph.GetOrigin().y, -37);
    std::ifstream in(dir_ / "GraphMagnetic_XY.cfg", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "GRAPHMAGNETIC_XY:-74, -37, 2.250000,\r\n");
    CGraphMagnetic_XY again;
    EXPECT_EQ(again.GetOrigin().x, -74);
    EXPECT_DOUBLE_EQ(again.GetScale(), 2.25);
    // The other graph keeps its own file and defaults.
    CGraphMagnetic_XZ xz;
    EXPECT_EQ(xz.GetOrigin().x, 0);
    EXPECT_EQ(xz.GetScale(), 3.0);
}

// The view file is read whole: a tag behind a long damaged start is found.
TEST_F(GraphTest, LongOrDamagedViewFiles)
{
    std::ofstream(dir_ / "GraphMagnetic_XZ.cfg", std::ios::binary)
        << std::string(5000, '#') << "GRAPHMAGNETIC_XZ:12, , 4.5\r\n";
    CGraphMagnetic_XZ graph;
    EXPECT_EQ(graph.GetOrigin().x, 12);
    EXPECT_EQ(graph.GetOrigin().y, 0); // an empty field gives 0
    EXPECT_EQ(graph.GetScale(), 4.5);
    std::ofstream(dir_ / "GraphMagnetic_XY.cfg", std::ios::binary) << "nothing here";
    CGraphMagnetic_XY untouched;
    EXPECT_EQ(untouched.GetOrigin().x, -500);
}

TEST_F(GraphTest, CrossesAndTheOutOfViewFit)
{
    CGraphMagnetic_XY graph;
    createSized(graph, 200, 100);
    graph.AddTrackPoint(-400, -400, 0); // client (40, 60)
    EXPECT_EQ(GetPixel(graph.PlotLayer(), 40, 60), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(graph.PlotLayer(), 42, 60), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(graph.PlotLayer(), 45, 60), RGB(0, 0, 0));
    graph.AddCenterPoint(-300, -400, 0); // client (80, 60)
    EXPECT_EQ(GetPixel(graph.PlotLayer(), 80, 60), RGB(255, 0, 0));
    // Ten points outside the view change nothing; the eleventh fits it.
    for (int i = 0; i < 10; ++i)
        graph.AddTrackPoint(5000 + i, 5000, 0);
    EXPECT_EQ(graph.GetScale(), 2.5);
    graph.AddTrackPoint(6000, 6000, 0);
    EXPECT_NE(graph.GetScale(), 2.5);
    UpdateWindow(graph.m_hWnd); // paints from the two layers
    graph.Clear();
    EXPECT_TRUE(graph.Track().empty());
    EXPECT_EQ(GetPixel(graph.PlotLayer(), 40, 60), RGB(0, 0, 0));
}

TEST_F(GraphTest, CompassGeometryMarksAndPointerShading)
{
    HWND stat = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 10, 105, 105, parent_, nullptr,
                                nullptr, nullptr);
    RECT client;
    GetClientRect(stat, &client);
    ASSERT_EQ(client.right, 105);
    CGraphCompass compass;
    compass.SetValue(45); // before the first paint: stored only
    EXPECT_EQ(compass.GetValue(), 45.0);
    ASSERT_TRUE(compass.SubclassWindow(stat));
    compass.Invalidate();
    UpdateWindow(stat);
    ASSERT_TRUE(compass.HasBackground());
    EXPECT_EQ(compass.Size(), 100);
    EXPECT_EQ(compass.Unit(), 1);
    EXPECT_EQ(compass.RadiusOuter(), 50);
    EXPECT_EQ(compass.RadiusMiddle(), 48);
    EXPECT_EQ(compass.RadiusInner(), 44);
    compass.SetFix(30);
    compass.SetFix(30);
    compass.SetFix(400); // any heading is a mark
    EXPECT_EQ(compass.Fixes().size(), 2u);
    compass.ClearFix();
    EXPECT_TRUE(compass.Fixes().empty());
    EXPECT_FALSE(CGraphCompass::ShadowOnLeft(90));
    EXPECT_TRUE(CGraphCompass::ShadowOnLeft(90.5));
    EXPECT_TRUE(CGraphCompass::ShadowOnLeft(370));
    compass.SetMeterBackColor(RGB(1, 2, 3));
    EXPECT_FALSE(compass.HasBackground()); // rebuilt at the next paint
    UpdateWindow(stat);
    EXPECT_TRUE(compass.HasBackground());
    compass.UnsubclassWindow();
}

TEST_F(GraphTest, TiltScalesRangesAndHeights)
{
    HWND left = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 180, parent_, nullptr,
                                nullptr, nullptr);
    HWND right = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 70, 0, 60, 180, parent_, nullptr,
                                 nullptr, nullptr);
    CGraphIncline_Left l;
    CGraphIncline_Right r;
    ASSERT_TRUE(l.SubclassWindow(left));
    ASSERT_TRUE(r.SubclassWindow(right));
    l.Invalidate();
    r.Invalidate();
    UpdateWindow(left);
    UpdateWindow(right);
    ASSERT_EQ(l.InnerFrame().bottom - l.InnerFrame().top, 180);
    l.SetValue(30);
    l.SetValue(200);
    EXPECT_EQ(l.GetValue(), 30.0);
    r.SetValue(100);
    EXPECT_EQ(r.GetValue(), 0.0);
    r.SetValue(270);
    EXPECT_EQ(r.GetValue(), 270.0);
    EXPECT_EQ(l.HeightOf(180), l.InnerFrame().top);
    EXPECT_EQ(r.HeightOf(180), r.InnerFrame().top);
    EXPECT_EQ(l.HeightOf(90), r.HeightOf(270));
    EXPECT_EQ(l.HeightOf(45), l.InnerFrame().bottom - 45);
    l.SetFix(190);
    l.SetFix(90);
    EXPECT_EQ(l.Fixes(), std::vector<int32_t>{90});
    l.UnsubclassWindow();
    r.UnsubclassWindow();
}
} // namespace
