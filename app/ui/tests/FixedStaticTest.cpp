// The fitted label: shortening by mode, options of a link line, the pressed
// look and the screen's texts reaching it.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/controls/CFixedStatic.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class LabelScreen : public CSimpleDialog
{
public:
    LabelScreen() : CSimpleDialog(3110, nullptr) { AddControlObject(1010, &label); }
    int OnStaticPressed(UINT id, int down, int cookie) override
    {
        presses.push_back({static_cast<int>(id), down, cookie});
        if (down == 1 && hold)
            label.HoldPressed();
        return 7;
    }
    void OnStaticClicked(UINT id) override { clicks.push_back(static_cast<int>(id)); }
    CFixedStatic label;
    bool hold = false;
    std::vector<std::vector<int>> presses;
    std::vector<int> clicks;
};

class FixedStaticTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness_.OpenModeless(screen_, 3110));
    }
    void TearDown() override
    {
        screen_.DestroyWindow();
        harness_.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    std::wstring Shown() const { return harness_.Text(1010); }
    // A label too narrow for any text, or wide enough for all.
    void Narrow() { screen_.label.m_fit_width = 1; }
    void Wide() { screen_.label.m_fit_width = 100000; }
    ScreenHarness harness_;
    LabelScreen screen_;
};

TEST_F(FixedStaticTest, ShownTextsByMode)
{
    struct Case
    {
        int mode;
        bool narrow;
        const wchar_t* text;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {0, false, L"Stake point PT-1001 now", L"Stake point PT-1001 now"},
        {0, true, L"123456789", L"123456789"},
        {0, true, L"Stake point PT-1001 now", L"Stake ..w"},
        {3, true, L"abcd", L"..."},
        {3, true, L"Stake point", L"St..."},
        {1, true, L"<PP,Point1001>", L"<PP,Point1001>"},
        {5, true, L"Stake point PT-1001 now", L"Stake point PT-1001 now"},
    };
    for (const Case& c : cases)
    {
        screen_.label.SetAlignment(c.mode);
        c.narrow ? Narrow() : Wide();
        screen_.label.SetText(c.text);
        EXPECT_EQ(Shown(), c.shown) << c.mode << " " << c.text;
        CString full;
        screen_.label.GetText(full);
        EXPECT_STREQ(full.GetString(), c.text);
    }
}

TEST_F(FixedStaticTest, FittedTextsKeepTheirTellingPart)
{
    struct Case
    {
        int mode;
        const wchar_t* text;
        const wchar_t* fitted;
    };
    const Case cases[] = {
        {1, L"<PP,Point1001>", L"<PP,..>"},
        {1, L"\\Data\\Jobs\\site.crd", L"\\Dat..d"},
        {1, L"Stake point PT-1001", L"Stake ..1"},
        {0, L"\\Data\\Jobs\\site.crd", L"\\Data\\..d"},
        {3, L"Stakeout", L"Sta.."},
        {3, L"abc", L"abc"},
    };
    Narrow();
    for (const Case& c : cases)
    {
        screen_.label.SetAlignment(c.mode);
        CString text(c.text);
        screen_.label.FitText(text);
        EXPECT_STREQ(text.GetString(), c.fitted) << c.mode << " " << c.text;
    }
    Wide();
    CString fits(L"<PP,Point1001>");
    screen_.label.FitText(fits);
    EXPECT_STREQ(fits.GetString(), L"<PP,Point1001>");
    EXPECT_EQ(screen_.label.GetTextWidth(L""), -1);
    EXPECT_GT(screen_.label.GetTextWidth(L"Wide"), 2 * screen_.label.m_margin);
}

TEST_F(FixedStaticTest, LinkLineOptionsAreTheWordsBeforeEachEndMarker)
{
    screen_.label.SetAlignment(QXCoreFixedStatic::kModeLinks);
    screen_.label.SetLinkMarkers(L"-", L"/");
    Wide();
    screen_.label.SetText(L"Pick-Line/Arc//Spiral/ rest");
    ASSERT_EQ(screen_.label.m_link_texts.size(), 3u);
    EXPECT_STREQ(screen_.label.m_link_texts[0].GetString(), L"Line");
    EXPECT_STREQ(screen_.label.m_link_texts[2].GetString(), L"Spiral");
    // Each option starts where the previous end marker ended; an empty
    // option's marker still takes its room.
    const auto& rects = screen_.label.m_link_rects;
    EXPECT_EQ(rects[1].left, rects[0].right);
    EXPECT_GT(rects[2].left, rects[1].right);
    CString found;
    POINT inside{(rects[1].left + rects[1].right) / 2, 2};
    EXPECT_EQ(screen_.label.FindLinkAt(inside, found, nullptr), 1);
    EXPECT_STREQ(found.GetString(), L"Arc");

    // A tap on an option opens its text above the label and reports the click.
    screen_.label.m_popup_period_ms = 1;
    screen_.label.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_TRUE(screen_.label.IsLinkPopupShown());
    screen_.label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_FALSE(screen_.label.IsLinkPopupShown());
    EXPECT_STREQ(screen_.label.m_clicked_link.GetString(), L"Arc");
    EXPECT_EQ(screen_.clicks, std::vector<int>{1010});
}

TEST_F(FixedStaticTest, PressedLookDropsUnlessTheScreenHoldsIt)
{
    CBrush brush;
    brush.CreateSolidBrush(RGB(0, 0, 128));
    screen_.label.SetClickable(1);
    screen_.label.SetPressedBrush(&brush);
    screen_.label.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(screen_.label.m_pressed, 0);
    EXPECT_EQ(screen_.presses, (std::vector<std::vector<int>>{{1010, 1, -1}, {1010, 0, 7}}));
    screen_.label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(screen_.clicks.empty());

    screen_.hold = true;
    screen_.presses.clear();
    screen_.label.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(screen_.label.m_pressed, 1);
    EXPECT_EQ(screen_.label.IsHighlightShown(), 1);
    EXPECT_EQ(screen_.presses.size(), 1u);
    screen_.label.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(screen_.label.m_pressed, 0);
    EXPECT_EQ(screen_.clicks, std::vector<int>{1010});
    screen_.label.m_pressed_brush = nullptr;
}

TEST_F(FixedStaticTest, ScreenTextsAndResizesRefitTheLabel)
{
    screen_.label.SetAlignment(QXCoreFixedStatic::kModeEnd);
    Narrow();
    screen_.SetControlText(1010, String(L"Stake point"));
    EXPECT_EQ(Shown(), L"St...");
    screen_.label.m_refit_on_size = 1;
    screen_.label.SetText(L"Stake point");
    screen_.label.MoveWindow(0, 0, 2000, 20, TRUE);
    EXPECT_EQ(screen_.label.m_fit_width, 2000);
    EXPECT_EQ(Shown(), L"Stake point");
}
} // namespace
