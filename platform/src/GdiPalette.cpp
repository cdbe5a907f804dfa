#include "GdiInternal.h"

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <platform/GdiPalette.h>

namespace
{
constexpr UINT kMaxEntries = 1024;

std::mutex g_paletteMutex;
// The palette each context has selected; contexts not listed have the
// default palette.
std::map<HDC, HPALETTE> g_selected;

HPALETTE DefaultPalette()
{
    static HPALETTE palette = []
    {
        // The twenty static colours of a palette device.
        static const COLORREF colours[20] = {
            RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
            RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
            RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
            RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
            RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
        auto object = std::make_shared<GdiPalette>();
        object->stock = true;
        for (COLORREF c : colours)
            object->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
        return reinterpret_cast<HPALETTE>(GdiRegister(object));
    }();
    return palette;
}
} // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > kMaxEntries)
        return nullptr;
    auto object = std::make_shared<GdiPalette>();
    object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return reinterpret_cast<HPALETTE>(GdiRegister(object));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto p = GdiGet<GdiPalette>(palette, GdiKind::Palette);
    if (!p)
        return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    auto p = GdiGet<GdiPalette>(palette, GdiKind::Palette);
    if (!p || !entries || p->stock)
        return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    if (start >= size)
        return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(entries, n, p->entries.begin() + start);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour)
{
    auto p = GdiGet<GdiPalette>(palette, GdiKind::Palette);
    if (!p || p->entries.empty())
        return CLR_INVALID;
    UINT best = 0;
    long bestDistance = LONG_MAX;
    for (UINT i = 0; i < p->entries.size(); ++i)
    {
        const PALETTEENTRY& e = p->entries[i];
        long dr = static_cast<long>(e.peRed) - GetRValue(colour);
        long dg = static_cast<long>(e.peGreen) - GetGValue(colour);
        long db = static_cast<long>(e.peBlue) - GetBValue(colour);
        long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground)
{
    (void)forceBackground;
    if (!GdiGetDc(hdc) || !GdiGet<GdiPalette>(palette, GdiKind::Palette))
        return nullptr;
    HPALETTE fallback = DefaultPalette();
    std::lock_guard<std::mutex> lock(g_paletteMutex);
    auto found = g_selected.find(hdc);
    HPALETTE previous = found == g_selected.end() ? fallback : found->second;
    if (palette == fallback)
        g_selected.erase(hdc);
    else
        g_selected[hdc] = palette;
    // A palette that is no longer live (deleted meanwhile) is reported as
    // the default one.
    return GdiGet<GdiPalette>(previous, GdiKind::Palette) ? previous : fallback;
}

UINT RealizePalette(HDC hdc)
{
    (void)hdc;
    return 0;
}
