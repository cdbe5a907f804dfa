// The "Edit" control.
#include "ControlSupport.h"

#include <algorithm>
#include <cwctype>
#include <platform/controls/Edit.h>
#include <platform/framework/DialogManager.h>
#include <vector>

namespace controls
{
namespace
{
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaxLimit = 0x7FFFFFFE;

struct Line
{
    size_t start;
    size_t length; // without the line break
};

struct EditState
{
    HWND window = nullptr;
    std::wstring text;
    size_t anchor = 0;
    size_t caret = 0;
    size_t limit = kDefaultLimit;
    bool modified = false;
    bool focused = false;
    bool tracking = false;
    HFONT font = nullptr;
    wchar_t passwordChar = 0;
    int leftMargin = 1;
    int rightMargin = 1;
    RECT format{};
    bool formatSet = false;
    int scrollX = 0;   // single-line: pixels scrolled off to the left
    int firstLine = 0; // multi-line: first visible line
    std::wstring undoText;
    size_t undoAnchor = 0, undoCaret = 0;
    bool canUndo = false;
    std::vector<int> tabStops;

    bool Multi() const { return (Style(window) & ES_MULTILINE) != 0; }
    size_t SelStart() const { return std::min(anchor, caret); }
    size_t SelEnd() const { return std::max(anchor, caret); }

    std::wstring Shown(const std::wstring& s) const
    {
        if (!passwordChar || Multi())
            return s;
        return std::wstring(s.size(), passwordChar);
    }

    RECT FormatRect() const
    {
        if (formatSet)
            return format;
        RECT rc{};
        GetClientRect(window, &rc);
        rc.left += leftMargin;
        rc.right -= rightMargin;
        if (rc.right < rc.left)
            rc.right = rc.left;
        return rc;
    }

    int LineHeightPx() const { return LineHeight(window, font); }

    // Widths of every prefix of s (positions[i] = width of s[0..i)).
    std::vector<int> Positions(const std::wstring& s) const
    {
        std::vector<int> positions(s.size() + 1, 0);
        if (s.empty())
            return positions;
        HDC dc = GetDC(window);
        if (!dc)
            return positions;
        HGDIOBJ old = SelectObject(dc, ControlFont(font));
        std::vector<int> dx(s.size(), 0);
        int fit = 0;
        SIZE size{};
        std::wstring shown = Shown(s);
        GetTextExtentExPointW(dc, shown.c_str(), static_cast<int>(shown.size()), 0, &fit, dx.data(), &size);
        for (size_t i = 0; i < s.size(); ++i)
            positions[i + 1] = dx[i];
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        return positions;
    }

    // The visual lines: hard breaks at "\r\n", and in a multi-line field
    // without ES_AUTOHSCROLL soft breaks after the last blank that fits.
    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        if (!Multi())
        {
            lines.push_back(Line{0, text.size()});
            return lines;
        }
        bool wrap = !(Style(window) & ES_AUTOHSCROLL);
        RECT fr = FormatRect();
        int width = fr.right - fr.left;
        size_t pos = 0;
        while (true)
        {
            size_t brk = text.find(L"\r\n", pos);
            size_t end = brk == std::wstring::npos ? text.size() : brk;
            if (wrap && width > 0 && end > pos)
            {
                std::wstring hard = text.substr(pos, end - pos);
                std::vector<int> x = Positions(hard);
                size_t s = 0;
                while (s < hard.size())
                {
                    size_t e = s;
                    while (e < hard.size() && x[e + 1] - x[s] <= width)
                        ++e;
                    if (e == s)
                        e = s + 1; // a character wider than the field
                    if (e < hard.size())
                    {
                        size_t blank = hard.rfind(L' ', e - 1);
                        if (blank != std::wstring::npos && blank >= s && blank + 1 > s)
                            e = blank + 1;
                        lines.push_back(Line{pos + s, e - s});
                    }
                    else
                        lines.push_back(Line{pos + s, e - s});
                    s = e;
                }
            }
            else
                lines.push_back(Line{pos, end - pos});
            if (brk == std::wstring::npos)
                break;
            pos = brk + 2;
        }
        return lines;
    }

    size_t LineOf(const std::vector<Line>& lines, size_t index) const
    {
        for (size_t i = lines.size(); i-- > 0;)
            if (lines[i].start <= index)
                return i;
        return 0;
    }

