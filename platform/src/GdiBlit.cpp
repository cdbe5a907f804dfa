// Raster operations, stretching, colour-key copies, icons and image lists of
// the drawing layer.
#include "GdiInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Source
{
    const GdiSurface* surface = nullptr;
    int64_t ox = 0; // logical + ox = surface
    int64_t oy = 0;
    RECT limit{0, 0, 0, 0};
    uint32_t background = 0xFFFFFF; // colour that becomes white on a monochrome target
};

bool UsesSource(DWORD rop)
{
    unsigned r = (rop >> 16) & 0xFF;
    return ((r >> 2) ^ r) & 0x33;
}
bool UsesPattern(DWORD rop)
{
    unsigned r = (rop >> 16) & 0xFF;
    return ((r >> 4) ^ r) & 0x0F;
}

inline uint32_t Rop3(unsigned code, uint32_t p, uint32_t s, uint32_t d)
{
    switch (code)
    {
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFF;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0xBB:
        return (~s | d) & 0xFFFFFF;
    case 0x44:
        return s & ~d & 0xFFFFFF;
    case 0x33:
        return ~s & 0xFFFFFF;
    case 0x55:
        return ~d & 0xFFFFFF;
    case 0x5A:
        return p ^ d;
    default:
    {
        uint32_t r = 0;
        for (unsigned i = 0; i < 8; ++i)
            if (code & (1u << i))
                r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        return r & 0xFFFFFF;
    }
    }
}

// The source pixel converted for the destination.
inline uint32_t Convert(uint32_t v, const GdiSurface& src, const GdiSurface& dst, const Source& from,
                        uint32_t mono_black, uint32_t mono_white)
{
    if (src.mono && !dst.mono)
        return v ? mono_white : mono_black;
    if (!src.mono && dst.mono)
        return v == from.background ? 0xFFFFFFu : 0u;
    return v;
}

// Pattern pixel of a paint at surface (x, y).
uint32_t PatternPixel(const GdiPaint& p, const GdiSurface& dst, int x, int y)
{
    auto mod = [](int64_t a, int m)
    {
        int64_t r = a % m;
        return static_cast<int>(r < 0 ? r + m : r);
    };
    switch (p.kind)
    {
    case GdiPaint::Solid:
        return p.colour;
    case GdiPaint::Hatch:
    {
        uint8_t bits = p.hatch[mod(int64_t(y) - p.origin_y, 8)];
        return (bits & (0x80 >> mod(int64_t(x) - p.origin_x, 8))) ? p.colour : p.background;
    }
    case GdiPaint::Pattern:
    {
        const GdiSurface& pat = *p.pattern;
        uint32_t v =
            pat.Row(mod(int64_t(y) - p.origin_y, pat.height))[mod(int64_t(x) - p.origin_x, pat.width)];
        if (pat.mono)
            v = v ? p.mono_white : p.mono_black;
        if (dst.mono)
            v = ((v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF)) >= 384 ? 0xFFFFFFu : 0u;
        return v;
    }
    default:
        return 0;
    }
}

struct BlitOptions
{
    DWORD rop = SRCCOPY;
    bool keyed = false;
    uint32_t key = 0; // in the source's pixel form
    uint32_t mono_black = 0;
    uint32_t mono_white = 0xFFFFFF;
};

