// Invalidation, WM_PAINT order and clipping, erasing, WM_SETREDRAW, and the
// pixels that windows leave on the screen surface.
#include "WindowTestSupport.h"

namespace
{
class WindowPaintTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SetScreenConfiguration(240, 320, 96);
        // Each spy window paints its client area in the colour kept in its
        // user data.
        Spy::Get().SetHook(
            [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&)
            {
                if (m != WM_PAINT)
                    return false;
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(h, &ps);
                COLORREF colour = static_cast<COLORREF>(GetWindowLongPtrW(h, GWLP_USERDATA));
                HBRUSH brush = CreateSolidBrush(colour);
                RECT all;
                GetClientRect(h, &all);
                FillRect(dc, &all, brush);
                DeleteObject(brush);
                EndPaint(h, &ps);
                return true;
            });
    }
    static COLORREF ScreenPixel(int x, int y)
    {
        HDC screen = GetDC(nullptr);
        COLORREF c = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        return c;
    }
    static void Paint(HWND h, COLORREF c) { SetWindowLongPtrW(h, GWLP_USERDATA, static_cast<LONG_PTR>(c)); }
};

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

TEST_F(WindowPaintTest, OnePaintPerInvalidationParentsFirst)
{
    HWND top = Top(0, 0, 100, 100);
    HWND child = Child(top, 1, 10, 10, 20, 20);
    Spy::Get().Clear();
    PumpPending();
    auto seq = Spy::Get().Sequence({WM_PAINT}, {{top, "top"}, {child, "child"}});
    EXPECT_EQ(seq, (std::vector<std::string>{"top:PAINT", "child:PAINT"}));
    Spy::Get().Clear();
    EXPECT_EQ(PumpPending(), 0); // nothing left to paint
    // Several invalidations join into one WM_PAINT; a rectangle outside the
    // child leaves the child alone.
    InvalidateRect(top, nullptr, FALSE);
    RECT corner{80, 80, 90, 90};
    InvalidateRect(top, &corner, TRUE);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    PumpPending();
    seq = Spy::Get().Sequence({WM_PAINT}, {{top, "top"}, {child, "child"}});
    EXPECT_EQ(seq,
              (std::vector<std::string>{"top:PAINT", "child:PAINT"})); // the whole area covered the child
    Spy::Get().Clear();
    InvalidateRect(top, &corner, TRUE);
    PumpPending();
    seq = Spy::Get().Sequence({WM_PAINT, WM_ERASEBKGND}, {{top, "top"}, {child, "child"}});
    EXPECT_EQ(seq, (std::vector<std::string>{"top:PAINT", "top:ERASEBKGND"}));
    // Validating removes the need; hidden windows are not painted.
    InvalidateRect(child, nullptr, TRUE);
    ValidateRect(child, nullptr);
    ShowWindow(top, SW_HIDE);
    InvalidateRect(top, nullptr, TRUE);
    Spy::Get().Clear();
    PumpPending();
    EXPECT_TRUE(Spy::Get().Of(WM_PAINT).empty());
}