    int AlignOffset(const Line& line, int lineWidth) const
    {
        (void)line;
        RECT fr = FormatRect();
        int room = fr.right - fr.left;
        DWORD align = Style(window) & (ES_CENTER | ES_RIGHT);
        if (align == ES_CENTER)
            return std::max(0, (room - lineWidth) / 2);
        if (align == ES_RIGHT)
            return std::max(0, room - lineWidth);
        return 0;
    }

    POINT PosFromChar(size_t index) const
    {
        std::vector<Line> lines = Lines();
        size_t li = LineOf(lines, index);
        const Line& line = lines[li];
        std::vector<int> x = Positions(text.substr(line.start, line.length));
        size_t col = std::min(index - line.start, line.length);
        RECT fr = FormatRect();
        POINT p{};
        p.x = fr.left + AlignOffset(line, x.back()) + x[col] - (Multi() ? 0 : scrollX);
        p.y = fr.top + (static_cast<int>(li) - firstLine) * LineHeightPx();
        return p;
    }

    // Nearest character to a client point, with its line.
    size_t CharFromPos(int px, int py, size_t* lineOut) const
    {
        std::vector<Line> lines = Lines();
        RECT fr = FormatRect();
        int h = LineHeightPx();
        int li = firstLine + (py - fr.top) / std::max(1, h);
        if (py < fr.top)
            li = firstLine - 1 - (fr.top - py - 1) / std::max(1, h);
        li = std::clamp(li, 0, static_cast<int>(lines.size()) - 1);
        const Line& line = lines[static_cast<size_t>(li)];
        std::vector<int> x = Positions(text.substr(line.start, line.length));
        int rel = px - fr.left - AlignOffset(line, x.back()) + (Multi() ? 0 : scrollX);
        size_t col = 0;
        while (col < line.length && rel > (x[col] + x[col + 1]) / 2)
            ++col;
        if (lineOut)
            *lineOut = static_cast<size_t>(li);
        return line.start + col;
    }

    void ScrollCaretIntoView()
    {
        RECT fr = FormatRect();
        if (!Multi())
        {
            if (!(Style(window) & ES_AUTOHSCROLL))
            {
                scrollX = 0;
                return;
            }
            std::vector<int> x = Positions(text);
            int cx = x[std::min(caret, text.size())];
            int room = fr.right - fr.left;
            if (cx - scrollX > room)
                scrollX = cx - room;
            if (cx < scrollX)
                scrollX = cx;
            scrollX = std::max(0, std::min(scrollX, std::max(0, x.back() - room + 1)));
            if (cx > scrollX + room)
                scrollX = cx - room;
            return;
        }
        std::vector<Line> lines = Lines();
        int li = static_cast<int>(LineOf(lines, caret));
        int visible = std::max(1, (fr.bottom - fr.top) / std::max(1, LineHeightPx()));
        if (li < firstLine)
            firstLine = li;
        else if (li >= firstLine + visible)
            firstLine = li - visible + 1;
        firstLine = std::max(0, firstLine);
    }

    void UpdateCaret()
    {
        if (!focused)
            return;
        POINT p = PosFromChar(caret);
        SetCaretPos(p.x, p.y);
    }

    void Changed(bool notify)
    {
        ScrollCaretIntoView();
        InvalidateRect(window, nullptr, TRUE);
        UpdateCaret();
        if (notify)
        {
            NotifyCommand(window, EN_UPDATE);
            NotifyCommand(window, EN_CHANGE);
        }
    }

    void SetSel(long start, long end)
    {
        size_t n = text.size();
        if (start < 0)
        {
            // -1 removes the selection and leaves the caret where it is.
            anchor = caret;
        }
        else
        {
            size_t s = static_cast<size_t>(start);
            size_t e = end < 0 ? n : static_cast<size_t>(end);
            anchor = std::min(s, n);
            caret = std::min(e, n);
        }
        SnapOutOfBreaks();
        ScrollCaretIntoView();
        InvalidateRect(window, nullptr, TRUE);
        UpdateCaret();
    }

    // Keeps the ends of the selection off the middle of a "\r\n".
    void SnapOutOfBreaks()
    {
        auto snap = [&](size_t& i)
        {
            if (i > 0 && i < text.size() && text[i - 1] == L'\r' && text[i] == L'\n')
                --i;
        };
        snap(anchor);
        snap(caret);
    }

    wchar_t Convert(wchar_t c) const
    {
        DWORD style = Style(window);
        if (style & ES_UPPERCASE)
            return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        if (style & ES_LOWERCASE)
            return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        return c;
    }

