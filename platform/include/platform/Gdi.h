#pragma once
// The drawing layer: device contexts, bitmaps, pens, brushes, regions, raster
// operations, icons and image lists, drawing into 32-bit bitmaps in memory.
//
// The calls keep the documented contract of the hand-held's graphics device
// interface that the screens and the map were written against: COLORREF is
// 0x00BBGGRR; SelectObject returns the object it replaced; rectangles and
// fills exclude their right and bottom edges; LineTo leaves out its end
// point; a raster operation is the ternary boolean function of pattern,
// source and destination named by its code; a failed call returns 0 (or a
// null handle, or CLR_INVALID) and leaves everything as it was.
//
// Everything is headless and exact: pixels are 32-bit (0x00RRGGBB in
// memory, as a 32-bit DIB holds them); a monochrome bitmap keeps black and
// white only. The screen is a bitmap of configurable size and density.
// Handles are numbers checked on every call, so a null, deleted or wrong
// kind of handle fails cleanly, and drawing is clipped to the bitmap, the
// clip region and the context's visible area before any pixel is touched.
//
// Methods: Bresenham lines, scan-line polygon fill at pixel centres
// (alternate or winding rule, top-left fill convention), regions as sets of
// non-overlapping rectangles, nearest-neighbour stretching.
#include <cstddef>
#include <cstdint>

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uint32_t COLORREF;
typedef wchar_t WCHAR;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef struct HDC__* HDC;
typedef struct HGDIOBJ__* HGDIOBJ;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HRGN;
typedef struct HICON__* HICON;
typedef struct HIMAGELIST__* HIMAGELIST;
typedef struct HWND__* HWND;

struct POINT
{
    LONG x;
    LONG y;
};
struct SIZE
{
    LONG cx;
    LONG cy;
};
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 16) & 0xFF);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// ---- Screen, device capabilities and system metrics ----------------------

// The screen the program runs on: its size in pixels and its density. The
// default is 480 x 800 at 192 dots per inch. Changing it makes a new, white
// screen surface; contexts opened on the old one keep drawing there.
void SetScreenConfiguration(int width, int height, int dpi);
void GetScreenConfiguration(int* width, int* height, int* dpi);
// The bitmap that the screen contexts draw into (the presenter shows it).
HBITMAP GetScreenSurface();

constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;
// Capabilities of the screen (every context reports the screen's, as the
// hand-held does): a 32-bit device without a palette.
int GetDeviceCaps(HDC hdc, int index);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
// Metrics of the configured screen; sizes of frame parts scale with the
// density (their 96 dpi value times dpi / 96). Unknown indexes give 0.
int GetSystemMetrics(int index);

constexpr UINT SPI_GETWORKAREA = 48;
// SPI_GETWORKAREA only: the whole screen (the hand-held has no task bar
// area of its own here). Returns FALSE for other actions or a null buffer.
BOOL SystemParametersInfoW(UINT action, UINT param, void* buffer, UINT winIni);

// ---- System colours ------------------------------------------------------

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_STATIC = 25;
constexpr int COLOR_STATICTEXT = 26;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
// The hand-held marks system colour indexes with this bit; both forms work.
constexpr int SYS_COLOR_INDEX_FLAG = 0x40000000;

// The colour of a system colour index; 0 for an unknown index.
COLORREF GetSysColor(int index);
// Changes count entries of the system colour table; FALSE (nothing changed)
// when an index is unknown or a pointer is null.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colours);
// The shared solid brush of a system colour (never deleted; null for an
// unknown index). It follows later SetSysColors changes.
HBRUSH GetSysColorBrush(int index);

// ---- Objects -------------------------------------------------------------

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HOLLOW = BS_NULL;
constexpr int BS_HATCHED = 2;
constexpr int BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

struct LOGPEN
{
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH
{
    UINT lbStyle;
    COLORREF lbColor;
    uintptr_t lbHatch;
};

// Pens: PS_SOLID, PS_DASH and PS_DOT (drawn one pixel wide whatever the
// width; the gaps take the background colour in OPAQUE mode) and PS_NULL.
// A solid pen wider than 1 draws with round ends and joins.
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF colour);
// 8 x 8 hatch in the brush colour; the gaps take the background colour in
// OPAQUE mode and are left alone in TRANSPARENT mode.
HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
// The bitmap is copied and tiled from the context's origin; a monochrome
// pattern draws its black bits in the text colour and its white bits in the
// background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HGDIOBJ GetStockObject(int index);