TEST_F(WindowPaintTest, BeginPaintReportsTheAreaAndEmptiesIt)
{
    HWND top = Top(0, 0, 100, 100);
    PumpPending();
    RECT area{5, 6, 20, 30};
    InvalidateRect(top, &area, TRUE);
    RECT more{50, 50, 60, 60};
    InvalidateRect(top, &more, FALSE);
    PAINTSTRUCT ps;
    Spy::Get().Clear();
    HDC dc = BeginPaint(top, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(ps.rcPaint.left, 5);
    EXPECT_EQ(ps.rcPaint.top, 6);
    EXPECT_EQ(ps.rcPaint.right, 60);
    EXPECT_EQ(ps.rcPaint.bottom, 60);
    EXPECT_FALSE(ps.fErase); // the class brush erased it
    EXPECT_EQ(Spy::Get().Of(WM_ERASEBKGND).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EndPaint(top, &ps);
}

TEST_F(WindowPaintTest, PixelsOfOverlappingWindowsAndChildren)
{
    HWND lower = Top(0, 0, 100, 100);
    Paint(lower, kRed);
    HWND child = Child(lower, 1, 10, 10, 20, 20);
    Paint(child, kBlue);
    HWND upper = Top(50, 50, 100, 100);
    Paint(upper, kGreen);
    PumpPending();
    EXPECT_EQ(ScreenPixel(5, 5), kRed);
    EXPECT_EQ(ScreenPixel(15, 15), kBlue);
    EXPECT_EQ(ScreenPixel(60, 60), kGreen);
    // Repainting the lower window leaves the upper one as it is.
    InvalidateRect(lower, nullptr, TRUE);
    PumpPending();
    EXPECT_EQ(ScreenPixel(60, 60), kGreen);
    EXPECT_EQ(ScreenPixel(15, 15), kBlue);
    // Moving the upper window away uncovers the lower one, which repaints.
    MoveWindow(upper, 150, 150, 50, 50, TRUE);
    PumpPending();
    EXPECT_EQ(ScreenPixel(60, 60), kRed);
    EXPECT_EQ(ScreenPixel(160, 160), kGreen);
    // A parent with WS_CLIPCHILDREN does not paint over its children.
    SetWindowLongW(lower, GWL_STYLE, GetWindowLongW(lower, GWL_STYLE) | static_cast<LONG>(WS_CLIPCHILDREN));
    Paint(child, kGreen);
    InvalidateRect(child, nullptr, TRUE);
    PumpPending();
    Paint(lower, kBlue);
    InvalidateRect(lower, nullptr, TRUE);
    PumpPending();
    EXPECT_EQ(ScreenPixel(15, 15), kGreen);
    EXPECT_EQ(ScreenPixel(5, 5), kBlue);
}

TEST_F(WindowPaintTest, SetRedrawHoldsPaintingUntilItIsOnAgain)
{
    HWND top = Top(0, 0, 100, 100);
    HWND child = Child(top, 1, 0, 0, 20, 20);
    PumpPending();
    SendMessageW(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, TRUE);
    Spy::Get().Clear();
    PumpPending();
    EXPECT_TRUE(Spy::Get().Of(WM_PAINT).empty());
    // Drawing through a window context shows nothing meanwhile.
    Paint(top, kRed);
    HDC dc = GetDC(top);
    RECT r{0, 0, 100, 100};
    HBRUSH b = CreateSolidBrush(kGreen);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(top, dc);
    EXPECT_NE(ScreenPixel(50, 50), kGreen);
    SendMessageW(top, WM_SETREDRAW, TRUE, 0);
    PumpPending();
    auto seq = Spy::Get().Sequence({WM_PAINT}, {{top, "top"}, {child, "child"}});
    EXPECT_EQ(seq, (std::vector<std::string>{"top:PAINT", "child:PAINT"}));
    EXPECT_EQ(ScreenPixel(50, 50), kRed);
}

TEST_F(WindowPaintTest, UpdateWindowPaintsAtOnceAndUnvalidatedPaintStops)
{
    HWND top = Top(0, 0, 100, 100);
    PumpPending();
    InvalidateRect(top, nullptr, FALSE);
    Spy::Get().Clear();
    UpdateWindow(top);
    EXPECT_EQ(Spy::Get().Of(WM_PAINT).size(), 1u);
    // A procedure that ignores WM_PAINT gets it once, not forever.
    Spy::Get().SetHook(
        [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r)
        {
            if (m != WM_PAINT)
                return false;
            r = 0;
            return true;
        });
    InvalidateRect(top, nullptr, FALSE);
    Spy::Get().Clear();
    EXPECT_EQ(PumpPending(), 1);
    EXPECT_EQ(Spy::Get().Of(WM_PAINT).size(), 1u);
}

TEST_F(WindowPaintTest, CaptionShowsTheTitleInTheFrame)
{
    HWND framed = Top(0, 0, 120, 80, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    Paint(framed, kRed);
    PumpPending();
    RECT client;
    GetClientRect(framed, &client);
    POINT origin{0, 0};
    ClientToScreen(framed, &origin);
    EXPECT_EQ(origin.y, GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(ScreenPixel(origin.x + 2, origin.y + 2), kRed);
    EXPECT_EQ(ScreenPixel(60, GetSystemMetrics(SM_CXBORDER) + 1), GetSysColor(COLOR_ACTIVECAPTION));
}

} // namespace

namespace
{
TEST_F(WindowPaintTest, WindowRegionLimitsDrawingAndHitTesting)
{
    HWND under = Top(0, 0, 100, 100);
    Paint(under, kRed);
    HWND shaped = Top(0, 0, 100, 100);
    Paint(shaped, kBlue);
    ASSERT_NE(SetWindowRgn(shaped, CreateRectRgn(0, 0, 50, 100), TRUE), 0);
    PumpPending();
    EXPECT_EQ(ScreenPixel(10, 10), kBlue);
    EXPECT_EQ(ScreenPixel(80, 10), kRed); // outside the region the window below shows
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), shaped);
    EXPECT_EQ(WindowFromPoint(POINT{80, 10}), under);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(shaped, copy), ERROR);
    RECT box{};
    GetRgnBox(copy, &box);
    EXPECT_EQ(box.right, 50);
    DeleteObject(copy);
    // Removing the region gives the whole rectangle back.
    EXPECT_NE(SetWindowRgn(shaped, nullptr, TRUE), 0);
    PumpPending();
    EXPECT_EQ(ScreenPixel(80, 10), kBlue);
    EXPECT_EQ(SetWindowRgn(shaped, reinterpret_cast<HRGN>(GetStockObject(WHITE_BRUSH)), TRUE), 0);
}
} // namespace

