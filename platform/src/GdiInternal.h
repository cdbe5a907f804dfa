#pragma once
// Internals shared by the sources of the drawing layer: the handle table,
// the object records, the raster target of a context and span filling.
#include <atomic>
#include <cstdint>
#include <memory>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <vector>

// Pixels of a bitmap, 0x00RRGGBB each (monochrome: 0 or 0xFFFFFF only).
struct GdiSurface
{
    int width = 0;
    int height = 0;
    bool mono = false;
    bool dib = false;
    bool bottom_up = false;
    int x_pixels_per_metre = 0;
    int y_pixels_per_metre = 0;
    std::vector<uint32_t> storage;

    uint32_t* Row(int y)
    {
        return storage.data() + static_cast<size_t>(bottom_up ? height - 1 - y : y) * width;
    }
    const uint32_t* Row(int y) const
    {
        return storage.data() + static_cast<size_t>(bottom_up ? height - 1 - y : y) * width;
    }
};
// A surface of that size (checked against the limits), black; null when
// the size is out of range or memory runs out.
std::shared_ptr<GdiSurface> GdiNewSurface(int width, int height, bool mono);

enum class GdiKind
{
    Pen,
    Brush,
    Font,
    Bitmap,
    Region,
    Dc,
    Icon,
    ImageList,
    Palette
};

struct GdiObjectBase
{
    explicit GdiObjectBase(GdiKind k) : kind(k) {}
    virtual ~GdiObjectBase() = default;
    GdiKind kind;
    bool stock = false;
    std::atomic<int> selected{0}; // how many context states hold it (stock objects are shared by threads)
};

