#pragma once
// The on-screen window: shows the screen surface of the drawing layer in an
// SDL2 window of the configured hand-held size (times a zoom factor) and
// feeds the pointer (mouse or touch, taken as the stylus) and the keyboard
// back into the window layer as input messages. Closing the SDL window asks
// the active top-level window to close (WM_CLOSE).
//
// The presenter runs on a thread of its own, so the user-interface thread
// keeps its ordinary message loop; it shows a new frame several times a
// second. With SDL's dummy video driver (SDL_VIDEODRIVER=dummy) it runs
// without a display, as on a build server.
#include <cstdint>
#include <platform/Gdi.h>
#include <string>

struct PresenterOptions
{
    std::string title = "Zyvant";
    int zoom = 1;             // 1 to 4 screen pixels per hand-held pixel
    int framesPerSecond = 30; // 1 to 60
};

// Opens the SDL window and starts the presenter thread. False (with nothing
// started) when SDL cannot open a window or a presenter already runs.
bool StartPresenter(const PresenterOptions& options = PresenterOptions());
// Closes the SDL window and ends the thread; harmless when none runs.
void StopPresenter();
bool IsPresenterRunning();
// Frames shown since the start.
uint64_t PresenterFrameCount();
// The size of the SDL window's drawing area in pixels.
bool GetPresenterWindowSize(int* width, int* height);
// A pixel of the last frame shown, in hand-held screen coordinates.
bool ReadPresentedPixel(int x, int y, COLORREF* colour);
