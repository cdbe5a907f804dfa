// Fonts, text extents, DrawText layout and ExtTextOut of the drawing layer,
// and the golden pictures of text and controls.
#include "GdiTestSupport.h"

#include <algorithm>
#include <cwchar>
#include <gtest/gtest.h>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <string>

namespace
{
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, bool italic = false, bool underline = false)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&lf);
}

// A canvas with a font selected for the test's life.
class TextCanvas : public Canvas
{
public:
    TextCanvas(int w, int h, LONG height, LONG weight = FW_NORMAL)
        : Canvas(w, h), font_(MakeFont(height, weight))
    {
        old_ = SelectObject(dc(), font_);
    }
    ~TextCanvas()
    {
        SelectObject(dc(), old_);
        DeleteObject(font_);
    }
    int Width(const wchar_t* text)
    {
        SIZE s{};
        GetTextExtentPoint32W(dc(), text, -1, &s);
        return s.cx;
    }
    TEXTMETRICW Metrics()
    {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc(), &tm);
        return tm;
    }
    RECT Measure(const wchar_t* text, UINT format, LONG width = 0)
    {
        RECT r{10, 20, 10 + width, 20};
        last_height_ = DrawTextW(dc(), text, -1, &r, format | DT_CALCRECT);
        return r;
    }
    int last_height_ = 0;

private:
    HFONT font_;
    HGDIOBJ old_;
};
} // namespace

