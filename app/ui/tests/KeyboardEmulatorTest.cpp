// The pop-up keyboard: keys of the layouts, the whole text kept in any
// script up to the field's limit, digits-only fields, choices and
// single-key mode, and keys typed on a hardware keyboard.
#include "UiTestSupport.h"

#include <platform/controls/Edit.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/keyboard/KeyboardEmulator.h>

namespace
{
class KeyboardEmulatorTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        home_ = std::filesystem::temp_directory_path() / ("app-ui-keyboard-" + std::to_string(getpid()));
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

TEST_F(KeyboardEmulatorTest, LayoutsHoldTheirKeys)
{
    KeyboardEmulator keyboard;
    EXPECT_EQ(keyboard.KeyCode(0, 0), 'a');
    EXPECT_EQ(keyboard.KeyCode(1, 0), 'A');
    EXPECT_EQ(keyboard.KeyCode(0, 3 * 7 + 5), KeyboardEmulator::KeyShift);
    EXPECT_EQ(keyboard.KeyCode(0, 7 * 7 + 6), KeyboardEmulator::KeySpace);
    EXPECT_EQ(keyboard.KeyCode(2, 2 * 7 + 4), '~');
    EXPECT_EQ(keyboard.KeyCode(2, 3 * 7 + 2), 186);
    EXPECT_EQ(keyboard.KeyCode(3, 6), '/');
    EXPECT_EQ(keyboard.KeyCode(3, 7 * 7 + 2), ',');
    EXPECT_EQ(KeyboardEmulator::KeyText(186), L"\u00b0");
    EXPECT_EQ(KeyboardEmulator::KeyText(209), L"\u00d1");
}

TEST_F(KeyboardEmulatorTest, WholeTextInAnyScriptUpToTheLimit)
{
    ScreenHarness harness;
    KeyboardEmulator keyboard;
    std::wstring start;
    for (int i = 0; i < 86; ++i)
        start += L"\u0422\u6e2c\u00e9"; // 258 characters, none of them 8-bit
    keyboard.Text = CString(start);
    keyboard.TextLimit = 259;
    harness
        .Then(
            [&](ScreenHarness& h)
            {
                HWND edit = h.Control(1228);
                const auto length = static_cast<WPARAM>(::GetWindowTextLengthW(edit));
                ::SendMessageW(edit, EM_SETSEL, length, static_cast<LPARAM>(length));
                keyboard.PressCell(0); // "a" (letters start in upper case: "A")
                keyboard.PressCell(1); // over the limit: refused
            })
        .Then([](ScreenHarness& h) { h.PressKey(VK_RETURN); });
    EXPECT_EQ(harness.RunModal(keyboard), IDOK);
    EXPECT_EQ(keyboard.Text.str(), start + L"A");
    EXPECT_EQ(keyboard.KeyEntered, 1);
}

TEST_F(KeyboardEmulatorTest, EditingKeysDigitsAndHardwareCharacters)
{
    ScreenHarness harness;
    KeyboardEmulator keyboard;
    keyboard.Text = CString(L"12");
    keyboard.DigitsOnly = 1;
    harness
        .Then(
            [&](ScreenHarness& h)
            {
                ::SendMessageW(h.Control(1228), EM_SETSEL, 2, 2);
                keyboard.PressCell(0);         // a letter: refused in a digits-only field
                keyboard.PressCell(4 * 7 + 0); // 7
                keyboard.PressCell(7 * 7 + 3); // Backspace
                keyboard.PressCell(7 * 7 + 3); // Backspace
            })
        .Then([](ScreenHarness& h) { h.Type(1228, L"9"); })
        .Then([](ScreenHarness& h) { h.PressKey(VK_RETURN); });
    EXPECT_EQ(harness.RunModal(keyboard), IDOK);
    EXPECT_EQ(keyboard.Text.str(), L"19");
}

TEST_F(KeyboardEmulatorTest, ChoicesAndSingleKeyModeEndTheKeyboard)
{
    {
        ScreenHarness harness;
        KeyboardEmulator keyboard;
        keyboard.SetChoices(CString(L"NSEW"), true);
        harness.Then([&](ScreenHarness&) { keyboard.PressCell(2 * 7 + 4); }); // "S"
        EXPECT_EQ(harness.RunModal(keyboard), IDOK);
        EXPECT_EQ(keyboard.ChoiceIndex, 1);
    }
    {
        ScreenHarness harness;
        KeyboardEmulator keyboard;
        harness.Then(
            [&](ScreenHarness& h)
            {
                keyboard.PressCell(6 * 7 + 5); // single-key mode on
                EXPECT_FALSE(h.IsVisible(1228));
                keyboard.PressCell(4 * 7 + 3); // "*"
            });
        EXPECT_EQ(harness.RunModal(keyboard), IDOK);
        EXPECT_EQ(keyboard.SingleKeyText.str(), L"*");
        EXPECT_EQ(keyboard.Text.str(), L"*");
    }
}
} // namespace
