#pragma once
// The list box's state, shared with the combo box, whose drop-down list is
// a list box of the class "ComboLBox" that reports to the combo box.
#include "ControlSupport.h"

#include <vector>

namespace controls
{
struct ListItem
{
    std::wstring text;
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0; // owner-drawn lists of variable height
};

struct ListBoxState
{
    HWND window = nullptr;
    std::vector<ListItem> items;
    int current = -1; // the selection of a single-selection list
    int caretIndex = 0;
    int anchorIndex = 0;
    int top = 0;
    int itemHeight = 0;
    int horizontalExtent = 0;
    bool focused = false;
    bool tracking = false;
    bool redraw = true;
    HFONT font = nullptr;
    std::vector<int> tabStops;
    // A combo box's list reports to the combo box and draws for its parent.
    HWND combo = nullptr;

    DWORD ListStyle() const;
    bool Multi() const;
    bool OwnerDraw() const;
    bool HasStrings() const;
    int Count() const { return static_cast<int>(items.size()); }
    int ItemHeight();
    int VisibleCount();
    HWND Owner() const; // the window that gets owner-draw messages
    int OwnerId() const;
    UINT OwnerType() const;

    void Notify(WORD code);
    void Invalidate();
    void EnsureVisible(int index);
    void SetTop(int index);
    LRESULT Insert(int index, LPARAM lParam, bool sorted);
    LRESULT Delete(int index);
    void Reset();
    LRESULT SetCurrent(int index);
    int ItemFromPoint(int y, bool* outside);
    void SelectByUser(int index, WPARAM keys, bool notify);
    void Key(WPARAM key);
    void Char(wchar_t c);
    void Paint(HDC dc);
    LRESULT Find(int start, const wchar_t* text, bool exact);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
};
} // namespace controls
