#pragma once
// Shortening texts with dots until they fit a width, and small value-text
// functions shared by the controls: membership of a comma-separated list,
// the quadrant of an angle and the removal of a leading compass letter.
#include <platform/Gdi.h>
#include <platform/framework/String.h>
#include <platform/framework/Wnd.h>

// Shortens text in place until it fits rect's width in the device
// context's font: mode 0 cuts the end ("abcde..."), mode 1 keeps the first
// keep characters ("abcdef..jkl"), mode 2 cuts the middle. With a number
// rectangle, the part before the first blank is a number shown before the
// text. TRUE when the text fits, FALSE when it had to be clipped; rect
// becomes the rectangle of the shown text.
BOOL FitTextToWidth(HDC dc, CString& text, RECT& rect, int mode, CString& numberPart, RECT* numberRect,
                    int keep, int slack, int gap);
// Fits text into rect on as many lines as two and a half lines of the
// number part allow, shortening it with dots at the end (never below 11
// characters). With the ampersand rule a number part is split off only
// when the text holds "&"; without it the first three characters are the
// number part unless the whole text fits without one.
void FitTextToLines(HDC dc, CString& text, CString& numberPart, RECT& rect, RECT& numberRect,
                    BOOL ampersandRule);
void ReplaceNewlinesWithBlanks(CString& text);
// A typed character among the specials: 2 for any special but "-", 1 for a
// "-" at the start of the text, else 0; index gets the special's position
// (0 when none).
int ClassifyTypedChar(const CString& typed, HWND edit, const CString& specials, int* index, CWnd* editObject);
// Case-blind, untrimmed comparison with each comma-separated piece.
BOOL IsInCommaList(const CString& list, const CString& item);
// 1 up to pi/2, 2 up to pi, 3 below 3pi/2, 4 from 3pi/2 on; negative angles give 1.
int AngleQuadrant(double angle);
// Latitudes (type 70) in mode 1 lose a leading "S"; other types in mode 2 a leading "E".
void StripHemisphereLetter(CString& text, int valueType, int mode);
