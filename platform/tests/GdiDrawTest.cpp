// Lines, fills, shapes, clipping, regions and the life of objects and
// contexts in the drawing layer.
#include "GdiTestSupport.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <platform/Gdi.h>
#include <vector>

TEST(GdiLines, LineToLeavesOutItsEndPointAndPolylineJoinsSegments)
{
    Canvas c(6, 4);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 5, 0);
    POINT previous{};
    MoveToEx(c.dc(), 0, 2, &previous);
    EXPECT_EQ(previous.x, 5); // LineTo moved the current position
    POINT pts[3] = {{0, 2}, {2, 2}, {2, 3}};
    Polyline(c.dc(), pts + 0, 3);
    EXPECT_EQ(c.Picture(), Rows({"#####.", "......", "###...", "......"}));
}

TEST(GdiLines, DiagonalAndSteepLinesStepOnePixelPerRowOrColumn)
{
    Canvas c(5, 5);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 4, 4);
    MoveToEx(c.dc(), 4, 0, nullptr);
    LineTo(c.dc(), 3, 4);
    // Half-way points round away from the start.
    EXPECT_EQ(c.Picture(), Rows({"#...#", ".#..#", "..##.", "...#.", "....."}));
}

TEST(GdiLines, HugeCoordinatesDrawOnlyTheVisiblePart)
{
    Canvas c(4, 3);
    MoveToEx(c.dc(), INT_MIN + 1, 1, nullptr);
    EXPECT_TRUE(LineTo(c.dc(), INT_MAX, 1));
    POINT far[2] = {{-2000000000, -2000000000}, {2000000000, 2000000000}};
    EXPECT_TRUE(Polyline(c.dc(), far, 2));
    EXPECT_EQ(c.Picture(), Rows({"#...", "####", "..#."}));
}

TEST(GdiLines, DashedPenFillsGapsWithBackgroundOnlyWhenOpaque)
{
    Canvas c(30, 2);
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), dash);
    SetBkColor(c.dc(), RGB(255, 0, 0));
    SetBkMode(c.dc(), TRANSPARENT);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 30, 0);
    SetBkMode(c.dc(), OPAQUE);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 30, 1);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc(), 20, 0), RGB(255, 255, 255)); // gap left alone
    EXPECT_EQ(GetPixel(c.dc(), 20, 1), RGB(255, 0, 0));     // gap painted
    EXPECT_EQ(GetPixel(c.dc(), 25, 1), RGB(0, 0, 0));       // next dash
    SelectObject(c.dc(), old);
    EXPECT_TRUE(DeleteObject(dash));
}

TEST(GdiLines, WidePenHasRoundEndsAroundTheEndPoints)
{
    Canvas c(12, 9);
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), wide);
    MoveToEx(c.dc(), 3, 4, nullptr);
    LineTo(c.dc(), 8, 4);
    SelectObject(c.dc(), old);
    DeleteObject(wide);
    EXPECT_EQ(c.Picture(),
              Rows({"............", "............", "..########..", ".##########.", ".##########.",
                    ".##########.", "..########..", "............", "............"}));
}

TEST(GdiFill, PolygonFillModesDifferOnlyInsideTheOverlap)
{
    // A pentagram: its middle is inside for WINDING, outside for ALTERNATE.
    POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING})
    {
        Canvas c(21, 21);
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
        EXPECT_EQ(SetPolyFillMode(c.dc(), mode), ALTERNATE);
        Polygon(c.dc(), star, 5);
        EXPECT_EQ(GetPixel(c.dc(), 10, 11), mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255)) << mode;
        EXPECT_EQ(GetPixel(c.dc(), 10, 3), RGB(0, 0, 0)); // a point of the star
        EXPECT_EQ(GetPixel(c.dc(), 0, 20), RGB(255, 255, 255));
    }
}

TEST(GdiFill, FillsIncludeLeftAndTopEdgesAndExcludeRightAndBottom)
{
    Canvas c(6, 5);
    RECT r{1, 1, 4, 3};
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    POINT square[4] = {{4, 3}, {6, 3}, {6, 5}, {4, 5}};
    Polygon(c.dc(), square, 4);
    EXPECT_EQ(c.Picture(), Rows({"......", ".###..", ".###..", "....##", "....##"}));
}

