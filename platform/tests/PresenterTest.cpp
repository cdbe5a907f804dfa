// The on-screen window under SDL's dummy video driver: its size, the frame
// it shows, and pointer and key events coming back as window messages.
#include "WindowTestSupport.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <platform/Presenter.h>
#include <thread>

namespace
{
// SDL is the presenter's own dependency; the test reaches the already
// loaded library to put events into its queue as a user would.
int PushEvent(SDL_Event* e)
{
    using Push = int (*)(SDL_Event*);
    auto push = reinterpret_cast<Push>(dlsym(RTLD_DEFAULT, "SDL_PushEvent"));
    return push ? push(e) : -1;
}

// Runs the message loop until pred holds (or a generous limit passes, so a
// fault fails the test instead of hanging it).
template <class Pred> bool PumpUntil(Pred pred)
{
    for (int i = 0; i < 1000 && !pred(); ++i)
    {
        PumpPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

class PresenterTest : public WindowTest
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowTest::SetUp();
        SetScreenConfiguration(240, 320, 96);
        Spy::Get().SetHook(
            [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&)
            {
                if (m != WM_PAINT)
                    return false;
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(h, &ps);
                RECT all;
                GetClientRect(h, &all);
                HBRUSH b = CreateSolidBrush(RGB(200, 30, 40));
                FillRect(dc, &all, b);
                DeleteObject(b);
                EndPaint(h, &ps);
                return true;
            });
    }
    void TearDown() override
    {
        StopPresenter();
        WindowTest::TearDown();
    }
};

TEST_F(PresenterTest, ShowsTheScreenAndFeedsInputBackAsMessages)
{
    HWND w = Top(0, 0, 240, 320);
    SetFocus(w);
    PumpPending();
    PresenterOptions options;
    options.zoom = 2;
    ASSERT_TRUE(StartPresenter(options));
    EXPECT_TRUE(IsPresenterRunning());
    EXPECT_FALSE(StartPresenter(options)); // one at a time
    uint64_t first = PresenterFrameCount();
    ASSERT_TRUE(PumpUntil([first] { return PresenterFrameCount() > first + 1; }));
    int width = 0, height = 0;
    ASSERT_TRUE(GetPresenterWindowSize(&width, &height));
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 640);
    COLORREF shown = 0;
    ASSERT_TRUE(ReadPresentedPixel(100, 100, &shown));
    EXPECT_EQ(shown, RGB(200, 30, 40));
    EXPECT_FALSE(ReadPresentedPixel(240, 0, &shown));

    Spy::Get().Clear();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40; // hand-held pixel (20, 30) at zoom 2
    e.button.y = 60;
    ASSERT_EQ(PushEvent(&e), 1);
    e.type = SDL_MOUSEBUTTONUP;
    PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_q;
    PushEvent(&k);
    k.type = SDL_KEYUP;
    PushEvent(&k);
    ASSERT_TRUE(PumpUntil([] { return !Spy::Get().Of(WM_CHAR).empty(); }));
    auto downs = Spy::Get().Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, w);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(20, 30));
    EXPECT_EQ(Spy::Get().Of(WM_LBUTTONUP).size(), 1u);
    auto keys = Spy::Get().Of(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('Q'));
    EXPECT_EQ(Spy::Get().Of(WM_CHAR)[0].wParam, static_cast<WPARAM>(L'q'));

    // Closing the SDL window asks the active window to close.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    PushEvent(&quit);
    ASSERT_TRUE(PumpUntil([w] { return !IsWindow(w); }));
    StopPresenter();
    EXPECT_FALSE(IsPresenterRunning());
}

} // namespace
