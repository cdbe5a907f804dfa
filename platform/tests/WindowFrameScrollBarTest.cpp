// The scroll bars a window gets from WS_VSCROLL and WS_HSCROLL, drawn in
// its frame from the bar's range, page and position.
#include "GdiTestSupport.h"

#include <platform/controls/CommonControls.h>
#include <platform/controls/ScrollBar.h>
#include <platform/harness/ScreenHarness.h>

namespace
{
TEST(UiGolden, FrameScrollBarsShowRangePageAndPosition)
{
    ScreenHarness harness;
    HWND window =
        CreateWindowExW(0, WC_STATIC, L"", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 10,
                        10, 120, 90, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SCROLLINFO v{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 25, 75, 0};
    SetScrollInfo(window, SB_VERT, &v, TRUE);
    SCROLLINFO h{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9, 5, 0, 0};
    SetScrollInfo(window, SB_HORZ, &h, TRUE);
    SetActiveWindow(window);
    ASSERT_TRUE(harness.RunUntilIdle());
    HBITMAP picture = harness.Render();
    ASSERT_NE(picture, nullptr);
    ExpectMatchesGolden(picture, "frame_scroll_bars");
    DeleteObject(picture);

    // A bar with nothing to scroll shows its arrows and no thumb; a hidden
    // one leaves the strip empty.
    SCROLLINFO none{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    SetScrollInfo(window, SB_VERT, &none, TRUE);
    ShowScrollBar(window, SB_HORZ, FALSE);
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    ASSERT_TRUE(harness.RunUntilIdle());
    picture = harness.Render();
    ASSERT_NE(picture, nullptr);
    ExpectMatchesGolden(picture, "frame_scroll_bars_empty");
    DeleteObject(picture);
    DestroyWindow(window);
}
} // namespace
