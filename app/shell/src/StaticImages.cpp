#include <platform/ResourcesModule.h>
#include <platform/Window.h>
#include <platform/controls/Button.h>
#include <platform/controls/Static.h>
#include <platform/framework/WinApp.h>
#include <platform/framework/Wnd.h>
#include <shell/StaticImages.h>
#include <shell/ZyvantApp.h>
#include <ui/layout/DisplayMetrics.h>

namespace
{
constexpr LONG kStaticKindMask = 0x0F;
constexpr LONG kBitmapStatic = 14;
constexpr LONG kIconStatic = 3;

HWND StaticOfKind(CWnd* dialog, UINT id, LONG kind)
{
    if (!dialog || !dialog->m_hWnd)
        return nullptr;
    HWND control = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(id));
    if (!control)
        return nullptr;
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    if (wcscasecmp(className, L"static") != 0)
        return nullptr;
    return (GetWindowLongW(control, GWL_STYLE) & kStaticKindMask) == kind ? control : nullptr;
}

// The bitmap stretched to its size scaled to the screen; the original when
// that cannot be made.
HBITMAP ScaledToScreen(HBITMAP bitmap)
{
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return bitmap;
    const DisplayMetrics& metrics = DisplayMetrics::Instance();
    const int width = metrics.ScaleX(info.bmWidth);
    const int height = metrics.ScaleY(info.bmHeight);
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP scaled = CreateCompatibleBitmap(screen, width, height);
    if (source && target && scaled)
    {
        HGDIOBJ oldSource = SelectObject(source, bitmap);
        HGDIOBJ oldTarget = SelectObject(target, scaled);
        StretchBlt(target, 0, 0, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SelectObject(source, oldSource);
        SelectObject(target, oldTarget);
    }
    if (source)
        DeleteDC(source);
    if (target)
        DeleteDC(target);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!scaled)
        return bitmap;
    DeleteObject(bitmap);
    return scaled;
}

HINSTANCE ProgramModule()
{
    CZyvantApp* app = GetZyvantApp();
    return app && app->m_hProgramModule ? app->m_hProgramModule : AfxGetResourceHandle();
}
} // namespace

void LoadStaticBitmaps(CWnd* dialog, const std::vector<std::pair<UINT, UINT>>& pairs,
                       std::vector<HBITMAP>& bitmaps)
{
    for (const auto& [controlId, bitmapId] : pairs)
    {
        HWND control = StaticOfKind(dialog, controlId, kBitmapStatic);
        if (!control)
            continue;
        HBITMAP bitmap = LoadResourceBitmap(AfxGetResourceHandle(), bitmapId);
        if (!bitmap)
            continue;
        if (IsHighDensityScreen())
            bitmap = ScaledToScreen(bitmap);
        ::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        bitmaps.push_back(bitmap);
    }
}

void LoadStaticIcons(CWnd* dialog, const std::vector<std::pair<UINT, UINT>>& pairs, std::vector<HICON>& icons)
{
    for (const auto& [controlId, iconId] : pairs)
    {
        HWND control = StaticOfKind(dialog, controlId, kIconStatic);
        if (!control)
            continue;
        const int size = IsHighDensityScreen() ? DisplayMetrics::Instance().ScaleX(64) : 64;
        HICON icon = LoadResourceIcon(AfxGetResourceHandle(), iconId, size, size);
        if (!icon && iconId == 128)
            icon = LoadResourceIcon(ProgramModule(), iconId, size, size);
        if (!icon)
            continue;
        ::SendMessageW(control, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
        icons.push_back(icon);
    }
}