TEST(GdiFonts, HeightSignSelectsCharacterOrCellHeight)
{
    TextCanvas em(4, 4, -16);
    TEXTMETRICW tm = em.Metrics();
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    TextCanvas cell(4, 4, 19);
    EXPECT_EQ(cell.Metrics().tmHeight, 19);
    TextCanvas bold(4, 4, -16, FW_BOLD);
    EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
    EXPECT_GT(bold.Width(L"Station"), em.Width(L"Station"));

    HFONT font = MakeFont(-12, FW_NORMAL, true, true);
    LOGFONTW back{};
    ASSERT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_EQ(std::wstring(back.lfFaceName), L"Tahoma"); // the description is kept as given
    DeleteObject(font);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST(GdiFonts, ExtentsAddUpAndReportWhatFits)
{
    TextCanvas c(4, 4, -14);
    EXPECT_EQ(c.Width(L"N12"), c.Width(L"N") + c.Width(L"1") + c.Width(L"2"));
    int fit = -1;
    int dx[3] = {};
    SIZE size{};
    int two = c.Width(L"N1");
    ASSERT_TRUE(GetTextExtentExPointW(c.dc(), L"N12", 3, two, &fit, dx, &size));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(dx[0], c.Width(L"N"));
    EXPECT_EQ(dx[1], two);
    EXPECT_EQ(dx[2], size.cx);
    EXPECT_EQ(size.cy, c.Metrics().tmHeight);
    ASSERT_TRUE(GetTextExtentExPointW(c.dc(), L"N12", 3, two - 1, &fit, nullptr, &size));
    EXPECT_EQ(fit, 1);
    ASSERT_TRUE(GetTextExtentExPointW(c.dc(), L"", 0, 100, &fit, nullptr, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(fit, 0);
    EXPECT_FALSE(GetTextExtentExPointW(nullptr, L"N", 1, 0, nullptr, nullptr, &size));
    EXPECT_FALSE(GetTextExtentExPointW(c.dc(), nullptr, 3, 0, nullptr, nullptr, &size));
}

TEST(GdiDrawText, CalcRectMeasuresWithoutDrawing)
{
    TextCanvas c(40, 20, -14);
    TEXTMETRICW tm = c.Metrics();
    RECT r = c.Measure(L"Backsight", DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, c.Width(L"Backsight"));
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
    EXPECT_EQ(c.last_height_, tm.tmHeight);
    EXPECT_EQ(c.Picture().find_first_not_of(".\n"), std::string::npos); // nothing drawn

    struct Case
    {
        const wchar_t* text;
        UINT format;
        const wchar_t* widest; // the line that sets the width
        int lines;
    } cases[] = {
        {L"&File", DT_SINGLELINE, L"File", 1},
        {L"&File", DT_SINGLELINE | DT_NOPREFIX, L"&File", 1},
        {L"a&&b", DT_SINGLELINE, L"a&b", 1},
        {L"North\r\nEast", 0, L"North", 2},
        {L"North\nEast", DT_SINGLELINE, L"NorthEast", 1},
        {L"", DT_SINGLELINE, L"", 1},
    };
    for (const Case& k : cases)
    {
        RECT m = c.Measure(k.text, k.format);
        EXPECT_EQ(m.right - m.left, c.Width(k.widest)) << k.text;
        EXPECT_EQ(m.bottom - m.top, k.lines * tm.tmHeight) << k.text;
    }
    RECT m = c.Measure(L"Line", DT_SINGLELINE | DT_EXTERNALLEADING);
    EXPECT_EQ(m.bottom - m.top, tm.tmHeight + tm.tmExternalLeading);
}

TEST(GdiDrawText, WordBreakFillsLinesAndKeepsLongWordsWhole)
{
    TextCanvas c(4, 4, -14);
    TEXTMETRICW tm = c.Metrics();
    int width = c.Width(L"one two") + 2;
    RECT r = c.Measure(L"one two three", DT_WORDBREAK, width);
    EXPECT_EQ(r.right - r.left, c.Width(L"one two"));
    EXPECT_EQ(r.bottom - r.top, 2 * tm.tmHeight);
    // Each word on its own line; the longest sets the width.
    r = c.Measure(L"one two three", DT_WORDBREAK | DT_CENTER, 1);
    EXPECT_EQ(r.right - r.left, c.Width(L"three"));
    EXPECT_EQ(r.bottom - r.top, 3 * tm.tmHeight);
    // Explicit line ends still count with word breaks.
    r = c.Measure(L"a b\nc", DT_WORDBREAK, 1000);
    EXPECT_EQ(r.bottom - r.top, 2 * tm.tmHeight);
}

TEST(GdiDrawText, EndEllipsisShortensALineToFit)
{
    TextCanvas c(4, 4, -14);
    int width = c.Width(L"Occup...") + 1;
    RECT r = c.Measure(L"Occupation point", DT_SINGLELINE | DT_END_ELLIPSIS, width);
    EXPECT_EQ(r.right - r.left, c.Width(L"Occup..."));
    r = c.Measure(L"Occ", DT_SINGLELINE | DT_END_ELLIPSIS, width);
    EXPECT_EQ(r.right - r.left, c.Width(L"Occ")); // fits: untouched
}

TEST(GdiDrawText, DrawsInsideTheRectangleUnlessNoClip)
{
    TextCanvas c(60, 20, -16);
    SetBkMode(c.dc(), TRANSPARENT);
    RECT r{0, 0, 8, 20};
    int h = DrawTextW(c.dc(), L"WWWW", -1, &r, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(h, (20 - c.Metrics().tmHeight) / 2 + c.Metrics().tmHeight);
    std::string clipped = c.Picture();
    for (size_t row = 0; row < 20; ++row)
        EXPECT_EQ(clipped.substr(row * 61 + 8, 52).find_first_not_of('.'), std::string::npos) << row;
    DrawTextW(c.dc(), L"WWWW", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    EXPECT_NE(c.Picture(), clipped);
    EXPECT_EQ(DrawTextW(c.dc(), L"W", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextW(nullptr, L"W", -1, &r, 0), 0);
}

TEST(GdiExtTextOut, OpaqueRectangleClippingAndAlignment)
{
    TextCanvas c(40, 20, -14);
    SetBkColor(c.dc(), RGB(255, 0, 0));
    RECT fill{2, 2, 6, 5};
    // The solid fill idiom: no text, ETO_OPAQUE.
    ASSERT_TRUE(ExtTextOutW(c.dc(), 0, 0, ETO_OPAQUE, &fill, L"", 0, nullptr));
    EXPECT_EQ(GetPixel(c.dc(), 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc(), 6, 2), RGB(255, 255, 255));

    Canvas blank(40, 20);
    TextCanvas t(40, 20, -14);
    SetBkMode(t.dc(), TRANSPARENT);
    RECT clip{0, 0, 40, 5};
    ExtTextOutW(t.dc(), 2, 0, ETO_CLIPPED, &clip, L"Hg", 2, nullptr);
    std::string p = t.Picture();
    EXPECT_NE(p.substr(0, 41 * 5), blank.Picture().substr(0, 41 * 5));
    EXPECT_EQ(p.substr(41 * 5), blank.Picture().substr(41 * 5));

    // Right alignment ends the text at x; the opaque background covers
    // exactly the text's cell.
    TextCanvas a(40, 20, -14);
    SetTextAlign(a.dc(), TA_RIGHT | TA_TOP);
    SetBkColor(a.dc(), RGB(0, 0, 255));
    ExtTextOutW(a.dc(), 30, 0, 0, nullptr, L"Hg", 2, nullptr);
    EXPECT_EQ(GetPixel(a.dc(), 30 - a.Width(L"Hg"), 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(a.dc(), 30 - a.Width(L"Hg") - 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(a.dc(), 30, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetTextAlign(a.dc()), TA_RIGHT | TA_TOP);
}

TEST(GdiExtTextOut, EscapementTurnsTheTextAboutItsReferencePoint)
{
    Canvas c(40, 60);
    LOGFONTW lf{};
    lf.lfHeight = -14;
    lf.lfEscapement = 900; // reading upwards
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(c.dc(), font);
    SIZE size{};
    GetTextExtentPoint32W(c.dc(), L"WWW", 3, &size);
    SetBkMode(c.dc(), TRANSPARENT);
    ExtTextOutW(c.dc(), 10, 50, 0, nullptr, L"WWW", 3, nullptr);
    int min_x = 99, max_x = -1, min_y = 99, max_y = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            if (GetPixel(c.dc(), x, y) != RGB(255, 255, 255))
            {
                min_x = std::min(min_x, x);
                max_x = std::max(max_x, x);
                min_y = std::min(min_y, y);
                max_y = std::max(max_y, y);
            }
    // The cell's top edge lies along x = 10 and the text runs up from y = 50.
    EXPECT_GE(min_x, 10);
    EXPECT_LT(max_x, 10 + size.cy);
    EXPECT_LE(max_y, 50);
    EXPECT_GE(min_y, 50 - size.cx - 1);
    EXPECT_GE(max_y - min_y, size.cx - 4);
    SelectObject(c.dc(), old);
    DeleteObject(font);
}

TEST(GdiGolden, Text)
{
    Canvas c(160, 64);
    HFONT regular = MakeFont(-13);
    HFONT bold = MakeFont(-16, FW_BOLD);
    HFONT italic = MakeFont(-13, FW_NORMAL, true, true);
    HGDIOBJ old = SelectObject(c.dc(), regular);
    SetBkMode(c.dc(), TRANSPARENT);
    ExtTextOutW(c.dc(), 2, 1, 0, nullptr, L"PT 1042  N 5123.456", 19, nullptr);
    SelectObject(c.dc(), bold);
    SetTextColor(c.dc(), RGB(0, 0, 160));
    ExtTextOutW(c.dc(), 2, 17, 0, nullptr, L"Stakeout", 8, nullptr);
    SelectObject(c.dc(), italic);
    SetTextColor(c.dc(), RGB(160, 0, 0));
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), RGB(255, 255, 192));
    ExtTextOutW(c.dc(), 84, 19, 0, nullptr, L"&Elev 3", 7, nullptr);
    SelectObject(c.dc(), regular);
    SetTextColor(c.dc(), RGB(0, 0, 0));
    SetBkMode(c.dc(), TRANSPARENT);
    RECT box{2, 36, 158, 62};
    FrameRect(c.dc(), &box, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    DrawTextW(c.dc(), L"&Measure backsight and store the point", -1, &box,
              DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
    SelectObject(c.dc(), old);
    for (HFONT f : {regular, bold, italic})
        DeleteObject(f);
    ExpectMatchesGolden(c.bitmap(), "text");
}

TEST(GdiGolden, ControlsAndIcons)
{
    Canvas c(112, 32);
    RECT face{0, 0, 112, 32};
    FillRect(c.dc(), &face, GetSysColorBrush(COLOR_BTNFACE));
    RECT push{2, 2, 30, 14};
    DrawFrameControl(c.dc(), &push, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT pushed{2, 16, 30, 30};
    DrawFrameControl(c.dc(), &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    RECT check{34, 2, 47, 15};
    DrawFrameControl(c.dc(), &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    RECT radio{34, 17, 47, 30};
    DrawFrameControl(c.dc(), &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    RECT etched{50, 2, 66, 30};
    DrawEdge(c.dc(), &etched, EDGE_ETCHED, BF_RECT);
    RECT focus{52, 4, 64, 28};
    DrawFocusRect(c.dc(), &focus);

    // A 12 x 12 icon: a blue disc with a white cross, transparent corners.
    HDC mem = CreateCompatibleDC(c.dc());
    HBITMAP colour = CreateCompatibleBitmap(c.dc(), 12, 12);
    HBITMAP mask = CreateCompatibleBitmap(mem, 12, 12); // monochrome
    HGDIOBJ old = SelectObject(mem, mask);
    PatBlt(mem, 0, 0, 12, 12, WHITENESS);
    SelectObject(mem, GetStockObject(BLACK_BRUSH));
    SelectObject(mem, GetStockObject(NULL_PEN));
    Ellipse(mem, 0, 0, 12, 12);
    SelectObject(mem, colour);
    PatBlt(mem, 0, 0, 12, 12, BLACKNESS);
    HBRUSH blue = CreateSolidBrush(RGB(0, 64, 192));
    SelectObject(mem, blue);
    Ellipse(mem, 0, 0, 12, 12);
    SelectObject(mem, GetStockObject(WHITE_PEN));
    MoveToEx(mem, 3, 6, nullptr);
    LineTo(mem, 9, 6);
    MoveToEx(mem, 6, 3, nullptr);
    LineTo(mem, 6, 9);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(blue);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    ASSERT_NE(icon, nullptr);
    DrawIconEx(c.dc(), 70, 2, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(c.dc(), 70, 14, icon, 18, 18, 0, nullptr, DI_NORMAL);
    HIMAGELIST list = ImageList_Create(12, 12, ILC_COLOR32 | ILC_MASK, 1, 1);
    ImageList_AddIcon(list, icon);
    ImageList_Draw(list, 0, c.dc(), 94, 2, ILD_TRANSPARENT);
    ImageList_Draw(list, 0, c.dc(), 94, 16, ILD_TRANSPARENT | ILD_BLEND50);
    ImageList_Destroy(list);
    DestroyIcon(icon);
    ExpectMatchesGolden(c.bitmap(), "controls");
}