// A logical palette: kept for callers that hand colours to the screen by
// palette index; the true-colour screen never maps through it.
struct GdiPalette : GdiObjectBase
{
    GdiPalette() : GdiObjectBase(GdiKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct GdiPen : GdiObjectBase
{
    GdiPen() : GdiObjectBase(GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct GdiBrush : GdiObjectBase
{
    GdiBrush() : GdiObjectBase(GdiKind::Brush) {}
    int style = BS_SOLID;
    COLORREF colour = 0;
    int hatch = 0;
    int system_colour = -1; // a system colour brush follows the table
    std::shared_ptr<GdiSurface> pattern;
};

struct GdiFontFace;
struct GdiFont : GdiObjectBase
{
    GdiFont() : GdiObjectBase(GdiKind::Font) {}
    LOGFONTW logfont{};
    std::shared_ptr<GdiFontFace> face;
};

struct GdiBitmap : GdiObjectBase
{
    GdiBitmap() : GdiObjectBase(GdiKind::Bitmap) {}
    std::shared_ptr<GdiSurface> surface;
    HDC owner = nullptr;
};

// Non-overlapping rectangles.
typedef std::vector<RECT> GdiRects;
struct GdiRegion : GdiObjectBase
{
    GdiRegion() : GdiObjectBase(GdiKind::Region) {}
    GdiRects rects;
};

struct GdiIcon : GdiObjectBase
{
    GdiIcon() : GdiObjectBase(GdiKind::Icon) {}
    std::shared_ptr<GdiSurface> colour;
    std::shared_ptr<GdiSurface> mask; // white: transparent
    BOOL is_icon = TRUE;
    DWORD x_hotspot = 0;
    DWORD y_hotspot = 0;
};

struct GdiImageList : GdiObjectBase
{
    GdiImageList() : GdiObjectBase(GdiKind::ImageList) {}
    int width = 0;
    int height = 0;
    bool masked = false;
    COLORREF background = CLR_NONE;
    struct Image
    {
        std::shared_ptr<GdiSurface> colour;
        std::shared_ptr<GdiSurface> mask;
    };
    std::vector<Image> images;
    int overlays[5] = {-1, -1, -1, -1, -1};
};

struct GdiDcState
{
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    std::shared_ptr<GdiPen> pen_obj;
    std::shared_ptr<GdiBrush> brush_obj;
    std::shared_ptr<GdiFont> font_obj;
    std::shared_ptr<GdiBitmap> bitmap_obj;
    COLORREF bk_colour = RGB(255, 255, 255);
    COLORREF text_colour = RGB(0, 0, 0);
    int bk_mode = OPAQUE;
    int fill_mode = ALTERNATE;
    UINT text_align = 0;
    POINT viewport{0, 0};
    POINT brush_origin{0, 0};
    POINT current{0, 0};
    bool has_clip = false;
    GdiRects clip; // device coordinates
};

enum class GdiDcKind
{
    Memory,
    Screen,
    Window
};

struct GdiDc : GdiObjectBase
{
    GdiDc() : GdiObjectBase(GdiKind::Dc) {}
    GdiDcKind dc_kind = GdiDcKind::Memory;
    std::shared_ptr<GdiSurface> screen; // screen and window contexts
    POINT origin{0, 0};                 // device (0, 0) on the surface
    // The system region of a screen or window context: the part of the
    // surface the window manager lets it draw on (surface coordinates,
    // inside the surface, non-overlapping). It is kept apart from the
    // application's clip in `state`, which can only narrow it.
    GdiRects visible_region;
    RECT visible{0, 0, 0, 0}; // the bounding box of visible_region
    GdiDcState state;
    std::vector<GdiDcState> saved;
};

// ---- Handle table ----------------------------------------------------------

uintptr_t GdiRegister(std::shared_ptr<GdiObjectBase> object);
std::shared_ptr<GdiObjectBase> GdiLookup(const void* handle);
bool GdiUnregister(const void* handle);

template <class T> std::shared_ptr<T> GdiGet(const void* handle, GdiKind kind)
{
    std::shared_ptr<GdiObjectBase> object = GdiLookup(handle);
    if (!object || object->kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}
inline std::shared_ptr<GdiDc> GdiGetDc(HDC hdc)
{
    return GdiGet<GdiDc>(hdc, GdiKind::Dc);
}
inline HGDIOBJ GdiHandle(uintptr_t value)
{
    return reinterpret_cast<HGDIOBJ>(value);
}

// The font selected by default (SYSTEM_FONT).
HGDIOBJ GdiStockFont();
// Made in the text source: the face for a description, null when the
// font files cannot be loaded.
std::shared_ptr<GdiFontFace> GdiOpenFontFace(const LOGFONTW& logfont);

// ---- Colours ---------------------------------------------------------------

inline uint32_t GdiPixelFromColour(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF GdiColourFromPixel(uint32_t p)
{
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// The pixel a colour gives on a surface (monochrome: the nearer of black
// and white).
inline uint32_t GdiSurfacePixel(const GdiSurface& s, COLORREF c)
{
    uint32_t p = GdiPixelFromColour(c & 0xFFFFFF);
    if (!s.mono)
        return p;
    unsigned sum = (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
    return sum >= 384 ? 0xFFFFFFu : 0u;
}

// ---- Raster target ---------------------------------------------------------

// What a context draws into, in surface coordinates.
struct GdiTarget
{
    GdiSurface* surface = nullptr;
    int ox = 0; // logical x + ox = surface x
    int oy = 0;
    int device_x = 0; // device (0, 0) on the surface, for brush alignment
    int device_y = 0;
    GdiRects clip; // inside the surface, non-overlapping
    RECT bounds{0, 0, 0, 0};
};
// False when the context has nothing to draw into.
bool GdiMakeTarget(GdiDc& dc, GdiTarget& target);

// How a span is painted.
struct GdiPaint
{
    enum Kind
    {
        Solid,
        Pattern,
        Hatch,
        Invert
    } kind = Solid;
    uint32_t colour = 0;
    uint32_t background = 0;
    bool opaque = true;
    const GdiSurface* pattern = nullptr;
    const uint8_t* hatch = nullptr;
    int origin_x = 0; // surface coordinates of the pattern's (0, 0)
    int origin_y = 0;
    uint32_t mono_black = 0; // a monochrome pattern's colours
    uint32_t mono_white = 0xFFFFFF;
};
// The paint of a brush in a context; false for a null brush.
bool GdiBrushPaint(const GdiDc& dc, const GdiBrush& brush, const GdiTarget& target, GdiPaint& paint);
bool GdiSolidPaint(const GdiTarget& target, COLORREF colour, GdiPaint& paint);

// Paints surface row y from x0 up to x1 (excluded), clipped.
void GdiFillSpan(GdiTarget& t, int y, int64_t x0, int64_t x1, const GdiPaint& paint);
void GdiFillRectSurface(GdiTarget& t, int64_t left, int64_t top, int64_t right, int64_t bottom,
                        const GdiPaint& paint);
// Fills a convex quadrilateral given by its corners (surface coordinates).
void GdiFillQuad(GdiTarget& t, const double xs[4], const double ys[4], const GdiPaint& paint);
inline bool GdiInClip(const GdiTarget& t, int x, int y)
{
    if (x < t.bounds.left || x >= t.bounds.right || y < t.bounds.top || y >= t.bounds.bottom)
        return false;
    if (t.clip.size() == 1)
        return true;
    for (const RECT& r : t.clip)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

// ---- Regions ---------------------------------------------------------------

GdiRects GdiCombineRects(const GdiRects& a, const GdiRects& b, int op);
RECT GdiRectsBox(const GdiRects& rects);
int GdiRectsKind(const GdiRects& rects);

// The system colour table (index already checked).
COLORREF GdiSysColour(int index);
