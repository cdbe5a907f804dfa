// The diagnosis screens: the test options go back into their bits on OK
// only, and the debug-log screen reads its filter choice from its boxes.
#include "UiTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/settings/DebugLogDlg.h>

namespace
{
class DiagnosisScreensTest : public UiResourcesTest
{
};

TEST_F(DiagnosisScreensTest, TestOptionsAreWrittenBackOnOKOnly)
{
    bool html = true, repeat = false;
    uint32_t flags = 5u | 0x100u;
    {
        ScreenHarness harness;
        DriverTestOptionsDlg dialog(nullptr, html, flags, repeat);
        harness
            .Then([](ScreenHarness& h) { EXPECT_EQ(h.CheckState(1002), BST_CHECKED) << "save log (bit 4)"; })
            .Then([](ScreenHarness& h) { h.Click(1005); })
            .Then([](ScreenHarness& h) { h.Click(1006); })
            .Then([](ScreenHarness& h) { h.Click(2); });
        harness.RunModal(dialog);
    }
    EXPECT_EQ(flags, 5u | 0x100u) << "cancel changes nothing";
    EXPECT_FALSE(repeat);
    {
        ScreenHarness harness;
        DriverTestOptionsDlg dialog(nullptr, html, flags, repeat);
        harness.Then([](ScreenHarness& h) { h.Click(1005); })
            .Then([](ScreenHarness& h) { h.Click(1006); })
            .Then([](ScreenHarness& h) { h.Click(1001); })
            .Then([](ScreenHarness& h) { h.Click(1); });
        EXPECT_EQ(harness.RunModal(dialog), IDOK);
    }
    EXPECT_EQ(flags, 5u | 2u | 0x100u);
    EXPECT_TRUE(repeat);
    EXPECT_FALSE(html);
}

TEST_F(DiagnosisScreensTest, DebugLogChoiceComesFromTheBoxes)
{
    ScreenHarness harness;
    CDebugLogDlg dialog(nullptr);
    DebugLogChoice seen;
    harness.Then([](ScreenHarness& h) { h.Click(1001); })
        .Then([](ScreenHarness& h) { SetWindowTextW(h.Control(1007), L"7"); })
        .Then([&](ScreenHarness&) { seen = dialog.ReadChoice(); })
        .Then([](ScreenHarness& h) { h.Click(2); });
    harness.RunModal(dialog);
    EXPECT_FALSE(seen.log_thread);
    EXPECT_TRUE(seen.log_port);
    EXPECT_EQ(seen.number, 7);
    EXPECT_EQ(DebugLogFilterMask(seen), 7u);
    EXPECT_NE(std::wstring(static_cast<const wchar_t*>(dialog.m_log_file)).find(L"$default_debug_log.txt"),
              std::wstring::npos);
}
} // namespace