TEST(GdiFill, RectangleDrawsOutlineWithPenAndInsideWithBrush)
{
    Canvas c(6, 5);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), red);
    Rectangle(c.dc(), 0, 0, 5, 4);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 3, 2, 6, 5); // hollow: the red below stays inside
    SelectObject(c.dc(), old);
    DeleteObject(red);
    EXPECT_EQ(c.Picture(), Rows({"#####.", "#ooo#.", "#oo###", "######", "...###"}));
    // Without a pen the fill leaves out the last column and row.
    Canvas n(4, 3);
    SelectObject(n.dc(), GetStockObject(NULL_PEN));
    SelectObject(n.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(n.dc(), 0, 0, 4, 3);
    EXPECT_EQ(n.Picture(), Rows({"###.", "###.", "...."}));
}

TEST(GdiFill, EllipseAndRoundRectStayInsideTheirBox)
{
    Canvas c(9, 7);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(c.dc(), 0, 0, 9, 7);
    EXPECT_EQ(c.Picture(), Rows({"..#####..", ".#######.", "#########", "#########", "#########", ".#######.",
                                 "..#####.."}));
    Canvas r(8, 6);
    SelectObject(r.dc(), GetStockObject(NULL_BRUSH));
    RoundRect(r.dc(), 0, 0, 8, 6, 4, 4);
    EXPECT_EQ(r.Picture(), Rows({".######.", "#......#", "#......#", "#......#", "#......#", ".######."}));
}

TEST(GdiFill, SystemColourIndexPlusOneActsAsItsBrush)
{
    Canvas c(2, 1);
    RECT r{0, 0, 1, 1};
    FillRect(c.dc(), &r,
             reinterpret_cast<HBRUSH>(static_cast<uintptr_t>((COLOR_HIGHLIGHT | SYS_COLOR_INDEX_FLAG) + 1)));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), GetSysColor(COLOR_HIGHLIGHT));
    // The shared brush follows a change of the table.
    COLORREF saved = GetSysColor(COLOR_BTNFACE);
    int index = COLOR_BTNFACE;
    COLORREF pink = RGB(255, 128, 128);
    ASSERT_TRUE(SetSysColors(1, &index, &pink));
    RECT r2{1, 0, 2, 1};
    FillRect(c.dc(), &r2, GetSysColorBrush(COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG));
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), pink);
    SetSysColors(1, &index, &saved);
    EXPECT_EQ(GetSysColor(999), 0u);
}

TEST(GdiFill, HatchAndPatternBrushesTileFromTheOrigin)
{
    Canvas c(8, 8);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    SetBkMode(c.dc(), TRANSPARENT);
    RECT all{0, 0, 8, 8};
    FillRect(c.dc(), &all, hatch);
    DeleteObject(hatch);
    EXPECT_EQ(c.Picture(), Rows({"....#...", "....#...", "....#...", "....#...", "########", "....#...",
                                 "....#...", "....#..."}));

    // A monochrome 2 x 2 checker: black bits take the text colour, white
    // bits the background colour.
    const uint8_t bits[4] = {0x40, 0, 0x80, 0}; // rows ".#" and "#."
    HBITMAP checker = CreateBitmap(2, 2, 1, 1, bits);
    HBRUSH pattern = CreatePatternBrush(checker);
    DeleteObject(checker); // the brush keeps its own copy
    Canvas p(4, 2);
    SetTextColor(p.dc(), RGB(0, 0, 0));
    SetBkColor(p.dc(), RGB(255, 255, 255));
    RECT area{0, 0, 4, 2};
    FillRect(p.dc(), &area, pattern);
    EXPECT_EQ(p.Picture(), Rows({"#.#.", ".#.#"}));
    DeleteObject(pattern);
}

