// The caption's slot row: registering and showing slots, the row's left
// edge, and slots that were never registered.
#include <gtest/gtest.h>
#include <ui/core/QXCoreSimpleDialog.h>

namespace
{
TEST(CaptionSlotsTest, SlotsRegisterShowAndClipTheTitle)
{
    QXCoreSimpleDialog dialog;
    dialog.m_nBarButtonGap = 2;
    const int widths[] = {20, 10, 11, 12, 13};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(dialog.SetCaptionSlot(i, RECT{0, 0, widths[i], 20}, FALSE, FALSE));
    EXPECT_EQ(dialog.m_nBarRightEdge, 20);
    dialog.SetCaptionSlot(0, RECT{200, 0, 220, 20}, TRUE, TRUE);
    EXPECT_EQ(dialog.m_nBarRightEdge, 220);
    // Slots 1, 2 and 4 never count for the fixed row.
    EXPECT_EQ(dialog.GetFixedSlotRowLeft(), 220 - 20 - (2 + 12));

    dialog.SetCaptionSlot(2, RECT{0, 0, 11, 20}, TRUE, TRUE);
    RECT title{0, 0, 300, 20};
    dialog.ClipToShownSlots(&title);
    EXPECT_EQ(title.right, 220 - 20 - (2 + 11));

    // A slot beyond the registered ones is refused and nothing changes.
    const auto widthsBefore = dialog.m_arrBarSlotWidths;
    const auto statesBefore = dialog.m_arrBarSlotVisible;
    EXPECT_FALSE(dialog.SetCaptionSlot(5, RECT{0, 0, 50, 20}, TRUE, TRUE));
    EXPECT_FALSE(dialog.SetCaptionSlot(-1, RECT{0, 0, 50, 20}, TRUE, FALSE));
    EXPECT_EQ(dialog.m_arrBarSlotWidths, widthsBefore);
    EXPECT_EQ(dialog.m_arrBarSlotVisible, statesBefore);

    EXPECT_EQ(QXCoreSimpleDialog::GetCaptionSlotButtonId(0, 0, 3), 61554u);
    EXPECT_EQ(QXCoreSimpleDialog::GetCaptionSlotButtonId(0, 0, 8), 61551u);
    dialog.AddCaptionIconId(TRUE, 5);
    dialog.AddCaptionIconId(TRUE, 6);
    QXCoreSimpleDialog::RemoveIdFromList(dialog.m_arrCaptionIconIds[0], 5);
    EXPECT_EQ(dialog.m_arrCaptionIconIds[0], std::vector<int>{6});
    dialog.ClearCaptionIconIds();
    EXPECT_TRUE(dialog.m_arrCaptionIconIds[0].empty());
}
} // namespace
