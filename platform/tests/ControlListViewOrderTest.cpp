// Column display order of the list view: what is taken, what is refused,
// and that hits, rectangles and later column changes follow the order.
#include "ControlTestSupport.h"

#include <platform/controls/ListView.h>

namespace
{
class ListViewOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterControlClasses();
        list = spy.Create(WC_LISTVIEW, L"", LVS_REPORT, 70, 0, 0, 240, 100);
        const wchar_t* names[] = {L"Name", L"North", L"East"};
        for (int c = 0; c < 3; ++c)
        {
            LVCOLUMNW col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            col.cx = 50 + 10 * c; // 50, 60, 70
            col.iSubItem = c;
            col.pszText = const_cast<LPWSTR>(names[c]);
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        }
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.pszText = const_cast<LPWSTR>(L"P1");
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    std::vector<int> Order(int count = 3)
    {
        std::vector<int> order(static_cast<size_t>(count), -9);
        if (!SendMessageW(list, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count),
                          reinterpret_cast<LPARAM>(order.data())))
            return {};
        return order;
    }
    BOOL SetOrder(std::vector<int> order)
    {
        return static_cast<BOOL>(SendMessageW(list, LVM_SETCOLUMNORDERARRAY, order.size(),
                                              reinterpret_cast<LPARAM>(order.data())));
    }
    SpyParent spy;
    HWND list = nullptr;
};

TEST_F(ListViewOrderTest, OnlyAPermutationOfAllColumnsIsTaken)
{
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    struct Case
    {
        std::vector<int> order;
        BOOL taken;
    } cases[] = {
        {{0, 1}, FALSE}, {{0, 0, 1}, FALSE}, {{0, 1, 3}, FALSE}, {{-1, 0, 1}, FALSE}, {{2, 0, 1}, TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetOrder(c.order), c.taken) << c.order.size();
    EXPECT_EQ(Order(), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(Order(2).empty()); // a count that is not the column count
    LVCOLUMNW col{};
    col.mask = LVCF_ORDER;
    SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    EXPECT_EQ(col.iOrder, 1);
}

TEST_F(ListViewOrderTest, HitsRectanglesAndColumnChangesFollowTheOrder)
{
    ASSERT_TRUE(SetOrder({2, 0, 1})); // East (70) | Name (50) | North (60)
    RECT r{};
    r.top = 1; // subitem 1: North, shown last
    ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.right, 180);
    RECT label{};
    label.left = LVIR_LABEL;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label)));
    EXPECT_GE(label.left, 70);
    EXPECT_EQ(label.right, 120);

    LVHITTESTINFO hit{};
    hit.pt = POINT{10, (label.top + label.bottom) / 2};
    ASSERT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.iSubItem, 2);
    hit.pt.x = 80;
    SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.iSubItem, 0);

    // A column inserted later takes the place of its index; deleting one
    // closes the gap; the rest keep their order.
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 40;
    col.pszText = const_cast<LPWSTR>(L"Code");
    ASSERT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col)), 1);
    EXPECT_EQ(Order(4), (std::vector<int>{3, 1, 0, 2}));
    ASSERT_TRUE(SendMessageW(list, LVM_DELETECOLUMN, 3, 0));
    EXPECT_EQ(Order(3), (std::vector<int>{1, 0, 2}));
}
} // namespace
