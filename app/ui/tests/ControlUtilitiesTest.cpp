// Shared control helpers: characters replaced, lines of multi-line texts,
// rectangles placed by side.
#include <gtest/gtest.h>
#include <ui/utility/ControlUtilities.h>

namespace
{
TEST(ControlUtilitiesTest, CharactersAndLines)
{
    CString text(L"North\nside");
    ReplaceCharacter(CString(L"\n"), text, CString(L" "));
    EXPECT_EQ(text.str(), L"North side");
    ReplaceCharacter(CString(L"o"), text, CString(L""));
    EXPECT_EQ(text.str(), L"Nrth side");
    ReplaceCharacter(CString(L"a"), text, CString(L"a"));
    ReplaceCharacter(CString(L"th"), text, CString(L"x"));
    EXPECT_EQ(text.str(), L"Nrth side");

    const CString lines(L"P1\r\n\r\nP3");
    struct Case
    {
        int line;
        const wchar_t* text;
    };
    for (const Case c : {Case{0, L"P1"}, Case{1, L""}, Case{2, L"P3"}, Case{3, L""}})
    {
        CString out(L"stale");
        GetEditLine(lines, out, c.line);
        EXPECT_EQ(out.str(), c.text) << c.line;
    }
    CString whole;
    GetEditLine(CString(L"single"), whole, 0);
    EXPECT_EQ(whole.str(), L"single");
    EXPECT_EQ(GetEditLineAt(lines, 0), 1);
    EXPECT_EQ(GetEditLineAt(lines, 2), 1);
    EXPECT_EQ(GetEditLineAt(lines, 3), 2);
    EXPECT_EQ(GetEditLineAt(lines, 7), 3);
}

TEST(ControlUtilitiesTest, RectanglesPlacedBySideAndCentred)
{
    RECT r{10, 10, 30, 20};
    CenterRectOn(&r, 50);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.bottom, 55);
    struct Case
    {
        UINT flags;
        int dx, dy;
    };
    for (const Case c : {Case{0x800, 0, -7}, Case{0x400, 0, 7}, Case{0x200, 7, 0}, Case{0, -7, 0}})
    {
        RECT moved{0, 0, 10, 10};
        OffsetRectBySide(&moved, c.flags, 5, 5, 2);
        EXPECT_EQ(moved.left, c.dx) << c.flags;
        EXPECT_EQ(moved.top, c.dy) << c.flags;
    }
    EXPECT_EQ(GetFirstControlRect(&r, nullptr, 1, 2, 3), -1);
}
} // namespace
