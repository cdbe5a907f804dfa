// The framework's value types: CString and CRect/CPoint/CSize.
#include <gtest/gtest.h>
#include <platform/Resources.h>
#include <platform/framework/Rect.h>
#include <platform/framework/String.h>

namespace
{
TEST(CStringTest, ExtractionClampsInsteadOfReadingOutside)
{
    CString s(L"STN-104");
    struct Case
    {
        CString got;
        const wchar_t* expected;
    } cases[] = {
        {s.Mid(4), L"104"},
        {s.Mid(4, 100), L"104"},
        {s.Mid(20), L""},
        {s.Mid(-3, 3), L"STN"},
        {s.Mid(2, -1), L""},
        {s.Left(3), L"STN"},
        {s.Left(99), L"STN-104"},
        {s.Left(-1), L""},
        {s.Right(3), L"104"},
        {s.Right(99), L"STN-104"},
        {s.SpanIncluding(L"NST"), L"STN"},
        {s.SpanExcluding(L"-"), L"STN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(s.GetAt(7), 0);
    EXPECT_EQ(s.GetAt(-1), 0);
    s.SetAt(99, L'x'); // ignored
    EXPECT_EQ(s, L"STN-104");
}

TEST(CStringTest, SearchAndChanges)
{
    CString s(L"a,b;;c");
    EXPECT_EQ(s.Find(L','), 1);
    EXPECT_EQ(s.Find(L';', 4), 4);
    EXPECT_EQ(s.Find(L"c", 99), -1);
    EXPECT_EQ(s.ReverseFind(L';'), 4);
    EXPECT_EQ(s.FindOneOf(L";c"), 3);
    std::vector<std::wstring> tokens;
    int at = 0;
    for (CString t = s.Tokenize(L",;", at); at != -1; t = s.Tokenize(L",;", at))
        tokens.push_back(t.GetString());
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));

    CString t(L"  x.y.z \t");
    t.Trim();
    EXPECT_EQ(t, L"x.y.z");
    EXPECT_EQ(t.Replace(L".", L"::"), 2);
    EXPECT_EQ(t, L"x::y::z");
    EXPECT_EQ(t.Remove(L':'), 4);
    EXPECT_EQ(t.Insert(99, L"!"), 4);
    EXPECT_EQ(t.Delete(0, 2), 2);
    EXPECT_EQ(t, L"z!");
    EXPECT_EQ(CString(L"abc").CompareNoCase(L"ABD"), -1);
    EXPECT_EQ(CString(L"Abc").MakeUpper(), L"ABC");
}

TEST(CStringTest, FormatGrowsForLongTextAndNarrowTextConverts)
{
    CString s;
    s.Format(L"%s=%d", L"N", 42);
    EXPECT_EQ(s, L"N=42");
    std::wstring longText(5000, L'x');
    s.Format(L"[%ls]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    s.AppendFormat(L"%.2f", 1.5);
    EXPECT_EQ(s.Right(4), L"1.50");
    EXPECT_EQ(CString("plain"), L"plain");
    wchar_t* buffer = CString().GetBuffer(0);
    (void)buffer;
    CString b;
    wchar_t* w = b.GetBuffer(10);
    w[0] = L'o';
    w[1] = L'k';
    w[2] = 0;
    b.ReleaseBuffer();
    EXPECT_EQ(b, L"ok");
}

TEST(CStringTest, LoadStringFromAModule)
{
    ResourceText texts[] = {{12, L"Twelve"}};
    HINSTANCE module = RegisterResourceModule(texts, 1);
    CString s;
    EXPECT_TRUE(s.LoadString(12, module));
    EXPECT_EQ(s, L"Twelve");
    EXPECT_FALSE(s.LoadString(13, module));
    EXPECT_TRUE(s.IsEmpty());
    UnregisterResourceModule(module);
}

TEST(CRectTest, GeometryAndOperators)
{
    CRect r(10, 20, 0, 5);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.CenterPoint(), CPoint(5, 12));
    EXPECT_EQ(r & CRect(5, 0, 20, 10), CRect(5, 5, 10, 10));
    EXPECT_EQ(r | CRect(5, 0, 20, 10), CRect(0, 0, 20, 20));
    EXPECT_TRUE((r & CRect(50, 50, 60, 60)).IsRectEmpty());
    r.DeflateRect(1, 2);
    EXPECT_EQ(r, CRect(1, 7, 9, 18));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r.Size(), CSize(8, 11));
    EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CSize(2, 3));
    // A packed message position keeps negative coordinates.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(static_cast<WORD>(-5), 7))), CPoint(-5, 7));
    RECT plain = CRect(1, 2, 3, 4);
    EXPECT_EQ(plain.bottom, 4);
}
} // namespace
