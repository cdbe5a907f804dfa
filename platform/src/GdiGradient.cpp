#include <algorithm>
#include <platform/Gdi.h>
#include <platform/GdiText.h>

namespace
{
BYTE Mix(COLOR16 a, COLOR16 b, long step, long steps)
{
    long from = a >> 8, to = b >> 8;
    if (steps <= 1)
        return static_cast<BYTE>(from);
    return static_cast<BYTE>(from + (to - from) * step / (steps - 1));
}
} // namespace

BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, uint32_t vertexCount, const void* mesh,
                  uint32_t meshCount, uint32_t mode)
{
    if (!hdc || !vertices || !mesh || meshCount == 0 ||
        (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
        return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (uint32_t m = 0; m < meshCount; ++m)
        if (rects[m].UpperLeft >= vertexCount || rects[m].LowerRight >= vertexCount)
            return FALSE;
    COLORREF oldBack = GetBkColor(hdc);
    for (uint32_t m = 0; m < meshCount; ++m)
    {
        TRIVERTEX a = vertices[rects[m].UpperLeft];
        TRIVERTEX b = vertices[rects[m].LowerRight];
        // The rectangle may be given from either corner; the colours follow
        // their vertices.
        if ((mode == GRADIENT_FILL_RECT_H && a.x > b.x) || (mode == GRADIENT_FILL_RECT_V && a.y > b.y))
            std::swap(a, b);
        LONG left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        LONG top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        long steps = mode == GRADIENT_FILL_RECT_H ? right - left : bottom - top;
        for (long i = 0; i < steps; ++i)
        {
            SetBkColor(hdc, RGB(Mix(a.Red, b.Red, i, steps), Mix(a.Green, b.Green, i, steps),
                                Mix(a.Blue, b.Blue, i, steps)));
            RECT line = mode == GRADIENT_FILL_RECT_H
                            ? RECT{static_cast<LONG>(left + i), top, static_cast<LONG>(left + i + 1), bottom}
                            : RECT{left, static_cast<LONG>(top + i), right, static_cast<LONG>(top + i + 1)};
            ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
        }
    }
    SetBkColor(hdc, oldBack);
    return TRUE;
}
