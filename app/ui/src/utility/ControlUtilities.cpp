#include <cwchar>
#include <platform/WindowMessages.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>
#include <string>
#include <ui/utility/ControlUtilities.h>

namespace
{
// Start offsets of the lines of a CR-LF separated text.
std::vector<std::size_t> LineStarts(const std::wstring& s)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t at = s.find(L"\r\n"); at != std::wstring::npos; at = s.find(L"\r\n", at + 2))
        starts.push_back(at + 2);
    return starts;
}
} // namespace

void ReplaceCharacter(const CString& what, CString& text, const CString& with)
{
    if (what.GetLength() != 1 || with.GetLength() > 1 || what == with)
        return;
    std::wstring out;
    for (wchar_t ch : text.str())
    {
        if (ch != what[0])
            out += ch;
        else if (!with.IsEmpty())
            out += with[0];
    }
    text = CString(out);
}

void SelectEditLine(const CString& text, int line, HWND edit)
{
    if (text.IsEmpty())
    {
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        return;
    }
    const std::wstring& s = text.str();
    const auto starts = LineStarts(s);
    if (line < 0)
        line = 0;
    if (static_cast<std::size_t>(line) >= starts.size() - 1)
    {
        ::SendMessageW(edit, EM_SETSEL, starts.back(), static_cast<LPARAM>(s.size()));
        return;
    }
    const std::size_t start = starts[static_cast<std::size_t>(line)];
    const std::size_t end = s.find(L"\r\n", start);
    ::SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end == std::wstring::npos ? s.size() : end));
}

int GetEditLineAt(const CString& text, int position)
{
    int line = 1;
    const std::wstring& s = text.str();
    for (std::size_t at = s.find(L"\r\n"); at != std::wstring::npos && static_cast<int>(at) < position;
         at = s.find(L"\r\n", at + 2))
        ++line;
    return line;
}

void GetEditLine(const CString& text, CString& out, int line)
{
    const std::wstring& s = text.str();
    const auto starts = LineStarts(s);
    if (line < 0 || static_cast<std::size_t>(line) >= starts.size())
    {
        out.Empty();
        return;
    }
    const std::size_t start = starts[static_cast<std::size_t>(line)];
    const std::size_t end = s.find(L"\r\n", start);
    out = CString(s.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
}

BOOL IsComboBoxEditOf(HWND window, int controlId)
{
    wchar_t name[32] = {};
    const HWND parent = window != nullptr ? ::GetParent(window) : nullptr;
    return parent != nullptr && ::GetClassNameW(parent, name, 32) > 0 &&
           ::wcscasecmp(name, L"combobox") == 0 && ::GetDlgCtrlID(window) == controlId;
}

void GetLastMessagePoint(POINT* point)
{
    if (point == nullptr)
        return;
    const DWORD pos = ::GetMessagePos();
    point->x = static_cast<short>(LOWORD(pos));
    point->y = static_cast<short>(HIWORD(pos));
}

int GetFirstControlRect(RECT* rect, HWND dialog, int id1, int id2, int id3)
{
    if (dialog == nullptr)
        return -1;
    for (int id : {id1, id2, id3})
    {
        HWND control = ::GetDlgItem(dialog, id);
        if (control == nullptr)
            continue;
        if (rect != nullptr)
        {
            ::GetWindowRect(control, rect);
            POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
            ::ScreenToClient(dialog, &corners[0]);
            ::ScreenToClient(dialog, &corners[1]);
            *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        }
        return 0;
    }
    if (rect != nullptr)
        *rect = RECT{};
    return 1;
}

void CenterRectOn(RECT* rect, int y)
{
    if (rect == nullptr)
        return;
    const int height = rect->bottom - rect->top;
    rect->top = y - height / 2;
    rect->bottom = rect->top + height;
}

void OffsetRectBySide(RECT* rect, UINT flags, int dx, int dy, int gap)
{
    if (rect == nullptr)
        return;
    if (flags & 0x800)
        ::OffsetRect(rect, 0, -(dy + gap));
    else if (flags & 0x400)
        ::OffsetRect(rect, 0, dy + gap);
    else if (flags & 0x200)
        ::OffsetRect(rect, dx + gap, 0);
    else
        ::OffsetRect(rect, -(dx + gap), 0);
}

int GetComboSelection(HWND combo)
{
    if (::SendMessageW(combo, CB_GETCOUNT, 0, 0) <= 0)
        return -1;
    return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

void SetComboSelection(HWND combo, int index)
{
    if (index == -1 || combo == nullptr)
        return;
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    const int id = ::GetDlgCtrlID(combo);
    ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}
