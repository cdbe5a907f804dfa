#pragma once
// The start-up probe of the display, the sizes derived from it (the top
// bar, the area below it) and the small placement routines screens share:
// centring a window over another inside the work area, moving a window to
// the area below the top bar, repainting and showing by flag.
#include <platform/Window.h>
#include <ui/layout/DisplayMetrics.h>

// Reads the densities once (later probes reuse them) and selects screen
// mode 2 for 480 x 800 and 480 x 860 high-density screens. False when no
// screen context could be had (96 x 96 dpi then).
bool ProbeDisplayMetrics(DisplayMetrics& metrics);
// Forgets the measured densities, so that the next probe asks the screen.
void ForgetMeasuredDensities();
// Exactly 480 x 640 at 192 x 192 dpi.
bool ProbeVgaPortrait(const DisplayMetrics& metrics);
bool IsVgaPortrait();
void SetDisplayMetricsMode(DisplayMetrics& metrics, int mode);
void SetDisplayMetricsOption(DisplayMetrics& metrics, int value);
void SetDisplayMetricsSecondOption(DisplayMetrics& metrics, int value);

int ScaledBarHeight();
int BarHeightForMode();
int ScaleIfAsked(int value, bool scale);
bool IsHighDensityDisplay();
// A size of 4 or more is halved on a dense display.
void HalveForDenseDisplay(int& size);
bool IsScreen480x640(int width, int height);
void GetClientAreaBelowBar(HWND window, RECT* rect, bool barOnly);
// Moves the window to the screen area below the top bar; it always ends at
// the screen's bottom edge.
void MoveWindowToScreenArea(HWND window, bool fullHeight);
bool IsPlainInputMode(int inputMode);
// The screen area below the top bar as the main frame recorded it; until a
// frame records one, the area GetClientAreaBelowBar gives.
void SetScreenAreaBelowBar(const RECT& area);
RECT GetScreenAreaBelowBar();
void PlaceBelowTopBar(HWND window, bool repaint, bool doNotMove, bool singleBar);
// A square of the pixel unit at the origin, widened to the text's one-line
// extent when a device context is given.
void MeasureTextRect(HDC dc, const wchar_t* text, RECT* rect);

// The window's parent or owner, else the main frame; null for null.
HWND GetOwnerOrActiveWindow(HWND window);
// Centres the window over the reference (its parent or owner when none is
// given) and keeps it inside the work area, or the parent's client area for
// a child window.
void CenterWindowOver(HWND window, HWND reference);
void RepaintWindow(HWND window);
// Fills an empty owner slot once: the top screen of the window stack, else
// the main frame; returns the slot's content (null when no window exists).
class CWnd;
CWnd* ResolveOwnerWindow(CWnd*& slot);
void ShowWindowFlag(HWND window, bool show);