// Copies (stretching when the sizes differ) from source to the target
// through the raster operation. Destination rectangle in logical units.
void Blit(const GdiDc& dc, GdiTarget& t, int64_t x, int64_t y, int64_t w, int64_t h, const Source* src,
          int64_t xs, int64_t ys, int64_t ws, int64_t hs, const BlitOptions& o)
{
    if (w == 0 || h == 0 || (src && (ws == 0 || hs == 0)))
        return;
    // Mirroring: a negative size on either side flips that axis.
    bool flip_x = false, flip_y = false;
    // A negative extent runs back from its start point, which it includes.
    if (w < 0)
    {
        x += w + 1;
        w = -w;
        flip_x = !flip_x;
    }
    if (h < 0)
    {
        y += h + 1;
        h = -h;
        flip_y = !flip_y;
    }
    if (src)
    {
        if (ws < 0)
        {
            xs += ws + 1;
            ws = -ws;
            flip_x = !flip_x;
        }
        if (hs < 0)
        {
            ys += hs + 1;
            hs = -hs;
            flip_y = !flip_y;
        }
    }
    unsigned code = (o.rop >> 16) & 0xFF;
    GdiPaint pattern;
    bool has_pattern = false;
    if (UsesPattern(o.rop) && dc.state.brush_obj)
        has_pattern = GdiBrushPaint(dc, *dc.state.brush_obj, t, pattern);
    if (!has_pattern)
        GdiSolidPaint(t, 0, pattern);
    int64_t dl = x + t.ox, dt = y + t.oy;
    int64_t x0 = std::max<int64_t>(dl, t.bounds.left), x1 = std::min<int64_t>(dl + w, t.bounds.right);
    int64_t y0 = std::max<int64_t>(dt, t.bounds.top), y1 = std::min<int64_t>(dt + h, t.bounds.bottom);
    if (x0 >= x1 || y0 >= y1)
        return;
    GdiSurface& dst = *t.surface;
    // Reading and writing the same bitmap: read from a copy.
    GdiSurface temp;
    const GdiSurface* s = src ? src->surface : nullptr;
    if (s == &dst)
    {
        temp.width = dst.width;
        temp.height = dst.height;
        temp.mono = dst.mono;
        temp.bottom_up = dst.bottom_up;
        temp.storage = dst.storage;
        s = &temp;
    }
    std::vector<int64_t> map_x;
    if (src)
    {
        map_x.resize(static_cast<size_t>(x1 - x0));
        for (int64_t px = x0; px < x1; ++px)
        {
            int64_t i = px - dl;
            if (flip_x)
                i = w - 1 - i;
            int64_t sxl = ws == w ? i : static_cast<int64_t>(static_cast<__int128>(2 * i + 1) * ws / (2 * w));
            map_x[static_cast<size_t>(px - x0)] = xs + sxl + src->ox;
        }
    }
    for (int64_t py = y0; py < y1; ++py)
    {
        const uint32_t* srow = nullptr;
        if (src)
        {
            int64_t j = py - dt;
            if (flip_y)
                j = h - 1 - j;
            int64_t syl = hs == h ? j : static_cast<int64_t>(static_cast<__int128>(2 * j + 1) * hs / (2 * h));
            int64_t sy = ys + syl + src->oy;
            if (sy < src->limit.top || sy >= src->limit.bottom)
                continue;
            srow = s->Row(static_cast<int>(sy));
        }
        uint32_t* drow = dst.Row(static_cast<int>(py));
        bool single = t.clip.size() == 1;
        for (int64_t px = x0; px < x1; ++px)
        {
            if (!single && !GdiInClip(t, static_cast<int>(px), static_cast<int>(py)))
                continue;
            uint32_t sv = 0;
            if (src)
            {
                int64_t sx = map_x[static_cast<size_t>(px - x0)];
                if (sx < src->limit.left || sx >= src->limit.right)
                    continue;
                uint32_t raw = srow[sx] & 0xFFFFFF; // a DIB section's unused byte may hold anything
                if (o.keyed && raw == o.key)
                    continue;
                sv = Convert(raw, *s, dst, *src, o.mono_black, o.mono_white);
            }
            uint32_t pv = pattern.kind == GdiPaint::Solid ? pattern.colour
                                                          : PatternPixel(pattern, dst, int(px), int(py));
            drow[px] = Rop3(code, pv, sv, drow[px] & 0xFFFFFF);
        }
    }
}

bool SourceFromDc(HDC hdc, Source& src)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return false;
    GdiTarget t;
    if (!GdiMakeTarget(*dc, t))
        return false;
    src.surface = t.surface;
    src.ox = t.ox;
    src.oy = t.oy;
    src.limit =
        dc->dc_kind == GdiDcKind::Memory ? RECT{0, 0, t.surface->width, t.surface->height} : dc->visible;
    src.background = GdiPixelFromColour(dc->state.bk_colour);
    return true;
}

