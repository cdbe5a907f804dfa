#pragma once
// Small helpers the controls share: characters replaced in a text, lines of
// a multi-line text by number or position, rectangles placed beside or
// centred on others, and combo-box selections that tell the parent.
#include <platform/Window.h>
#include <platform/framework/String.h>

// Every `what` (one character) becomes `with` (one character) or goes
// (`with` empty); nothing for other lengths or equal characters.
void ReplaceCharacter(const CString& what, CString& text, const CString& with);
// Lines are separated by CR-LF.
void SelectEditLine(const CString& text, int line, HWND edit);
int GetEditLineAt(const CString& text, int position);
void GetEditLine(const CString& text, CString& out, int line);
BOOL IsComboBoxEditOf(HWND window, int controlId);
void GetLastMessagePoint(POINT* point);
int GetFirstControlRect(RECT* rect, HWND dialog, int id1, int id2, int id3);
void CenterRectOn(RECT* rect, int y);
void OffsetRectBySide(RECT* rect, UINT flags, int dx, int dy, int gap);
int GetComboSelection(HWND combo);
void SetComboSelection(HWND combo, int index);
