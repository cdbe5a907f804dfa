#include <ui/utility/OffscreenSurface.h>

int CreateOffscreenSurface(CDC*& dc, CBitmap*& bitmap, HGDIOBJ& previous, int cx, int cy, HDC reference)
{
    dc = new CDC;
    bitmap = new CBitmap;
    previous = nullptr;
    CDC like;
    like.Attach(reference);
    const BOOL made = dc->CreateCompatibleDC(reference != nullptr ? &like : nullptr);
    like.Detach();
    if (!made || !bitmap->CreateCompatibleBitmap(reference, cx, cy))
    {
        if (dc->m_hDC != nullptr)
            dc->DeleteDC();
        delete dc;
        delete bitmap;
        dc = nullptr;
        bitmap = nullptr;
        return 0;
    }
    previous = ::SelectObject(dc->m_hDC, static_cast<HBITMAP>(bitmap->GetSafeHandle()));
    return 1;
}

BOOL DeleteOffscreenSurface(CDC*& dc, CBitmap*& bitmap, HGDIOBJ& previous)
{
    if (dc == nullptr || bitmap == nullptr)
        return 1;
    ::SelectObject(dc->m_hDC, previous);
    const BOOL contextGone = dc->DeleteDC();
    const BOOL bitmapGone = bitmap->DeleteObject();
    delete dc;
    delete bitmap;
    dc = nullptr;
    bitmap = nullptr;
    previous = nullptr;
    return contextGone && bitmapGone;
}

COLORREF GetCaptionColour(int kind)
{
    return ::GetSysColor(kind == 2 ? COLOR_3DDKSHADOW : COLOR_ACTIVECAPTION);
}

void DestroyIconList(std::vector<HICON>& icons)
{
    for (HICON icon : icons)
        if (icon != nullptr)
            ::DestroyIcon(icon);
    icons.clear();
}
