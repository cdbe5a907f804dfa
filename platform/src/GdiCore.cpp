// Handles, objects, contexts, regions, system colours and metrics of the
// drawing layer.
#include "GdiInternal.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <new>
#include <unordered_map>

namespace
{
std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}
std::unordered_map<uintptr_t, std::shared_ptr<GdiObjectBase>>& Table()
{
    static std::unordered_map<uintptr_t, std::shared_ptr<GdiObjectBase>> table;
    return table;
}
uintptr_t g_next_handle = 0x10000;
} // namespace

uintptr_t GdiRegister(std::shared_ptr<GdiObjectBase> object)
{
    if (!object)
        return 0;
    std::lock_guard<std::mutex> guard(TableLock());
    uintptr_t handle = g_next_handle;
    g_next_handle += 4;
    Table().emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<GdiObjectBase> GdiLookup(const void* handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> guard(TableLock());
    auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
    return it == Table().end() ? nullptr : it->second;
}

bool GdiUnregister(const void* handle)
{
    std::lock_guard<std::mutex> guard(TableLock());
    return Table().erase(reinterpret_cast<uintptr_t>(handle)) > 0;
}

std::shared_ptr<GdiSurface> GdiNewSurface(int width, int height, bool mono)
{
    if (width <= 0 || height <= 0 || width > GDI_MAX_BITMAP_SIDE || height > GDI_MAX_BITMAP_SIDE ||
        static_cast<int64_t>(width) * height > GDI_MAX_BITMAP_PIXELS)
        return nullptr;
    try
    {
        auto s = std::make_shared<GdiSurface>();
        s->width = width;
        s->height = height;
        s->mono = mono;
        s->storage.assign(static_cast<size_t>(width) * height, 0u);
        return s;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// ---- System colours and metrics --------------------------------------------

namespace
{
std::mutex& ColourLock()
{
    static std::mutex lock;
    return lock;
}
constexpr int kSysColourCount = 27;
COLORREF g_sys_colours[kSysColourCount] = {
    RGB(200, 200, 200), // scroll bar
    RGB(0, 128, 128),   // background
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(255, 255, 255), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application work space
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(223, 223, 223), // 3-D light
    RGB(0, 0, 0),       // tool tip text
    RGB(255, 255, 225), // tool tip background
    RGB(192, 192, 192), // static
    RGB(0, 0, 0),       // static text
};

int SysIndex(int index)
{
    index &= ~SYS_COLOR_INDEX_FLAG;
    return index >= 0 && index < kSysColourCount ? index : -1;
}

struct ScreenConfig
{
    int width = 480;
    int height = 800;
    int dpi = 192;
    std::shared_ptr<GdiSurface> surface;
    HBITMAP handle = nullptr;
};
std::mutex& ScreenLock()
{
    static std::mutex lock;
    return lock;
}
ScreenConfig& Screen()
{
    static ScreenConfig config;
    return config;
}

// Makes the screen surface when missing; call with the screen lock held.
void EnsureScreen(ScreenConfig& c)
{
    if (c.surface)
        return;
    c.surface = GdiNewSurface(c.width, c.height, false);
    if (!c.surface)
        return;
    std::fill(c.surface->storage.begin(), c.surface->storage.end(), 0xFFFFFFu);
    auto bitmap = std::make_shared<GdiBitmap>();
    bitmap->stock = true;
    bitmap->surface = c.surface;
    c.handle = GdiHandle(GdiRegister(bitmap));
}

std::shared_ptr<GdiSurface> ScreenSurface()
{
    std::lock_guard<std::mutex> guard(ScreenLock());
    EnsureScreen(Screen());
    return Screen().surface;
}

} // namespace

COLORREF GdiSysColour(int index)
{
    std::lock_guard<std::mutex> guard(ColourLock());
    return g_sys_colours[index];
}

COLORREF GetSysColor(int index)
{
    int i = SysIndex(index);
    return i < 0 ? 0 : GdiSysColour(i);
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colours)
{
    if (count < 0 || (count > 0 && (!indexes || !colours)))
        return FALSE;
    for (int i = 0; i < count; ++i)
        if (SysIndex(indexes[i]) < 0)
            return FALSE;
    std::lock_guard<std::mutex> guard(ColourLock());
    for (int i = 0; i < count; ++i)
        g_sys_colours[SysIndex(indexes[i])] = colours[i] & 0xFFFFFF;
    return TRUE;
}

HBRUSH GetSysColorBrush(int index)
{
    int i = SysIndex(index);
    if (i < 0)
        return nullptr;
    static std::mutex lock;
    static HBRUSH brushes[kSysColourCount] = {};
    std::lock_guard<std::mutex> guard(lock);
    if (!brushes[i])
    {
        auto brush = std::make_shared<GdiBrush>();
        brush->stock = true;
        brush->system_colour = i;
        brushes[i] = GdiHandle(GdiRegister(brush));
    }
    return brushes[i];
}

void SetScreenConfiguration(int width, int height, int dpi)
{
    if (width <= 0 || height <= 0 || dpi <= 0 || width > GDI_MAX_BITMAP_SIDE || height > GDI_MAX_BITMAP_SIDE)
        return;
    std::lock_guard<std::mutex> guard(ScreenLock());
    ScreenConfig& c = Screen();
    c.width = width;
    c.height = height;
    c.dpi = dpi;
    c.surface.reset();
    c.handle = nullptr; // the old handle stays valid for contexts that hold it
}

void GetScreenConfiguration(int* width, int* height, int* dpi)
{
    std::lock_guard<std::mutex> guard(ScreenLock());
    if (width)
        *width = Screen().width;
    if (height)
        *height = Screen().height;
    if (dpi)
        *dpi = Screen().dpi;
}

HBITMAP GetScreenSurface()
{
    std::lock_guard<std::mutex> guard(ScreenLock());
    EnsureScreen(Screen());
    return Screen().handle;
}

int GetDeviceCaps(HDC hdc, int index)
{
    if (!GdiGetDc(hdc))
        return 0;
    int w = 0, h = 0, dpi = 0;
    GetScreenConfiguration(&w, &h, &dpi);
    switch (index)
    {
    case HORZRES:
        return w;
    case VERTRES:
        return h;
    case HORZSIZE:
        return w * 254 / (dpi * 10);
    case VERTSIZE:
        return h * 254 / (dpi * 10);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case SIZEPALETTE:
        return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return 0;
    }
}

int GetSystemMetrics(int index)
{
    int w = 0, h = 0, dpi = 0;
    GetScreenConfiguration(&w, &h, &dpi);
    auto scaled = [dpi](int at96) { return (at96 * dpi + 48) / 96; };
    switch (index)
    {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return w;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
        return h;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return scaled(13);
    case SM_CYCAPTION:
    case SM_CYMENU:
        return scaled(20);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return scaled(1);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return scaled(3);
    case SM_CXICON:
    case SM_CYICON:
        return scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON:
        return scaled(16);
    case SM_CXEDGE:
    case SM_CYEDGE:
        return scaled(2);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return scaled(4);
    case SM_SWAPBUTTON:
    default:
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, void* buffer, UINT)
{
    if (action != SPI_GETWORKAREA || !buffer)
        return FALSE;
    int w = 0, h = 0;
    GetScreenConfiguration(&w, &h, nullptr);
    RECT r{0, 0, w, h};
    std::memcpy(buffer, &r, sizeof r);
    return TRUE;
}

// ---- Pens, brushes, stock objects ------------------------------------------

namespace
{
HGDIOBJ MakeStockPen(int style, COLORREF colour)
{
    auto pen = std::make_shared<GdiPen>();
    pen->stock = true;
    pen->style = style;
    pen->colour = colour;
    return GdiHandle(GdiRegister(pen));
}
HGDIOBJ MakeStockBrush(int style, COLORREF colour)
{
    auto brush = std::make_shared<GdiBrush>();
    brush->stock = true;
    brush->style = style;
    brush->colour = colour;
    return GdiHandle(GdiRegister(brush));
}
HGDIOBJ MakeStockFont(int height)
{
    auto font = std::make_shared<GdiFont>();
    font->stock = true;
    font->logfont.lfHeight = height;
    font->logfont.lfWeight = FW_NORMAL;
    std::wcscpy(font->logfont.lfFaceName, L"DejaVu Sans");
    font->face = GdiOpenFontFace(font->logfont);
    return GdiHandle(GdiRegister(font));
}

struct StockObjects
{
    HGDIOBJ objects[18] = {};
    HGDIOBJ default_bitmap = nullptr;
    StockObjects()
    {
        objects[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
        objects[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
        objects[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
        objects[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = MakeStockPen(PS_NULL, 0);
        objects[SYSTEM_FONT] = MakeStockFont(-16);
        objects[DEFAULT_GUI_FONT] = MakeStockFont(-13);
        auto bitmap = std::make_shared<GdiBitmap>();
        bitmap->stock = true;
        bitmap->surface = GdiNewSurface(1, 1, true);
        default_bitmap = GdiHandle(GdiRegister(bitmap));
    }
};
StockObjects& Stock()
{
    static StockObjects stock;
    return stock;
}
} // namespace

HGDIOBJ GdiStockFont()
{
    return Stock().objects[SYSTEM_FONT];
}

HGDIOBJ GetStockObject(int index)
{
    if (index < 0 || index >= 18)
        return nullptr;
    return Stock().objects[index];
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL)
        return nullptr;
    auto pen = std::make_shared<GdiPen>();
    pen->style = style;
    pen->width = std::clamp(width, 0, 4096);
    pen->colour = colour & 0xFFFFFF;
    return GdiHandle(GdiRegister(pen));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto brush = std::make_shared<GdiBrush>();
    brush->colour = colour & 0xFFFFFF;
    return GdiHandle(GdiRegister(brush));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto brush = std::make_shared<GdiBrush>();
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    brush->colour = colour & 0xFFFFFF;
    return GdiHandle(GdiRegister(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto b = GdiGet<GdiBitmap>(bitmap, GdiKind::Bitmap);
    if (!b || !b->surface)
        return nullptr;
    auto brush = std::make_shared<GdiBrush>();
    brush->style = BS_PATTERN;
    try
    {
        brush->pattern = std::make_shared<GdiSurface>(*b->surface);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    brush->pattern->bottom_up = false;
    if (b->surface->bottom_up)
        for (int y = 0; y < b->surface->height; ++y)
            std::copy_n(b->surface->Row(y), b->surface->width, brush->pattern->Row(y));
    return GdiHandle(GdiRegister(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    switch (brush->lbStyle)
    {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return GetStockObject(NULL_BRUSH);
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto o = GdiLookup(object);
    if (!o || o->kind == GdiKind::Dc || o->kind == GdiKind::Icon || o->kind == GdiKind::ImageList)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (o->selected > 0)
        return FALSE;
    return GdiUnregister(object) ? TRUE : FALSE;
}

namespace
{
void FillBitmapInfo(const GdiSurface& s, BITMAP& bm)
{
    bm.bmType = 0;
    bm.bmWidth = s.width;
    bm.bmHeight = s.height;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = s.mono ? 1 : 32;
    bm.bmWidthBytes = s.mono ? ((s.width + 15) / 16) * 2 : s.width * 4;
    bm.bmBits = s.dib ? const_cast<uint32_t*>(s.storage.data()) : nullptr;
}
} // namespace

int GetObjectW(HGDIOBJ object, int size, void* buffer)
{
    auto o = GdiLookup(object);
    if (!o || size < 0)
        return 0;
    auto copy = [&](const void* data, int bytes) -> int
    {
        if (!buffer)
            return bytes;
        int n = std::min(size, bytes);
        std::memcpy(buffer, data, static_cast<size_t>(n));
        return n;
    };
    switch (o->kind)
    {
    case GdiKind::Pen:
    {
        auto& p = static_cast<GdiPen&>(*o);
        LOGPEN lp{static_cast<UINT>(p.style), {p.width, 0}, p.colour};
        return copy(&lp, sizeof lp);
    }
    case GdiKind::Brush:
    {
        auto& b = static_cast<GdiBrush&>(*o);
        LOGBRUSH lb{static_cast<UINT>(b.style),
                    b.system_colour >= 0 ? GdiSysColour(b.system_colour) : b.colour,
                    static_cast<uintptr_t>(b.hatch)};
        return copy(&lb, sizeof lb);
    }
    case GdiKind::Font:
        return copy(&static_cast<GdiFont&>(*o).logfont, sizeof(LOGFONTW));
    case GdiKind::Palette:
    {
        // A palette answers with its number of entries, as a WORD.
        WORD count = static_cast<WORD>(static_cast<GdiPalette&>(*o).entries.size());
        return copy(&count, sizeof count);
    }
    case GdiKind::Bitmap:
    {
        auto& b = static_cast<GdiBitmap&>(*o);
        if (!b.surface)
            return 0;
        DIBSECTION ds{};
        FillBitmapInfo(*b.surface, ds.dsBm);
        if (b.surface->dib && (!buffer || size >= static_cast<int>(sizeof(DIBSECTION))))
        {
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = b.surface->width;
            ds.dsBmih.biHeight = b.surface->bottom_up ? b.surface->height : -b.surface->height;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = 32;
            ds.dsBmih.biCompression = BI_RGB;
            ds.dsBmih.biSizeImage = static_cast<DWORD>(b.surface->width * 4 * b.surface->height);
            ds.dsBmih.biXPelsPerMeter = b.surface->x_pixels_per_metre;
            ds.dsBmih.biYPelsPerMeter = b.surface->y_pixels_per_metre;
            if (!buffer)
                return sizeof(DIBSECTION);
            return copy(&ds, sizeof ds);
        }
        return copy(&ds.dsBm, sizeof(BITMAP));
    }
    default:
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ object)
{
    auto o = GdiLookup(object);
    if (!o)
        return 0;
    switch (o->kind)
    {
    case GdiKind::Pen:
        return OBJ_PEN;
    case GdiKind::Brush:
        return OBJ_BRUSH;
    case GdiKind::Font:
        return OBJ_FONT;
    case GdiKind::Bitmap:
        return OBJ_BITMAP;
    case GdiKind::Region:
        return OBJ_REGION;
    case GdiKind::Palette:
        return OBJ_PAL;
    default:
        return 0;
    }
}

DWORD GetObjectType(HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return 0;
    return dc->dc_kind == GdiDcKind::Memory ? OBJ_MEMDC : OBJ_DC;
}

// ---- Bitmaps -----------------------------------------------------------------

namespace
{
HBITMAP RegisterSurface(std::shared_ptr<GdiSurface> surface)
{
    if (!surface)
        return nullptr;
    auto bitmap = std::make_shared<GdiBitmap>();
    bitmap->surface = std::move(surface);
    return GdiHandle(GdiRegister(bitmap));
}
} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32) || width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        width = height = 1;
    bool mono = bitsPerPixel == 1;
    auto s = GdiNewSurface(width, height, mono);
    if (!s)
        return nullptr;
    if (bits)
    {
        const uint8_t* src = static_cast<const uint8_t*>(bits);
        size_t stride = mono ? static_cast<size_t>((width + 15) / 16) * 2 : static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* row = src + stride * y;
            uint32_t* out = s->Row(y);
            for (int x = 0; x < width; ++x)
            {
                if (mono)
                    out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFu : 0u;
                else
                    out[x] = row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16);
            }
        }
    }
    return RegisterSurface(s);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    auto dc = GdiGetDc(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    bool mono = false;
    if (dc->dc_kind == GdiDcKind::Memory)
        mono = !dc->state.bitmap_obj || !dc->state.bitmap_obj->surface || dc->state.bitmap_obj->surface->mono;
    if (width == 0 || height == 0)
        return RegisterSurface(GdiNewSurface(1, 1, true));
    return RegisterSurface(GdiNewSurface(width, height, mono));
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD)
{
    if (bits)
        *bits = nullptr;
    if ((hdc && !GdiGetDc(hdc)) || !info || usage != DIB_RGB_COLORS)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 ||
        h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return nullptr;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto s = GdiNewSurface(h.biWidth, height, false);
    if (!s)
        return nullptr;
    s->dib = true;
    s->bottom_up = h.biHeight > 0;
    s->x_pixels_per_metre = h.biXPelsPerMeter;
    s->y_pixels_per_metre = h.biYPelsPerMeter;
    HBITMAP handle = RegisterSurface(s);
    if (handle && bits)
        *bits = s->storage.data();
    return handle;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits)
{
    auto b = GdiGet<GdiBitmap>(bitmap, GdiKind::Bitmap);
    if (!b || !b->surface || !bits || size <= 0)
        return 0;
    const GdiSurface& s = *b->surface;
    size_t stride = s.mono ? static_cast<size_t>((s.width + 15) / 16) * 2 : static_cast<size_t>(s.width) * 4;
    uint8_t* out = static_cast<uint8_t*>(bits);
    size_t limit = static_cast<size_t>(size);
    size_t written = 0;
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < s.height && written < limit; ++y)
    {
        std::fill(row.begin(), row.end(), 0);
        const uint32_t* in = s.Row(y);
        for (int x = 0; x < s.width; ++x)
        {
            if (s.mono)
            {
                if (in[x])
                    row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            }
            else
            {
                row[4 * x] = in[x] & 0xFF;
                row[4 * x + 1] = (in[x] >> 8) & 0xFF;
                row[4 * x + 2] = (in[x] >> 16) & 0xFF;
            }
        }
        size_t n = std::min(stride, limit - written);
        std::memcpy(out + written, row.data(), n);
        written += n;
    }
    return static_cast<LONG>(written);
}

// ---- Contexts ----------------------------------------------------------------

namespace
{
void Hold(GdiDcState& st)
{
    for (GdiObjectBase* o :
         {static_cast<GdiObjectBase*>(st.pen_obj.get()), static_cast<GdiObjectBase*>(st.brush_obj.get()),
          static_cast<GdiObjectBase*>(st.font_obj.get()), static_cast<GdiObjectBase*>(st.bitmap_obj.get())})
        if (o)
            ++o->selected;
}
void Release(GdiDcState& st)
{
    for (GdiObjectBase* o :
         {static_cast<GdiObjectBase*>(st.pen_obj.get()), static_cast<GdiObjectBase*>(st.brush_obj.get()),
          static_cast<GdiObjectBase*>(st.font_obj.get()), static_cast<GdiObjectBase*>(st.bitmap_obj.get())})
        if (o)
            --o->selected;
    if (st.bitmap_obj && st.bitmap_obj->selected == 0)
        st.bitmap_obj->owner = nullptr;
}

std::shared_ptr<GdiDc> NewDc(GdiDcKind kind)
{
    auto dc = std::make_shared<GdiDc>();
    dc->dc_kind = kind;
    GdiDcState& st = dc->state;
    st.pen = GetStockObject(BLACK_PEN);
    st.brush = GetStockObject(WHITE_BRUSH);
    st.font = GdiStockFont();
    st.pen_obj = GdiGet<GdiPen>(st.pen, GdiKind::Pen);
    st.brush_obj = GdiGet<GdiBrush>(st.brush, GdiKind::Brush);
    st.font_obj = GdiGet<GdiFont>(st.font, GdiKind::Font);
    if (kind == GdiDcKind::Memory)
    {
        st.bitmap = Stock().default_bitmap;
        st.bitmap_obj = GdiGet<GdiBitmap>(st.bitmap, GdiKind::Bitmap);
    }
    else
    {
        dc->screen = ScreenSurface();
        if (!dc->screen)
            return nullptr;
        dc->visible = RECT{0, 0, dc->screen->width, dc->screen->height};
        dc->visible_region = GdiRects{dc->visible};
    }
    Hold(st);
    return dc;
}
} // namespace

HDC CreateCompatibleDC(HDC hdc)
{
    if (hdc && !GdiGetDc(hdc))
        return nullptr;
    auto dc = NewDc(GdiDcKind::Memory);
    return reinterpret_cast<HDC>(GdiRegister(dc));
}

BOOL DeleteDC(HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return FALSE;
    Release(dc->state);
    for (GdiDcState& st : dc->saved)
        Release(st);
    dc->saved.clear();
    dc->state = GdiDcState{};
    return GdiUnregister(hdc) ? TRUE : FALSE;
}

namespace
{
std::atomic<WindowDcProvider> g_window_dc_provider{nullptr};
}

WindowDcProvider SetWindowDcProvider(WindowDcProvider provider)
{
    return g_window_dc_provider.exchange(provider);
}

HDC GetDC(HWND window)
{
    if (window)
    {
        WindowDcProvider provider = g_window_dc_provider;
        return provider ? provider(window) : nullptr;
    }
    auto dc = NewDc(GdiDcKind::Screen);
    return dc ? reinterpret_cast<HDC>(GdiRegister(dc)) : nullptr;
}

int ReleaseDC(HWND, HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    if (!dc || dc->dc_kind == GdiDcKind::Memory)
        return 0;
    return DeleteDC(hdc);
}

namespace
{
HDC NewWindowDc(const RECT& client, const GdiRects& visible)
{
    auto dc = NewDc(GdiDcKind::Window);
    if (!dc)
        return nullptr;
    dc->origin = POINT{client.left, client.top};
    dc->visible_region = GdiCombineRects(visible, GdiRects{dc->visible}, RGN_AND);
    dc->visible = GdiRectsBox(dc->visible_region);
    return reinterpret_cast<HDC>(GdiRegister(dc));
}
} // namespace

HDC CreateWindowSurfaceDC(const RECT& client, const RECT& visible, bool)
{
    return NewWindowDc(client, GdiRects{visible});
}

HDC CreateWindowSurfaceDC(const RECT& client, HRGN visible, bool)
{
    auto r = GdiGet<GdiRegion>(visible, GdiKind::Region);
    if (!r)
        return nullptr;
    return NewWindowDc(client, r->rects);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    auto dc = GdiGetDc(hdc);
    auto o = GdiLookup(object);
    if (!dc || !o)
        return nullptr;
    GdiDcState& st = dc->state;
    HGDIOBJ previous = nullptr;
    switch (o->kind)
    {
    case GdiKind::Pen:
        previous = st.pen;
        if (st.pen_obj)
            --st.pen_obj->selected;
        st.pen = object;
        st.pen_obj = std::static_pointer_cast<GdiPen>(o);
        ++o->selected;
        return previous;
    case GdiKind::Brush:
        previous = st.brush;
        if (st.brush_obj)
            --st.brush_obj->selected;
        st.brush = object;
        st.brush_obj = std::static_pointer_cast<GdiBrush>(o);
        ++o->selected;
        return previous;
    case GdiKind::Font:
        previous = st.font;
        if (st.font_obj)
            --st.font_obj->selected;
        st.font = object;
        st.font_obj = std::static_pointer_cast<GdiFont>(o);
        ++o->selected;
        return previous;
    case GdiKind::Bitmap:
    {
        auto b = std::static_pointer_cast<GdiBitmap>(o);
        if (dc->dc_kind != GdiDcKind::Memory || !b->surface)
            return nullptr;
        if (!b->stock && b->selected > 0 && b->owner != hdc)
            return nullptr;
        previous = st.bitmap;
        if (st.bitmap_obj)
        {
            --st.bitmap_obj->selected;
            if (st.bitmap_obj->selected == 0)
                st.bitmap_obj->owner = nullptr;
        }
        st.bitmap = object;
        st.bitmap_obj = b;
        ++b->selected;
        if (!b->stock)
            b->owner = hdc;
        return previous;
    }
    case GdiKind::Region:
    {
        int kind = SelectClipRgn(hdc, object);
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return nullptr;
    switch (kind)
    {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    default:
        return nullptr;
    }
}

int SaveDC(HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    Hold(dc->saved.back());
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth)
        return FALSE;
    // A bitmap selected elsewhere since the save cannot come back.
    GdiDcState& back = dc->saved[static_cast<size_t>(target - 1)];
    if (back.bitmap_obj && !back.bitmap_obj->stock && back.bitmap_obj->owner && back.bitmap_obj->owner != hdc)
        return FALSE;
    Release(dc->state);
    dc->state = back;
    for (int i = depth - 1; i >= target - 1; --i)
    {
        if (i != target - 1)
            Release(dc->saved[static_cast<size_t>(i)]);
    }
    // The restored state keeps the hold its saved copy had.
    dc->saved.resize(static_cast<size_t>(target - 1));
    if (dc->state.bitmap_obj && !dc->state.bitmap_obj->stock)
        dc->state.bitmap_obj->owner = hdc;
    return TRUE;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->state.bk_colour;
    dc->state.bk_colour = colour & 0xFFFFFF;
    return old;
}
COLORREF GetBkColor(HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    return dc ? dc->state.bk_colour : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode)
{
    auto dc = GdiGetDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = dc->state.bk_mode;
    dc->state.bk_mode = mode;
    return old;
}
int GetBkMode(HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    return dc ? dc->state.bk_mode : 0;
}
COLORREF SetTextColor(HDC hdc, COLORREF colour)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->state.text_colour;
    dc->state.text_colour = colour & 0xFFFFFF;
    return old;
}
COLORREF GetTextColor(HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    return dc ? dc->state.text_colour : CLR_INVALID;
}
int SetPolyFillMode(HDC hdc, int mode)
{
    auto dc = GdiGetDc(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    int old = dc->state.fill_mode;
    dc->state.fill_mode = mode;
    return old;
}
int GetPolyFillMode(HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    return dc ? dc->state.fill_mode : 0;
}
UINT SetTextAlign(HDC hdc, UINT align)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return GDI_ERROR;
    UINT old = dc->state.text_align;
    dc->state.text_align = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return old;
}
UINT GetTextAlign(HDC hdc)
{
    auto dc = GdiGetDc(hdc);
    return dc ? dc->state.text_align : GDI_ERROR;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.viewport;
    dc->state.viewport = POINT{x, y};
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, POINT* origin)
{
    auto dc = GdiGetDc(hdc);
    if (!dc || !origin)
        return FALSE;
    *origin = dc->state.viewport;
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.viewport;
    dc->state.viewport.x += dx;
    dc->state.viewport.y += dy;
    return TRUE;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.brush_origin;
    dc->state.brush_origin = POINT{x, y};
    return TRUE;
}

// ---- Regions -----------------------------------------------------------------

namespace
{
bool Inside(const GdiRects& rects, LONG x, LONG y)
{
    for (const RECT& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}
void AddEdges(const GdiRects& rects, std::vector<LONG>& xs, std::vector<LONG>& ys)
{
    for (const RECT& r : rects)
    {
        xs.push_back(r.left);
        xs.push_back(r.right);
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
}
GdiRects Normalised(const GdiRects& in)
{
    GdiRects out;
    for (const RECT& r : in)
        if (r.left < r.right && r.top < r.bottom)
            out.push_back(r);
    return out;
}
} // namespace

GdiRects GdiCombineRects(const GdiRects& a0, const GdiRects& b0, int op)
{
    GdiRects a = Normalised(a0), b = Normalised(b0);
    if (op == RGN_COPY)
        b.clear();
    std::vector<LONG> xs, ys;
    AddEdges(a, xs, ys);
    AddEdges(b, xs, ys);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    GdiRects out;
    std::vector<std::pair<LONG, LONG>> previous_spans;
    size_t previous_start = 0;
    for (size_t j = 0; j + 1 < ys.size(); ++j)
    {
        std::vector<std::pair<LONG, LONG>> spans;
        for (size_t i = 0; i + 1 < xs.size(); ++i)
        {
            bool ia = Inside(a, xs[i], ys[j]);
            bool ib = Inside(b, xs[i], ys[j]);
            bool in = false;
            switch (op)
            {
            case RGN_AND:
                in = ia && ib;
                break;
            case RGN_OR:
            case RGN_COPY:
                in = ia || ib;
                break;
            case RGN_XOR:
                in = ia != ib;
                break;
            case RGN_DIFF:
                in = ia && !ib;
                break;
            default:
                break;
            }
            if (!in)
                continue;
            if (!spans.empty() && spans.back().second == xs[i])
                spans.back().second = xs[i + 1];
            else
                spans.emplace_back(xs[i], xs[i + 1]);
        }
        // A band with the same spans as the one above extends it.
        if (!spans.empty() && spans == previous_spans && out.size() - previous_start == spans.size() &&
            out.back().bottom == ys[j])
        {
            for (size_t k = previous_start; k < out.size(); ++k)
                out[k].bottom = ys[j + 1];
            continue;
        }
        previous_start = out.size();
        for (auto& s : spans)
            out.push_back(RECT{s.first, ys[j], s.second, ys[j + 1]});
        previous_spans = spans;
    }
    return out;
}

RECT GdiRectsBox(const GdiRects& rects)
{
    if (rects.empty())
        return RECT{0, 0, 0, 0};
    RECT box = rects[0];
    for (const RECT& r : rects)
    {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

int GdiRectsKind(const GdiRects& rects)
{
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto r = std::make_shared<GdiRegion>();
    RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    r->rects = Normalised(GdiRects{rect});
    return GdiHandle(GdiRegister(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    auto r = GdiGet<GdiRegion>(region, GdiKind::Region);
    if (!r)
        return FALSE;
    RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    r->rects = Normalised(GdiRects{rect});
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int op)
{
    auto d = GdiGet<GdiRegion>(dest, GdiKind::Region);
    auto ra = GdiGet<GdiRegion>(a, GdiKind::Region);
    auto rb = GdiGet<GdiRegion>(b, GdiKind::Region);
    if (!d || !ra || op < RGN_AND || op > RGN_COPY || (op != RGN_COPY && !rb))
        return ERROR;
    d->rects = GdiCombineRects(ra->rects, op == RGN_COPY ? GdiRects{} : rb->rects, op);
    return GdiRectsKind(d->rects);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    auto r = GdiGet<GdiRegion>(region, GdiKind::Region);
    if (!r)
        return ERROR;
    for (RECT& rect : r->rects)
    {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    }
    return GdiRectsKind(r->rects);
}

int GetRgnBox(HRGN region, RECT* box)
{
    auto r = GdiGet<GdiRegion>(region, GdiKind::Region);
    if (!r || !box)
        return ERROR;
    *box = GdiRectsBox(r->rects);
    return GdiRectsKind(r->rects);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto r = GdiGet<GdiRegion>(region, GdiKind::Region);
    return r && Inside(r->rects, x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    auto r = GdiGet<GdiRegion>(region, GdiKind::Region);
    if (!r || !rect)
        return FALSE;
    return GdiCombineRects(r->rects, GdiRects{*rect}, RGN_AND).empty() ? FALSE : TRUE;
}

namespace
{
// The kind of the area a context can draw in: its application clip cut to
// its system region and surface.
int DrawableKind(GdiDc& dc)
{
    GdiTarget t;
    return GdiMakeTarget(dc, t) ? GdiRectsKind(t.clip) : NULLREGION;
}
} // namespace

int SelectClipRgn(HDC hdc, HRGN region)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return ERROR;
    if (!region)
    {
        // Only the application's clip goes; the system region stays.
        dc->state.has_clip = false;
        dc->state.clip.clear();
        return DrawableKind(*dc);
    }
    auto r = GdiGet<GdiRegion>(region, GdiKind::Region);
    if (!r)
        return ERROR;
    dc->state.has_clip = true;
    dc->state.clip = r->rects;
    return DrawableKind(*dc);
}

int GetClipRgn(HDC hdc, HRGN region)
{
    auto dc = GdiGetDc(hdc);
    auto r = GdiGet<GdiRegion>(region, GdiKind::Region);
    if (!dc || !r)
        return -1;
    if (!dc->state.has_clip)
        return 0;
    r->rects = dc->state.clip;
    return 1;
}

namespace
{
// The region that can be drawn in device coordinates (the clip, else the
// whole drawing surface).
GdiRects DeviceArea(const GdiDc& dc)
{
    if (dc.state.has_clip)
        return dc.state.clip;
    RECT all;
    if (dc.dc_kind == GdiDcKind::Memory)
    {
        const GdiSurface* s = dc.state.bitmap_obj ? dc.state.bitmap_obj->surface.get() : nullptr;
        all = RECT{0, 0, s ? s->width : 0, s ? s->height : 0};
    }
    else
        all = RECT{dc.visible.left - dc.origin.x, dc.visible.top - dc.origin.y,
                   dc.visible.right - dc.origin.x, dc.visible.bottom - dc.origin.y};
    return Normalised(GdiRects{all});
}

int ClipWithRect(HDC hdc, int left, int top, int right, int bottom, int op)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return ERROR;
    RECT r{std::min(left, right) + dc->state.viewport.x, std::min(top, bottom) + dc->state.viewport.y,
           std::max(left, right) + dc->state.viewport.x, std::max(top, bottom) + dc->state.viewport.y};
    dc->state.clip = GdiCombineRects(DeviceArea(*dc), GdiRects{r}, op);
    dc->state.has_clip = true;
    return DrawableKind(*dc);
}
} // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return ClipWithRect(hdc, left, top, right, bottom, RGN_AND);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return ClipWithRect(hdc, left, top, right, bottom, RGN_DIFF);
}

int GetClipBox(HDC hdc, RECT* rect)
{
    auto dc = GdiGetDc(hdc);
    if (!dc || !rect)
        return ERROR;
    GdiTarget t;
    if (!GdiMakeTarget(*dc, t))
    {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    if (t.clip.empty())
    {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    RECT b = t.bounds;
    *rect = RECT{b.left - t.ox, b.top - t.oy, b.right - t.ox, b.bottom - t.oy};
    return GdiRectsKind(t.clip);
}

// ---- Raster target and spans ---------------------------------------------------

bool GdiMakeTarget(GdiDc& dc, GdiTarget& t)
{
    GdiSurface* s = nullptr;
    RECT limit;
    if (dc.dc_kind == GdiDcKind::Memory)
    {
        s = dc.state.bitmap_obj ? dc.state.bitmap_obj->surface.get() : nullptr;
        if (!s)
            return false;
        limit = RECT{0, 0, s->width, s->height};
    }
    else
    {
        s = dc.screen.get();
        if (!s)
            return false;
        limit = dc.visible;
    }
    t.surface = s;
    t.device_x = dc.origin.x;
    t.device_y = dc.origin.y;
    t.ox = dc.origin.x + dc.state.viewport.x;
    t.oy = dc.origin.y + dc.state.viewport.y;
    t.clip.clear();
    if (!dc.state.has_clip)
    {
        if (dc.dc_kind == GdiDcKind::Memory)
            t.clip.push_back(limit);
        else
            t.clip = dc.visible_region;
    }
    else if (dc.dc_kind != GdiDcKind::Memory && dc.visible_region.size() > 1)
    {
        // The application's clip, moved onto the surface, within the
        // system region.
        GdiRects moved = dc.state.clip;
        for (RECT& r : moved)
            r = RECT{r.left + dc.origin.x, r.top + dc.origin.y, r.right + dc.origin.x,
                     r.bottom + dc.origin.y};
        t.clip = GdiCombineRects(moved, dc.visible_region, RGN_AND);
    }
    else
    {
        // Within a single rectangle (the bitmap or a rectangular system
        // region) each clip rectangle is simply cut to it.
        for (const RECT& r : dc.state.clip)
        {
            RECT c{std::max<LONG>(r.left + dc.origin.x, limit.left),
                   std::max<LONG>(r.top + dc.origin.y, limit.top),
                   std::min<LONG>(r.right + dc.origin.x, limit.right),
                   std::min<LONG>(r.bottom + dc.origin.y, limit.bottom)};
            if (c.left < c.right && c.top < c.bottom)
                t.clip.push_back(c);
        }
    }
    if (t.clip.size() == 1 && (t.clip[0].left >= t.clip[0].right || t.clip[0].top >= t.clip[0].bottom))
        t.clip.clear();
    t.bounds = GdiRectsBox(t.clip);
    return true;
}

namespace
{
const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // top-left to bottom-right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // bottom-left to top-right
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

int Mod(int64_t a, int m)
{
    int64_t r = a % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

void PaintRun(GdiSurface& s, int y, int x0, int x1, const GdiPaint& p)
{
    uint32_t* row = s.Row(y);
    switch (p.kind)
    {
    case GdiPaint::Solid:
        std::fill(row + x0, row + x1, p.colour);
        break;
    case GdiPaint::Invert:
        for (int x = x0; x < x1; ++x)
            row[x] ^= 0xFFFFFFu;
        break;
    case GdiPaint::Pattern:
    {
        const GdiSurface& pat = *p.pattern;
        const uint32_t* prow = pat.Row(Mod(static_cast<int64_t>(y) - p.origin_y, pat.height));
        for (int x = x0; x < x1; ++x)
        {
            uint32_t v = prow[Mod(static_cast<int64_t>(x) - p.origin_x, pat.width)];
            if (pat.mono)
                v = v ? p.mono_white : p.mono_black;
            if (s.mono)
                v = ((v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF)) >= 384 ? 0xFFFFFFu : 0u;
            row[x] = v;
        }
        break;
    }
    case GdiPaint::Hatch:
    {
        uint8_t bits = p.hatch[Mod(static_cast<int64_t>(y) - p.origin_y, 8)];
        for (int x = x0; x < x1; ++x)
        {
            bool on = bits & (0x80 >> Mod(static_cast<int64_t>(x) - p.origin_x, 8));
            if (on)
                row[x] = p.colour;
            else if (p.opaque)
                row[x] = p.background;
        }
        break;
    }
    }
}
} // namespace

bool GdiSolidPaint(const GdiTarget& t, COLORREF colour, GdiPaint& paint)
{
    paint = GdiPaint{};
    paint.kind = GdiPaint::Solid;
    paint.colour = GdiSurfacePixel(*t.surface, colour);
    return true;
}

bool GdiBrushPaint(const GdiDc& dc, const GdiBrush& brush, const GdiTarget& t, GdiPaint& paint)
{
    paint = GdiPaint{};
    paint.origin_x = t.device_x + dc.state.brush_origin.x;
    paint.origin_y = t.device_y + dc.state.brush_origin.y;
    switch (brush.style)
    {
    case BS_SOLID:
        return GdiSolidPaint(t, brush.system_colour >= 0 ? GdiSysColour(brush.system_colour) : brush.colour,
                             paint);
    case BS_HATCHED:
        paint.kind = GdiPaint::Hatch;
        paint.colour = GdiSurfacePixel(*t.surface, brush.colour);
        paint.background = GdiSurfacePixel(*t.surface, dc.state.bk_colour);
        paint.opaque = dc.state.bk_mode == OPAQUE;
        paint.hatch = kHatches[brush.hatch];
        return true;
    case BS_PATTERN:
        if (!brush.pattern)
            return false;
        paint.kind = GdiPaint::Pattern;
        paint.pattern = brush.pattern.get();
        paint.mono_black = GdiPixelFromColour(dc.state.text_colour);
        paint.mono_white = GdiPixelFromColour(dc.state.bk_colour);
        return true;
    default:
        return false;
    }
}

void GdiFillSpan(GdiTarget& t, int y, int64_t x0, int64_t x1, const GdiPaint& paint)
{
    if (y < t.bounds.top || y >= t.bounds.bottom || x0 >= x1)
        return;
    for (const RECT& r : t.clip)
    {
        if (y < r.top || y >= r.bottom)
            continue;
        int a = static_cast<int>(std::max<int64_t>(x0, r.left));
        int b = static_cast<int>(std::min<int64_t>(x1, r.right));
        if (a < b)
            PaintRun(*t.surface, y, a, b, paint);
    }
}

void GdiFillRectSurface(GdiTarget& t, int64_t left, int64_t top, int64_t right, int64_t bottom,
                        const GdiPaint& paint)
{
    int y0 = static_cast<int>(std::max<int64_t>(top, t.bounds.top));
    int y1 = static_cast<int>(std::min<int64_t>(bottom, t.bounds.bottom));
    for (int y = y0; y < y1; ++y)
        GdiFillSpan(t, y, left, right, paint);
}
