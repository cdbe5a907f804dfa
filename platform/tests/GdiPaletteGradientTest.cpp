// Gradient fills, logical palettes on the true-colour screen, and the
// gesture calls of a system without gestures.
#include "GdiTestSupport.h"

#include <platform/GdiPalette.h>
#include <platform/Gesture.h>

namespace
{
TRIVERTEX Vertex(LONG x, LONG y, BYTE r, BYTE g, BYTE b)
{
    return TRIVERTEX{
        x, y, static_cast<COLOR16>(r << 8), static_cast<COLOR16>(g << 8), static_cast<COLOR16>(b << 8), 0};
}

TEST(GradientFillTest, ShadesAcrossAndDownFromEitherCorner)
{
    Canvas canvas(4, 4);
    TRIVERTEX v[2] = {Vertex(0, 0, 0, 0, 0), Vertex(4, 1, 255, 0, 30)};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(GradientFill(canvas.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), RGB(85, 0, 10));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 0), RGB(255, 0, 30));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 1), RGB(255, 255, 255)); // outside the rectangle

    // Given from the lower-right corner: the colours stay with their vertices.
    TRIVERTEX w[2] = {Vertex(4, 4, 0, 0, 200), Vertex(0, 1, 0, 0, 0)};
    ASSERT_TRUE(GradientFill(canvas.dc(), w, 2, &r, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 3), RGB(0, 0, 200));

    // Clipping holds.
    IntersectClipRect(canvas.dc(), 0, 0, 2, 4);
    TRIVERTEX flat[2] = {Vertex(0, 0, 9, 9, 9), Vertex(4, 4, 9, 9, 9)};
    ASSERT_TRUE(GradientFill(canvas.dc(), flat, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 2), RGB(9, 9, 9));
    SelectClipRgn(canvas.dc(), nullptr);
    EXPECT_NE(GetPixel(canvas.dc(), 3, 2), RGB(9, 9, 9));

    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(GradientFill(canvas.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
    EXPECT_FALSE(GradientFill(canvas.dc(), v, 2, &r, 1, GRADIENT_FILL_TRIANGLE));
    EXPECT_FALSE(GradientFill(canvas.dc(), v, 2, &r, 0, GRADIENT_FILL_RECT_H));
}

TEST(PaletteTest, PalettesAreKeptButTheScreenIsNoPaletteDevice)
{
    Canvas canvas(2, 2);
    EXPECT_EQ(GetDeviceCaps(canvas.dc(), RASTERCAPS) & RC_PALETTE, 0);

    struct
    {
        LOGPALETTE head;
        PALETTEENTRY more[2];
    } record{{0x300, 3, {{255, 0, 0, 0}}}, {{0, 255, 0, 0}, {0, 0, 255, 0}}};
    HPALETTE palette = CreatePalette(&record.head);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(GetObjectType(palette), OBJ_PAL);
    WORD count = 0;
    EXPECT_EQ(GetObjectW(palette, sizeof count, &count), static_cast<int>(sizeof count));
    EXPECT_EQ(count, 3);
    PALETTEENTRY entries[4] = {};
    EXPECT_EQ(GetPaletteEntries(palette, 1, 4, entries), 2u); // only what exists
    EXPECT_EQ(entries[1].peBlue, 255);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 200, 10)), 1u);

    HPALETTE previous = SelectPalette(canvas.dc(), palette, FALSE);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(RealizePalette(canvas.dc()), 0u);
    EXPECT_EQ(SelectPalette(canvas.dc(), previous, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_EQ(GetPaletteEntries(palette, 0, 1, entries), 0u);
    EXPECT_EQ(SelectPalette(canvas.dc(), palette, FALSE), nullptr);
    LOGPALETTE empty{0x300, 0, {}};
    EXPECT_EQ(CreatePalette(&empty), nullptr);
}

TEST(GestureTest, CallsFailAsOnASystemWithoutGestures)
{
    GESTUREINFO info{};
    info.cbSize = 48;
    EXPECT_FALSE(GetGestureInfo(nullptr, &info));
    EXPECT_EQ(info.dwID, 0u);
    EXPECT_FALSE(CloseGestureInfoHandle(nullptr));
    EXPECT_FALSE(GetWindowAutoGesture(nullptr, nullptr));
    EXPECT_FALSE(GetAnimateMessageInfo(nullptr));
}
} // namespace
