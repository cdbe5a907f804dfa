#include <algorithm>
#include <cmath>
#include <cwctype>
#include <numbers>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/Edit.h>
#include <ui/utility/TextFitting.h>

namespace
{
RECT Measure(HDC dc, const std::wstring& text, const RECT& from, UINT extra = 0)
{
    RECT r = from;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | extra);
    return r;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}
} // namespace

BOOL FitTextToWidth(HDC dc, CString& textIn, RECT& rect, int mode, CString& numberPart, RECT* numberRect,
                    int keep, int slack, int gap)
{
    numberPart.Empty();
    std::wstring text = textIn.str();
    const long availableRight = rect.right;
    if (numberRect != nullptr)
    {
        const auto blank = text.find(L' ');
        if (blank != std::wstring::npos)
        {
            numberPart = CString(text.substr(0, blank));
            text = text.substr(blank + 1);
            *numberRect = Measure(dc, numberPart.str(), rect);
            const RECT measured = Measure(dc, text, rect);
            const int numberWidth = Width(*numberRect);
            if (Width(rect) - numberWidth - Width(measured) - slack >= 0)
            {
                rect = RECT{numberRect->right + gap, measured.top, numberRect->right + gap + Width(measured),
                            measured.bottom};
                textIn = CString(text);
                return TRUE;
            }
            rect.left += numberWidth + gap;
        }
    }
    else
    {
        const RECT measured = Measure(dc, text, rect);
        if (Width(rect) >= Width(measured))
        {
            rect = measured;
            textIn = CString(text);
            return TRUE;
        }
    }

    const std::size_t stop = static_cast<std::size_t>(mode == 2 ? keep : keep + 2);
    const std::size_t n = text.size();
    RECT measured = Measure(dc, text, rect, DT_CENTER);
    bool first = true;
    bool before = true;
    while (Width(measured) > Width(rect) && text.size() > stop)
    {
        std::wstring next = text;
        if (mode == 0)
        {
            const std::size_t cut = first ? (n >= 3 ? n - 3 : 0) : (text.size() >= 4 ? text.size() - 4 : 0);
            next = text.substr(0, cut) + L"...";
        }
        else if (mode == 1)
        {
            const auto k = static_cast<std::size_t>(keep);
            const std::size_t drop = first ? k + 2 : k + 3;
            if (text.size() < drop)
                break;
            next = text.substr(0, k) + L".." + text.substr(text.size() - (text.size() - drop));
        }
        else
        {
            if (first)
                next = text.substr(0, n / 2) + L".." + text.substr(n / 2 + 2 <= n ? n - (n - n / 2 - 2) : n);
            else
            {
                const auto dots = text.find(L"..");
                if (dots == std::wstring::npos)
                    break;
                if (before && dots >= 2)
                    next = text.substr(0, dots - 1) + text.substr(dots);
                else if (dots + 2 < text.size())
                    next = text.substr(0, dots + 2) + text.substr(dots + 3);
                before = !before;
            }
        }
        first = false;
        if (next.size() >= text.size() && next == text)
            break;
        const bool shorter = next.size() < text.size() || next != text;
        text = next;
        measured = Measure(dc, text, rect, DT_CENTER);
        if (!shorter)
            break;
    }
    textIn = CString(text);
    rect = measured;
    if (rect.right > availableRight)
    {
        rect.right = availableRight;
        return FALSE;
    }
    return TRUE;
}

void ReplaceNewlinesWithBlanks(CString& text)
{
    std::wstring t = text.str();
    for (auto& ch : t)
        if (ch == L'\n')
            ch = L' ';
    text = CString(t);
}

