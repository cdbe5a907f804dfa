#pragma once
// The in-memory dialog template: what a dialog is built from.
//
// A template describes the dialog window (style, extended style, rectangle,
// caption, font) and its controls in tab order: each control names its window
// class ("Button", "Edit", "Static", "ComboBox", "ListBox", "SysListView32"
// and the other registered classes), its id, its text or the id of a resource
// text, its style and its rectangle. Rectangles are in dialog units, as
// resource scripts give them: the dialog maps them to pixels with the base
// units of its font (MapDialogRect), so a layout keeps its proportions on
// every screen density.
//
// The resource compiler turns the program's resource scripts into these
// records; tests write them directly. Templates are looked up by id through
// one process-wide finder that the resource module installs.
#include <platform/Gdi.h>
#include <string>
#include <vector>

struct DialogItemTemplate
{
    std::wstring className;
    unsigned id = 0;
    std::wstring text;   // used when textId is 0
    unsigned textId = 0; // a resource text id, loaded when the control is made
    DWORD style = 0;     // WS_CHILD and WS_VISIBLE are the usual bits
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate
{
    DWORD style = 0; // DS_ and WS_ bits of the dialog window
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::wstring caption;
    unsigned captionId = 0;                // a resource text id; wins over caption when it loads
    std::wstring fontName;                 // with DS_SETFONT: the dialog's font
    int fontPointSize = 0;                 // with DS_SETFONT
    std::vector<DialogItemTemplate> items; // in tab order (z-order top first)
};

// The finder of templates by id. The resource module installs it; null (the
// default) finds nothing. Returns the previous finder.
using DialogTemplateFinder = const DialogTemplate* (*)(unsigned templateId);
DialogTemplateFinder SetDialogTemplateFinder(DialogTemplateFinder finder);
// The template with that id, or null.
const DialogTemplate* FindDialogTemplate(unsigned templateId);
