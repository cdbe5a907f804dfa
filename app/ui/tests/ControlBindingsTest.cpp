// Screen variables bound to check boxes, radio groups and text fields,
// driven both ways through the screen harness.
#include "UiTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class BoundScreen : public CSimpleDialog
{
public:
    BoundScreen() : CSimpleDialog(3182, nullptr)
    {
        registered.push_back(BindCheckBox(1010, offset));
        registered.push_back(BindRadioGroup(1011, 1011, 1013, left));
        registered.push_back(BindRadioGroup(1012, 1011, 1013, right));
        registered.push_back(BindRadioGroup(1013, 1011, 1013, centre));
        registered.push_back(BindText(1014, code));
        // Refused: a variable bound twice, a control bound twice, an empty range.
        registered.push_back(BindCheckBox(1099, offset));
        registered.push_back(BindText(1010, other));
        registered.push_back(BindRadioGroup(1098, 1098, 1098, spare));
    }
    BoundInt offset, left{1}, right, centre, spare;
    BoundString code, other;
    std::vector<BOOL> registered;
};

class ControlBindingsTest : public UiResourcesTest
{
};

TEST_F(ControlBindingsTest, VariablesAndControlsFollowEachOther)
{
    ScreenHarness harness;
    BoundScreen screen;
    EXPECT_EQ(screen.registered, (std::vector<BOOL>{1, 1, 1, 1, 1, 0, 0, 0}));
    ASSERT_TRUE(harness.OpenModeless(screen, 3182));
    auto checked = [&](int id) { return screen.IsDlgButtonChecked(id) == BST_CHECKED; };

    screen.offset.Set(1);
    EXPECT_TRUE(checked(1010));
    screen.right.Set(1);
    EXPECT_TRUE(checked(1012));
    EXPECT_FALSE(checked(1011));
    EXPECT_EQ(screen.left.Get(), 0);
    screen.code.Set(String(L"PT-7"));
    std::wstring text;
    screen.GetDlgItemText(1014, text);
    EXPECT_EQ(text, L"PT-7");

    // Taps and typing flow back into the variables.
    harness.Click(1010);
    harness.Click(1013);
    harness.RunUntilIdle();
    EXPECT_EQ(screen.offset.Get(), 0);
    EXPECT_EQ(screen.centre.Get(), 1);
    EXPECT_EQ(screen.right.Get(), 0);
    screen.SetDlgItemText(1014, L"PT-8");
    harness.RunUntilIdle();
    EXPECT_EQ(screen.code.Get().Compare(L"PT-8"), 0);

    screen.DestroyWindow();
    harness.RunUntilIdle();
    // Variables outlive their bindings and only store values then.
    screen.centre.Set(0);
    EXPECT_EQ(screen.centre.Get(), 0);
}
} // namespace
