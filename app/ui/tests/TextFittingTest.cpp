// Texts shortened with dots to fit a width, and the small value-text
// functions.
#include <gtest/gtest.h>
#include <numbers>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/controls/Edit.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/utility/TextFitting.h>

namespace
{
class TextFittingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dc_ = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc_, nullptr);
    }
    void TearDown() override { DeleteDC(dc_); }
    int Width(const wchar_t* text)
    {
        RECT r{0, 0, 1000, 20};
        DrawTextW(dc_, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
        return r.right - r.left;
    }
    HDC dc_ = nullptr;
};

TEST_F(TextFittingTest, ShortensAtTheEndAfterAHeadOrInTheMiddle)
{
    CString number;
    CString text(L"ABCDEFGHIJKL");
    RECT rect{0, 0, 1000, 20};
    EXPECT_TRUE(FitTextToWidth(dc_, text, rect, 0, number, nullptr, 6, 0, 0));
    EXPECT_EQ(text.str(), L"ABCDEFGHIJKL");

    // Mode 1: the head of six stays, the tail shrinks one character at a time.
    const int target = Width(L"ABCDEF..IJKL");
    text = L"ABCDEFGHIJKL";
    rect = RECT{0, 0, target, 20};
    FitTextToWidth(dc_, text, rect, 1, number, nullptr, 6, 0, 0);
    EXPECT_EQ(text.str(), L"ABCDEF..IJKL");
    text = L"ABCDEFGHIJKL";
    rect = RECT{0, 0, target - 1, 20};
    FitTextToWidth(dc_, text, rect, 1, number, nullptr, 6, 0, 0);
    EXPECT_EQ(text.str(), L"ABCDEF..JKL");

    // Mode 0 never goes below keep + 2 characters: then it is clipped.
    text = L"ABCDEFGHIJKL";
    rect = RECT{0, 0, 5, 20};
    EXPECT_FALSE(FitTextToWidth(dc_, text, rect, 0, number, nullptr, 6, 0, 0));
    EXPECT_EQ(text.GetLength(), 8);
    EXPECT_EQ(text.Right(3).str(), L"...");
    EXPECT_EQ(rect.right, 5);

    // Mode 2 keeps a head and a tail around the dots.
    text = L"ABCDEFGHIJKLMNOP";
    rect = RECT{0, 0, Width(L"ABCDE..MNOP"), 20};
    EXPECT_TRUE(FitTextToWidth(dc_, text, rect, 2, number, nullptr, 4, 0, 0));
    const auto dots = text.str().find(L"..");
    ASSERT_NE(dots, std::wstring::npos);
    EXPECT_EQ(text.Left(1).str(), L"A");
    EXPECT_EQ(text.Right(1).str(), L"P");

    // A number part and a short word that fit go on one line, gap between.
    text = L"&1 Store";
    RECT numberRect{};
    rect = RECT{0, 0, 200, 20};
    EXPECT_TRUE(FitTextToWidth(dc_, text, rect, 0, number, &numberRect, 0, 0, 4));
    EXPECT_EQ(number.str(), L"&1");
    EXPECT_EQ(text.str(), L"Store");
    EXPECT_EQ(rect.left, numberRect.right + 4);
}

TEST(ValueTextTest, CommaListsQuadrantsAndHemisphereLetters)
{
    EXPECT_TRUE(IsInCommaList(CString(L"m,ft,usft"), CString(L"FT")));
    EXPECT_FALSE(IsInCommaList(CString(L"m,ft,usft"), CString(L"f")));
    EXPECT_FALSE(IsInCommaList(CString(L"m, ft"), CString(L"ft"))); // not trimmed
    constexpr double pi = std::numbers::pi;
    const std::pair<double, int> quadrants[] = {{-1, 1}, {pi / 2, 1}, {pi, 2}, {1.2 * pi, 3}, {1.5 * pi, 4}};
    for (auto [angle, q] : quadrants)
        EXPECT_EQ(AngleQuadrant(angle), q) << angle;
    CString lat(L"s45.3"), lon(L"E12"), other(L"S12");
    StripHemisphereLetter(lat, 70, 1);
    StripHemisphereLetter(lon, 71, 2);
    StripHemisphereLetter(other, 71, 1);
    EXPECT_EQ(lat.str(), L"45.3");
    EXPECT_EQ(lon.str(), L"12");
    EXPECT_EQ(other.str(), L"S12");
    CString lines(L"a\nb");
    ReplaceNewlinesWithBlanks(lines);
    EXPECT_EQ(lines.str(), L"a b");
}
} // namespace

namespace
{
TEST_F(TextFittingTest, LinesFitWholeOrShortenedButNeverBelowElevenCharacters)
{
    CString number;
    RECT numberRect{};
    CString text(L"Fence\nline");
    RECT rect{0, 0, 1000, 100};
    FitTextToLines(dc_, text, number, rect, numberRect, TRUE);
    EXPECT_EQ(text.str(), L"Fence line"); // fits on one line
    EXPECT_TRUE(number.IsEmpty());

    // Ten characters are never shortened, however narrow the space.
    text = L"ABCDEFGHIJ";
    rect = RECT{0, 0, 5, 100};
    FitTextToLines(dc_, text, number, rect, numberRect, TRUE);
    EXPECT_EQ(text.str(), L"ABCDEFGHIJ");
    EXPECT_EQ(numberRect.right - numberRect.left, 0); // no ampersand: no number part

    // With an ampersand the first three characters are the number part and
    // the rest is cut with dots until it fits the lines left.
    const std::wstring words =
        L"12&North boundary fence between the two gate posts at the far end of the field";
    text = CString(words);
    rect = RECT{0, 0, Width(L"North boundary"), 200};
    FitTextToLines(dc_, text, number, rect, numberRect, TRUE);
    EXPECT_EQ(number.str(), L"12&");
    EXPECT_LT(text.GetLength(), static_cast<int>(words.size()) - 3);
    EXPECT_EQ(text.Right(3).str(), L"...");
    EXPECT_LE(rect.bottom - rect.top, (numberRect.bottom - numberRect.top) * 5 / 2 + 1);
}

TEST(ClassifyTypedCharTest, MinusCountsOnlyAtTheStart)
{
    int index = 9;
    EXPECT_EQ(ClassifyTypedChar(CString(L"p"), nullptr, CString(L"-P?"), &index, nullptr), 2);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ClassifyTypedChar(CString(L"x"), nullptr, CString(L"-P?"), &index, nullptr), 0);
    EXPECT_EQ(index, 0);
    ScreenHarness harness; // the window system of the test
    HWND edit =
        ::CreateWindowExW(0, L"edit", L"123", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    ::SendMessageW(edit, EM_SETSEL, 2, 2);
    EXPECT_EQ(ClassifyTypedChar(CString(L"-"), edit, CString(L"P-"), &index, nullptr), 0);
    ::SendMessageW(edit, EM_SETSEL, 0, 0);
    EXPECT_EQ(ClassifyTypedChar(CString(L"-"), edit, CString(L"P-"), &index, nullptr), 1);
    EXPECT_EQ(index, 1);
    ::DestroyWindow(edit);
}
} // namespace
