// The program's page base: control objects attached at initialisation,
// previewed messages, the current instrument page.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCoreEditAux.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>

namespace
{
class FieldsPage : public CSimplePropertyPage
{
public:
    FieldsPage() : CSimplePropertyPage(3102, 0) { AddControlObject(1001, &aux); }
    LRESULT PreviewMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == 1174)
            fired.push_back(static_cast<int>(wParam));
        return message == 1174 ? 1 : 0;
    }
    void OnScreenDestroy() override { ++destroyed; }
    QXCoreEditAux aux;
    std::vector<int> fired;
    int destroyed = 0;
};

class SimplePropertyPageTest : public UiResourcesTest
{
};

TEST_F(SimplePropertyPageTest, PageAttachesObjectsAndPreviewsMessages)
{
    ScreenHarness harness;
    CSimpleDialog host(3102, nullptr);
    ASSERT_TRUE(harness.OpenModeless(host, 3102));
    FieldsPage page;
    ASSERT_TRUE(page.Create(3102, &host));
    EXPECT_EQ(page.aux.m_hWnd, page.GetDlgItem(1001)->m_hWnd);
    EXPECT_EQ(page.AddControlObject(1001, &host), &page.aux); // the first object stays
    EXPECT_EQ(page.SendMessage(1174, 7, 0), 1);
    EXPECT_EQ(page.fired, std::vector<int>{7});

    page.RegisterAsInstrumentPage();
    FieldsPage second;
    second.RegisterAsInstrumentPage();
    EXPECT_EQ(CSimplePropertyPage::GetInstrumentPage(), &page);
    page.DestroyWindow();
    EXPECT_EQ(page.destroyed, 1);
    host.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
