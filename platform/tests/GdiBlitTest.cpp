// Raster operations, stretching, colour-key copies, DIB sections, icons and
// image lists of the drawing layer.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>
#include <platform/Gdi.h>

namespace
{
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
} // namespace

// With pattern 0xF0, source 0xCC and destination 0xAA in every channel, the
// result of a ternary raster operation is its own code: the truth table.
TEST(GdiRasterOps, EveryOperationGivesItsTruthTable)
{
    Canvas src(1, 1);
    SetPixel(src.dc(), 0, 0, RGB(0xCC, 0xCC, 0xCC));
    const DWORD rops[] = {SRCCOPY,     SRCPAINT,  SRCAND,     SRCINVERT, SRCERASE, NOTSRCCOPY,
                          NOTSRCERASE, MERGECOPY, MERGEPAINT, PATCOPY,   PATPAINT, PATINVERT,
                          DSTINVERT,   BLACKNESS, WHITENESS,  0x00E20746};
    HBRUSH pattern = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    for (DWORD rop : rops)
    {
        Canvas dst(1, 1);
        SetPixel(dst.dc(), 0, 0, RGB(0xAA, 0xAA, 0xAA));
        HGDIOBJ old = SelectObject(dst.dc(), pattern);
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, rop));
        unsigned code = (rop >> 16) & 0xFF;
        EXPECT_EQ(GetPixel(dst.dc(), 0, 0), RGB(code, code, code)) << std::hex << rop;
        SelectObject(dst.dc(), old);
    }
    DeleteObject(pattern);
}

TEST(GdiRasterOps, PatBltTakesNoSourceAndBitBltNeedsOne)
{
    Canvas c(3, 1);
    EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 1, 1, BLACKNESS));
    EXPECT_TRUE(PatBlt(c.dc(), 1, 0, 1, 1, DSTINVERT));
    SelectObject(c.dc(), GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(PatBlt(c.dc(), 2, 0, 1, 1, PATCOPY));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kBlack);
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), kBlack);
    EXPECT_EQ(GetPixel(c.dc(), 2, 0), RGB(128, 128, 128));
    EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 1, 1, nullptr, 0, 0, WHITENESS));
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 0, -5, c.dc(), 0, 0, SRCCOPY)); // empty
}