// Deletes a pen, brush, font, bitmap or region. FALSE for an invalid handle
// and for an object still selected into a context; stock objects stay (TRUE).
BOOL DeleteObject(HGDIOBJ object);
// Copies the object's description: LOGPEN, LOGBRUSH, LOGFONTW, BITMAP (or
// DIBSECTION for a DIB section when the buffer is that large). A null
// buffer asks for the size. Returns the bytes written, 0 on failure.
int GetObjectW(HGDIOBJ object, int size, void* buffer);
inline int GetObject(HGDIOBJ object, int size, void* buffer)
{
    return GetObjectW(object, size, buffer);
}

constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
// One colour of a logical palette (GdiPalette.h).
struct PALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;
// The kind of a handle (OBJ_ values), 0 when it is not a live object.
DWORD GetObjectType(HGDIOBJ object);
DWORD GetObjectType(HDC hdc);

// ---- Bitmaps -------------------------------------------------------------

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
struct DIBSECTION
{
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    void* dshSection;
    DWORD dsOffset;
};

// Largest side and area of a bitmap; larger requests fail.
constexpr int GDI_MAX_BITMAP_SIDE = 32767;
constexpr int64_t GDI_MAX_BITMAP_PIXELS = 64LL * 1024 * 1024;

// A bitmap of 1 or 32 bits per pixel (planes must be 1). bits, when given,
// holds the rows top-down, each padded to a multiple of 2 bytes (1 bit:
// 1 = white; 32 bits: B, G, R, unused). Zero size gives a 1 x 1 bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap like the one selected into hdc: 32-bit for the screen or a
// context holding a colour bitmap, monochrome for a memory context that
// still holds its initial 1 x 1 bitmap. Zero size gives a 1 x 1 monochrome
// bitmap; negative sizes and a bad context fail. New bitmaps are black.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A 32-bit BI_RGB bitmap whose pixels the caller reaches through *bits;
// biHeight > 0 is bottom-up (the first row in memory is the bottom one),
// < 0 top-down. Other depths or compressions fail (*bits null).
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
// Copies the bitmap's rows into bits in the layout CreateBitmap takes.
// Returns the bytes copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);

// ---- Device contexts -----------------------------------------------------

// A memory context like hdc (null: like the screen); it holds a 1 x 1
// monochrome bitmap until a bitmap is selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Null window: a context on the whole screen, given back with ReleaseDC.
// Other windows: the context that the window layer's provider makes (with
// CreateWindowSurfaceDC); null while no provider is set.
HDC GetDC(HWND window);
typedef HDC (*WindowDcProvider)(HWND window);
// Returns the provider it replaces.
WindowDcProvider SetWindowDcProvider(WindowDcProvider provider);
int ReleaseDC(HWND window, HDC hdc);
// A context on the screen for a window whose client area stands at
// client.left, client.top: its coordinates start there and it draws only
// inside `visible` (screen coordinates). A paint context is the same,
// limited to the part to be painted. Given back with ReleaseDC or DeleteDC.
//
// `visible` is the context's system region, which belongs to the window
// manager and is kept apart from the application's clip region: drawing is
// clipped to the intersection of the two, SelectClipRgn(hdc, NULL) removes
// only the application's clip, SaveDC and RestoreDC leave the system region
// alone, and GetClipBox reports the intersection. The region form takes
// any shape (a window partly covered by others, or limited to a window
// region); the region is copied. It fails (null) for a handle that is not
// a region.
HDC CreateWindowSurfaceDC(const RECT& client, const RECT& visible, bool paint);
HDC CreateWindowSurfaceDC(const RECT& client, HRGN visible, bool paint);

// Selects a pen, brush, font or bitmap (only into a memory context, and
// into one context at a time) and returns the one it replaces, or null on
// failure. A region is copied as the clip region and the region kind is
// returned (cast to HGDIOBJ), as documented.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
constexpr UINT OBJ_CURRENT_PEN = OBJ_PEN;
HGDIOBJ GetCurrentObject(HDC hdc, UINT kind);

// Saves the whole state (objects, colours, modes, origin, clip) and returns
// the new depth, 0 on failure. RestoreDC(n) goes back to depth n; a
// negative n counts back from the top.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
// Setters return the previous value; CLR_INVALID or 0 on failure.
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
// The viewport origin: logical (0, 0) is drawn at this device point.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC hdc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);

// ---- Regions and clipping ------------------------------------------------

constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// dest = a op b (b unused for RGN_COPY); dest must exist. Returns the
// region kind of the result, ERROR on failure.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int op);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// The application's clip region, in device coordinates; a null region
// removes it (the system region of a screen or window context stays).
// These calls return the kind of region that can now be drawn in: the clip
// within the system region and the bitmap.
int SelectClipRgn(HDC hdc, HRGN region);
// Copies the application's clip region into region: 1, or 0 when there is
// none.
int GetClipRgn(HDC hdc, HRGN region);
// These two take logical coordinates.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
// The smallest rectangle around what can be drawn (the clip region within
// the system region and the bitmap), in logical coordinates.
int GetClipBox(HDC hdc, RECT* rect);

