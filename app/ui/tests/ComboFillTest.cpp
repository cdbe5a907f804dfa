// Choice lists filled from runs of resource texts.
#include "UiTestSupport.h"

#include <cstring>
#include <platform/controls/ComboBox.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/ComboFill.h>

namespace
{
class ComboFillTest : public UiResourcesTest
{
};

std::wstring ItemText(CWnd* combo, int index)
{
    wchar_t buffer[64] = {};
    combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

struct Names : ValueNameSource
{
    bool NamesValuesOfKind(int kind) const override { return kind == 9; }
    void GetValueName(int, int value, char* buffer, int size) const override
    {
        if (value == 2)
            std::snprintf(buffer, static_cast<std::size_t>(size), "Port B");
    }
};

TEST_F(ComboFillTest, MasksAndIdListsFillSelectAndEnable)
{
    ScreenHarness harness;
    CSimpleDialog screen(3102, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3102));
    CWnd* list = screen.GetDlgItem(1010);
    CWnd* editable = screen.GetDlgItem(1011);

    const unsigned bit = 8;
    EXPECT_EQ(FillComboFromStringMask(list, 500, 0b1010, &bit, nullptr, nullptr, false), 2);
    ASSERT_EQ(harness.RowCount(1010), 2);
    EXPECT_EQ(ItemText(list, 0), L"1.0");
    EXPECT_EQ(list->SendMessage(CB_GETITEMDATA, 0), 2);
    EXPECT_EQ(list->SendMessage(CB_GETITEMDATA, 1), 8);
    EXPECT_EQ(harness.Selection(1010), 1);
    EXPECT_TRUE(harness.IsEnabled(1010));

    const double five = 5.0;
    FillComboFromStringMask(list, 500, 0b1111, nullptr, &five, nullptr, false);
    EXPECT_EQ(harness.Selection(1010), 3);

    EXPECT_EQ(FillComboFromStringMask(list, 500, 0, nullptr, nullptr, nullptr, false), 1);
    EXPECT_EQ(harness.RowCount(1010), 0);
    EXPECT_FALSE(harness.IsEnabled(1010));

    const double odd = 12.5;
    FillComboFromStringMask(editable, 500, 0b11, nullptr, &odd, nullptr, true);
    EXPECT_EQ(harness.Text(1011), L"12.50");

    const int radios[] = {1, 2, 68};
    EXPECT_TRUE(FillRadioListCombo(list, radios, 2));
    EXPECT_EQ(ItemText(list, 1), L"External radio");
    EXPECT_EQ(harness.Selection(1010), 1);
    EXPECT_TRUE(harness.IsEnabled(1010));
    const int none[] = {68};
    EXPECT_TRUE(FillRadioListCombo(list, none, 2));
    EXPECT_EQ(harness.RowCount(1010), 0);
    EXPECT_FALSE(harness.IsEnabled(1010));
    EXPECT_FALSE(FillRadioListCombo(list, nullptr, 2));

    const int ports[] = {1, 2, 73};
    Names names;
    EXPECT_TRUE(FillConnectionListCombo(list, ports, 1, &names));
    EXPECT_EQ(ItemText(list, 0), L"Bluetooth");
    EXPECT_EQ(ItemText(list, 1), L"Port B");
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