TEST(GdiFill, FocusRectInvertsAlternatePixelsAndUndoesItself)
{
    Canvas c(5, 4);
    RECT r{0, 0, 5, 4};
    DrawFocusRect(c.dc(), &r);
    // Pixels whose x + y is even.
    EXPECT_EQ(c.Picture(), Rows({"#.#.#", ".....", "#...#", ".#.#."}));
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.Picture(), Rows({".....", ".....", ".....", "....."}));
}

TEST(GdiFill, EdgesUseTheThreeDimensionalSystemColours)
{
    Canvas c(4, 4);
    RECT r{0, 0, 4, 4};
    DrawEdge(c.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(c.dc(), 3, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(c.dc(), 1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(c.dc(), 2, 2), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 2);
    RECT button{0, 0, 4, 4};
    EXPECT_TRUE(DrawFrameControl(c.dc(), &button, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(c.dc(), 3, 3), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_FALSE(DrawFrameControl(c.dc(), &button, 1, 0));
}

TEST(GdiClip, IntersectAndExcludeFollowTheViewportAndRegionsAreDeviceCoordinates)
{
    Canvas c(6, 3);
    SetViewportOrgEx(c.dc(), 1, 0, nullptr);
    IntersectClipRect(c.dc(), 0, 0, 4, 3); // device 1..4
    ExcludeClipRect(c.dc(), 1, 1, 2, 2);   // device (2, 1)
    RECT all{-10, -10, 20, 20};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0); // logical
    EXPECT_EQ(box.right, 4);
    SelectClipRgn(c.dc(), nullptr);
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    EXPECT_EQ(c.Picture(), Rows({".####.", ".#.##.", ".####."}));

    HRGN region = CreateRectRgn(5, 0, 6, 1);
    EXPECT_EQ(SelectClipRgn(c.dc(), region), SIMPLEREGION);
    DeleteObject(region); // the context keeps a copy
    SetViewportOrgEx(c.dc(), -1, 0, nullptr);
    PatBlt(c.dc(), 0, 0, 7, 3, BLACKNESS);
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    EXPECT_EQ(GetPixel(c.dc(), 5, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID); // clipped away
    SelectClipRgn(c.dc(), nullptr);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc(), 5, 1), RGB(255, 255, 255));
}

TEST(GdiClip, RegionsCombine)
{
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN b = CreateRectRgn(2, 2, 6, 6);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    struct Case
    {
        int op;
        int kind;
        POINT in;
        POINT out;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {3, 3}, {1, 1}},
        {RGN_OR, COMPLEXREGION, {5, 5}, {5, 0}},
        {RGN_XOR, COMPLEXREGION, {1, 1}, {3, 3}},
        {RGN_DIFF, COMPLEXREGION, {1, 3}, {3, 3}},
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(CombineRgn(d, a, b, k.op), k.kind) << k.op;
        EXPECT_TRUE(PtInRegion(d, k.in.x, k.in.y)) << k.op;
        EXPECT_FALSE(PtInRegion(d, k.out.x, k.out.y)) << k.op;
    }
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(OffsetRgn(d, 10, 0), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(GetRgnBox(d, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
}

TEST(GdiObjects, SelectReturnsThePreviousObjectAndRestoreDcBringsStateBack)
{
    Canvas c(2, 2);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ first = SelectObject(c.dc(), red);
    EXPECT_EQ(first, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(red)); // still selected
    int depth = SaveDC(c.dc());
    EXPECT_EQ(depth, 1);
    SelectObject(c.dc(), GetStockObject(WHITE_PEN));
    SetBkMode(c.dc(), TRANSPARENT);
    SetViewportOrgEx(c.dc(), 5, 5, nullptr);
    EXPECT_TRUE(RestoreDC(c.dc(), -1));
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), red);
    EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
    POINT origin{};
    GetViewportOrgEx(c.dc(), &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_FALSE(RestoreDC(c.dc(), 1)); // nothing saved any more
    EXPECT_EQ(SelectObject(c.dc(), first), red);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red)); // already gone
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
}

TEST(GdiObjects, ABitmapLivesInOneMemoryContextAtATime)
{
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(a, bm);
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    EXPECT_FALSE(DeleteObject(bm));
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(SelectObject(screen, bm), nullptr); // only memory contexts hold bitmaps
    ReleaseDC(nullptr, screen);
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, bm), nullptr);
    DeleteDC(b); // deleting the context lets the bitmap go
    EXPECT_TRUE(DeleteObject(bm));
    DeleteDC(a);
}

