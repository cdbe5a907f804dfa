// The append-or-replace question: its three answers and its check box.
#include "UiTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/dialogs/TwoChoiceDlg.h>

namespace
{
class TwoChoiceDlgTest : public UiResourcesTest
{
protected:
    // Runs the question modally with the steps; its result.
    INT_PTR Run(TwoChoiceDlg& dialog, std::vector<ScreenHarness::Step> steps)
    {
        ScreenHarness harness;
        for (auto& step : steps)
            harness.Then(std::move(step));
        return harness.RunModal(dialog);
    }
};

TEST_F(TwoChoiceDlgTest, AnswersAndTheExtraQuestion)
{
    {
        TwoChoiceDlg dialog(nullptr);
        dialog.ShowCheckBox = 1;
        dialog.CheckBoxTextId = 5711;
        EXPECT_EQ(
            Run(dialog, {[](ScreenHarness& h) { h.Click(1030); }, [](ScreenHarness& h) { h.Click(1005); }}),
            IDOK);
        EXPECT_EQ(dialog.Checked, 1);
    }
    {
        TwoChoiceDlg dialog(nullptr);
        dialog.Checked = 0;
        EXPECT_EQ(Run(dialog, {[](ScreenHarness& h) { EXPECT_FALSE(h.IsVisible(1030)); },
                               [](ScreenHarness& h) { h.Click(1005); }}),
                  IDOK);
        EXPECT_EQ(dialog.Checked, 0);
    }
    {
        TwoChoiceDlg dialog(nullptr);
        dialog.ShowCheckBox = 1;
        EXPECT_EQ(Run(dialog, {[](ScreenHarness& h) { h.Click(1030); },
                               [](ScreenHarness& h)
                               {
                                   ::SetFocus(h.Control(1006));
                                   h.PressKey(VK_RETURN);
                               }}),
                  TwoChoiceDlg::kSecondChoice);
        EXPECT_EQ(dialog.Checked, 0);
    }
    {
        TwoChoiceDlg dialog(nullptr);
        EXPECT_EQ(Run(dialog, {[](ScreenHarness& h) { h.Click(IDCANCEL); }}), IDCANCEL);
    }
}
} // namespace
