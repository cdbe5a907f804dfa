// The point-name field: reference forms, names made from outside texts,
// character rules of numeric point ids, and names looked up when the entry
// ends.
#include "UiTestSupport.h"

#include <map>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCorePointIDEdit.h>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

namespace
{
struct Stored
{
    double east, north, elevation;
    const char* description;
};

class LookupField : public QXCorePointIDEdit
{
public:
    int GetPointIdMode() override { return mode; }
    void LookupPoint(CWnd*, CrdPoint* point, int* result, int* storeIndex, int allowNew, int, void*, intptr_t,
                     int, int*) override
    {
        const std::string name = point->GetNameChars() ? point->GetNameChars() : "";
        lookups.push_back(name);
        const auto found = store.find(name);
        if (found == store.end())
        {
            *result = 2;
            (void)allowNew;
            return;
        }
        point->SetCoordinates(found->second.east, found->second.north, found->second.elevation);
        point->SetDescChars(found->second.description);
        *result = 0;
        *storeIndex = 0;
    }
    void OnPointCommitted(CString* text, int*, CrdPoint*) override { committed.push_back(text->str()); }
    int mode = 1;
    std::map<std::string, Stored> store{{"10", {100, 200, 5, "Fence"}}, {"A1", {1, 2, 3, "Kerb"}}};
    std::vector<std::string> lookups;
    std::vector<std::wstring> committed;
};

class PointScreen : public CSimpleDialog
{
public:
    PointScreen() : CSimpleDialog(3100, nullptr) { AddControlObject(1001, &field); }
    LRESULT PreviewMessage(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_VALUE_FINISHED)
            ++finished;
        return 0;
    }
    LookupField field;
    int finished = 0;
};