TEST(GdiObjects, CompatibleBitmapOfAFreshMemoryContextIsMonochrome)
{
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAP info{};
    HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);
    ASSERT_EQ(GetObject(mono, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    GetObject(colour, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidthBytes, 16);
    HBITMAP empty = CreateCompatibleBitmap(screen, 0, 0);
    GetObject(empty, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 4), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 100000, 100000), nullptr);
    for (HBITMAP b : {mono, colour, empty})
        DeleteObject(b);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST(GdiObjects, NullDeletedAndWrongHandlesFailCleanly)
{
    HDC mem = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(mem));
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(pen);
    POINT pts[2] = {{0, 0}, {1, 1}};
    RECT r{0, 0, 1, 1};
    EXPECT_FALSE(DeleteDC(mem));
    EXPECT_EQ(SelectObject(mem, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(SelectObject(nullptr, nullptr), nullptr);
    EXPECT_FALSE(Polyline(mem, pts, 2));
    EXPECT_FALSE(Polyline(nullptr, pts, 2));
    EXPECT_EQ(FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(SetPixel(mem, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetObject(pen, 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(mem)));
    EXPECT_EQ(SetBkMode(nullptr, OPAQUE), 0);
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
    Canvas c(2, 2);
    EXPECT_FALSE(Polyline(c.dc(), pts, 1));
    EXPECT_FALSE(Polyline(c.dc(), nullptr, 2));
    EXPECT_EQ(SelectObject(c.dc(), pen), nullptr); // a deleted pen
    EXPECT_EQ(SetPixel(c.dc(), 2, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
}

TEST(GdiObjects, HugeCoordinatesAndSizesAreClippedBeforeDrawing)
{
    Canvas c(4, 4);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), wide);
    EXPECT_TRUE(Ellipse(c.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_TRUE(RoundRect(c.dc(), INT_MIN, 0, INT_MAX, 4, INT_MAX, INT_MAX));
    POINT far[3] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
    EXPECT_TRUE(Polygon(c.dc(), far, 3));
    EXPECT_TRUE(Polyline(c.dc(), far, 3));
    SetViewportOrgEx(c.dc(), INT_MAX, INT_MAX, nullptr);
    EXPECT_TRUE(Rectangle(c.dc(), INT_MAX, INT_MAX, INT_MIN, INT_MIN));
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    Canvas src(2, 2);
    EXPECT_TRUE(
        StretchBlt(c.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, src.dc(), 0, 0, INT_MAX, -INT_MAX, SRCCOPY));
    EXPECT_TRUE(BitBlt(c.dc(), INT_MAX - 1, 0, INT_MAX, 4, src.dc(), INT_MIN, 0, SRCINVERT));
    SelectObject(c.dc(), old);
    DeleteObject(wide);
    EXPECT_NE(GetPixel(c.dc(), 1, 1), CLR_INVALID);
}

TEST(GdiDevice, MetricsAndCapabilitiesFollowTheConfiguredScreen)
{
    struct Screen
    {
        int w, h, dpi, edge, icon;
    } screens[] = {{480, 800, 192, 4, 64}, {240, 320, 96, 2, 32}};
    for (const Screen& s : screens)
    {
        SetScreenConfiguration(s.w, s.h, s.dpi);
        HDC dc = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), s.w);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), s.h);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), s.dpi);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), s.dpi);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
        EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), s.w);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), s.h);
        EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), s.edge);
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), s.icon);
        RECT work{};
        EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
        EXPECT_EQ(work.bottom, s.h);
        // The screen context draws into the screen surface.
        SetPixel(dc, s.w - 1, s.h - 1, RGB(1, 2, 3));
        RasterImage screen;
        ASSERT_TRUE(GetBitmapImage(GetScreenSurface(), screen));
        EXPECT_EQ(screen.width, s.w);
        EXPECT_EQ(screen.pixels.back(), 0x010203u);
        ReleaseDC(nullptr, dc);
    }
    SetScreenConfiguration(480, 800, 192);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
}

