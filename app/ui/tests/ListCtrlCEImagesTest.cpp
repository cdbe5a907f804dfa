// The program list's image lists filled from icon ids.
#include "UiTestSupport.h"

#include <ui/controls/CListCtrlCE.h>
#include <ui/layout/DisplayMetrics.h>

namespace
{
using ListCtrlCEImagesTest = UiResourcesTest;

TEST_F(ListCtrlCEImagesTest, ItemIconsFromIds)
{
    CListCtrlCE list;
    const UINT ids[] = {3300, 0, 3301};
    EXPECT_EQ(list.SetItemIcons(ids, 3, 0), GetDisplayMetrics().GetScaledWidth16());
    ASSERT_NE(list.GetItemIcons(), nullptr);
    EXPECT_EQ(list.GetItemIcons()->GetImageCount(), 2); // zero ids are skipped
    EXPECT_EQ(list.GetItemIconCount(), 2);
    EXPECT_EQ(list.SetItemIcons(ids, 1, 0), 0); // the list existed already
    EXPECT_EQ(list.GetItemIcons()->GetImageCount(), 3);

    CListCtrlCE zeros;
    const UINT none[] = {0, 0};
    EXPECT_EQ(zeros.SetItemIcons(none, 2, 24), 24);
    EXPECT_EQ(zeros.GetItemIcons(), nullptr); // nothing added: released
    EXPECT_EQ(zeros.GetItemIconCount(), 0);

    CListCtrlCE missing;
    const UINT gone[] = {3300, 9999};
    missing.SetItemIcons(gone, 2, 0);
    EXPECT_EQ(missing.GetItemIconCount(), 0);
    EXPECT_EQ(missing.GetItemIcons(), nullptr);
}
} // namespace
