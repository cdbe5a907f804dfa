// The caret's blinking: driven by the message clock through the owner's
// message loop, keeping its phase, restarted by showing and moving.
#include "WindowTestSupport.h"

#include <platform/Sync.h>

namespace
{
class WindowCaretTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SetScreenConfiguration(240, 320, 96);
        SetMessageClock([this] { return now; });
        window = Top(0, 0, 100, 100);
        PumpPending();
        ASSERT_TRUE(CreateCaret(window, nullptr, 2, 10));
        SetCaretPos(10, 10);
        ASSERT_TRUE(ShowCaret(window));
        background = Pixel(50, 50);
    }
    void TearDown() override
    {
        SetCaretBlinkTime(500);
        DestroyCaret();
        WindowTest::TearDown();
    }
    // Moves the clock on and lets the loop look at its queue.
    void Advance(DWORD ms)
    {
        now += ms;
        MessageClockChanged();
        PumpPending();
    }
    static COLORREF Pixel(int x, int y)
    {
        HDC screen = GetDC(nullptr);
        COLORREF c = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        return c;
    }
    bool CaretDrawn() const { return Pixel(10, 10) != background; }

    DWORD now = 1000;
    HWND window = nullptr;
    COLORREF background = 0;
};

TEST_F(WindowCaretTest, BlinksEveryHalfPeriodAndKeepsItsPhase)
{
    EXPECT_EQ(GetCaretBlinkTime(), 500u);
    EXPECT_TRUE(CaretDrawn());
    struct Step
    {
        DWORD advance;
        bool drawn;
    } steps[] = {
        {499, true}, {1, false}, {500, true}, {1000, true}, {250, true}, {250, false}, {1500, true},
    };
    for (const auto& s : steps)
    {
        Advance(s.advance);
        EXPECT_EQ(CaretDrawn(), s.drawn) << "at " << now;
    }
    // Moving the caret shows it at once and starts a new period.
    Advance(500);
    ASSERT_FALSE(CaretDrawn());
    SetCaretPos(10, 10);
    EXPECT_TRUE(CaretDrawn());
    Advance(499);
    EXPECT_TRUE(CaretDrawn());
    Advance(1);
    EXPECT_FALSE(CaretDrawn());
    // A hidden caret does not blink; showing it again starts with it on.
    HideCaret(window);
    Advance(700);
    EXPECT_FALSE(CaretDrawn());
    ShowCaret(window);
    EXPECT_TRUE(CaretDrawn());
}

TEST_F(WindowCaretTest, BlinkTimeCanBeChangedOrStopped)
{
    EXPECT_FALSE(SetCaretBlinkTime(0));
    ASSERT_TRUE(SetCaretBlinkTime(200));
    Advance(200);
    EXPECT_FALSE(CaretDrawn());
    ASSERT_TRUE(SetCaretBlinkTime(INFINITE)); // restarts with the caret on, for good
    EXPECT_TRUE(CaretDrawn());
    Advance(5000);
    EXPECT_TRUE(CaretDrawn());
    // Destroying the caret while it is off leaves the screen as it was.
    ASSERT_TRUE(SetCaretBlinkTime(100));
    Advance(100);
    ASSERT_FALSE(CaretDrawn());
    DestroyCaret();
    EXPECT_FALSE(CaretDrawn());
}
} // namespace
