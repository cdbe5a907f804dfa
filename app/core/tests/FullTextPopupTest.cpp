#include "core/util/FullTextPopup.h"

#include <gtest/gtest.h>
#include <platform/Gdi.h>
#include <platform/Window.h>

TEST(FullTextPopup, DrawsItsFrameAndDeletesItselfWithItsWindow)
{
    auto* popup = new FullTextPopup(nullptr);
    const RECT rect{10, 10, 110, 40};
    ASSERT_TRUE(popup->Create(L"A long label text", WS_VISIBLE, rect, nullptr));
    const HWND window = popup->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & static_cast<LONG>(WS_POPUP), 0);
    popup->Refresh();

    // The background is erased and the 3-pixel black frame drawn around the client area.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, 0, 15), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 50, 0), RGB(0, 0, 0));
    EXPECT_NE(GetPixel(dc, 50, 15), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    DestroyWindow(window); // the object goes with it
    EXPECT_FALSE(IsWindow(window));
}
