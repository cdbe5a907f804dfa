#pragma once
// Logical palettes. The screen here is a true-colour device: its RASTERCAPS
// has no RC_PALETTE, so a palette changes no pixel. The calls still keep
// their documented answers, so code written for palette screens runs
// unchanged: palettes are made, read, selected and deleted (DeleteObject);
// RealizePalette maps no entry and returns 0.
#include <platform/Gdi.h>

typedef HGDIOBJ HPALETTE;

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

struct LOGPALETTE
{
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1]; // palNumEntries entries follow
};

constexpr COLORREF PALETTEINDEX(WORD index)
{
    return 0x01000000u | index;
}
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b)
{
    return 0x02000000u | RGB(r, g, b);
}

// Null for a null record or a count of 0 or more than 1024.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Copies entries start..start+count-1 that exist; returns how many were
// copied (entries null: the palette's size). 0 for an unknown palette.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
// The index of the entry closest to the colour; CLR_INVALID for an unknown
// or empty palette.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
// Returns the palette the context had (the default palette at first); null
// for an unknown context or palette.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
// The number of entries mapped into the system palette: always 0 here.
UINT RealizePalette(HDC hdc);
