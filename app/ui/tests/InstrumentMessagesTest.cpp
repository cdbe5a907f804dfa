// Program-level instrument messages on screens: the job gate and re-entry
// guard, deferred warnings formatted from resource texts, title icon states
// and the RTCM 3 type-1029 text.
#include "UiTestSupport.h"

#include <devcore/ports/RTCM3Parser.h>
#include <platform/MessageBox.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/framework/AppWindowList.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/InstrumentMessageServices.h>

namespace
{
class IndicatorScreen : public CSimpleDialog
{
public:
    IndicatorScreen() : CSimpleDialog(3100, nullptr) {}
    BOOL SetIndicatorState(int position, int state) override
    {
        if (!hasIndicators)
            return FALSE;
        set.emplace_back(position, state);
        return TRUE;
    }
    BOOL hasIndicators = FALSE;
    std::vector<std::pair<int, int>> set;
};

class TextParser : public RTCM3Parser
{
public:
    void SetText(const wchar_t* text) { m_1029_text = text; }
};

class InstrumentMessagesTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        GetInstrumentMessageServices() = InstrumentMessageServices{};
        ASSERT_TRUE(harness_.OpenModeless(screen_, 3100));
    }
    void TearDown() override
    {
        screen_.DestroyWindow();
        harness_.RunUntilIdle();
        GetInstrumentMessageServices() = InstrumentMessageServices{};
        CSimpleDialog::SetJobGateOpen(FALSE);
        UiResourcesTest::TearDown();
    }
    ScreenHarness harness_;
    IndicatorScreen screen_;
};

TEST_F(InstrumentMessagesTest, NoticesNeedAnOpenJobAndAreNotReentered)
{
    int runs = 0;
    LRESULT inner = -1;
    GetInstrumentMessageServices().projectionChanged = [&](CSimpleDialog* screen)
    {
        ++runs;
        EXPECT_EQ(screen, &screen_);
        // A message pump inside the work delivers the same message again.
        inner = screen->SendMessage(WM_MESSAGE_PROJECTION_CHANGED);
    };
    CSimpleDialog::SetJobGateOpen(FALSE);
    EXPECT_EQ(screen_.SendMessage(WM_MESSAGE_PROJECTION_CHANGED), 0);
    EXPECT_EQ(runs, 0);
    CSimpleDialog::SetJobGateOpen(TRUE);
    EXPECT_EQ(screen_.SendMessage(WM_MESSAGE_PROJECTION_CHANGED), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(inner, 0);

    // The reconnection runs with the screen as its host, posted from a driver thread.
    CWnd* host = nullptr;
    GetInstrumentMessageServices().reconnectRtk = [&](CWnd* window) { host = window; };
    ASSERT_TRUE(harness_.PostFromThread(screen_.m_hWnd, WM_MESSAGE_RECONNECT_RTK, 0, 0));
    harness_.RunUntilIdle();
    EXPECT_EQ(host, &screen_);

    // Title icon states reach only screens with caption indicators.
    EXPECT_EQ(screen_.SendMessage(WM_MESSAGE_TITLE_ICON_STATE, 0, MAKELPARAM(3, 255)), 0);
    screen_.hasIndicators = TRUE;
    EXPECT_EQ(screen_.SendMessage(WM_MESSAGE_TITLE_ICON_STATE, 0, MAKELPARAM(3, 255)), 1);
    EXPECT_EQ(screen_.set, (std::vector<std::pair<int, int>>{{3, 255}}));
}

TEST_F(InstrumentMessagesTest, DeferredWarningsAreFormattedWithCheckedTexts)
{
    MessageBoxScript boxes;
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    GetInstrumentMessageServices().currentDriverName = [] { return CString(L"Rover %n"); };
    std::vector<int> alerts;
    GetInstrumentMessageServices().playAlert = [&](int kind) { alerts.push_back(kind); };

    for (LPARAM value : {LPARAM(1), LPARAM(2), LPARAM(1000), static_cast<LPARAM>(MAKELPARAM(4000, 7))})
    {
        CSimpleDialog::SetDeferredMessagePending(TRUE);
        EXPECT_EQ(screen_.SendMessage(WM_MESSAGE_SHOW_DEFERRED_MESSAGE, 0, value), 1);
        EXPECT_FALSE(CSimpleDialog::IsDeferredMessagePending()) << value;
    }
    ASSERT_EQ(boxes.Calls().size(), 3u); // 1000 shows nothing
    EXPECT_EQ(boxes.Calls()[0].text, L"The battery of Rover %n is low.");
    EXPECT_EQ(boxes.Calls()[0].owner, nullptr);
    EXPECT_EQ(boxes.Calls()[1].text, L"Zyvant: check the instrument and its connection.");
    EXPECT_EQ(boxes.Calls()[1].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    // The text's second conversion has no argument: it stays as written.
    EXPECT_EQ(boxes.Calls()[2].text, L"Receiver lost 7 satellites %s");
    EXPECT_EQ(alerts, std::vector<int>{0});
}

TEST_F(InstrumentMessagesTest, TypeTenTwentyNineTextIsTakenOncePerChange)
{
    TextParser parser;
    GetInstrumentMessageServices().rtcm3Parser = [&]() -> RTCM3ParserParent* { return &parser; };
    CSimpleDialog::SetJobGateOpen(TRUE);
    parser.SetText(L"Base moved");
    EXPECT_EQ(screen_.SendMessage(WM_MESSAGE_REPORT_RTCM3_1029), 1);
    EXPECT_TRUE(parser.Get1029Message().IsEmpty());
    EXPECT_EQ(CSimpleDialog::GetLastRTCM3_1029Text().Compare(L"Base moved"), 0);
    // The same text again is left where it is.
    parser.SetText(L"Base moved");
    EXPECT_EQ(screen_.SendMessage(WM_MESSAGE_REPORT_RTCM3_1029), 1);
    EXPECT_EQ(parser.Get1029Message().Compare(L"Base moved"), 0);
    CSimpleDialog::SetJobGateOpen(FALSE);
    parser.SetText(L"Other");
    EXPECT_EQ(screen_.SendMessage(WM_MESSAGE_REPORT_RTCM3_1029), 0);
}
} // namespace