namespace
{
// Windows whose paint code removes its own clip region and fills the whole
// client area: the window layer must still keep it off what lies above.
class WindowSystemRegionTest : public WindowPaintTest
{
protected:
    void SetUp() override
    {
        WindowPaintTest::SetUp();
        Spy::Get().SetHook(
            [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&)
            {
                if (m != WM_PAINT)
                    return false;
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(h, &ps);
                SelectClipRgn(dc, nullptr);
                HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(h, GWLP_USERDATA)));
                RECT all{-1000, -1000, 1000, 1000};
                FillRect(dc, &all, brush);
                DeleteObject(brush);
                EndPaint(h, &ps);
                return true;
            });
    }
};

TEST_F(WindowSystemRegionTest, RemovingTheClipDoesNotDrawOverWindowsAboveOrClippedChildren)
{
    HWND lower = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    Paint(lower, kRed);
    HWND child = Child(lower, 1, 10, 10, 20, 20);
    Paint(child, kBlue);
    HWND upper = Top(50, 50, 100, 100);
    Paint(upper, kGreen);
    PumpPending();
    ASSERT_EQ(ScreenPixel(60, 60), kGreen);
    ASSERT_EQ(ScreenPixel(15, 15), kBlue);

    Paint(lower, RGB(1, 2, 3));
    InvalidateRect(lower, nullptr, FALSE);
    PumpPending();
    EXPECT_EQ(ScreenPixel(5, 5), RGB(1, 2, 3));
    EXPECT_EQ(ScreenPixel(99, 49), RGB(1, 2, 3));
    EXPECT_EQ(ScreenPixel(60, 60), kGreen);
    EXPECT_EQ(ScreenPixel(99, 99), kGreen);
    EXPECT_EQ(ScreenPixel(15, 15), kBlue);
    EXPECT_EQ(ScreenPixel(120, 120), kGreen);

    // The paint context stays inside the update area too.
    Paint(lower, kRed);
    RECT corner{0, 0, 5, 5};
    InvalidateRect(lower, &corner, FALSE);
    PumpPending();
    EXPECT_EQ(ScreenPixel(4, 4), kRed);
    EXPECT_EQ(ScreenPixel(5, 5), RGB(1, 2, 3));

    // Contexts from GetDC and GetWindowDC keep to the same area, and the
    // clip box reports what they can actually draw on.
    for (HDC dc : {GetDC(lower), GetWindowDC(lower)})
    {
        ASSERT_NE(dc, nullptr);
        SelectClipRgn(dc, nullptr);
        RECT box{};
        EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
        EXPECT_EQ(box.right, 100);
        EXPECT_EQ(box.bottom, 100);
        PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
        ReleaseDC(lower, dc);
        EXPECT_EQ(ScreenPixel(40, 40), RGB(0, 0, 0));
        EXPECT_EQ(ScreenPixel(60, 60), kGreen);
        EXPECT_EQ(ScreenPixel(15, 15), kBlue);
    }
}

TEST_F(WindowSystemRegionTest, RemovingTheClipDoesNotDrawOutsideTheWindowRegion)
{
    HWND under = Top(0, 0, 100, 100);
    Paint(under, kRed);
    HWND shaped = Top(0, 0, 100, 100);
    Paint(shaped, kBlue);
    ASSERT_NE(SetWindowRgn(shaped, CreateRectRgn(0, 0, 50, 100), TRUE), 0);
    PumpPending();
    EXPECT_EQ(ScreenPixel(10, 10), kBlue);
    EXPECT_EQ(ScreenPixel(80, 10), kRed);
}
} // namespace
