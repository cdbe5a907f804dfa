#include <algorithm>
#include <cwctype>
#include <platform/controls/Edit.h>
#include <platform/controls/TabControl.h>
#include <ui/core/DialogDataFile.h>
#include <ui/framework/AppWindowList.h>
#include <ui/keyboard/KeyboardEmulator.h>
#include <ui/layout/ScreenPlacement.h>

namespace
{
constexpr UINT IDC_KEYBOARD_EDIT = 1228;
constexpr UINT IDC_KEYBOARD_DISPLAY = 1020;
constexpr UINT IDC_KEYBOARD_MESSAGE = 1023;
constexpr UINT IDC_KEYBOARD_TABS = 1033;

std::array<int, KeyboardEmulator::kCells> MakeTable(const char* const rows[8], const int specials[][3],
                                                    int count)
{
    std::array<int, KeyboardEmulator::kCells> table{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 7; ++c)
            table[static_cast<std::size_t>(r * 7 + c)] = static_cast<unsigned char>(rows[r][c]);
    for (int i = 0; i < count; ++i)
        table[static_cast<std::size_t>(specials[i][0] * 7 + specials[i][1])] = specials[i][2];
    return table;
}
} // namespace

KeyboardEmulator::KeyboardEmulator() : CSimpleDialog(IDD_KEYBOARD, nullptr)
{
    // Lower case; "~" marks cells that the specials fill in.
    static const char* const lower[8] = {"abcdefg", "hijklmn",  "opqrstu", "vwxyz~~",
                                         "789*+#'", "456/-=\"", "123~~~~", "00.~~~~"};
    static const int lowerSpecials[][3] = {
        {3, 5, KeyShift},         {3, 6, KeyShift},         {6, 3, KeyDelete},    {6, 4, KeyDelete},
        {6, 5, KeySingleKeyMode}, {6, 6, KeySingleKeyMode}, {7, 3, KeyBackspace}, {7, 4, KeyBackspace},
        {7, 5, KeySpace},         {7, 6, KeySpace}};
    m_tables[0] = MakeTable(lower, lowerSpecials, 10);
    m_tables[1] = m_tables[0];
    for (int& code : m_tables[1])
        if (code >= 'a' && code <= 'z')
            code = code - 'a' + 'A';
    static const char* const symbols[8] = {"\\?&$%!@", "()|:;^,",  "{}<>~~~", "[]~~_~~",
                                           "789*+#'",  "456/-=\"", "123~~~~", "00.~~~~"};
    static const int symbolSpecials[][3] = {
        {2, 4, '~'},     {2, 5, 163},          {2, 6, 209},          {3, 2, 186},        {3, 3, 177},
        {3, 5, 128},     {3, 6, 161},          {6, 3, KeyNothing},   {6, 4, KeyNothing}, {6, 5, KeyNone},
        {6, 6, KeyNone}, {7, 3, KeyBackspace}, {7, 4, KeyBackspace}, {7, 5, KeySpace},   {7, 6, KeySpace}};
    m_tables[2] = MakeTable(symbols, symbolSpecials, 15);
    static const char* const pad[8] = {"7788993", "7788993", "445566*",  "445566*",
                                       "112233-", "112233-", "00.~'\"+", "00,~~~+"};
    static const int padSpecials[][3] = {{0, 6, '/'},          {1, 6, '/'},          {6, 3, 186},
                                         {7, 3, KeyBackspace}, {7, 4, KeyBackspace}, {7, 5, KeyBackspace}};
    m_tables[3] = MakeTable(pad, padSpecials, 6);
    RegisterNotifyHandler(IDC_KEYBOARD_TABS, -551,
                          m_tabChange.Bind(this, -551, &KeyboardEmulator::OnTabChange));
}

int KeyboardEmulator::KeyCode(int layout, int cell) const
{
    if (layout < 0 || layout > 3 || cell < 0 || cell >= kCells)
        return 0;
    return m_tables[static_cast<std::size_t>(layout)][static_cast<std::size_t>(cell)];
}

std::wstring KeyboardEmulator::KeyText(int code)
{
    switch (code)
    {
    case 186:
        return L"\u00b0";
    case 128:
        return L"\u20ac"; // the euro key of the symbols page
    default:
        return std::wstring(1, static_cast<wchar_t>(code));
    }
}

void KeyboardEmulator::SetChoices(const CString& characters, bool closeOnChoice)
{
    ChoiceCharacters = characters;
    CloseOnChoice = closeOnChoice ? 1 : 0;
}

