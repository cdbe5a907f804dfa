// Run-time handler maps of the core dialog: keys, registration rules and
// dispatch of commands and notifications from a live screen.
#include "UiTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/controls/Edit.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/core/QXCoreSimpleDialog.h>
#include <vector>

namespace
{
struct KeyCase
{
    UINT id;
    int code;
    uint32_t key;
};

TEST(HandlerKeysTest, CommandAndNotifyKeysFollowThePairing)
{
    int dummy = 0;
    const KeyCase commands[] = {
        {1003, 0, 1003},      {1003, 1, 1003},   {1003, 1024, 1003}, {1003, 768, 1007780},
        {1003, 2, 1007014},   {100, 256, 65636}, {1003, 9, 0},       {65536, 0, 0},
        {65535, 1024, 65535}, {5, 8, 8 * 8 + 5}, {1003, -2, 0},
    };
    for (const auto& c : commands)
        EXPECT_EQ(MakeCommandKey(c.id, c.code, &dummy), c.key) << c.id << "/" << c.code;
    EXPECT_EQ(MakeCommandKey(1003, 0, nullptr), 0u);

    EXPECT_EQ(MakeNotifyKey(1013, -101, &dummy), 1013u * 1013u + 1013u + 101u);
    EXPECT_EQ(MakeNotifyKey(1013, -108, &dummy), 0u); // LVN_COLUMNCLICK is not accepted
    EXPECT_EQ(MakeNotifyKey(65536, -2, &dummy), 0u);
    EXPECT_FALSE(IsHandledNotifyCode(-108));
    EXPECT_TRUE(IsHandledNotifyCode(-722));
}

class Target
{
public:
    std::vector<std::string> calls;
    void First() { calls.push_back("first"); }
    void Second() { calls.push_back("second"); }
    void Range(UINT id) { calls.push_back("range " + std::to_string(id)); }
    void Notify(NMHDR* h, LRESULT*) { calls.push_back("notify " + std::to_string(h->idFrom)); }
    int Key(UINT key) { return static_cast<int>(key); }
};

TEST(HandlerMapsRulesTest, FirstRegistrationWinsAndCodesAreCompared)
{
    Target t;
    DialogHandlerMaps maps;
    CommandCallback a, b, range;
    EXPECT_TRUE(maps.RegisterCommandHandler(1003, 0, a.Bind(&t, 0, &Target::First)));
    // Code 1 shares the bare id with code 0: refused, the first handler stays.
    EXPECT_FALSE(maps.RegisterCommandHandler(1003, 1, b.Bind(&t, 1, &Target::Second)));
    EXPECT_FALSE(maps.DispatchCommand(1003, 1)); // stored code 0 differs: base routing
    EXPECT_TRUE(maps.DispatchCommand(1003, 0));
    EXPECT_EQ(t.calls, std::vector<std::string>{"first"});

    // Ranges: at most 65 ids, an empty range is accepted, overlaps keep the
    // earlier handler, a single handler wins over a range.
    EXPECT_FALSE(maps.RegisterCommandRange(2000, 2065, 0, range.Bind(&t, 0, &Target::Range)));
    EXPECT_TRUE(maps.m_mapCommandRangeHandlers.empty());
    EXPECT_TRUE(maps.RegisterCommandRange(2000, 2064, 0, &range));
    EXPECT_EQ(maps.m_mapCommandRangeHandlers.size(), 65u);
    EXPECT_TRUE(maps.RegisterCommandRange(10, 5, 0, &range));
    EXPECT_FALSE(maps.RegisterCommandRange(3000, 3001, 9, &range));
    EXPECT_TRUE(maps.RegisterCommandRange(1002, 1004, 0, &range));
    t.calls.clear();
    EXPECT_TRUE(maps.DispatchCommand(1003, 0));
    EXPECT_TRUE(maps.DispatchCommand(1004, 0));
    EXPECT_TRUE(maps.DispatchCommand(2064, 0));
    EXPECT_EQ(t.calls, (std::vector<std::string>{"first", "range 1004", "range 2064"}));

    // Single handler with a different code falls through to the range.
    DialogHandlerMaps other;
    CommandCallback single, wide;
    EXPECT_TRUE(other.RegisterCommandHandler(1500, 1, single.Bind(&t, 0, &Target::First)));
    EXPECT_TRUE(other.RegisterCommandRange(1500, 1500, 1, wide.Bind(&t, 1, &Target::Range)));
    t.calls.clear();
    EXPECT_TRUE(other.DispatchCommand(1500, 1));
    EXPECT_EQ(t.calls, std::vector<std::string>{"range 1500"});

    KeyMessageCallback key, unbound;
    EXPECT_FALSE(maps.RegisterMessageHandler(WM_KEYUP, key.Bind(&t, WM_KEYUP, &Target::Key)));
    EXPECT_TRUE(maps.RegisterMessageHandler(WM_KEYDOWN, key.Bind(&t, WM_KEYDOWN, &Target::Key)));
    EXPECT_EQ(maps.DispatchKeyMessage(WM_KEYDOWN, 1), 1);
    EXPECT_EQ(maps.DispatchKeyMessage(WM_SYSKEYUP, 1), -1);
    EXPECT_EQ(unbound.Invoke(5), -1);
    CommandCallback none;
    none.Invoke(); // unbound: nothing happens
}

class MappedScreen : public QXCoreSimpleDialog
{
public:
    MappedScreen() : QXCoreSimpleDialog(3100, nullptr) {}
    std::vector<std::string> calls;
    BOOL declineTexts = TRUE;
    void OnApply() { calls.push_back("apply"); }
    void OnNext(UINT id) { calls.push_back("next " + std::to_string(id)); }
    void OnEditChange() { calls.push_back("change"); }
    BOOL OnInitDialog() override
    {
        QXCoreSimpleDialog::OnInitDialog();
        RegisterCommandHandler(1003, BN_CLICKED, apply.Bind(this, BN_CLICKED, &MappedScreen::OnApply));
        RegisterCommandRange(1004, 1004, BN_CLICKED, next.Bind(this, BN_CLICKED, &MappedScreen::OnNext));
        RegisterCommandHandler(1001, EN_CHANGE, change.Bind(this, EN_CHANGE, &MappedScreen::OnEditChange));
        return TRUE;
    }
    BOOL OnSetControlText(CWnd*, UINT, CString&, const wchar_t*, int, int) override { return !declineTexts; }
    CommandCallback apply, next, change;
};

class CoreDialogTest : public UiResourcesTest
{
};

TEST_F(CoreDialogTest, RegisteredHandlersAnswerTheScreensControls)
{
    ScreenHarness harness;
    MappedScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    ASSERT_TRUE(harness.Click(1003));
    ASSERT_TRUE(harness.Click(1004));
    ASSERT_TRUE(harness.Type(1001, L"12"));
    harness.RunUntilIdle();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"apply", "next 1004", "change", "change"}));
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(CoreDialogTest, ControlTextsByIdWithLabelSuffixAndHook)
{
    ScreenHarness harness;
    MappedScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));

    screen.AppendLabelSuffix(1000, L"m");
    EXPECT_EQ(harness.Text(1000), L"Height(m):");
    screen.SetControlText(1000, CString(L"Height"), 0, 0, 0);
    screen.AppendLabelSuffix(1000, L"ft");
    EXPECT_EQ(harness.Text(1000), L"Height(ft)");

    CString text(L"stale");
    screen.GetControlText(0, text);
    EXPECT_TRUE(text.IsEmpty());
    screen.GetControlText(4242, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(screen.SetControlTextRaw(4242, L"x"));

    screen.SetControlTextFromResource(1000, 0);
    EXPECT_EQ(harness.Text(1000), L"Height(ft)");
    screen.SetControlTextFromResource(1000, 3002);
    EXPECT_EQ(harness.Text(1000), L"Height");
    EXPECT_TRUE(screen.SetControlTextRaw(1000, reinterpret_cast<const wchar_t*>(uintptr_t{3001})));
    EXPECT_EQ(harness.Text(1000), L"Stake point");

    // A screen that shows the text itself keeps the window text unchanged.
    screen.declineTexts = FALSE;
    screen.SetControlText(1000, CString(L"Other"), 0, 0, 0);
    EXPECT_EQ(harness.Text(1000), L"Stake point");

    EXPECT_TRUE(QXCoreSimpleDialog::IsBarButtonId(5012));
    EXPECT_TRUE(QXCoreSimpleDialog::IsBarButtonId(32945));
    EXPECT_FALSE(QXCoreSimpleDialog::IsBarButtonId(1));
    EXPECT_FALSE(QXCoreSimpleDialog::IsBarButtonId(5014));
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
