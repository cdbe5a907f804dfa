#include <cstdlib>
#include <platform/GdiText.h>
#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>
#include <platform/controls/Static.h>
#include <platform/framework/Wnd.h>
#include <ui/dynamic/DynamicControlRows.h>
#include <ui/framework/ComboFill.h>
#include <ui/layout/DisplayMetrics.h>

namespace
{
CString LoadText(UINT id)
{
    CString text;
    if (id != 0)
        text.LoadString(id);
    return text;
}

RECT ClientRectOf(HWND parent, HWND window)
{
    RECT r{};
    ::GetWindowRect(window, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ::ScreenToClient(parent, &corners[0]);
    ::ScreenToClient(parent, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

CString WindowText(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return CString(text.c_str());
}
} // namespace

// ---- Items ----

void DynamicEditItem::ReadBack()
{
    if (m_hControl != nullptr && m_pBound != nullptr)
        *m_pBound = WindowText(m_hControl);
}

void DynamicEditItem::ShowValue()
{
    if (m_hControl != nullptr && m_pBound != nullptr)
        ::SetWindowTextW(m_hControl, m_pBound->GetString());
}

void DynamicCheckItem::Fire()
{
    if (m_hControl != nullptr)
    {
        const bool on = m_pFlag != nullptr ? *m_pFlag != 0 : (m_pInt != nullptr && *m_pInt != 0);
        ::SendMessageW(m_hControl, BM_SETCHECK, on ? BST_UNCHECKED : BST_CHECKED, 0);
        if (m_pInt != nullptr)
            *m_pInt = on ? 0 : 1;
        if (m_pFlag != nullptr)
            *m_pFlag = on ? 0 : 1;
    }
    DynamicRowItem::Fire();
}

void DynamicCheckItem::ReadBack()
{
    if (m_hControl == nullptr)
        return;
    const int on = ::SendMessageW(m_hControl, BM_GETCHECK, 0, 0) == 1 ? 1 : 0;
    if (m_pInt != nullptr)
        *m_pInt = on;
    if (m_pFlag != nullptr)
        *m_pFlag = static_cast<unsigned char>(on);
}

void DynamicCheckItem::ShowValue()
{
    if (m_hControl == nullptr)
        return;
    const bool on = m_pFlag != nullptr ? *m_pFlag != 0 : (m_pInt != nullptr && *m_pInt != 0);
    ::SendMessageW(m_hControl, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DynamicComboItem::ReadBack()
{
    if (m_hControl == nullptr)
        return;
    const int selected = static_cast<int>(::SendMessageW(m_hControl, CB_GETCURSEL, 0, 0));
    if (m_pValue != nullptr)
    {
        const CString text = WindowText(m_hControl);
        wchar_t* end = nullptr;
        const double value = std::wcstod(text.GetString(), &end);
        if (end != text.GetString())
            *m_pValue = value;
    }
    if (m_pData != nullptr && selected >= 0)
        *m_pData =
            static_cast<int>(::SendMessageW(m_hControl, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    if (m_pIndex != nullptr)
        *m_pIndex = selected;
}

void DynamicComboItem::ShowValue()
{
    if (m_hControl != nullptr && m_pIndex != nullptr)
        ::SendMessageW(m_hControl, CB_SETCURSEL, static_cast<WPARAM>(*m_pIndex), 0);
}

void DynamicComboItem::SetItems(const std::vector<CString>& texts)
{
    if (m_hControl == nullptr)
        return;
    ::SendMessageW(m_hControl, CB_RESETCONTENT, 0, 0);
    for (const CString& text : texts)
        ::SendMessageW(m_hControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    if (!texts.empty())
        ::SendMessageW(m_hControl, CB_SETCURSEL, 0, 0);
    ReadBack();
}

// ---- Rows ----

DynamicControlRows::DynamicControlRows(HWND parent, int capacity) : m_hParent(parent), m_nCapacity(capacity)
{
    if (capacity > 0)
        m_items.assign(static_cast<size_t>(capacity) + 1, nullptr);
}

DynamicControlRows::~DynamicControlRows()
{
    DestroyControls();
    m_items.clear();
}

DynamicRowItem* DynamicControlRows::GetItem(int index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int DynamicControlRows::ScaledGap() const
{
    return ((GetDisplayMetrics().GetLogPixelsX() + 24) * 2) / 96;
}

void DynamicControlRows::SetArea(int flags, double top, double bottom, double left, double right)
{
    if (top < 0.0 || top > 1.0)
        top = 1.0;
    if (bottom < 0.0 || bottom > 1.0)
        bottom = 1.0;
    if (flags & 2)
        left = right = 0.1;
    RECT window{};
    if (m_hParent != nullptr)
        window = ClientRectOf(m_hParent, m_hParent);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    m_rcArea.top = window.top + static_cast<int>(h * top);
    m_rcArea.bottom = window.bottom - static_cast<int>(h * bottom);
    m_rcArea.left = window.left + static_cast<int>(w * left);
    m_rcArea.right = window.right - static_cast<int>(w * right);
    m_rcCursor = RECT{m_rcArea.left, m_rcArea.top, m_rcArea.right, m_rcArea.top};

    const int scaled22 = GetDisplayMetrics().ScaleY(22);
    RECT reference{0, 0, scaled22, scaled22};
    if (HWND cancel = m_hParent != nullptr ? ::GetDlgItem(m_hParent, IDCANCEL) : nullptr)
    {
        reference = ClientRectOf(m_hParent, cancel);
        m_rcArea.top = reference.bottom + static_cast<int>(h * top);
        m_rcCursor.top = m_rcCursor.bottom = m_rcArea.top;
    }
    else
    {
        HWND owner = m_hParent != nullptr ? ::GetParent(m_hParent) : nullptr;
        HWND bottomButton = owner != nullptr ? ::GetDlgItem(owner, 5005) : nullptr;
        if (bottomButton == nullptr && owner != nullptr && ::GetParent(owner) != nullptr)
            bottomButton = ::GetDlgItem(::GetParent(owner), 5005);
        if (bottomButton != nullptr)
            reference = ClientRectOf(m_hParent, bottomButton);
    }
    if (reference.left == 0 && reference.top == 0 && reference.right == 20 && reference.bottom == 20)
        reference = RECT{0, 0, scaled22, scaled22};
    const int height = reference.bottom - reference.top;
    m_nButtonRowHeight = static_cast<int>(height * ((flags & 1) ? 1.61 : 1.3));
    m_nIconRowHeight = m_nLabelRowHeight = m_nControlRowHeight = height;
    m_nLineHeight = 0;
    if (m_hParent != nullptr)
    {
        HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hParent, WM_GETFONT, 0, 0));
        HDC dc = ::GetDC(m_hParent);
        if (dc != nullptr && font != nullptr)
        {
            HGDIOBJ previous = ::SelectObject(dc, font);
            TEXTMETRICW metrics{};
            if (::GetTextMetricsW(dc, &metrics))
                m_nLineHeight = metrics.tmHeight + metrics.tmExternalLeading + GetDisplayMetrics().Unit();
            ::SelectObject(dc, previous);
        }
        if (dc != nullptr)
            ::ReleaseDC(m_hParent, dc);
    }
    m_nEditRowHeight = static_cast<int>(height * 1.1);
    if (flags & 4)
    {
        m_nEditRowHeight = static_cast<int>(height * 0.75);
        if (m_nLineHeight > m_nEditRowHeight)
            m_nLineHeight = m_nEditRowHeight;
    }
    m_nWideUnit = 3 * (reference.right - reference.left);
    m_nGap = static_cast<int>(height * 0.15);
}

DynamicRowItem* DynamicControlRows::AddItem(DynamicRowItem* item)
{
    if (item == nullptr)
        return nullptr;
    if (m_nCount >= m_nCapacity)
    {
        // The windows the item made go with it.
        for (HWND window : {item->GetControlWindow(), item->GetLabelWindow(), item->GetThirdWindow()})
            if (window != nullptr && ::IsWindow(window))
                ::DestroyWindow(window);
        delete item;
        return nullptr;
    }
    m_items[static_cast<size_t>(m_nCount)] = item;
    if (HWND control = item->GetControlWindow())
        m_rcCursor.bottom = ClientRectOf(m_hParent, control).bottom;
    m_rcCursor.bottom += m_nGap;
    m_rcCursor.top = m_rcCursor.bottom;
    ++m_nCount;
    return item;
}

void DynamicControlRows::AnchorBelowControl(int controlId)
{
    HWND control = m_hParent != nullptr ? ::GetDlgItem(m_hParent, controlId) : nullptr;
    if (control == nullptr)
        return;
    const RECT r = ClientRectOf(m_hParent, control);
    m_rcCursor.top = m_rcCursor.bottom = r.bottom + m_nGap;
    if (Width() > 0)
        m_dLabelFraction = static_cast<double>(r.left - m_rcCursor.left - ScaledGap()) / Width();
}

void DynamicControlRows::DestroyControls()
{
    while (m_nCount > 0)
    {
        DynamicRowItem* item = m_items[static_cast<size_t>(m_nCount - 1)];
        if (item != nullptr)
            for (HWND window : {item->GetControlWindow(), item->GetLabelWindow(), item->GetThirdWindow()})
                if (window != nullptr && ::IsWindow(window))
                    ::DestroyWindow(window);
        --m_nCount;
        delete item;
        m_items[static_cast<size_t>(m_nCount)] = nullptr;
    }
}

void DynamicControlRows::SpreadRows(int rows)
{
    const int gap = (m_rcArea.bottom - m_rcArea.top - rows * m_nButtonRowHeight) / (rows + 1);
    m_nGap = gap < 0 ? 0 : gap;
}

void DynamicControlRows::MoveControlBy(HWND window, int dx, int dy)
{
    if (window == nullptr || (dx == 0 && dy == 0))
        return;
    const RECT r = ClientRectOf(m_hParent, window);
    ::MoveWindow(window, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, TRUE);
}

void DynamicControlRows::RestackItem(DynamicRowItem* item)
{
    HWND control = item != nullptr ? item->GetControlWindow() : nullptr;
    if (control == nullptr)
        return;
    const RECT r = ClientRectOf(m_hParent, control);
    if (r.top == m_rcCursor.bottom)
    {
        m_rcCursor.top = m_rcCursor.bottom = r.bottom + m_nGap + 4;
        return;
    }
    const int dy = m_rcCursor.bottom - r.top;
    MoveControlBy(control, 0, dy);
    MoveControlBy(item->GetLabelWindow(), 0, dy);
    MoveControlBy(item->GetThirdWindow(), 0, dy);
    m_rcCursor.top = m_rcCursor.bottom = r.bottom + dy + m_nGap + 4;
}

HWND DynamicControlRows::MakeWindow(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style,
                                    const RECT& rect, int id)
{
    HWND window = ::CreateWindowExW(exStyle, className, text, style | WS_CHILD | WS_VISIBLE, rect.left,
                                    rect.top, rect.right - rect.left, rect.bottom - rect.top, m_hParent,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (window != nullptr)
        ::SendMessageW(window, WM_SETFONT, ::SendMessageW(m_hParent, WM_GETFONT, 0, 0), FALSE);
    return window;
}

void DynamicControlRows::Reserve(int height)
{
    m_rcCursor.bottom = m_rcCursor.top + height;
}

void DynamicControlRows::SplitRow(double fraction, RECT* label, RECT* control) const
{
    const int w = Width();
    *label = m_rcCursor;
    label->right = m_rcCursor.right - static_cast<int>((1.0 - fraction) * w);
    *control = m_rcCursor;
    control->left = m_rcCursor.left + static_cast<int>(w * fraction) + ScaledGap();
}

DynamicRowItem* DynamicControlRows::AddText(const CString& text, DWORD style, int lines)
{
    if (m_nCount >= m_nCapacity)
        return nullptr;
    Reserve(lines * Line());
    auto* item = new DynamicRowItem(0, 0, m_hParent);
    item->m_hControl =
        MakeWindow(0, L"Static", text.GetString(), style, m_rcCursor, kFirstControlId + NextNumber());
    return AddItem(item);
}

DynamicRowItem* DynamicControlRows::AddLabel(UINT labelId, DWORD style, int lines)
{
    DynamicRowItem* item = AddText(LoadText(labelId), style, lines);
    if (item != nullptr)
        item->m_nLabelId = static_cast<int>(labelId);
    return item;
}

DynamicRowItem* DynamicControlRows::AddLabelValue(UINT labelId, const CString& value)
{
    if (m_nCount >= m_nCapacity)
        return nullptr;
    Reserve(m_nLabelRowHeight);
    RECT label{}, control{};
    SplitRow(m_dLabelFraction, &label, &control);
    auto* item = new DynamicRowItem(0, static_cast<int>(labelId), m_hParent);
    const int id = kFirstControlId + NextNumber();
    item->m_hLabel = MakeWindow(0, L"Static", LoadText(labelId).GetString(), SS_LEFTNOWORDWRAP, label, id);
    item->m_hControl = MakeWindow(0, L"Static", value.GetString(), SS_LEFTNOWORDWRAP, control, id);
    return AddItem(item);
}

DynamicRowItem* DynamicControlRows::AddButton(UINT textId, Delegate* callback, int lines, BOOL ownerDrawn,
                                              BOOL compact)
{
    if (m_nCount >= m_nCapacity)
        return nullptr;
    const int bottom = m_rcCursor.bottom;
    m_rcCursor.top = bottom + 6;
    m_rcCursor.bottom = bottom + 4 + lines * (compact ? m_nControlRowHeight : m_nButtonRowHeight);
    auto* item = new DynamicRowItem(1, static_cast<int>(textId), m_hParent);
    item->SetCallback(callback);
    DWORD style = WS_TABSTOP | (ownerDrawn ? BS_OWNERDRAW : BS_DEFPUSHBUTTON);
    item->m_hControl = MakeWindow(0, L"Button", LoadText(textId).GetString(), style, m_rcCursor,
                                  kFirstControlId + NextNumber());
    return AddItem(item);
}

DynamicRowItem* DynamicControlRows::AddInsetEdit(UINT labelId, CString* bound, double labelFraction,
                                                 DWORD style, BOOL readOnly, int lines, int inset)
{
    if (m_nCount >= m_nCapacity)
        return nullptr;
    Reserve(lines * m_nEditRowHeight);
    RECT label{}, control{};
    SplitRow(labelFraction, &label, &control);
    control.right -= inset;
    const int shorten = ((label.bottom - label.top) - (label.bottom - label.top) * 10 / 11) / 2;
    label.top += shorten;
    label.bottom -= shorten;
    auto* item = new DynamicEditItem(m_hParent, bound);
    item->m_nLabelId = static_cast<int>(labelId);
    const int n = NextNumber();
    item->m_hLabel = MakeWindow(0, L"Static", LoadText(labelId).GetString(), 0, label, kFirstLabelId + n);
    item->m_hControl = MakeWindow(WS_EX_CLIENTEDGE, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP | style,
                                  control, kFirstControlId + n);
    if (readOnly && item->m_hControl != nullptr)
        ::SendMessageW(item->m_hControl, EM_SETREADONLY, TRUE, 0);
    item->ShowValue();
    return AddItem(item);
}

DynamicRowItem* DynamicControlRows::AddEdit(UINT labelId, CString* bound, double labelFraction, DWORD style,
                                            BOOL readOnly, int lines)
{
    return AddInsetEdit(labelId, bound, labelFraction, style, readOnly, lines, 0);
}

DynamicRowItem* DynamicControlRows::AddCheck(int kind, UINT textId, int* boundInt, unsigned char* boundFlag,
                                             Delegate* callback, DWORD style, const RECT& rect)
{
    if (m_nCount >= m_nCapacity)
        return nullptr;
    auto* item = new DynamicCheckItem(kind, m_hParent, boundInt, boundFlag);
    item->m_nLabelId = static_cast<int>(textId);
    item->SetCallback(callback);
    item->m_hControl =
        MakeWindow(0, L"Button", LoadText(textId).GetString(), style, rect, kFirstControlId + NextNumber());
    item->ShowValue();
    return AddItem(item);
}

DynamicRowItem* DynamicControlRows::AddCheckBox(UINT textId, int* bound, Delegate* callback, BOOL multiLine)
{
    Reserve(m_nLabelRowHeight);
    return AddCheck(5, textId, bound, nullptr, callback,
                    BS_CHECKBOX | WS_TABSTOP | (multiLine ? BS_MULTILINE : 0), m_rcCursor);
}

DynamicRowItem* DynamicControlRows::AddFlagCheckBox(UINT textId, unsigned char* bound, Delegate* callback,
                                                    BOOL multiLine)
{
    Reserve(m_nLabelRowHeight);
    return AddCheck(5, textId, nullptr, bound, callback,
                    BS_CHECKBOX | WS_TABSTOP | (multiLine ? BS_MULTILINE : 0), m_rcCursor);
}

DynamicRowItem* DynamicControlRows::AddFlagCheckBoxPair(UINT firstId, UINT secondId, unsigned char* first,
                                                        unsigned char* second, Delegate* firstCallback,
                                                        Delegate* secondCallback, DynamicRowItem** outSecond,
                                                        double firstFraction)
{
    if (Width() < kPairMinimumWidth)
    {
        DynamicRowItem* item = AddFlagCheckBox(firstId, first, firstCallback, FALSE);
        DynamicRowItem* other = AddFlagCheckBox(secondId, second, secondCallback, FALSE);
        if (outSecond)
            *outSecond = other;
        return item;
    }
    Reserve(m_nLabelRowHeight);
    m_bFirstRow = false;
    const int split = m_rcCursor.left + static_cast<int>(firstFraction * Width());
    RECT left = m_rcCursor, right = m_rcCursor;
    left.right = split;
    right.left = split;
    const RECT row = m_rcCursor;
    DynamicRowItem* item =
        AddCheck(5, firstId, nullptr, first, firstCallback, BS_CHECKBOX | WS_TABSTOP, left);
    // The second box shares the first one's row.
    m_rcCursor = row;
    DynamicRowItem* other =
        AddCheck(5, secondId, nullptr, second, secondCallback, BS_CHECKBOX | WS_TABSTOP, right);
    if (outSecond)
        *outSecond = other;
    return item;
}

DynamicRowItem* DynamicControlRows::AddCombo(UINT labelId, Delegate* callback, DWORD style)
{
    if (m_nCount >= m_nCapacity)
        return nullptr;
    Reserve(m_nControlRowHeight);
    RECT label{}, control{};
    SplitRow(m_dLabelFraction, &label, &control);
    label.top += (label.bottom - label.top) / 6;
    auto* item = new DynamicComboItem(m_hParent, nullptr, nullptr, nullptr);
    item->m_nLabelId = static_cast<int>(labelId);
    item->SetCallback(callback);
    // Four entries show, fewer when the parent has no room for them.
    RECT parent{};
    ::GetClientRect(m_hParent, &parent);
    const int row = control.bottom - control.top;
    const int room = std::max(control.top - parent.top, parent.bottom - control.bottom);
    int shown = 4;
    while (shown > 0 && shown * row > room)
        --shown;
    item->m_nShownItems = shown;
    control.bottom += shown * row;
    const int id = kFirstControlId + NextNumber();
    item->m_hLabel = MakeWindow(0, L"Static", LoadText(labelId).GetString(), 0, label, id);
    item->m_hControl = MakeWindow(0, L"ComboBox", L"", style | WS_TABSTOP | WS_VSCROLL, control, id);
    DynamicRowItem* added = AddItem(item);
    if (added != nullptr)
        m_rcCursor.top = m_rcCursor.bottom = control.top + row + m_nGap;
    return added;
}

DynamicRowItem* DynamicControlRows::AddComboBox(UINT labelId, Delegate* callback)
{
    return AddCombo(labelId, callback, CBS_DROPDOWNLIST);
}

DynamicRowItem* DynamicControlRows::AddEditableComboBox(UINT labelId, Delegate* callback)
{
    return AddCombo(labelId, callback, CBS_DROPDOWN);
}

DynamicRowItem* DynamicControlRows::AddListComboBox(UINT labelId, const std::vector<CString>& texts,
                                                    int* boundIndex, Delegate* callback, double labelFraction)
{
    const double saved = m_dLabelFraction;
    m_dLabelFraction = labelFraction;
    auto* item = static_cast<DynamicComboItem*>(AddCombo(labelId, callback, CBS_DROPDOWNLIST));
    m_dLabelFraction = saved;
    if (item == nullptr)
        return nullptr;
    item->m_pIndex = boundIndex;
    for (const CString& text : texts)
        ::SendMessageW(item->m_hControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    item->ShowValue();
    return item;
}

DynamicRowItem* DynamicControlRows::AddRadioRow(const RadioDefinition* entries, BOOL rightText,
                                                DynamicRowItem** outArray)
{
    int count = 0;
    while (entries != nullptr && entries[count].textId != 0)
        ++count;
    if (count == 0)
        return nullptr;
    Reserve(m_nLabelRowHeight);
    const RECT row = m_rcCursor;
    const int column = Width() / count;
    DynamicRowItem* last = nullptr;
    for (int i = 0; i < count; ++i)
    {
        RECT place = row;
        place.left = row.left + i * column;
        place.right = place.left + column;
        m_rcCursor = row;
        DWORD style = BS_RADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (rightText ? 0 : BS_LEFTTEXT);
        DynamicRowItem* item =
            AddCheck(7, entries[i].textId, entries[i].bound, nullptr, nullptr, style, place);
        if (item == nullptr)
            break;
        if (outArray != nullptr)
            outArray[i] = item;
        last = item;
    }
    return last;
}

DynamicRowItem* DynamicControlRows::AddReadOnlyTextBox(CString* bound, DWORD style, int lines)
{
    if (m_nCount >= m_nCapacity)
        return nullptr;
    Reserve(lines * m_nLineHeight);
    auto* item = new DynamicEditItem(m_hParent, bound);
    item->m_hControl =
        MakeWindow(WS_EX_STATICEDGE, L"Edit", L"", style | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
                   m_rcCursor, kFirstControlId + NextNumber());
    if (item->m_hControl != nullptr)
        ::SendMessageW(item->m_hControl, EM_SETREADONLY, TRUE, 0);
    item->ShowValue();
    return AddItem(item);
}

DynamicRowItem* DynamicControlRows::AddButtonPair(UINT firstId, UINT secondId, Delegate* first,
                                                  Delegate* second, double firstFraction, BOOL compact)
{
    if (Width() < kPairMinimumWidth)
    {
        DynamicRowItem* item = AddButton(firstId, first, 1, FALSE, FALSE);
        AddButton(secondId, second, 1, FALSE, FALSE);
        return item;
    }
    Reserve(compact ? m_nControlRowHeight : m_nButtonRowHeight);
    m_bFirstRow = false;
    const RECT row = m_rcCursor;
    const int g = ScaledGap();
    const int split = row.left + static_cast<int>(firstFraction * Width());
    RECT left = row, right = row;
    left.right = split - g / 2;
    right.left = left.right + g;
    auto make = [&](UINT id, Delegate* callback, const RECT& place)
    {
        if (m_nCount >= m_nCapacity)
            return static_cast<DynamicRowItem*>(nullptr);
        auto* item = new DynamicRowItem(1, static_cast<int>(id), m_hParent);
        item->SetCallback(callback);
        item->m_hControl = MakeWindow(0, L"Button", LoadText(id).GetString(), WS_TABSTOP, place,
                                      kFirstControlId + NextNumber());
        m_rcCursor = row;
        return AddItem(item);
    };
    DynamicRowItem* item = make(firstId, first, left);
    make(secondId, second, right);
    return item;
}

DynamicRowItem* DynamicControlRows::AddLabelAndButton(UINT buttonId, Delegate* callback, UINT labelId,
                                                      double buttonFraction, DynamicRowItem** outButton)
{
    if (Width() < kPairMinimumWidth)
    {
        DynamicRowItem* label = AddLabel(labelId, SS_CENTER, 1);
        DynamicRowItem* button = AddButton(buttonId, callback, 1, FALSE, TRUE);
        if (outButton)
            *outButton = button;
        return label;
    }
    if (m_nCount >= m_nCapacity)
        return nullptr;
    Reserve(m_nControlRowHeight);
    const RECT row = m_rcCursor;
    const int split = row.left + static_cast<int>((1.0 - buttonFraction) * Width());
    RECT left = row, right = row;
    left.right = split;
    right.left = split;
    auto* label = new DynamicRowItem(0, static_cast<int>(labelId), m_hParent);
    label->m_hControl = MakeWindow(0, L"Static", LoadText(labelId).GetString(), SS_CENTER, left,
                                   kFirstControlId + NextNumber());
    DynamicRowItem* added = AddItem(label);
    m_rcCursor = row;
    DynamicRowItem* button = nullptr;
    if (m_nCount < m_nCapacity)
    {
        auto* item = new DynamicRowItem(1, static_cast<int>(buttonId), m_hParent);
        item->SetCallback(callback);
        item->m_hControl = MakeWindow(0, L"Button", LoadText(buttonId).GetString(), WS_TABSTOP, right,
                                      kFirstControlId + NextNumber());
        button = AddItem(item);
    }
    if (outButton)
        *outButton = button;
    return added;
}

DynamicRowItem* DynamicControlRows::AddFlagCheckBoxAndButton(UINT buttonId, Delegate* buttonCallback,
                                                             UINT checkId, unsigned char* flag,
                                                             Delegate* checkCallback, double buttonFraction,
                                                             DynamicRowItem** outButton, BOOL compact)
{
    Reserve(compact ? m_nControlRowHeight : m_nButtonRowHeight);
    const RECT row = m_rcCursor;
    const int split = row.left + static_cast<int>((1.0 - buttonFraction) * Width());
    RECT left = row, right = row;
    left.right = split;
    right.left = split;
    DynamicRowItem* check =
        AddCheck(5, checkId, nullptr, flag, checkCallback, BS_CHECKBOX | WS_TABSTOP, left);
    m_rcCursor = row;
    DynamicRowItem* button = nullptr;
    if (m_nCount < m_nCapacity)
    {
        auto* item = new DynamicRowItem(1, static_cast<int>(buttonId), m_hParent);
        item->SetCallback(buttonCallback);
        item->m_hControl = MakeWindow(0, L"Button", LoadText(buttonId).GetString(), WS_TABSTOP, right,
                                      kFirstControlId + NextNumber());
        button = AddItem(item);
    }
    if (outButton)
        *outButton = button;
    return check;
}

DynamicRowItem* DynamicControlRows::AddTwoFlagCheckBoxes(UINT firstId, unsigned char* firstFlag,
                                                         Delegate* firstCallback, double firstFraction,
                                                         UINT secondId, unsigned char* secondFlag,
                                                         Delegate* secondCallback, double secondFraction,
                                                         DynamicRowItem** outSecond)
{
    Reserve(m_nControlRowHeight);
    const RECT row = m_rcCursor;
    const int w = Width();
    RECT left = row, right = row;
    left.right = row.left + static_cast<int>(firstFraction * w) - 5;
    right.left = row.right - (static_cast<int>(secondFraction * w) + 5);
    DynamicRowItem* first =
        AddCheck(5, firstId, nullptr, firstFlag, firstCallback, BS_CHECKBOX | WS_TABSTOP, left);
    m_rcCursor = row;
    DynamicRowItem* second =
        AddCheck(5, secondId, nullptr, secondFlag, secondCallback, BS_CHECKBOX | WS_TABSTOP, right);
    if (outSecond)
        *outSecond = second;
    return first;
}

DynamicRowItem* DynamicControlRows::AddFourFlagCheckBoxes(const UINT ids[4], unsigned char* flags[4],
                                                          Delegate* callbacks[4])
{
    if (ids == nullptr || ids[0] == 0)
        return nullptr;
    Reserve(m_nControlRowHeight);
    const RECT row = m_rcCursor;
    const int width = Width() / 4 - 5;
    DynamicRowItem* last = nullptr;
    int x = row.left;
    for (int i = 0; i < 4 && ids[i] != 0; ++i)
    {
        RECT place = row;
        place.left = x;
        place.right = x + width;
        m_rcCursor = row;
        DynamicRowItem* item =
            AddCheck(5, ids[i], nullptr, flags != nullptr ? flags[i] : nullptr,
                     callbacks != nullptr ? callbacks[i] : nullptr, BS_CHECKBOX | WS_TABSTOP, place);
        if (item == nullptr)
            break;
        last = item;
        x = place.right + 5;
    }
    return last;
}

DynamicRowItem* DynamicControlRows::AddMaskComboBox(UINT firstId, unsigned mask, unsigned* selectedBit,
                                                    Delegate* callback, UINT labelId)
{
    if (mask == 0 || m_nCount >= m_nCapacity)
        return nullptr;
    // With a label id the entries are the first id plus their bit; without,
    // the first text is the label and the entries start one id further.
    const UINT label = labelId != 0 ? labelId : firstId;
    const UINT entries = labelId != 0 ? firstId : firstId + 1;
    auto* item = static_cast<DynamicComboItem*>(AddCombo(label, callback, CBS_DROPDOWNLIST));
    if (item == nullptr)
        return nullptr;
    FillComboFromStringMask(CWnd::FromHandle(item->m_hControl), entries, mask, selectedBit, nullptr, nullptr,
                            false);
    // The selected entry's item data is its bit.
    item->m_pData = reinterpret_cast<int*>(selectedBit);
    return item;
}