BOOL KeyboardEmulator::OnInitDialog()
{
    InitDialogWithTitle(1687);
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_KEYBOARD_TABS);
    for (UINT id : {3154u, 3155u, 5092u})
    {
        CString title;
        title.LoadString(id);
        std::wstring text = title.str();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        ::SendMessageW(tabs, TCM_INSERTITEMW,
                       static_cast<WPARAM>(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)),
                       reinterpret_cast<LPARAM>(&item));
    }
    // The letters start in the case they were left in.
    {
        DialogDataFile saved(GetDialogDataFolder().c_str(), 35, 35, 12048, true);
        int32_t first = 0, alternate = -1;
        if (saved.Read(&first, 4, 1, 2) == 1 && saved.Read(&alternate, 4, 1, 2) == 1 && alternate == 0)
            UpperCase = 0;
    }
    CenterWindowOver(m_hWnd, GetMainFrameWindow());
    HWND edit = ::GetDlgItem(m_hWnd, IDC_KEYBOARD_EDIT);
    if (!MultiLine)
        ::SetWindowLongW(edit, GWL_STYLE,
                         ::GetWindowLongW(edit, GWL_STYLE) &
                             ~static_cast<LONG>(ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL));
    ::SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(TextLimit > 0 ? TextLimit : 260), 0);
    ::SetWindowTextW(edit, Text.GetString());
    ShowControl(IDC_KEYBOARD_MESSAGE, FALSE);
    ShowControl(IDC_KEYBOARD_DISPLAY, FALSE);
    if (StartOnKeypad)
    {
        ::SendMessageW(tabs, TCM_SETCURSEL, 2, 0);
        KeypadActive = 1;
    }
    ::SetFocus(edit);
    int end = -1;
    if (MultiLine)
    {
        const auto pos = Text.str().find(L"\r\n");
        if (pos != std::wstring::npos)
            end = static_cast<int>(pos);
    }
    ::SendMessageW(edit, EM_SETSEL, 0, end);
    FitToScreen();
    FinishInitDialog();
    return FALSE;
}

void KeyboardEmulator::OnTabChange(NMHDR* header, LRESULT* result)
{
    const auto tab = static_cast<int>(::SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0));
    KeypadActive = tab == 2 ? 1 : 0;
    SymbolsActive = tab == 1 ? 1 : 0;
    if (result)
        *result = 0;
}

const std::array<int, KeyboardEmulator::kCells>& KeyboardEmulator::CurrentTable() const
{
    if (KeypadActive)
        return m_tables[3];
    if (SymbolsActive)
        return m_tables[2];
    return UpperCase ? m_tables[1] : m_tables[0];
}

int KeyboardEmulator::InsertKeyText(const std::wstring& key, bool& closes)
{
    closes = false;
    if (DigitsOnly && !(key.size() == 1 && key[0] >= L'0' && key[0] <= L'9'))
        return 0;
    ChoiceIndex = -1;
    HWND edit = ::GetDlgItem(m_hWnd, IDC_KEYBOARD_EDIT);
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring& choices = ChoiceCharacters.str();
    for (std::size_t i = 0; i < choices.size() && key.size() == 1; ++i)
    {
        if (std::towupper(static_cast<wint_t>(choices[i])) != std::towupper(static_cast<wint_t>(key[0])))
            continue;
        if (choices[i] == L'-')
        {
            if (start != 0)
                break; // a minus inside the text is a character
            ChoiceIndex = static_cast<int>(i);
            closes = CloseOnChoice != 0;
            return 1;
        }
        ChoiceIndex = static_cast<int>(i);
        closes = CloseOnChoice != 0;
        return 2;
    }
    std::wstring text;
    CWnd::FromHandle(edit)->GetWindowText(text);
    const auto limit = static_cast<std::size_t>(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
    if (start > text.size())
        start = static_cast<DWORD>(text.size());
    if (end > text.size() || end < start)
        end = start;
    const std::size_t after = text.size() - (end - start) + key.size();
    if (limit > 0 && after > limit)
        return 0;
    if (key == L" " && start == 0 && end == text.size() && !text.empty())
        start = end = static_cast<DWORD>(text.size()); // a space after a selected text appends
    text.replace(start, end - start, key);
    Text = CString(text);
    ::SetWindowTextW(edit, text.c_str());
    ::SetFocus(edit);
    const auto caret = static_cast<WPARAM>(start + key.size());
    ::SendMessageW(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    return 0;
}

void KeyboardEmulator::DeleteAtCaret(bool backspace)
{
    HWND edit = ::GetDlgItem(m_hWnd, IDC_KEYBOARD_EDIT);
    std::wstring text;
    CWnd::FromHandle(edit)->GetWindowText(text);
    if (text.empty())
        return;
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
    end = std::min<DWORD>(std::max(end, start), static_cast<DWORD>(text.size()));
    if (start == end)
    {
        if (backspace && start > 0)
            --start;
        else if (!backspace && end < text.size())
            ++end;
    }
    text.erase(start, end - start);
    Text = CString(text);
    ::SetWindowTextW(edit, text.c_str());
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(start));
}

bool KeyboardEmulator::PressCell(int index)
{
    if (!TablesReady || index < 0 || index >= kCells)
    {
        PointerKeyDown = 0;
        return false;
    }
    const int code = CurrentTable()[static_cast<std::size_t>(index)];
    switch (code)
    {
    case KeyShift:
        if (!SymbolsActive)
            UpperCase = UpperCase ? 0 : 1;
        return false;
    case KeyNone:
    case KeyNothing:
        return false;
    case KeyDelete:
    case KeyBackspace:
        KeyEntered = 1;
        DeleteAtCaret(code == KeyBackspace);
        return false;
    case KeySingleKeyMode:
        if (MultiLine)
            return false;
        SingleKeyMode = SingleKeyMode ? 0 : 1;
        if (SingleKeyMode)
        {
            CString first, second;
            first.LoadString(1606);
            second.LoadString(9224);
            SetControlTextDirect(IDC_KEYBOARD_MESSAGE, first + L"\r\n" + second);
            ShowControl(IDC_KEYBOARD_MESSAGE, TRUE);
            ShowControl(IDC_KEYBOARD_EDIT, FALSE);
        }
        else
        {
            ShowControl(IDC_KEYBOARD_MESSAGE, FALSE);
            ShowControl(IDC_KEYBOARD_EDIT, TRUE);
            ::SetFocus(::GetDlgItem(m_hWnd, IDC_KEYBOARD_EDIT));
        }
        return false;
    default:
        break;
    }
    const std::wstring key = code == KeySpace ? L" " : KeyText(code);
    if (SingleKeyMode && code != KeySpace)
    {
        SingleKeyText = CString(key);
        SaveLayoutState();
        EndDialog(IDOK);
        return true;
    }
    bool closes = false;
    InsertKeyText(key, closes);
    KeyEntered = 1;
    if (closes)
    {
        PointerKeyDown = 0;
        SaveLayoutState();
        EndDialog(IDOK);
        return true;
    }
    return false;
}

int KeyboardEmulator::CellAt(POINT point) const
{
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_KEYBOARD_TABS);
    if (tabs == nullptr)
        return -1;
    RECT area{};
    ::GetClientRect(tabs, &area);
    ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    ::MapWindowPoints(tabs, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    if (point.x < area.left || point.y < area.top)
        return -1;
    const int width = (area.right - area.left) / kColumns;
    const int height = (area.bottom - area.top) / kRows;
    if (width <= 0 || height <= 0)
        return -1;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            const int left = area.left + column * width;
            const int top = area.top + row * height;
            if (point.x >= left && point.x <= left + width && point.y >= top && point.y <= top + height)
                return column + kColumns * row;
        }
    return -1;
}