BOOL IsInCommaList(const CString& list, const CString& item)
{
    const std::wstring& l = list.str();
    std::size_t start = 0;
    for (;;)
    {
        const auto comma = l.find(L',', start);
        const CString piece(
            l.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (piece.CompareNoCase(item.GetString()) == 0)
            return TRUE;
        if (comma == std::wstring::npos)
            return FALSE;
        start = comma + 1;
    }
}

int AngleQuadrant(double angle)
{
    constexpr double pi = std::numbers::pi;
    if (angle <= pi / 2)
        return 1;
    if (angle <= pi)
        return 2;
    if (angle < 3 * pi / 2)
        return 3;
    return 4;
}

void StripHemisphereLetter(CString& text, int valueType, int mode)
{
    const std::wstring& t = text.str();
    if (t.empty())
        return;
    const wchar_t first = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(t[0])));
    if ((valueType == 70 && mode == 1 && first == L'S') || (valueType != 70 && mode == 2 && first == L'E'))
        text = CString(t.substr(1));
}

void FitTextToLines(HDC dc, CString& textIn, CString& numberPart, RECT& rect, RECT& numberRect,
                    BOOL ampersandRule)
{
    numberPart.Empty();
    const RECT given = rect;
    const std::wstring original = textIn.str();
    std::wstring oneLine = original;
    for (auto& ch : oneLine)
        if (ch == L'\n')
            ch = L' ';
    const RECT single = Measure(dc, oneLine, rect);
    if (Width(single) <= Width(rect))
    {
        rect = single;
        numberRect = single;
        textIn = CString(oneLine);
        return;
    }
    std::wstring text = original;
    if (ampersandRule && text.find(L'&') == std::wstring::npos)
        numberRect = RECT{rect.left, rect.top, rect.left, rect.top};
    else
    {
        numberPart = CString(text.substr(0, std::min<std::size_t>(3, text.size())));
        text = text.size() > 3 ? text.substr(3) : std::wstring();
        RECT from{rect.left, rect.top, rect.right, rect.bottom};
        numberRect = Measure(dc, numberPart.str(), from);
        rect.left += Width(numberRect);
    }
    const int h = numberRect.bottom - numberRect.top;
    const int limit = h / 2 + 2 * h;
    const auto measureLines = [&](const std::wstring& t, const RECT& area)
    {
        RECT r = area;
        DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r,
                  DT_CALCRECT | DT_EXTERNALLEADING | DT_WORDBREAK);
        return r;
    };
    RECT measured = measureLines(text, rect);
    bool shortened = false;
    bool first = true;
    while (((measured.bottom - measured.top) > limit || Width(measured) > Width(rect)) && text.size() >= 11)
    {
        const std::size_t keep = text.size() - (first ? 3 : 4);
        text = text.substr(0, keep) + L"...";
        first = false;
        shortened = true;
        measured = measureLines(text, rect);
    }
    if (!ampersandRule && !numberPart.IsEmpty() && shortened)
    {
        const RECT whole = measureLines(original, given);
        if (Width(whole) <= Width(given))
        {
            numberPart.Empty();
            textIn = CString(original);
            rect = whole;
            numberRect = RECT{whole.left, whole.top, whole.left, whole.bottom};
            return;
        }
    }
    textIn = CString(text);
    rect = measured;
}

int ClassifyTypedChar(const CString& typed, HWND edit, const CString& specials, int* index, CWnd* editObject)
{
    if (index)
        *index = 0;
    if (typed.IsEmpty())
        return 0;
    const wchar_t ch = static_cast<wchar_t>(std::towupper(typed[0]));
    for (int i = 0; i < specials.GetLength(); ++i)
    {
        if (static_cast<wchar_t>(std::towupper(specials[i])) != ch)
            continue;
        if (specials[i] != L'-')
        {
            if (index)
                *index = i;
            return 2;
        }
        const HWND window =
            edit != nullptr ? edit : (editObject != nullptr ? editObject->GetSafeHwnd() : nullptr);
        int atCaret = -1;
        POINT caret{};
        if (window != nullptr && ::GetFocus() == window && ::GetCaretPos(&caret))
            atCaret = LOWORD(::SendMessageW(window, EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y)));
        DWORD start = 1;
        if (window != nullptr)
            ::SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        if (atCaret == 0 || start == 0)
        {
            if (index)
                *index = i;
            return 1;
        }
        return 0;
    }
    return 0;
}