    void RememberUndo()
    {
        undoText = text;
        undoAnchor = anchor;
        undoCaret = caret;
        canUndo = true;
    }

    // Replaces the selection with s (cut to the limit); returns whether
    // anything of s was refused.
    bool ReplaceSelection(std::wstring s, bool undoable)
    {
        for (auto& c : s)
            c = Convert(c);
        if (!Multi())
        {
            // A single-line field holds one line: the text stops at a break.
            size_t brk = s.find_first_of(L"\r\n");
            if (brk != std::wstring::npos)
                s.erase(brk);
        }
        size_t start = SelStart(), end = SelEnd();
        size_t after = text.size() - (end - start);
        bool cut = false;
        if (after + s.size() > limit)
        {
            size_t room = limit > after ? limit - after : 0;
            if (room < s.size())
            {
                s.erase(room);
                if (!s.empty() && s.back() == L'\r')
                    s.pop_back();
                cut = true;
            }
        }
        if (undoable)
            RememberUndo();
        text.replace(start, end - start, s);
        anchor = caret = start + s.size();
        return cut;
    }

    void UserEdit(const std::wstring& s)
    {
        if (Style(window) & ES_READONLY)
            return;
        size_t before = text.size();
        bool hadSelection = SelStart() != SelEnd();
        bool cut = ReplaceSelection(s, true);
        if (cut)
            NotifyCommand(window, EN_MAXTEXT);
        if (cut && text.size() == before && !hadSelection)
            return;
        modified = true;
        Changed(true);
    }

    void DeleteRange(size_t from, size_t to)
    {
        if (Style(window) & ES_READONLY || from >= to)
            return;
        RememberUndo();
        text.erase(from, to - from);
        anchor = caret = from;
        modified = true;
        Changed(true);
    }

    void MoveCaret(size_t to, bool extend)
    {
        caret = std::min(to, text.size());
        if (!extend)
            anchor = caret;
        SnapOutOfBreaks();
        ScrollCaretIntoView();
        InvalidateRect(window, nullptr, TRUE);
        UpdateCaret();
    }

    size_t StepLeft(size_t i) const
    {
        if (i == 0)
            return 0;
        if (i >= 2 && text[i - 2] == L'\r' && text[i - 1] == L'\n')
            return i - 2;
        return i - 1;
    }
    size_t StepRight(size_t i) const
    {
        if (i >= text.size())
            return text.size();
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            return i + 2;
        return i + 1;
    }

    void KeyDown(WPARAM key)
    {
        bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        bool hadSel = SelStart() != SelEnd();
        std::vector<Line> lines;
        switch (key)
        {
        case VK_LEFT:
            MoveCaret(!shift && hadSel ? SelStart() : StepLeft(caret), shift);
            break;
        case VK_RIGHT:
            MoveCaret(!shift && hadSel ? SelEnd() : StepRight(caret), shift);
            break;
        case VK_HOME:
        case VK_END:
        {
            lines = Lines();
            const Line& line = lines[LineOf(lines, caret)];
            MoveCaret(key == VK_HOME ? line.start : line.start + line.length, shift);
            break;
        }
        case VK_UP:
        case VK_DOWN:
        {
            if (!Multi())
                break;
            lines = Lines();
            size_t li = LineOf(lines, caret);
            if ((key == VK_UP && li == 0) || (key == VK_DOWN && li + 1 >= lines.size()))
                break;
            POINT p = PosFromChar(caret);
            int h = LineHeightPx();
            MoveCaret(CharFromPos(p.x, p.y + (key == VK_UP ? -h : h) + h / 2, nullptr), shift);
            break;
        }
        case VK_DELETE:
            if (hadSel)
                DeleteRange(SelStart(), SelEnd());
            else
                DeleteRange(caret, StepRight(caret));
            break;
        default:
            break;
        }
    }