// ---- Drawing -------------------------------------------------------------

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
// Draws from the current position up to, not including, (x, y).
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD runs);
// Outline with the pen (closed), inside with the brush by the fill mode.
BOOL Polygon(HDC hdc, const POINT* points, int count);
// Rectangles, rounded rectangles and ellipses fill what their pen outlines;
// with a null pen they come out one pixel narrower and lower.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// A brush may also be a system colour index plus 1, as documented.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
// CLR_INVALID outside the bitmap or the clip region.
COLORREF GetPixel(HDC hdc, int x, int y);
// A dotted frame drawn by inverting every other pixel; drawing it twice
// removes it.
BOOL DrawFocusRect(HDC hdc, const RECT* rect);

constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;
// Draws the one or two one-pixel edges of a 3-D frame in the system colours;
// BF_MIDDLE fills the inside with COLOR_BTNFACE, BF_ADJUST shrinks rect to
// the inside.
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);

constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_FLAT = 0x4000;
// Buttons only: push buttons (raised, or sunken when pushed, on
// COLOR_BTNFACE), check boxes and radio buttons. Other kinds fail.
BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT kind, UINT state);

// ---- Raster operations ---------------------------------------------------

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Any ternary raster operation (bits 16 to 23 of rop). A source is needed
// only when the operation uses it. Colour to monochrome: pixels of the
// source's background colour become white, others black. Monochrome to
// colour: black becomes the destination's text colour, white its
// background colour.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Nearest-neighbour; a negative width or height mirrors (the rectangle then
// runs back from x or y, which it includes).
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
// Stretched copy leaving out the source pixels of the key colour. The
// source is a context or a bitmap handle (cast to void*).
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, void* src, int xSrc, int ySrc,
                      int srcWidth, int srcHeight, COLORREF transparent);

// ---- Icons and image lists -----------------------------------------------

struct ICONINFO
{
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
// The icon keeps copies of both bitmaps (the mask is made monochrome: white
// is transparent). A missing colour bitmap fails.
HICON CreateIconIndirect(const ICONINFO* info);
// Gives copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = DI_MASK | DI_IMAGE;
// DI_NORMAL: mask with SRCAND, then image with SRCINVERT; one of the two
// alone is copied. Width or height 0 takes the icon's own.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker,
                UINT flags);

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_IMAGE = 0x0020;
constexpr UINT ILD_OVERLAYMASK = 0x0F00;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT INDEXTOOVERLAYMASK(UINT i)
{
    return i << 8;
}

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
// Adds as many images as the bitmap is wide (in image widths); returns the
// index of the first, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The mask is made from the pixels of colour `mask`, which become black in
// the image.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// Index -1 appends. The icon is stretched to the list's image size.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon)
{
    return ImageList_ReplaceIcon(list, -1, icon);
}
BOOL ImageList_Remove(HIMAGELIST list, int index);
// A new icon (the caller destroys it) of image index.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
// Overlay 1 to 4 is image index.
BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);
// ILD_NORMAL fills the masked part with the list's background colour unless
// that is CLR_NONE; ILD_TRANSPARENT leaves it; ILD_BLEND50 (and ILD_BLEND25)
// mixes the visible part half and half with COLOR_HIGHLIGHT; ILD_MASK draws
// the mask; the overlay bits draw an overlay image on top.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);

// ---- Gradients ------------------------------------------------------------------

typedef unsigned short COLOR16;
struct TRIVERTEX
{
    LONG x;
    LONG y;
    COLOR16 Red; // 0x0000 to 0xFF00: the colour byte in the high byte
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};
struct GRADIENT_RECT
{
    uint32_t UpperLeft; // vertex indexes
    uint32_t LowerRight;
};
constexpr uint32_t GRADIENT_FILL_RECT_H = 0x00000000;
constexpr uint32_t GRADIENT_FILL_RECT_V = 0x00000001;
constexpr uint32_t GRADIENT_FILL_TRIANGLE = 0x00000002;
// Fills each rectangle of the mesh with colours shading linearly from its
// upper-left vertex to its lower-right one, across (RECT_H) or down
// (RECT_V); the first column (row) has the first colour, the last one the
// second. Drawn within the clip region; alpha is ignored. FALSE for a
// vertex index out of range, an empty mesh or another mode (triangles are
// not drawn).
BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, uint32_t vertexCount, const void* mesh,
                  uint32_t meshCount, uint32_t mode);
