#include <cstdlib>
#include <platform/ResourcesModule.h>
#include <platform/Window.h>
#include <platform/controls/ListView.h>
#include <platform/framework/ImageList.h>
#include <platform/framework/WinApp.h>
#include <ui/layout/BitmapScaling.h>
#include <ui/layout/DisplayMetrics.h>

namespace
{
// Stretches the source's columns x rows cells into a new screen-compatible
// bitmap of cells cellWidth by cellHeight; null when a step fails.
HBITMAP StretchCells(HBITMAP source, int sourceCellWidth, int sourceCellHeight, int cellWidth, int cellHeight,
                     int columns, int rows)
{
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    HBITMAP result = CreateCompatibleBitmap(screen, columns * cellWidth, rows * cellHeight);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    bool done = result != nullptr && from != nullptr && to != nullptr;
    if (done)
    {
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, result);
        for (int row = 0; row < rows && done; ++row)
            for (int column = 0; column < columns && done; ++column)
                done = StretchBlt(to, column * cellWidth, row * cellHeight, cellWidth, cellHeight, from,
                                  column * sourceCellWidth, row * sourceCellHeight, sourceCellWidth,
                                  sourceCellHeight, SRCCOPY) != FALSE;
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (from)
        DeleteDC(from);
    if (to)
        DeleteDC(to);
    if (!done && result)
    {
        DeleteObject(result);
        result = nullptr;
    }
    return result;
}

int Sign(int n)
{
    return n < 0 ? -1 : 1;
}
} // namespace

int AddScaledBitmapStrip(CImageList* imageList, HINSTANCE module, unsigned id, int imageWidth, int grow,
                         COLORREF maskColour, int reserved, UINT /*loadFlags*/, int targetDpiX,
                         int targetDpiY)
{
    int bitmapDpiX = 0, bitmapDpiY = 0;
    if (imageList == nullptr || imageWidth == 0 || reserved != 0 || targetDpiX <= 0 || targetDpiY <= 0 ||
        !GetBitmapDensity(module, id, &bitmapDpiX, &bitmapDpiY))
        return 0;
    HBITMAP bitmap = LoadResourceBitmap(module, id);
    if (bitmap == nullptr)
        return 0;
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof(info), &info) < static_cast<int>(sizeof(info)) || info.bmWidth <= 0 ||
        info.bmHeight == 0 || bitmapDpiX == targetDpiX)
    {
        DeleteObject(bitmap);
        return 0;
    }
    const int width = std::abs(imageWidth);
    const int sourceCell = (width * bitmapDpiX + targetDpiX / 2) / targetDpiX;
    const int count = sourceCell > 0 ? info.bmWidth / sourceCell : 0;
    const int height =
        Sign(info.bmHeight) * ((std::abs(info.bmHeight) * targetDpiY + bitmapDpiY / 2) / bitmapDpiY);
    if (count <= 0 || height == 0)
    {
        DeleteObject(bitmap);
        return 0;
    }
    // A whole ratio stretches the strip in one piece; any other goes cell
    // by cell so that rounding stays inside each image.
    HBITMAP stretched =
        targetDpiX % bitmapDpiX == 0
            ? StretchCells(bitmap, count * sourceCell, std::abs(info.bmHeight), count * width,
                           std::abs(height), 1, 1)
            : StretchCells(bitmap, sourceCell, std::abs(info.bmHeight), width, std::abs(height), count, 1);
    DeleteObject(bitmap);
    if (stretched == nullptr)
        return 0;
    UINT flags = maskColour != static_cast<COLORREF>(-1) ? ILC_MASK : 0;
    if (info.bmBits != nullptr)
        flags |= info.bmBitsPixel & ~1u;
    imageList->DeleteImageList();
    int added = -1;
    if (imageList->Create(width, std::abs(height), flags, count, grow))
        added = maskColour != static_cast<COLORREF>(-1)
                    ? ImageList_AddMasked(imageList->m_hImageList, stretched, maskColour)
                    : ImageList_Add(imageList->m_hImageList, stretched, nullptr);
    DeleteObject(stretched);
    return added < 0 ? 0 : 1;
}

int StretchBitmapCells(CBitmap* bitmap, int cellWidth, int cellHeight, int columns, int rows)
{
    if (bitmap == nullptr || bitmap->m_hObject == nullptr || columns <= 0 || rows <= 0 ||
        (cellWidth == 0 && cellHeight == 0))
        return 0;
    BITMAP info{};
    if (bitmap->GetBitmap(&info) < static_cast<int>(sizeof(info)))
        return 0;
    const int sourceWidth = info.bmWidth / columns;
    const int sourceHeight = std::abs(info.bmHeight) / rows;
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return 0;
    // A missing side keeps the cell's aspect ratio, rounded to the nearest
    // pixel.
    if (cellWidth == 0)
        cellWidth =
            Sign(cellHeight) * ((std::abs(cellHeight) * sourceWidth + sourceHeight / 2) / sourceHeight);
    else if (cellHeight == 0)
        cellHeight = Sign(cellWidth) * ((std::abs(cellWidth) * sourceHeight + sourceWidth / 2) / sourceWidth);
    if (cellWidth == sourceWidth && cellHeight == sourceHeight)
        return 1;
    if (cellWidth <= 0 || cellHeight <= 0)
        return 0;
    HBITMAP stretched = StretchCells(static_cast<HBITMAP>(bitmap->m_hObject), sourceWidth, sourceHeight,
                                     cellWidth, cellHeight, columns, rows);
    if (stretched == nullptr)
        return 0;
    bitmap->DeleteObject();
    bitmap->Attach(stretched);
    return 1;
}

HBITMAP LoadScaledBitmap(unsigned id)
{
    if (id == 0)
        return nullptr;
    HBITMAP bitmap = LoadResourceBitmap(AfxGetResourceHandle(), id);
    if (bitmap == nullptr || !IsHighDensityScreen())
        return bitmap;
    const DisplayMetrics& metrics = GetDisplayMetrics();
    const int height = 2 * metrics.m_nSizeMultiplier * ((7 * metrics.m_nDpiX + 48) / 96);
    CBitmap holder;
    holder.Attach(bitmap);
    // A bitmap that cannot be stretched is still shown, at its design size.
    StretchBitmapCells(&holder, 0, height, 1, 1);
    return static_cast<HBITMAP>(holder.Detach());
}

void SetListViewMode(HWND control, DWORD mode)
{
    SetStyleBits(control, mode, LVS_TYPEMASK);
}

void SetStyleBits(HWND control, DWORD bits, DWORD mask)
{
    if (control == nullptr)
        return;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    const DWORD wanted = (style & ~mask) | (bits & mask);
    if (wanted != style)
        SetWindowLongW(control, GWL_STYLE, static_cast<LONG>(wanted));
}