TEST(GdiDevice, WindowContextsDrawAtTheClientOriginInsideTheirVisibleArea)
{
    SetScreenConfiguration(20, 20, 96);
    HDC screen = GetDC(nullptr);
    PatBlt(screen, 0, 0, 20, 20, WHITENESS);
    HDC window = CreateWindowSurfaceDC(RECT{5, 5, 15, 15}, RECT{5, 5, 10, 10}, false);
    RECT all{-100, -100, 100, 100};
    FillRect(window, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(window, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 9, 9), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 10, 9), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(screen, 4, 5), RGB(255, 255, 255));
    EXPECT_EQ(ReleaseDC(nullptr, window), 1);
    // GetDC of a window asks the window layer's provider.
    HWND some = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(GetDC(some), nullptr);
    WindowDcProvider window_layer = SetWindowDcProvider(
        [](HWND) {
            return CreateWindowSurfaceDC(RECT{1, 1, 5, 5}, RECT{1, 1, 5, 5}, false);
        });
    HDC from_provider = GetDC(some);
    EXPECT_EQ(SetPixel(from_provider, 0, 0, RGB(1, 1, 1)), RGB(1, 1, 1));
    EXPECT_EQ(GetPixel(screen, 1, 1), RGB(1, 1, 1));
    ReleaseDC(some, from_provider);
    EXPECT_NE(SetWindowDcProvider(nullptr), nullptr); // the one set above
    EXPECT_EQ(GetDC(some), nullptr);
    // Later tests draw through the window layer's provider.
    SetWindowDcProvider(window_layer);
    ReleaseDC(nullptr, screen);
    SetScreenConfiguration(480, 800, 192);
}

namespace
{
// A region made of the given rectangles.
HRGN RegionOf(const std::vector<RECT>& rects)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects)
    {
        HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}
} // namespace