Source SourceFromSurface(const GdiSurface& s)
{
    Source src;
    src.surface = &s;
    src.limit = RECT{0, 0, s.width, s.height};
    return src;
}

bool DestFrom(HDC hdc, std::shared_ptr<GdiDc>& dc, GdiTarget& t)
{
    dc = GdiGetDc(hdc);
    return dc && GdiMakeTarget(*dc, t);
}
} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop)
{
    std::shared_ptr<GdiDc> dc;
    GdiTarget t;
    if (!DestFrom(dest, dc, t))
        return FALSE;
    BlitOptions o;
    o.rop = rop;
    o.mono_black = GdiPixelFromColour(dc->state.text_colour);
    o.mono_white = GdiPixelFromColour(dc->state.bk_colour);
    if (!UsesSource(rop))
    {
        Blit(*dc, t, x, y, width, height, nullptr, 0, 0, 0, 0, o);
        return TRUE;
    }
    Source s;
    if (!SourceFromDc(src, s))
        return FALSE;
    Blit(*dc, t, x, y, width, height, &s, xSrc, ySrc, srcWidth, srcHeight, o);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    if (UsesSource(rop))
        return FALSE;
    return StretchBlt(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, void* src, int xSrc, int ySrc,
                      int srcWidth, int srcHeight, COLORREF transparent)
{
    std::shared_ptr<GdiDc> dc;
    GdiTarget t;
    if (!DestFrom(dest, dc, t) || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    Source s;
    std::shared_ptr<GdiBitmap> bitmap;
    if (!SourceFromDc(static_cast<HDC>(src), s))
    {
        bitmap = GdiGet<GdiBitmap>(src, GdiKind::Bitmap);
        if (!bitmap || !bitmap->surface)
            return FALSE;
        s = SourceFromSurface(*bitmap->surface);
    }
    BlitOptions o;
    o.keyed = true;
    o.key = s.surface->mono ? GdiSurfacePixel(*s.surface, transparent)
                            : GdiPixelFromColour(transparent & 0xFFFFFF);
    o.mono_black = GdiPixelFromColour(dc->state.text_colour);
    o.mono_white = GdiPixelFromColour(dc->state.bk_colour);
    Blit(*dc, t, x, y, width, height, &s, xSrc, ySrc, srcWidth, srcHeight, o);
    return TRUE;
}

// ---- Icons -------------------------------------------------------------------

namespace
{
// A copy of a bitmap's pixels as a monochrome mask (white stays white,
// everything else black) or as colour.
std::shared_ptr<GdiSurface> CopySurface(const GdiSurface& in, bool to_mono)
{
    auto out = GdiNewSurface(in.width, in.height, to_mono);
    if (!out)
        return nullptr;
    for (int y = 0; y < in.height; ++y)
    {
        const uint32_t* a = in.Row(y);
        uint32_t* b = out->Row(y);
        for (int x = 0; x < in.width; ++x)
            b[x] = to_mono && !in.mono ? ((a[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFu : 0u) : a[x];
    }
    return out;
}

// Stretches a surface to a new size (nearest neighbour).
std::shared_ptr<GdiSurface> Resize(const GdiSurface& in, int w, int h)
{
    if (in.width == w && in.height == h)
        return CopySurface(in, in.mono);
    auto out = GdiNewSurface(w, h, in.mono);
    if (!out)
        return nullptr;
    for (int y = 0; y < h; ++y)
    {
        const uint32_t* a = in.Row(static_cast<int>((2 * int64_t(y) + 1) * in.height / (2 * int64_t(h))));
        uint32_t* b = out->Row(y);
        for (int x = 0; x < w; ++x)
            b[x] = a[(2 * int64_t(x) + 1) * in.width / (2 * int64_t(w))];
    }
    return out;
}

HBITMAP RegisterCopy(const GdiSurface& s)
{
    auto copy = CopySurface(s, s.mono);
    if (!copy)
        return nullptr;
    auto b = std::make_shared<GdiBitmap>();
    b->surface = copy;
    return GdiHandle(GdiRegister(b));
}

void DrawSurface(HDC hdc, int x, int y, int w, int h, const GdiSurface& s, DWORD rop)
{
    std::shared_ptr<GdiDc> dc;
    GdiTarget t;
    if (!DestFrom(hdc, dc, t))
        return;
    Source src = SourceFromSurface(s);
    BlitOptions o;
    o.rop = rop;
    Blit(*dc, t, x, y, w, h, &src, 0, 0, s.width, s.height, o);
}
} // namespace

HICON CreateIconIndirect(const ICONINFO* info)
{
    if (!info)
        return nullptr;
    auto colour = GdiGet<GdiBitmap>(info->hbmColor, GdiKind::Bitmap);
    auto mask = GdiGet<GdiBitmap>(info->hbmMask, GdiKind::Bitmap);
    if (!colour || !colour->surface || !mask || !mask->surface)
        return nullptr;
    auto icon = std::make_shared<GdiIcon>();
    icon->colour = CopySurface(*colour->surface, false);
    icon->mask = CopySurface(*mask->surface, true);
    if (!icon->colour || !icon->mask)
        return nullptr;
    if (icon->mask->width != icon->colour->width || icon->mask->height != icon->colour->height)
        icon->mask = Resize(*icon->mask, icon->colour->width, icon->colour->height);
    if (!icon->mask)
        return nullptr;
    icon->is_icon = info->fIcon;
    icon->x_hotspot = info->fIcon ? static_cast<DWORD>(icon->colour->width / 2) : info->xHotspot;
    icon->y_hotspot = info->fIcon ? static_cast<DWORD>(icon->colour->height / 2) : info->yHotspot;
    return reinterpret_cast<HICON>(GdiRegister(icon));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    auto i = GdiGet<GdiIcon>(icon, GdiKind::Icon);
    if (!i || !info)
        return FALSE;
    info->fIcon = i->is_icon;
    info->xHotspot = i->x_hotspot;
    info->yHotspot = i->y_hotspot;
    info->hbmColor = RegisterCopy(*i->colour);
    info->hbmMask = RegisterCopy(*i->mask);
    if (!info->hbmColor || !info->hbmMask)
    {
        DeleteObject(info->hbmColor);
        DeleteObject(info->hbmMask);
        return FALSE;
    }
    return TRUE;
}

BOOL DestroyIcon(HICON icon)
{
    if (!GdiGet<GdiIcon>(icon, GdiKind::Icon))
        return FALSE;
    return GdiUnregister(icon) ? TRUE : FALSE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flicker, UINT flags)
{
    auto i = GdiGet<GdiIcon>(icon, GdiKind::Icon);
    auto dc = GdiGetDc(hdc);
    if (!i || !dc || (flags & DI_NORMAL) == 0 || width < 0 || height < 0)
        return FALSE;
    if (width == 0)
        width = i->colour->width;
    if (height == 0)
        height = i->colour->height;
    if (flicker)
    {
        // Drawn first into a bitmap filled with the brush, then copied.
        HDC mem = CreateCompatibleDC(hdc);
        HBITMAP bm = CreateBitmap(width, height, 1, 32, nullptr);
        if (!mem || !bm)
        {
            DeleteDC(mem);
            DeleteObject(bm);
            return FALSE;
        }
        HGDIOBJ old = SelectObject(mem, bm);
        RECT all{0, 0, width, height};
        FillRect(mem, &all, flicker);
        DrawIconEx(mem, 0, 0, icon, width, height, 0, nullptr, flags);
        BitBlt(hdc, x, y, width, height, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
        return TRUE;
    }
    bool both = (flags & DI_NORMAL) == DI_NORMAL;
    if (flags & DI_MASK)
        DrawSurface(hdc, x, y, width, height, *i->mask, both ? SRCAND : SRCCOPY);
    if (flags & DI_IMAGE)
        DrawSurface(hdc, x, y, width, height, *i->colour, both ? SRCINVERT : SRCCOPY);
    return TRUE;
}

// ---- Image lists ---------------------------------------------------------------

namespace
{
std::shared_ptr<GdiImageList> List(HIMAGELIST list)
{
    return GdiGet<GdiImageList>(list, GdiKind::ImageList);
}

// Cuts a bitmap into images of the list's size (left to right).
int AddImages(GdiImageList& l, const GdiSurface& image, const GdiSurface* mask, bool keyed, uint32_t key)
{
    int count = std::max(1, image.width / l.width);
    int first = static_cast<int>(l.images.size());
    for (int n = 0; n < count; ++n)
    {
        auto colour = GdiNewSurface(l.width, l.height, false);
        auto m = GdiNewSurface(l.width, l.height, true);
        if (!colour || !m)
            return -1;
        for (int y = 0; y < l.height && y < image.height; ++y)
        {
            const uint32_t* in = image.Row(y);
            const uint32_t* min = mask && y < mask->height ? mask->Row(y) : nullptr;
            for (int x = 0; x < l.width; ++x)
            {
                int sx = n * l.width + x;
                if (sx >= image.width)
                    break;
                uint32_t v = in[sx];
                if (image.mono)
                    v = v ? 0xFFFFFFu : 0u;
                bool transparent = false;
                if (keyed)
                    transparent = v == key;
                else if (min && sx < mask->width)
                    transparent = mask->mono ? min[sx] != 0 : (min[sx] & 0xFFFFFF) == 0xFFFFFF;
                colour->Row(y)[x] = transparent && keyed ? 0 : v;
                m->Row(y)[x] = transparent && l.masked ? 0xFFFFFFu : 0u;
            }
        }
        l.images.push_back(GdiImageList::Image{colour, m});
    }
    return first;
}

uint32_t Blend(uint32_t a, uint32_t b, int percent_b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        unsigned ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * (100 - percent_b) + cb * percent_b + 50) / 100) << shift;
    }
    return out;
}

void DrawImage(HDC hdc, const GdiImageList& l, int index, int x, int y, UINT style, bool overlay)
{
    std::shared_ptr<GdiDc> dc;
    GdiTarget t;
    if (!DestFrom(hdc, dc, t))
        return;
    const GdiImageList::Image& img = l.images[static_cast<size_t>(index)];
    bool transparent = overlay || (style & ILD_TRANSPARENT) || l.background == CLR_NONE;
    int blend = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
    uint32_t highlight = GdiSurfacePixel(*t.surface, GetSysColor(COLOR_HIGHLIGHT));
    uint32_t background = GdiSurfacePixel(*t.surface, l.background);
    for (int j = 0; j < l.height; ++j)
    {
        int64_t sy = int64_t(y) + j + t.oy;
        if (sy < t.bounds.top || sy >= t.bounds.bottom)
            continue;
        const uint32_t* crow = img.colour->Row(j);
        const uint32_t* mrow = img.mask->Row(j);
        uint32_t* drow = t.surface->Row(static_cast<int>(sy));
        for (int i = 0; i < l.width; ++i)
        {
            int64_t sx = int64_t(x) + i + t.ox;
            if (!GdiInClip(t, static_cast<int>(std::clamp<int64_t>(sx, INT32_MIN, INT32_MAX)),
                           static_cast<int>(sy)))
                continue;
            bool masked = mrow[i] != 0;
            uint32_t v;
            if (style & ILD_MASK)
                v = masked ? 0xFFFFFFu : 0u;
            else if (masked)
            {
                if (transparent)
                    continue;
                v = background;
            }
            else
            {
                v = crow[i];
                if (blend)
                    v = Blend(v, highlight, blend);
                if (t.surface->mono)
                    v = GdiSurfacePixel(*t.surface, GdiColourFromPixel(v));
            }
            drow[sx] = v;
        }
    }
}
} // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int)
{
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return nullptr;
    auto l = std::make_shared<GdiImageList>();
    l->width = width;
    l->height = height;
    l->masked = flags & ILC_MASK;
    return reinterpret_cast<HIMAGELIST>(GdiRegister(l));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    if (!List(list))
        return FALSE;
    return GdiUnregister(list) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    auto l = List(list);
    return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height)
{
    auto l = List(list);
    if (!l || !width || !height)
        return FALSE;
    *width = l->width;
    *height = l->height;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    auto l = List(list);
    auto b = GdiGet<GdiBitmap>(image, GdiKind::Bitmap);
    if (!l || !b || !b->surface)
        return -1;
    auto m = GdiGet<GdiBitmap>(mask, GdiKind::Bitmap);
    return AddImages(*l, *b->surface, m && m->surface ? m->surface.get() : nullptr, false, 0);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask)
{
    auto l = List(list);
    auto b = GdiGet<GdiBitmap>(image, GdiKind::Bitmap);
    if (!l || !b || !b->surface)
        return -1;
    uint32_t key =
        b->surface->mono ? GdiSurfacePixel(*b->surface, mask) : GdiPixelFromColour(mask & 0xFFFFFF);
    return AddImages(*l, *b->surface, nullptr, l->masked, key);
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    auto l = List(list);
    auto i = GdiGet<GdiIcon>(icon, GdiKind::Icon);
    if (!l || !i || index < -1 || index >= static_cast<int>(l->images.size()))
        return -1;
    auto colour = Resize(*i->colour, l->width, l->height);
    auto mask = Resize(*i->mask, l->width, l->height);
    if (!colour || !mask)
        return -1;
    if (!l->masked)
        std::fill(mask->storage.begin(), mask->storage.end(), 0u);
    else
    {
        // An icon's image is drawn through XOR where its mask is white; the
        // list keeps a plain image, black under the mask.
        for (size_t k = 0; k < colour->storage.size(); ++k)
            if (mask->storage[k])
                colour->storage[k] = 0;
    }
    if (index == -1)
    {
        l->images.push_back(GdiImageList::Image{colour, mask});
        return static_cast<int>(l->images.size()) - 1;
    }
    l->images[static_cast<size_t>(index)] = GdiImageList::Image{colour, mask};
    return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    auto l = List(list);
    if (!l || index < -1 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    if (index == -1)
        l->images.clear();
    else
        l->images.erase(l->images.begin() + index);
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT)
{
    auto l = List(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size()))
        return nullptr;
    const auto& img = l->images[static_cast<size_t>(index)];
    auto icon = std::make_shared<GdiIcon>();
    icon->colour = CopySurface(*img.colour, false);
    icon->mask = CopySurface(*img.mask, true);
    if (!icon->colour || !icon->mask)
        return nullptr;
    icon->x_hotspot = static_cast<DWORD>(l->width / 2);
    icon->y_hotspot = static_cast<DWORD>(l->height / 2);
    return reinterpret_cast<HICON>(GdiRegister(icon));
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour)
{
    auto l = List(list);
    if (!l)
        return CLR_NONE;
    COLORREF old = l->background;
    l->background = colour == CLR_NONE ? CLR_NONE : (colour & 0xFFFFFF);
    return old;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay)
{
    auto l = List(list);
    if (!l || overlay < 1 || overlay > 4 || image < -1 || image >= static_cast<int>(l->images.size()))
        return FALSE;
    l->overlays[overlay] = image;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style)
{
    auto l = List(list);
    if (!l || !GdiGetDc(hdc) || index < 0 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    DrawImage(hdc, *l, index, x, y, style, false);
    int overlay = static_cast<int>((style & ILD_OVERLAYMASK) >> 8);
    if (overlay >= 1 && overlay <= 4 && !(style & ILD_MASK))
    {
        int o = l->overlays[overlay];
        if (o >= 0 && o < static_cast<int>(l->images.size()))
            DrawImage(hdc, *l, o, x, y, style & ~(ILD_BLEND25 | ILD_BLEND50), true);
    }
    return TRUE;
}
