// The framework's collections: arrays, lists and maps, including walks that
// remove what they visit and positions that went stale.
#include <gtest/gtest.h>
#include <platform/framework/Collections.h>

namespace
{
TEST(CArrayTest, GrowsInsertsAndRefusesOutOfRange)
{
    CArray<int, int> a;
    EXPECT_EQ(a.Add(1), 0);
    a.SetAtGrow(3, 4); // fills 1 and 2 with zero
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[2], 0);
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[1], 9);
    EXPECT_EQ(a[3], 0);
    a.InsertAt(8, 7); // past the end: grows first
    EXPECT_EQ(a.GetSize(), 9);
    EXPECT_EQ(a.GetAt(8), 7);
    a.RemoveAt(1, 100); // a count past the end stops at the end
    EXPECT_EQ(a.GetSize(), 1);
    a.RemoveAt(5);
    a.SetAt(-1, 3);
    EXPECT_EQ(a.GetAt(99), 0);
    EXPECT_EQ(a.GetSize(), 1);
    CArray<int, int> b;
    b.Copy(a);
    EXPECT_EQ(b.Append(a), 1);
    EXPECT_EQ(b.GetUpperBound(), 1);
}

TEST(CListTest, PositionsWalkInsertAndRemove)
{
    CStringList list;
    list.AddTail(L"B");
    list.AddHead(L"A");
    POSITION c = list.AddTail(L"C");
    list.InsertBefore(c, L"B2");
    list.InsertAfter(c, L"D");
    std::vector<std::wstring> seen;
    for (POSITION p = list.GetHeadPosition(); p;)
        seen.push_back(list.GetNext(p).GetString());
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"A", L"B", L"B2", L"C", L"D"}));
    // Removing the element just visited while walking, as callers do.
    for (POSITION p = list.GetHeadPosition(); p;)
    {
        POSITION here = p;
        if (list.GetNext(p).Left(1) == L"B")
            list.RemoveAt(here);
    }
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), L"C");
    EXPECT_EQ(list.Find(L"D"), list.GetTailPosition());
    EXPECT_EQ(list.Find(L"A", list.GetHeadPosition()), nullptr);
    // A position whose element is gone reads nothing and ends a walk.
    list.RemoveAt(c);
    POSITION stale = c;
    EXPECT_EQ(list.GetNext(stale), L"");
    EXPECT_EQ(stale, nullptr);
    list.SetAt(c, L"X");
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.RemoveTail(), L"D");
    EXPECT_EQ(list.RemoveHead(), L"A");
    EXPECT_EQ(list.RemoveHead(), L""); // empty: a default value
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CMapTest, LookupSetRemoveAndWalkInOrderOfFirstSetting)
{
    CMapStringToString map;
    map.SetAt(L"zone", L"32N");
    map[L"datum"] = L"ETRS89";
    map.SetAt(L"zone", L"33N"); // replaces, keeps its place
    CString value;
    EXPECT_TRUE(map.Lookup(L"zone", value));
    EXPECT_EQ(value, L"33N");
    EXPECT_FALSE(map.Lookup(L"Zone", value)); // keys compare exactly
    std::vector<std::wstring> keys;
    POSITION p = map.GetStartPosition();
    POSITION first = p;
    while (p)
    {
        CString k, v;
        map.GetNextAssoc(p, k, v);
        keys.push_back(k.GetString());
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"zone", L"datum"}));
    EXPECT_TRUE(map.RemoveKey(L"zone"));
    EXPECT_FALSE(map.RemoveKey(L"zone"));
    CString k = L"keep", v = L"keep";
    map.GetNextAssoc(first, k, v); // a stale position changes nothing
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(k, L"keep");
    EXPECT_EQ(map.GetCount(), 1);

    CMapStringToPtr pointers;
    int target = 5;
    pointers.SetAt(L"p", &target);
    void* got = nullptr;
    EXPECT_TRUE(pointers.Lookup(L"p", got));
    EXPECT_EQ(got, &target);
    CMap<int, int, double, double> numbers;
    numbers[3] = 1.5;
    double d = 0;
    EXPECT_TRUE(numbers.Lookup(3, d));
    EXPECT_EQ(d, 1.5);
}
} // namespace