    void Char(wchar_t c)
    {
        DWORD style = Style(window);
        if (c == VK_BACK)
        {
            if (SelStart() != SelEnd())
                DeleteRange(SelStart(), SelEnd());
            else
                DeleteRange(StepLeft(caret), caret);
            return;
        }
        if (c == L'\r' || c == L'\n')
        {
            if (Multi())
                UserEdit(L"\r\n");
            return;
        }
        if (c == L'\t')
        {
            if (Multi())
                UserEdit(L"\t");
            return;
        }
        if (c < 0x20 || c == 0x7F)
            return; // other control characters do nothing
        if ((style & ES_NUMBER) && !(c >= L'0' && c <= L'9'))
            return;
        UserEdit(std::wstring(1, c));
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        bool readOnly = (Style(window) & ES_READONLY) || !IsWindowEnabled(window);
        HBRUSH brush = ControlColour(window, dc, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        FillRect(dc, &rc, brush);
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
        RECT fr = FormatRect();
        IntersectClipRect(dc, fr.left, fr.top, fr.right, fr.bottom);
        std::vector<Line> lines = Lines();
        int h = LineHeightPx();
        bool showSel = focused || (Style(window) & ES_NOHIDESEL);
        size_t s0 = SelStart(), s1 = SelEnd();
        COLORREF textColour = GetTextColor(dc);
        for (size_t li = static_cast<size_t>(firstLine); li < lines.size(); ++li)
        {
            int y = fr.top + static_cast<int>(li - static_cast<size_t>(firstLine)) * h;
            if (y >= fr.bottom)
                break;
            const Line& line = lines[li];
            std::wstring part = text.substr(line.start, line.length);
            std::vector<int> x = Positions(part);
            int x0 = fr.left + AlignOffset(line, x.back()) - (Multi() ? 0 : scrollX);
            std::wstring shown = Shown(part);
            SetBkMode(dc, TRANSPARENT);
            ExtTextOutW(dc, x0, y, 0, nullptr, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
            if (showSel && s0 != s1)
            {
                size_t a = std::clamp(s0, line.start, line.start + line.length) - line.start;
                size_t b = std::clamp(s1, line.start, line.start + line.length) - line.start;
                if (a < b)
                {
                    RECT sel{x0 + x[a], y, x0 + x[b], y + h};
                    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
                    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                    std::wstring piece = shown.substr(a, b - a);
                    ExtTextOutW(dc, x0 + x[a], y, 0, nullptr, piece.c_str(), static_cast<UINT>(piece.size()),
                                nullptr);
                    SetTextColor(dc, textColour);
                }
            }
        }
        SelectObject(dc, oldFont);
    }

    LRESULT GetLine(WPARAM index, LPARAM buffer) const
    {
        std::vector<Line> lines = Lines();
        auto* out = reinterpret_cast<wchar_t*>(buffer);
        if (!out)
            return 0;
        size_t room = static_cast<size_t>(static_cast<unsigned>(out[0]));
        size_t li = Multi() ? index : 0;
        if (li >= lines.size())
            return 0;
        size_t n = std::min(room, lines[li].length);
        text.copy(out, n, lines[li].start);
        return static_cast<LRESULT>(n);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_NCCREATE:
        {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            if (cs && (cs->style & ES_PASSWORD) && !(cs->style & ES_MULTILINE))
                passwordChar = L'*';
            if (cs && cs->lpszName)
                text = cs->lpszName;
            if (!Multi())
            {
                size_t brk = text.find_first_of(L"\r\n");
                if (brk != std::wstring::npos)
                    text.erase(brk);
            }
            DefWindowProcW(window, message, wParam, lParam);
            return TRUE;
        }
        case WM_GETDLGCODE:
        {
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            auto* msg = reinterpret_cast<MSG*>(lParam);
            if (Multi() && (Style(window) & ES_WANTRETURN) && msg &&
                (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETTEXT:
        {
            std::wstring s = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
            if (!Multi())
            {
                size_t brk = s.find_first_of(L"\r\n");
                if (brk != std::wstring::npos)
                    s.erase(brk);
            }
            text = s;
            anchor = caret = 0;
            scrollX = 0;
            firstLine = 0;
            modified = false;
            canUndo = false;
            Changed(!Multi());
            return TRUE;
        }
        case WM_GETTEXT:
            return CopyText(text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text.size());
        case EM_GETSEL:
        {
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart());
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd());
            return MAKELRESULT(static_cast<unsigned>(std::min<size_t>(SelStart(), 0xFFFF)),
                               static_cast<unsigned>(std::min<size_t>(SelEnd(), 0xFFFF)));
        }
        case EM_SETSEL:
            SetSel(static_cast<long>(static_cast<int>(wParam)), static_cast<long>(static_cast<int>(lParam)));
            return 0;
        case EM_REPLACESEL:
        {
            bool cut = ReplaceSelection(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"", wParam != 0);
            if (cut)
                NotifyCommand(window, EN_MAXTEXT);
            modified = true;
            Changed(true);
            return 0;
        }
        case EM_LIMITTEXT:
            limit = wParam == 0 ? kMaxLimit : std::min<size_t>(wParam, kMaxLimit);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(limit);
        case EM_GETMODIFY:
            return modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            modified = wParam != 0;
            return 0;
        case EM_SETREADONLY:
        {
            DWORD style = Style(window);
            SetWindowLongW(window, GWL_STYLE,
                           static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        }
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(Lines().size());
        case EM_LINEINDEX:
        {
            std::vector<Line> lines = Lines();
            long li = static_cast<long>(static_cast<int>(wParam));
            if (li < 0)
                li = static_cast<long>(LineOf(lines, caret));
            if (static_cast<size_t>(li) >= lines.size())
                return -1;
            return static_cast<LRESULT>(lines[static_cast<size_t>(li)].start);
        }
        case EM_LINELENGTH:
        {
            std::vector<Line> lines = Lines();
            long index = static_cast<long>(static_cast<int>(wParam));
            if (index < 0)
            {
                // The characters of the selection's lines that are not selected.
                const Line& a = lines[LineOf(lines, SelStart())];
                const Line& b = lines[LineOf(lines, SelEnd())];
                return static_cast<LRESULT>((SelStart() - a.start) +
                                            (b.start + b.length - std::min(SelEnd(), b.start + b.length)));
            }
            if (static_cast<size_t>(index) > text.size())
                return 0;
            return static_cast<LRESULT>(lines[LineOf(lines, static_cast<size_t>(index))].length);
        }
        case EM_LINEFROMCHAR:
        {
            std::vector<Line> lines = Lines();
            long index = static_cast<long>(static_cast<int>(wParam));
            size_t i = index < 0 ? SelStart() : std::min(static_cast<size_t>(index), text.size());
            return static_cast<LRESULT>(LineOf(lines, i));
        }
        case EM_GETLINE:
            return GetLine(wParam, lParam);
        case EM_GETFIRSTVISIBLELINE:
        {
            if (Multi())
                return firstLine;
            // A single-line field answers the first visible character.
            std::vector<int> x = Positions(text);
            size_t i = 0;
            while (i < text.size() && x[i] < scrollX)
                ++i;
            return static_cast<LRESULT>(i);
        }
        case EM_LINESCROLL:
            if (!Multi())
                return FALSE;
            firstLine = std::clamp(firstLine + static_cast<int>(lParam), 0,
                                   std::max(0, static_cast<int>(Lines().size()) - 1));
            InvalidateRect(window, nullptr, TRUE);
            UpdateCaret();
            return TRUE;
        case EM_SCROLL:
        {
            if (!Multi())
                return FALSE;
            RECT fr = FormatRect();
            int page = std::max(1, (fr.bottom - fr.top) / std::max(1, LineHeightPx()));
            int delta = wParam == EM_SCROLL_LINEUP     ? -1
                        : wParam == EM_SCROLL_LINEDOWN ? 1
                        : wParam == EM_SCROLL_PAGEUP   ? -page
                        : wParam == EM_SCROLL_PAGEDOWN ? page
                                                       : 0;
            int before = firstLine;
            firstLine = std::clamp(firstLine + delta, 0, std::max(0, static_cast<int>(Lines().size()) - 1));
            InvalidateRect(window, nullptr, TRUE);
            UpdateCaret();
            return MAKELRESULT(static_cast<unsigned>(firstLine - before), 1);
        }
        case EM_SCROLLCARET:
            ScrollCaretIntoView();
            InvalidateRect(window, nullptr, TRUE);
            UpdateCaret();
            return TRUE;
        case EM_CANUNDO:
            return canUndo ? TRUE : FALSE;
        case EM_UNDO:
        case WM_UNDO:
        {
            if (!canUndo)
                return FALSE;
            std::swap(text, undoText);
            std::swap(anchor, undoAnchor);
            std::swap(caret, undoCaret);
            modified = true;
            Changed(true);
            return TRUE;
        }
        case EM_EMPTYUNDOBUFFER:
            canUndo = false;
            undoText.clear();
            return 0;
        case EM_FMTLINES:
            return wParam ? TRUE : FALSE;
        case EM_SETTABSTOPS:
        {
            tabStops.clear();
            auto* stops = reinterpret_cast<const int*>(lParam);
            for (WPARAM i = 0; stops && i < wParam; ++i)
                tabStops.push_back(stops[i]);
            return Multi() ? TRUE : FALSE;
        }
        case EM_SETPASSWORDCHAR:
            if (Multi())
                return 0;
            passwordChar = static_cast<wchar_t>(wParam);
            {
                DWORD style = Style(window);
                DWORD wanted = passwordChar ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD);
                if (wanted != style)
                    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(wanted));
            }
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case EM_GETPASSWORDCHAR:
            return passwordChar;
        case EM_SETMARGINS:
        {
            int l = LOWORD(static_cast<uintptr_t>(lParam)), r = HIWORD(static_cast<uintptr_t>(lParam));
            if (wParam & EC_LEFTMARGIN)
                leftMargin = l == 0xFFFF ? 1 : l;
            if (wParam & EC_RIGHTMARGIN)
                rightMargin = r == 0xFFFF ? 1 : r;
            formatSet = false;
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        }
        case EM_GETMARGINS:
            return MAKELRESULT(static_cast<unsigned>(leftMargin), static_cast<unsigned>(rightMargin));
        case EM_GETRECT:
            if (lParam)
                *reinterpret_cast<RECT*>(lParam) = FormatRect();
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP:
            if (!Multi())
                return 0;
            if (lParam)
            {
                format = *reinterpret_cast<const RECT*>(lParam);
                formatSet = true;
            }
            else
                formatSet = false;
            if (message == EM_SETRECT)
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case EM_POSFROMCHAR:
        {
            if (wParam >= text.size())
                return -1;
            POINT p = PosFromChar(wParam);
            return MAKELRESULT(static_cast<unsigned>(static_cast<int16_t>(p.x)),
                               static_cast<unsigned>(static_cast<int16_t>(p.y)));
        }
        case EM_CHARFROMPOS:
        {
            size_t line = 0;
            size_t index = CharFromPos(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &line);
            return MAKELRESULT(static_cast<unsigned>(index), static_cast<unsigned>(line));
        }
        case WM_CLEAR:
            if (SelStart() != SelEnd())
                DeleteRange(SelStart(), SelEnd());
            return 0;
        case WM_SETFONT:
            font = reinterpret_cast<HFONT>(wParam);
            if (focused)
            {
                DestroyCaret();
                CreateCaret(window, nullptr, 1, LineHeightPx());
                ShowCaret(window);
                UpdateCaret();
            }
            if (lParam)
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        case WM_SIZE:
            ScrollCaretIntoView();
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            focused = true;
            CreateCaret(window, nullptr, 1, LineHeightPx());
            UpdateCaret();
            ShowCaret(window);
            InvalidateRect(window, nullptr, TRUE);
            NotifyCommand(window, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            focused = false;
            tracking = false;
            DestroyCaret();
            InvalidateRect(window, nullptr, TRUE);
            NotifyCommand(window, EN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
        {
            if (GetFocus() != window)
                SetFocus(window);
            bool shift = (wParam & MK_SHIFT) != 0;
            MoveCaret(CharFromPos(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), nullptr), shift);
            SetCapture(window);
            tracking = true;
            return 0;
        }
        case WM_LBUTTONDBLCLK:
        {
            // Selects the word under the pointer.
            size_t i = CharFromPos(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), nullptr);
            size_t s = i, e = i;
            auto word = [&](size_t k)
            { return k < text.size() && !std::iswspace(static_cast<wint_t>(text[k])); };
            while (s > 0 && word(s - 1))
                --s;
            while (word(e))
                ++e;
            anchor = s;
            MoveCaret(e, true);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (tracking)
                MoveCaret(CharFromPos(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), nullptr), true);
            return 0;
        case WM_LBUTTONUP:
            if (tracking)
            {
                tracking = false;
                if (GetCapture() == window)
                    ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            tracking = false;
            return 0;
        case WM_KEYDOWN:
            KeyDown(wParam);
            return 0;
        case WM_CHAR:
            Char(static_cast<wchar_t>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
        case WM_PRINTCLIENT:
        {
            PaintScope scope(window, wParam);
            Paint(scope.dc());
            return 0;
        }
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
} // namespace

ATOM RegisterEditClass()
{
    return RegisterControlClass(WC_EDIT, &StateProc<EditState>, CS_DBLCLKS | CS_PARENTDC, COLOR_WINDOW);
}
} // namespace controls
