#pragma once
// Fonts and text of the drawing layer.
//
// Text is rendered with FreeType from one pinned font family, DejaVu Sans
// (regular, bold, oblique and bold oblique files of the Debian package),
// without hinting and with grey-scale anti-aliasing, so that the same text
// gives the same pixels on every machine with that package. Every face name
// maps to it. Character advances are whole pixels (the font's advance
// rounded), kerning is not applied, so text extents are the sums of the
// advances and lines measured piece by piece add up.
//
// Heights follow the documented LOGFONT convention: a negative lfHeight is
// the character height (the em size) in pixels, a positive one the cell
// height (ascent + descent from the font's Windows metrics), 0 a default of
// 16 pixels. lfWeight of 600 or more selects the bold face; lfItalic the
// oblique one; lfUnderline and lfStrikeOut draw lines of the font's own
// underline thickness.
#include <platform/Gdi.h>

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;
constexpr int LF_FACESIZE = 32;

struct LOGFONTW
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTW LOGFONT;

struct TEXTMETRICW
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICW TEXTMETRIC;

// Null when the description is null or the font files cannot be loaded.
// lfEscapement (tenths of a degree, counter-clockwise) turns the text about
// its reference point; extents and metrics stay those of upright text.
// lfWidth is kept in the description but not applied.
HFONT CreateFontIndirectW(const LOGFONTW* font);
inline HFONT CreateFontIndirect(const LOGFONTW* font)
{
    return CreateFontIndirectW(font);
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);
inline BOOL GetTextMetrics(HDC hdc, TEXTMETRICW* metrics)
{
    return GetTextMetricsW(hdc, metrics);
}

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
// Returns the previous alignment, GDI_ERROR on failure.
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// The size of count characters (count -1: up to the zero).
BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC hdc, const WCHAR* text, int count, SIZE* size)
{
    return GetTextExtentPoint32W(hdc, text, count, size);
}
// Also gives, when fit is not null, how many characters fit in maxExtent,
// and, when dx is not null, the extent after each character (count
// entries).
BOOL GetTextExtentExPointW(HDC hdc, const WCHAR* text, int count, int maxExtent, int* fit, int* dx,
                           SIZE* size);
inline BOOL GetTextExtentExPoint(HDC hdc, const WCHAR* text, int count, int maxExtent, int* fit, int* dx,
                                 SIZE* size)
{
    return GetTextExtentExPointW(hdc, text, count, maxExtent, fit, dx, size);
}

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// Draws text at (x, y) by the text alignment, in the text colour, on a
// background of the background colour in OPAQUE mode. ETO_OPAQUE fills
// rect with the background colour first (text may be empty); ETO_CLIPPED
// keeps the text inside rect. dx, when given, holds the advance of each
// character.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                 const int* dx);
inline BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                       const int* dx)
{
    return ExtTextOutW(hdc, x, y, options, rect, text, count, dx);
}
BOOL TextOutW(HDC hdc, int x, int y, const WCHAR* text, int count);
inline BOOL TextOut(HDC hdc, int x, int y, const WCHAR* text, int count)
{
    return TextOutW(hdc, x, y, text, count);
}

constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
// Formats text in rect: lines break at "\r\n", "\r" and "\n" (unless
// DT_SINGLELINE) and, with DT_WORDBREAK, between words so that lines fit the
// width (a word wider than the rectangle stands alone on its line).
// DT_VCENTER and DT_BOTTOM apply to single lines only. Without DT_NOPREFIX,
// "&" underlines the next character and "&&" shows one "&". DT_END_ELLIPSIS
// ends a line that does not fit with "..." . DT_CALCRECT draws nothing: it
// keeps left and top, sets bottom under the last line and right to the
// end of the widest line (an empty text measures as one empty line). Returns the height of the text (with
// DT_VCENTER or DT_BOTTOM: from rect's top to the text's bottom), 0 on failure.
int DrawTextW(HDC hdc, const WCHAR* text, int count, RECT* rect, UINT format);
inline int DrawText(HDC hdc, const WCHAR* text, int count, RECT* rect, UINT format)
{
    return DrawTextW(hdc, text, count, rect, format);
}