BOOL KeyboardEmulator::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || m_hWnd == nullptr)
        return FALSE;
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_KEYBOARD_TABS);
    if ((msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK) &&
        (msg->hwnd == m_hWnd || msg->hwnd == tabs))
    {
        POINT p{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
        if (msg->hwnd == tabs)
            ::MapWindowPoints(tabs, m_hWnd, &p, 1);
        const int cell = CellAt(p);
        if (cell >= 0)
        {
            PointerKeyDown = 1;
            if (PressCell(cell))
                return TRUE;
        }
    }
    else if (msg->message == WM_LBUTTONUP && PointerKeyDown)
    {
        PointerKeyDown = 0;
        if (IsControlVisible(IDC_KEYBOARD_EDIT))
            ::SetFocus(::GetDlgItem(m_hWnd, IDC_KEYBOARD_EDIT));
    }
    else if (msg->message == WM_CHAR)
    {
        const auto ch = static_cast<int>(msg->wParam);
        const int order[] = {KeypadActive ? 3 : -1, 1, 0, 2};
        for (int layout : order)
        {
            if (layout < 0)
                continue;
            for (int cell = 0; cell < kCells; ++cell)
                if (m_tables[static_cast<std::size_t>(layout)][static_cast<std::size_t>(cell)] == ch)
                {
                    PressCell(cell);
                    return TRUE;
                }
        }
    }
    else if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
    {
        HWND focus = ::GetFocus();
        const int focusId = focus ? ::GetDlgCtrlID(focus) : 0;
        if (MultiLine && IsControlVisible(IDC_KEYBOARD_EDIT) && focusId != 5013 && focusId != IDCANCEL)
            return CDialog::PreTranslateMessage(msg);
        OnOK();
        return TRUE;
    }
    else if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
    {
        CDialog::OnCancel();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void KeyboardEmulator::OnOK()
{
    std::wstring result;
    if (IsControlVisible(IDC_KEYBOARD_EDIT))
        GetDlgItem(IDC_KEYBOARD_EDIT)->GetWindowText(result);
    else if (IsControlVisible(IDC_KEYBOARD_DISPLAY))
        GetDlgItem(IDC_KEYBOARD_DISPLAY)->GetWindowText(result);
    else if (!IsControlVisible(IDC_KEYBOARD_MESSAGE))
        result = Text.str();
    SaveLayoutState();
    Text = CString(result);
    EndDialog(IDOK);
}

void KeyboardEmulator::OnCancel()
{
    SaveLayoutState();
    CDialog::OnCancel();
}

void KeyboardEmulator::OnScreenDestroy()
{
    if (SingleKeyMode)
        Text = SingleKeyText;
}

void KeyboardEmulator::SaveLayoutState()
{
    DialogDataFile saved(GetDialogDataFolder().c_str(), 35, 35, 12048, false);
    const int32_t first = 0;
    const int32_t alternate = UpperCase ? -1 : 0;
    saved.Write(&first, 4, 1);
    saved.Write(&alternate, 4, 1);
}
