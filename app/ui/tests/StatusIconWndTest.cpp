// The status icon: requested images shown at the next tick, at most one
// change per period, and image 0 clearing at once.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/controls/StatusIconWnd.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class IconScreen : public CSimpleDialog
{
public:
    IconScreen() : CSimpleDialog(3110, nullptr) { AddControlObject(1010, &icon); }
    StatusIconWnd icon{16, 16};
};

class StatusIconWndTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness.OpenModeless(screen, 3110));
        ASSERT_EQ(screen.icon.m_hWnd, harness.Control(1010));
        const int values[] = {10, 20, 30};
        const int images[] = {1, 2};
        screen.icon.SetStates(values, 3, images, 2, 1, 400);
    }
    void TearDown() override
    {
        screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    void Tick()
    {
        harness.AdvanceClock(400);
        harness.RunUntilIdle();
    }
    ScreenHarness harness;
    IconScreen screen;
};

TEST_F(StatusIconWndTest, OneChangePerPeriodShownAtTheTick)
{
    StatusIconWnd& icon = screen.icon;
    EXPECT_EQ(icon.m_state_count, 3);
    EXPECT_EQ(icon.m_period, 400);
    icon.m_mode = 2;
    int started = 0;
    EXPECT_EQ(icon.RequestImage(1, &started), -1); // already shown
    EXPECT_EQ(icon.RequestImage(2, &started), 1);
    EXPECT_EQ(started, -1);                       // the timer ran already
    EXPECT_EQ(icon.RequestImage(3, &started), 2); // dropped: a change waits
    EXPECT_EQ(icon.m_current, 1);
    Tick();
    EXPECT_EQ(icon.m_current, 2);
    EXPECT_EQ(icon.m_change_pending, 0);
    EXPECT_EQ(icon.RequestImage(3, &started), 1);
}

TEST_F(StatusIconWndTest, OtherModesIgnoreTheTickAndZeroClearsAtOnce)
{
    StatusIconWnd& icon = screen.icon;
    icon.m_mode = 1;
    int started = 0;
    EXPECT_EQ(icon.RequestImage(2, &started), 1);
    Tick();
    EXPECT_EQ(icon.m_current, 1);
    icon.m_change_pending = 0;
    EXPECT_EQ(icon.RequestImage(0, &started), 0);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(icon.m_current, 0);
    EXPECT_EQ(icon.m_timer_running, 0);
    EXPECT_EQ(icon.m_icon, nullptr);
    EXPECT_EQ(icon.RequestImage(2, &started), 1);
    EXPECT_EQ(started, 1); // the timer starts again
}
} // namespace