class PointIDEditTest : public UiResourcesTest
{
protected:
    void Open(int mode, int allowNew, int checkChars)
    {
        ASSERT_TRUE(harness.OpenModeless(screen, 3100));
        screen.field.mode = mode;
        ASSERT_EQ(screen.field.Setup(&screen, 1001, 9, allowNew, "2", checkChars), 1);
    }
    void TearDown() override
    {
        if (screen.GetSafeHwnd())
            screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    void Enter(const std::wstring& text)
    {
        ::SetWindowTextW(harness.Control(1001), L"");
        ASSERT_TRUE(harness.Type(1001, text));
        harness.RunUntilIdle();
    }
    ScreenHarness harness;
    PointScreen screen;
};

TEST(PointIDNamesTest, ReferenceFormsAndTheirLimits)
{
    QXCorePointIDEdit field;
    field.m_refPattern1 = L"<PP,%s>";
    field.m_refPattern2 = L"<SP,%s>";
    struct Case
    {
        const wchar_t* text;
        int kind;
    };
    const Case cases[] = {{L"<PP,12>", 1}, {L"<pp,12>", 1}, {L"<PP,AB>", 0}, {L"<SP,AB>", 2},
                          {L"<SP,>", 0},   {L"<PP,12", 0},  {L"12", 0},      {L"<XX,12>", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(field.ReferenceKind(CString(c.text)), c.kind) << c.text;
    QXCorePointIDEdit::SetReferencesOff(1);
    EXPECT_EQ(field.ReferenceKind(CString(L"<PP,12>")), 0);
    EXPECT_EQ(field.ReferenceKind(CString(L"<SP,AB>")), 0);
    QXCorePointIDEdit::SetReferencesOff(0);

    CString text(L" <PP,1234567890> ");
    field.LimitReferenceText(9, &text, true, true);
    EXPECT_EQ(text.str(), L"<PP,123456789>");
    text = L"<SP,ABCDEFGHIJ>";
    field.LimitReferenceText(9, &text, true, true);
    EXPECT_EQ(text.str(), L"<SP,ABCDE");
    text = L"  ABCDEFGHIJK ";
    QXCorePointIDEdit::NormalizePointText(9, &text, true, true);
    EXPECT_EQ(text.str(), L"ABCDEFGHI");
}

TEST(PointIDNamesTest, NamesMadeFromOutsideTexts)
{
    struct Case
    {
        const char* text;
        bool names;
        int answer;
        const char* name;
    };
    const Case cases[] = {{"12.7", false, 1, "12"},
                          {"0", false, 0, nullptr},
                          {"1000000000", false, 0, nullptr},
                          {"999999999", false, 1, "999999999"},
                          {"12A", false, 0, nullptr},
                          {"", false, 0, nullptr},
                          {"A-1,B", true, 1, "A_1_B"},
                          {"   ", true, 0, nullptr},
                          {" LONGNAME123 ", true, 1, "LONGNAME1"}};
    for (const auto& c : cases)
    {
        CrdPoint point;
        EXPECT_EQ(QXCorePointIDEdit::MakePointName(9, &point, c.text, c.names), c.answer) << c.text;
        if (c.name)
            EXPECT_STREQ(point.GetNameChars(), c.name) << c.text;
    }
}

TEST_F(PointIDEditTest, NumericIdsRefuseLettersSeparatorsAndALoneZero)
{
    Open(0, 0, 1);
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* shown;
    };
    const Case cases[] = {{L"A", L""}, {L"0", L""}, {L"10", L"10"}, {L"1-2,3", L"123"}};
    for (const auto& c : cases)
    {
        Enter(c.typed);
        EXPECT_EQ(harness.Text(1001), c.shown) << c.typed;
    }
    // Deleting the 1 of "10" would leave a lone zero.
    Enter(L"10");
    ::SendMessageW(harness.Control(1001), EM_SETSEL, 1, 1);
    harness.PressKey(VK_BACK);
    harness.RunUntilIdle();
    EXPECT_EQ(harness.Text(1001), L"10");
}

TEST_F(PointIDEditTest, NamesRefuseSeparatorsAndALeadingSpace)
{
    Open(1, 0, 1);
    Enter(L" A-B,C");
    EXPECT_EQ(harness.Text(1001), L"ABC");
}

TEST_F(PointIDEditTest, EnteredNameIsLookedUpAndThePreviousPointKept)
{
    Open(1, 0, 0);
    CrdPoint start;
    start.SetNameChars("A1");
    screen.field.SetPoint(&start, 0, 1);
    EXPECT_EQ(screen.field.m_east, 1.0);
    EXPECT_EQ(screen.field.m_description.str(), L"Kerb");

    Enter(L"10");
    EXPECT_EQ(screen.field.m_storeIndex, -1); // typing leaves the stored point
    harness.PressKey(VK_RETURN);
    harness.RunUntilIdle();
    CrdPoint record;
    int store = 5;
    bool empty = true;
    EXPECT_EQ(screen.field.GetPointRecord(&record, &store, &empty), 1);
    EXPECT_STREQ(record.GetNameChars(), "10");
    EXPECT_EQ(record.GetEast(), 100.0);
    EXPECT_EQ(record.GetElevation(), 5.0);
    EXPECT_EQ(store, 0);
    EXPECT_FALSE(empty);
    EXPECT_GE(screen.finished, 1);
    EXPECT_EQ(screen.field.committed, std::vector<std::wstring>{L"10"});

    // A name not found keeps the focus and tells nobody.
    screen.finished = 0;
    Enter(L"99");
    harness.PressKey(VK_RETURN);
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(1001));
    EXPECT_EQ(screen.finished, 0);
    EXPECT_EQ(screen.field.GetPointRecord(&record, &store, &empty), 0);
    EXPECT_EQ(screen.field.ValidatePoint(0), 1);
}

TEST_F(PointIDEditTest, BarCommandButtonsAndExemptButtonsTakeUnknownNames)
{
    Open(1, 0, 0);
    // A command button of the bottom bar.
    const HWND command =
        ::CreateWindowExW(0, L"button", L"Go", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 40, 30, 12,
                          screen.GetSafeHwnd(), reinterpret_cast<HMENU>(61605), nullptr, nullptr);
    ASSERT_NE(command, nullptr);
    Enter(L"NEW1");
    ::SetFocus(command);
    harness.RunUntilIdle();
    EXPECT_EQ(screen.field.m_error, 2);
    CrdPoint record;
    EXPECT_EQ(screen.field.GetPointRecord(&record, nullptr, nullptr), 0);
    EXPECT_EQ(screen.field.committed.size(), 0u);

    // Leaving for the exempt Cancel button accepts the name as it stands.
    screen.finished = 0;
    Enter(L"NEW2");
    ::SetFocus(harness.Control(2));
    harness.RunUntilIdle();
    EXPECT_EQ(screen.finished, 1);
    EXPECT_STREQ((screen.field.GetPointRecord(&record, nullptr, nullptr), record.GetNameChars()), "NEW2");
}

TEST_F(PointIDEditTest, ResolvingDoesNotCommit)
{
    Open(1, 0, 0);
    screen.field.m_refPattern1 = L"<PP,%s>";
    struct Case
    {
        const wchar_t* text;
        int answer;
        int store;
    };
    const Case cases[] = {{L"", 0, -1}, {L"<PP,3>", 2, -1}, {L"A,B", 2, -1}, {L"ZZ", 2, -1}, {L" A1 ", 1, 0}};
    for (const auto& c : cases)
    {
        ::SetWindowTextW(harness.Control(1001), c.text);
        CrdPoint point;
        int store = 7;
        EXPECT_EQ(screen.field.ResolvePoint(&point, &store), c.answer) << c.text;
        EXPECT_EQ(store, c.store) << c.text;
    }
    EXPECT_EQ(screen.field.ResolvePoint(nullptr, nullptr), -1);
    EXPECT_EQ(screen.field.m_edited, 0);
}
} // namespace
