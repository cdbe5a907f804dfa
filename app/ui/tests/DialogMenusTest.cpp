// The data of a screen's menu button and bar-button drop-down menus.
#include "UiTestSupport.h"

#include <ui/core/QXCoreSimpleDialog.h>

namespace
{
class DialogMenusTest : public UiResourcesTest
{
protected:
    void TearDown() override
    {
        for (MenuItemRecord* first : dialog.m_arrButtonStates)
            FreeMenuItemRecord(first);
        UiResourcesTest::TearDown();
    }
    // A drop-down of three items (values 10, 20, 30) on bar button 5001.
    void Build()
    {
        const UINT values[] = {10, 20, 30};
        const int images[] = {1, 2, 3};
        const UINT texts[] = {3001, 999999, 3002};
        const char shortcuts[] = {'A', 0, 'C'};
        const std::vector<CString> own{CString(L"Pt \u00e9")};
        MenuItemRecord *first = nullptr, *last = nullptr;
        ASSERT_FALSE(
            dialog.BuildMenuItems(0, &first, &last, 5001, values, images, texts, shortcuts, 3, &own));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(last->alternatives->value, 30u);
        EXPECT_EQ(first->next->alternatives->textId, 0u); // a text that does not load
        EXPECT_EQ(first->alternatives->text, "Pt \xc3\xa9");
        EXPECT_FALSE(first->next->alternatives->hasText);
        dialog.SetButtonMenu(first, -1);
    }
    QXCoreSimpleDialog dialog;
};

TEST_F(DialogMenusTest, MenuButtonCommandsAreKeptOnceAndCopiedUpToTheLimit)
{
    dialog.AddMenuCommand(7, 40001, 3001, 'P');
    dialog.AddMenuCommand(8, 40001, 3002, 'Q');
    ASSERT_EQ(dialog.m_listMenuCommands.size(), 3u);
    EXPECT_EQ(dialog.m_listMenuCommands[2], 3001u);
    EXPECT_EQ(dialog.m_listMenuShortcuts[0], 'P');
    for (UINT i = 1; i < 20; ++i)
        dialog.AddMenuCommand(7, 40001 + i, 3001, 0);
    int images[32];
    UINT commands[32], texts[32];
    char shortcuts[32];
    EXPECT_EQ(dialog.CopyMenuCommands(images, commands, texts, shortcuts, 0, 16), 16);
    EXPECT_EQ(commands[15], 40016u);
    EXPECT_EQ(dialog.CopyMenuCommands(images, commands, texts, shortcuts, 14, 32), 32);
}

TEST_F(DialogMenusTest, AlternativesAreAddedShownAndSelected)
{
    Build();
    EXPECT_EQ(dialog.FindButtonMenu(5001), 0);
    EXPECT_EQ(dialog.FindButtonMenu(5002), -1);
    EXPECT_FALSE(dialog.AddMenuItemAlternative(5001, 99, 11, 4, 3001, 0, TRUE, CString(L"^")));
    EXPECT_EQ(dialog.GetShownAlternativeValue(5001, 99), 0u);
    EXPECT_TRUE(dialog.AddMenuItemAlternative(5001, 10, 11, 4, 3002, 'B', TRUE, CString(L"^")));
    const MenuAlternativeRecord* added = dialog.FindMenuItem(5001, 10)->alternatives->next;
    EXPECT_FALSE(added->hasText); // "^": the text id's string is shown
    EXPECT_EQ(added->textId, 3002u);
    EXPECT_EQ(dialog.GetShownAlternativeValue(5001, 10), 11u);
    dialog.SelectAlternative(5001, 10, 10); // only the first has it
    EXPECT_EQ(dialog.GetShownAlternativeValue(5001, 10), 10u);
    dialog.SelectAlternative(5001, 10, 11);
    EXPECT_EQ(dialog.GetShownAlternativeValue(5001, 10), 11u);

    dialog.DefineMenuItemAlternative(30, 5, 31, 3001, 0, FALSE);
    dialog.DefineMenuItemAlternative(30, 6, 31, 3002, 0, TRUE); // same value: the first stays
    dialog.DefineMenuItemAlternative(30, 7, 32, 3002, 0, TRUE);
    dialog.ApplyMenuItemDefinitions(5001);
    EXPECT_EQ(dialog.GetShownAlternativeValue(5001, 30), 32u);
    const MenuAlternativeRecord* defined = dialog.FindMenuItem(5001, 30)->alternatives->next;
    EXPECT_EQ(defined->image, 5);
    EXPECT_EQ(defined->value, 31u);

    dialog.RemoveButtonMenu(5); // outside: ignored
    EXPECT_EQ(dialog.m_arrButtonStates.size(), 1u);
}
} // namespace