TEST(GdiRasterOps, MonochromeConversionsUseTheContextsColours)
{
    // Colour to monochrome: the source's background colour becomes white.
    Canvas colour(2, 1);
    SetPixel(colour.dc(), 0, 0, kRed);
    SetPixel(colour.dc(), 1, 0, kBlue);
    SetBkColor(colour.dc(), kRed);
    Canvas mono(2, 1, true);
    BitBlt(mono.dc(), 0, 0, 2, 1, colour.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(mono.Picture(), ".#\n");
    // Monochrome to colour: black takes the text colour, white the
    // background colour of the destination.
    Canvas out(2, 1);
    SetTextColor(out.dc(), kBlue);
    SetBkColor(out.dc(), kRed);
    BitBlt(out.dc(), 0, 0, 2, 1, mono.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(out.dc(), 0, 0), kRed);
    EXPECT_EQ(GetPixel(out.dc(), 1, 0), kBlue);
    // Drawing a colour into a monochrome bitmap gives the nearer of the two.
    EXPECT_EQ(SetPixel(mono.dc(), 0, 0, RGB(200, 200, 200)), kWhite);
    EXPECT_EQ(SetPixel(mono.dc(), 0, 0, RGB(100, 100, 100)), kBlack);
}

TEST(GdiRasterOps, MaskedDrawingWithSrcAndAndSrcPaint)
{
    // The classic transparent copy: AND the mask (white keeps the
    // background), then OR the image (black under the mask).
    Canvas back(2, 1);
    SetPixel(back.dc(), 0, 0, kBlue);
    SetPixel(back.dc(), 1, 0, kBlue);
    Canvas mask(2, 1, true);
    SetPixel(mask.dc(), 1, 0, kBlack);
    Canvas image(2, 1);
    SetPixel(image.dc(), 0, 0, kBlack);
    SetPixel(image.dc(), 1, 0, kRed);
    BitBlt(back.dc(), 0, 0, 2, 1, mask.dc(), 0, 0, SRCAND);
    BitBlt(back.dc(), 0, 0, 2, 1, image.dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(GetPixel(back.dc(), 0, 0), kBlue);
    EXPECT_EQ(GetPixel(back.dc(), 1, 0), kRed);
}

TEST(GdiStretch, ScalesByNearestPixelAndMirrorsOnNegativeSizes)
{
    Canvas src(2, 2);
    SetPixel(src.dc(), 0, 0, kBlack);
    SetPixel(src.dc(), 1, 1, kBlack);
    Canvas big(4, 4);
    ASSERT_TRUE(StretchBlt(big.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(big.Picture(), Rows({"##..", "##..", "..##", "..##"}));
    Canvas mirrored(2, 2);
    // A negative width runs leftwards from x, x included.
    StretchBlt(mirrored.dc(), 1, 0, -2, 2, src.dc(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(mirrored.Picture(), Rows({".#", "#."}));
    Canvas small(1, 1);
    StretchBlt(small.dc(), 0, 0, 1, 1, big.dc(), 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(GetPixel(small.dc(), 0, 0), kBlack); // the source pixel under the centre, (2, 2)
}

TEST(GdiStretch, CopyWithinOneBitmapReadsTheOriginalPixels)
{
    Canvas c(4, 1);
    SetPixel(c.dc(), 0, 0, kBlack);
    BitBlt(c.dc(), 1, 0, 3, 1, c.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(c.Picture(), "##..\n");
}

TEST(GdiStretch, TransparentImageLeavesTheKeyColourOut)
{
    Canvas src(2, 2);
    SetPixel(src.dc(), 0, 0, kRed);
    SetPixel(src.dc(), 1, 0, kBlack);
    SetPixel(src.dc(), 0, 1, kRed);
    SetPixel(src.dc(), 1, 1, kBlack);
    Canvas dst(4, 2);
    PatBlt(dst.dc(), 0, 0, 4, 2, BLACKNESS);
    SetPixel(dst.dc(), 0, 0, kBlue);
    ASSERT_TRUE(TransparentImage(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 2, kBlack));
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), kRed);
    EXPECT_EQ(GetPixel(dst.dc(), 1, 1), kRed);
    EXPECT_EQ(GetPixel(dst.dc(), 2, 0), kBlack); // kept the destination
    // A bitmap handle works as the source too (it need not be selected).
    HBITMAP bm = CreateBitmap(1, 1, 1, 32, nullptr); // black
    EXPECT_TRUE(TransparentImage(dst.dc(), 0, 0, 1, 1, bm, 0, 0, 1, 1, kBlack));
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), kRed);
    DeleteObject(bm);
    EXPECT_FALSE(TransparentImage(dst.dc(), 0, 0, 1, 1, nullptr, 0, 0, 1, 1, kBlack));
}

TEST(GdiBitmaps, DibSectionsExposeTheirRowsTopDownOrBottomUp)
{
    for (int sign : {1, -1})
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 2;
        info.bmiHeader.biHeight = 2 * sign;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        ASSERT_NE(bits, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dib);
        SetPixel(dc, 1, 0, RGB(1, 2, 3)); // top row
        const uint32_t* px = static_cast<const uint32_t*>(bits);
        // Memory holds B, G, R, unused; bottom-up keeps the top row last.
        EXPECT_EQ(px[sign > 0 ? 3 : 1], 0x010203u) << sign;
        DIBSECTION ds{};
        ASSERT_EQ(GetObject(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
        EXPECT_EQ(ds.dsBmih.biHeight, 2 * sign);
        EXPECT_EQ(ds.dsBm.bmBits, bits);
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
    }
    BITMAPINFO bad{};
    bad.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bad.bmiHeader.biWidth = 2;
    bad.bmiHeader.biHeight = 2;
    bad.bmiHeader.biPlanes = 1;
    bad.bmiHeader.biBitCount = 8;
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    bad.bmiHeader.biBitCount = 32;
    bad.bmiHeader.biWidth = -4;
    EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(GdiBitmaps, MonochromeBitsRoundTripInWordAlignedRows)
{
    const uint8_t bits[4] = {0xA0, 0x00, 0x50, 0x00}; // "#.#." and ".#.#" with 1 = white
    HBITMAP bm = CreateBitmap(4, 2, 1, 1, bits);
    uint8_t back[4] = {};
    EXPECT_EQ(GetBitmapBits(bm, sizeof back, back), 4);
    EXPECT_EQ(back[0], 0xA0);
    EXPECT_EQ(back[2], 0x50);
    EXPECT_EQ(CreateBitmap(4, 2, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 2, 1, 8, nullptr), nullptr);
    DeleteObject(bm);
}

namespace
{
// A 4 x 4 icon: a red 2 x 2 square in the middle, the rest transparent.
HICON MakeIcon()
{
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP colour = CreateBitmap(4, 4, 1, 32, nullptr); // black
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mem, colour);
    RECT middle{1, 1, 3, 3};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &middle, red);
    SelectObject(mem, mask);
    PatBlt(mem, 0, 0, 4, 4, WHITENESS);
    FillRect(mem, &middle, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(mem, old);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(red);
    DeleteObject(colour);
    DeleteObject(mask);
    DeleteDC(mem);
    return icon;
}
} // namespace

TEST(GdiIcons, DrawIconExKeepsTheBackgroundUnderTheMask)
{
    HICON icon = MakeIcon();
    ASSERT_NE(icon, nullptr);
    Canvas c(8, 4);
    PatBlt(c.dc(), 0, 0, 8, 4, BLACKNESS);
    ASSERT_TRUE(DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    ASSERT_TRUE(DrawIconEx(c.dc(), 4, 0, icon, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(c.Picture(), Rows({"####....", "#oo#.##.", "#oo#.##.", "####...."}));
    // The icon redrawn at twice the size through its parts, as a program
    // resizing icons for a dense screen does.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObject(info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    Canvas big(8, 8);
    DrawIconEx(big.dc(), 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(big.dc(), 1, 1), kWhite);
    EXPECT_EQ(GetPixel(big.dc(), 2, 2), kRed);
    EXPECT_EQ(GetPixel(big.dc(), 5, 5), kRed);
    EXPECT_EQ(GetPixel(big.dc(), 6, 6), kWhite);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(GdiImageLists, MaskedImagesDrawTransparentlyAndBlendWhenSelected)
{
    HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 4, 4);
    ASSERT_NE(list, nullptr);
    // Two images from one strip; magenta marks the transparent pixels.
    Canvas strip(4, 1);
    const COLORREF magenta = RGB(255, 0, 255);
    SetPixel(strip.dc(), 0, 0, magenta);
    SetPixel(strip.dc(), 1, 0, kRed);
    SetPixel(strip.dc(), 2, 0, kBlue);
    SetPixel(strip.dc(), 3, 0, magenta);
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP copy = CreateBitmap(4, 1, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, copy);
    BitBlt(mem, 0, 0, 4, 1, strip.dc(), 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    EXPECT_EQ(ImageList_AddMasked(list, copy, magenta), 0);
    DeleteObject(copy);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);

    Canvas c(2, 3);
    PatBlt(c.dc(), 0, 0, 2, 3, BLACKNESS);
    EXPECT_TRUE(ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_TRANSPARENT));
    ImageList_SetBkColor(list, kWhite);
    EXPECT_TRUE(ImageList_Draw(list, 1, c.dc(), 0, 1, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Draw(list, 0, c.dc(), 0, 2, ILD_TRANSPARENT | ILD_BLEND50));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kBlack);
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 0, 1), kBlue);
    EXPECT_EQ(GetPixel(c.dc(), 1, 1), kWhite); // the list's background
    COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(GetPixel(c.dc(), 1, 2),
              RGB((255 + GetRValue(h) + 1) / 2, (GetGValue(h) + 1) / 2, (GetBValue(h) + 1) / 2));
    EXPECT_EQ(GetPixel(c.dc(), 0, 2), kBlack);

    // Icons in and out; an overlay drawn over an image.
    HICON icon = ImageList_GetIcon(list, 1, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), 2);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 7, icon), -1);
    DestroyIcon(icon);
    EXPECT_TRUE(ImageList_SetOverlayImage(list, 2, 1));
    ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kBlue);
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), kRed);

    EXPECT_FALSE(ImageList_Draw(list, 3, c.dc(), 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
}
