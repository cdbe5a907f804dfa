#include <cmath>
#include <core/util/SystemUtilities.h>
#include <cstdlib>
#include <platform/Resources.h>
#include <platform/ResourcesModule.h>
#include <platform/framework/DC.h>
#include <platform/framework/GdiObject.h>
#include <platform/framework/WinApp.h>
#include <platform/framework/Wnd.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/layout/ScreenPlacement.h>
#include <ui/utility/IconsAndFonts.h>

namespace
{
// Draws the mask and the image of icon at width by height; with restore
// the context's previous bitmap is put back after each drawing.
bool DrawIconCopy(HICON icon, HICON* out, int width, int height, bool restore)
{
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (icon == nullptr || width <= 0 || height <= 0)
        return false;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(nullptr, screen);
    if (memory == nullptr)
        return false;
    HBITMAP mask = ::CreateCompatibleBitmap(memory, width, height);
    HBITMAP colour = ::CreateBitmap(width, height, 1, static_cast<UINT>(bits > 0 ? bits : 32), nullptr);
    bool drawn = false;
    if (mask != nullptr && colour != nullptr)
    {
        HGDIOBJ previous = ::SelectObject(memory, mask);
        const BOOL maskDrawn = ::DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_MASK);
        if (restore)
            ::SelectObject(memory, previous);
        HGDIOBJ previous2 = ::SelectObject(memory, colour);
        const BOOL imageDrawn = ::DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_IMAGE);
        ::SelectObject(memory, restore ? previous2 : previous);
        drawn = !restore || (maskDrawn && imageDrawn);
        if (drawn)
        {
            ICONINFO info{TRUE, 0, 0, mask, colour};
            *out = ::CreateIconIndirect(&info);
        }
    }
    if (mask != nullptr)
        ::DeleteObject(mask);
    if (colour != nullptr)
        ::DeleteObject(colour);
    ::DeleteDC(memory);
    return *out != nullptr;
}

int PutIcon(HIMAGELIST list, int index, HICON icon, bool safe)
{
    int width = 0;
    int height = 0;
    if (!::ImageList_GetIconSize(list, &width, &height) && !safe)
        return -1;
    HICON copy = nullptr;
    const bool made =
        safe ? MakeIconForSizeSafe(icon, &copy, width, height) : MakeIconForSize(icon, &copy, width, height);
    const int result = ::ImageList_ReplaceIcon(list, index, made ? copy : icon);
    if (copy != nullptr)
        ::DestroyIcon(copy);
    return result;
}
} // namespace

bool MakeIconForSize(HICON icon, HICON* out, int width, int height)
{
    return DrawIconCopy(icon, out, width, height, false);
}

bool MakeIconForSizeSafe(HICON icon, HICON* out, int width, int height)
{
    return DrawIconCopy(icon, out, width, height, true);
}

bool ResizeIconInPlace(HICON& icon, int width, int height)
{
    HICON resized = nullptr;
    if (!MakeIconForSizeSafe(icon, &resized, width, height))
        return false;
    ::DestroyIcon(icon);
    icon = resized;
    return true;
}

int ReplaceImageListIcon(HIMAGELIST list, int index, HICON icon)
{
    return PutIcon(list, index, icon, false);
}

int ReplaceImageListIconSafe(HIMAGELIST list, int index, HICON icon)
{
    return PutIcon(list, index, icon, true);
}

int AddImageListIcon(HIMAGELIST list, HICON icon)
{
    return ReplaceImageListIcon(list, -1, icon);
}

HICON LoadIconFromModule(bool sized, HINSTANCE module, UINT id, int width, int height)
{
    return sized ? LoadResourceIcon(module, id, width, height) : LoadResourceIcon(module, id);
}

HICON LoadProgramIcon(UINT id, int width, int height, int ignored, bool sized)
{
    (void)ignored;
    HINSTANCE module = AfxGetResourceHandle();
    if (module == nullptr)
        return nullptr;
    HICON icon = LoadIconFromModule(sized, module, id, width, height);
    if (icon == nullptr && id == 128 && AfxGetInstanceHandle() != nullptr)
        icon = LoadIconFromModule(sized, AfxGetInstanceHandle(), id, width, height);
    return icon;
}

int AddIconsToImageList(HIMAGELIST list, const UINT* ids, int count, int width, int height)
{
    if (ids == nullptr)
        return 0;
    int added = 0;
    const bool dense = IsHighDensityDisplay();
    for (int i = 0; i < count; ++i)
    {
        if (ids[i] == 0)
            continue;
        HICON icon = LoadProgramIcon(ids[i], width, height, 0, false);
        if (icon == nullptr)
            return 0;
        if (dense)
            ReplaceImageListIconSafe(list, -1, icon);
        else
            AddImageListIcon(list, icon);
        ::DestroyIcon(icon);
        ++added;
    }
    return added;
}

void GetEnlargedSystemFont(LOGFONTW* font, int size, bool plain, const double* factor)
{
    if (font == nullptr)
        return;
    ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof(LOGFONTW), font);
    if (plain)
        return;
    const int dpiY = GetDisplayMetrics().GetLogPixelsY();
    int grow = (std::abs(size) * dpiY + 48) / 96;
    if (size < 0)
        grow = -grow;
    int height = font->lfHeight;
    if (height < 0)
        height -= grow;
    else if (height > 0)
        height += grow;
    if (factor != nullptr && height != 0)
    {
        const int shrink = static_cast<int>(std::fabs(height * *factor));
        height += height < 0 ? shrink : -shrink;
    }
    font->lfHeight = height;
}

bool CreateSmallerFont(CFont* font, HWND window)
{
    if (font == nullptr || window == nullptr)
        return false;
    HFONT current = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    if (current == nullptr || ::GetObjectW(current, sizeof(description), &description) == 0)
        return false;
    if (description.lfHeight > 3)
        description.lfHeight -= 2;
    else if (description.lfHeight < -3)
        description.lfHeight += 2;
    if (!font->CreateFontIndirect(&description))
    {
        font->DeleteObject();
        return false;
    }
    return true;
}

void MakeStaticsBold(CFont* font, HWND dialog)
{
    if (font == nullptr || dialog == nullptr)
        return;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (!IsWindowOfClass(child, "static"))
            continue;
        if (font->m_hObject == nullptr)
        {
            HFONT dialogFont = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
            LOGFONTW description{};
            if (dialogFont == nullptr || ::GetObjectW(dialogFont, sizeof(description), &description) == 0)
                return;
            description.lfWeight = FW_BOLD;
            if (!font->CreateFontIndirect(&description))
                return;
        }
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font->m_hObject), TRUE);
    }
}

bool DrawFrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (rect == nullptr)
        return false;
    const RECT bands[] = {
        {rect->left, rect->top, rect->right, rect->top + 1},
        {rect->right - 1, rect->top, rect->right, rect->bottom},
        {rect->left, rect->bottom - 1, rect->right, rect->bottom},
        {rect->left, rect->top, rect->left + 1, rect->bottom},
    };
    for (const RECT& band : bands)
        if (!::FillRect(dc, &band, brush))
            return false;
    return true;
}

bool DrawFrameRectWithBrush(CDC* dc, const RECT* rect, CBrush* brush)
{
    if (dc == nullptr || brush == nullptr)
        return false;
    return DrawFrameRect(dc->m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}
