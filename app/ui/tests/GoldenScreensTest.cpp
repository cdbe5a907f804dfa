// Screens of the framework as they are drawn: the status window of a
// blocking command and the pop-up keyboard.
#include "GoldenSupport.h"
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/keyboard/KeyboardEmulator.h>
#include <ui/status/DialogStatusReport.h>

namespace
{
class UiGolden : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        home_ = std::filesystem::temp_directory_path() / ("app-ui-golden-" + std::to_string(getpid()));
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        std::filesystem::create_directories(home_ / "data");
    }
    void TearDown() override
    {
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
        UiResourcesTest::TearDown();
    }
    std::filesystem::path home_;
};

TEST_F(UiGolden, StatusWindowWithTextAndProgress)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    CSimpleDialog screen(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    {
        DialogStatusReport report(&screen, CString(L"Connecting"));
        report.SetProgressRange(10);
        report.SetStatusText(L"Waiting for the receiver");
        harness.RunUntilIdle();
        HBITMAP picture = harness.Render();
        ExpectScreenMatchesGolden(picture, "status_window");
        DeleteObject(picture);
    }
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(UiGolden, KeyboardWithTypedText)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    KeyboardEmulator keyboard;
    keyboard.Text = CString(L"PT 1");
    harness
        .Then(
            [&](ScreenHarness& h)
            {
                HBITMAP picture = h.Render();
                ExpectScreenMatchesGolden(picture, "keyboard");
                DeleteObject(picture);
            })
        .Then([](ScreenHarness& h) { h.PressKey(VK_ESCAPE); });
    EXPECT_EQ(harness.RunModal(keyboard), IDCANCEL);
}
} // namespace