TEST(GdiSystemRegion, ClipBoxIsTheApplicationClipWithinTheSystemRegion)
{
    SetScreenConfiguration(20, 20, 96);
    // The client area stands at (2, 2) on the screen. The L-shaped system
    // region is a 10 x 10 client whose top-right corner (device 6..10 x
    // 0..4) another window covers.
    const std::vector<RECT> l_shape = {RECT{2, 2, 8, 6}, RECT{2, 6, 12, 12}};
    auto select = [](HDC dc, RECT r)
    {
        HRGN region = CreateRectRgnIndirect(&r);
        int kind = SelectClipRgn(dc, region);
        DeleteObject(region);
        return kind;
    };
    struct Case
    {
        const char* name;
        std::vector<RECT> visible;
        POINT viewport;
        std::function<int(HDC)> clip; // returns the kind the clip call gave, -1 for none
        RECT box;
        int kind;
    };
    const Case cases[] = {
        {"no application clip", l_shape, {0, 0}, [](HDC) { return -1; }, {0, 0, 10, 10}, COMPLEXREGION},
        {"a null clip removes only the application clip",
         l_shape,
         {0, 0},
         [](HDC dc)
         {
             IntersectClipRect(dc, 0, 0, 2, 2);
             return SelectClipRgn(dc, nullptr);
         },
         {0, 0, 10, 10},
         COMPLEXREGION},
        {"a clip on the covered corner draws nothing",
         l_shape,
         {0, 0},
         [&](HDC dc) {
             return select(dc, RECT{6, 0, 10, 4});
         },
         {0, 0, 0, 0},
         NULLREGION},
        {"a clip larger than the window does not widen it",
         l_shape,
         {0, 0},
         [&](HDC dc) {
             return select(dc, RECT{-5, -5, 30, 30});
         },
         {0, 0, 10, 10},
         COMPLEXREGION},
        {"a clip across the covered corner keeps the uncovered part",
         l_shape,
         {0, 0},
         [&](HDC dc) {
             return select(dc, RECT{4, 2, 10, 6});
         },
         {4, 2, 10, 6},
         COMPLEXREGION},
        {"intersecting with the uncovered band",
         l_shape,
         {0, 0},
         [](HDC dc) { return IntersectClipRect(dc, 0, 4, 10, 10); },
         {0, 4, 10, 10},
         SIMPLEREGION},
        {"excluding the band leaves the part left of the corner",
         l_shape,
         {0, 0},
         [](HDC dc) { return ExcludeClipRect(dc, 0, 4, 10, 10); },
         {0, 0, 6, 4},
         SIMPLEREGION},
        {"the box is logical", l_shape, {3, 1}, [](HDC) { return -1; }, {-3, -1, 7, 9}, COMPLEXREGION},
        {"restoring a saved state brings back no wider area",
         l_shape,
         {0, 0},
         [](HDC dc)
         {
             int saved = SaveDC(dc);
             SelectClipRgn(dc, nullptr);
             RestoreDC(dc, saved);
             return -1;
         },
         {0, 0, 10, 10},
         COMPLEXREGION},
        {"a rectangular system region",
         {RECT{2, 2, 7, 7}},
         {0, 0},
         [&](HDC dc) {
             return select(dc, RECT{3, 3, 30, 30});
         },
         {3, 3, 5, 5},
         SIMPLEREGION},
        {"a system region off the screen",
         {RECT{-10, -10, 0, 30}},
         {0, 0},
         [&](HDC dc) { return SelectClipRgn(dc, nullptr); },
         {0, 0, 0, 0},
         NULLREGION},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HRGN visible = RegionOf(c.visible);
        HDC dc = CreateWindowSurfaceDC(RECT{2, 2, 12, 12}, visible, false);
        DeleteObject(visible); // the context keeps a copy
        ASSERT_NE(dc, nullptr);
        SetViewportOrgEx(dc, c.viewport.x, c.viewport.y, nullptr);
        int returned = c.clip(dc);
        if (returned != -1)
            EXPECT_EQ(returned, c.kind);
        RECT box{};
        EXPECT_EQ(GetClipBox(dc, &box), c.kind);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        ReleaseDC(nullptr, dc);
    }
    SetScreenConfiguration(480, 800, 192);
}

TEST(GdiSystemRegion, RemovingTheApplicationClipDrawsOnlyInsideTheSystemRegion)
{
    SetScreenConfiguration(20, 20, 96);
    HDC screen = GetDC(nullptr);
    PatBlt(screen, 0, 0, 20, 20, WHITENESS);
    HRGN visible = RegionOf({RECT{2, 2, 8, 6}, RECT{2, 6, 12, 12}});
    HDC dc = CreateWindowSurfaceDC(RECT{2, 2, 12, 12}, visible, true);
    DeleteObject(visible);
    ASSERT_NE(dc, nullptr);
    // The system region is not the application's clip.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, copy), 0);
    DeleteObject(copy);
    SelectClipRgn(dc, nullptr);
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PatBlt(dc, -100, -100, 200, 200, BLACKNESS);
    EXPECT_EQ(GetPixel(screen, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 11, 11), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 7, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 8, 2), RGB(255, 255, 255)); // the covered corner
    EXPECT_EQ(GetPixel(screen, 11, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(screen, 12, 12), RGB(255, 255, 255)); // outside the client
    EXPECT_EQ(GetPixel(screen, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 6, 0), CLR_INVALID);
    ReleaseDC(nullptr, dc);
    // Only a live region makes a system region.
    EXPECT_EQ(CreateWindowSurfaceDC(RECT{0, 0, 5, 5}, static_cast<HRGN>(nullptr), false), nullptr);
    EXPECT_EQ(CreateWindowSurfaceDC(RECT{0, 0, 5, 5}, static_cast<HRGN>(GetStockObject(BLACK_BRUSH)), false),
              nullptr);
    ReleaseDC(nullptr, screen);
    SetScreenConfiguration(480, 800, 192);
}
