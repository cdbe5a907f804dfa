#include <platform/GdiText.h>
#include <platform/framework/Wnd.h>
#include <ui/framework/AppWindowList.h>
#include <ui/layout/ScreenPlacement.h>
#include <ui/utility/NumericHelpers.h>

namespace
{
RECT g_areaBelowBar{};
bool g_areaRecorded = false;
int g_measuredDpiX = 0;
int g_measuredDpiY = 0;
bool g_vgaPortrait = false;

int ScreenWidth()
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int ScreenHeight()
{
    return GetSystemMetrics(SM_CYSCREEN);
}
} // namespace

bool ProbeDisplayMetrics(DisplayMetrics& metrics)
{
    if (g_measuredDpiX != 0 && g_measuredDpiY != 0)
    {
        metrics.m_nDpiX = g_measuredDpiX;
        metrics.m_nDpiY = g_measuredDpiY;
        return true;
    }
    HDC dc = GetDC(nullptr);
    if (dc == nullptr)
    {
        metrics.m_nDpiX = metrics.m_nDpiY = 96;
        return false;
    }
    metrics.m_nDpiX = g_measuredDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    metrics.m_nDpiY = g_measuredDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    if (!metrics.IsHighDensityScreen())
        return true;
    const int width = RoundToTens(ScreenWidth());
    const int height = RoundToTens(ScreenHeight());
    if (width == 480 && (height == 800 || height == 860))
    {
        metrics.m_nScreenMode = 2;
        metrics.m_bOption = 1;
    }
    return true;
}

void ForgetMeasuredDensities()
{
    g_measuredDpiX = g_measuredDpiY = 0;
    g_vgaPortrait = false;
}

bool ProbeVgaPortrait(const DisplayMetrics& metrics)
{
    if (metrics.m_nDpiX == 192 && metrics.m_nDpiY == 192 && ScreenWidth() == 480 && ScreenHeight() == 640)
    {
        g_vgaPortrait = true;
        return true;
    }
    return false;
}

bool IsVgaPortrait()
{
    return g_vgaPortrait;
}

void SetDisplayMetricsMode(DisplayMetrics& metrics, int mode)
{
    metrics.m_nScreenMode = mode;
}

void SetDisplayMetricsOption(DisplayMetrics& metrics, int value)
{
    metrics.m_bOption = value;
}

void SetDisplayMetricsSecondOption(DisplayMetrics& metrics, int value)
{
    metrics.m_bSecondOption = value;
}

int ScaledBarHeight()
{
    return GetDisplayMetrics().ScaleY(26);
}

int BarHeightForMode()
{
    const int height = ScaledBarHeight();
    return GetDisplayMetrics().m_nScreenMode == 2 ? 2 * height : height;
}

int ScaleIfAsked(int value, bool scale)
{
    return scale ? GetDisplayMetrics().ScaleX(value) : value;
}

bool IsHighDensityDisplay()
{
    return GetDisplayMetrics().IsHighDensityScreen();
}

void HalveForDenseDisplay(int& size)
{
    if ((g_vgaPortrait || GetDisplayMetrics().m_bOption != 0 || IsHighDensityDisplay()) && size >= 4)
        size /= 2;
}

bool IsScreen480x640(int width, int height)
{
    return width == 480 && height == 640;
}

void GetClientAreaBelowBar(HWND, RECT* rect, bool barOnly)
{
    if (rect == nullptr)
        return;
    rect->left = 0;
    rect->top = barOnly ? ScaledBarHeight() : BarHeightForMode();
    rect->right = ScreenWidth();
    rect->bottom = ScreenHeight();
}

void MoveWindowToScreenArea(HWND window, bool)
{
    if (window == nullptr)
        return;
    // A window below the bar must not reach past the screen's bottom edge,
    // or its lowest controls cannot be reached.
    const int y = ScaledBarHeight();
    MoveWindow(window, 0, y, ScreenWidth(), ScreenHeight() - y, TRUE);
}

bool IsPlainInputMode(int inputMode)
{
    return !((inputMode >= 30 && inputMode <= 32) || (inputMode >= 40 && inputMode <= 42) ||
             (inputMode >= 50 && inputMode <= 52));
}

HWND GetOwnerOrActiveWindow(HWND window)
{
    if (window == nullptr)
        return nullptr;
    HWND parent = GetParent(window);
    if (parent == nullptr)
        parent = GetWindow(window, GW_OWNER);
    return parent != nullptr ? parent : GetMainFrameWindow();
}

void CenterWindowOver(HWND window, HWND reference)
{
    if (window == nullptr)
        return;
    const bool child = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
    if (reference == nullptr)
        reference = child ? GetParent(window) : GetWindow(window, GW_OWNER);
    RECT area{}, ref{};
    if (child)
    {
        HWND parent = GetParent(window);
        GetClientRect(parent, &area);
        if (reference != nullptr)
        {
            GetClientRect(reference, &ref);
            MapWindowPoints(reference, parent, reinterpret_cast<POINT*>(&ref), 2);
        }
        else
            ref = area;
    }
    else
    {
        if (reference != nullptr && !IsWindowVisible(reference))
            reference = nullptr;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        if (reference != nullptr)
            GetWindowRect(reference, &ref);
        else
            ref = area;
    }
    RECT own{};
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    int x = (ref.left + ref.right) / 2 - width / 2;
    int y = (ref.top + ref.bottom) / 2 - height / 2;
    if (x < area.left)
        x = area.left;
    else if (x + width > area.right)
        x = area.right - width;
    if (y < area.top)
        y = area.top;
    else if (y + height > area.bottom)
        y = area.bottom - height;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RepaintWindow(HWND window)
{
    if (window == nullptr)
        return;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void ShowWindowFlag(HWND window, bool show)
{
    if (window != nullptr)
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
}

void SetScreenAreaBelowBar(const RECT& area)
{
    g_areaBelowBar = area;
    g_areaRecorded = true;
}

RECT GetScreenAreaBelowBar()
{
    if (g_areaRecorded)
        return g_areaBelowBar;
    RECT area{};
    GetClientAreaBelowBar(nullptr, &area, false);
    return area;
}

void PlaceBelowTopBar(HWND window, bool repaint, bool doNotMove, bool singleBar)
{
    if (window == nullptr || doNotMove)
        return;
    RECT area{};
    GetClientAreaBelowBar(window, &area, singleBar);
    MoveWindow(window, area.left, area.top, area.right - area.left, area.bottom - area.top,
               repaint ? TRUE : FALSE);
}

void MeasureTextRect(HDC dc, const wchar_t* text, RECT* rect)
{
    if (rect == nullptr)
        return;
    const int s = GetDisplayMetrics().Unit();
    *rect = RECT{0, 0, s, s};
    if (dc != nullptr && text != nullptr)
        DrawTextW(dc, text, -1, rect, DT_CALCRECT | DT_SINGLELINE);
}

CWnd* ResolveOwnerWindow(CWnd*& slot)
{
    if (slot != nullptr)
        return slot;
    HWND top = FindTopAppWindow(nullptr);
    if (top == nullptr)
        top = GetMainFrameWindow();
    if (top != nullptr)
        slot = CWnd::FromHandle(top);
    return slot;
}
