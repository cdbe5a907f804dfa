#include "ControlAccess.h"

#include <basekit/String.h>
#include <platform/Resources.h>
#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/TabControl.h>
#include <platform/framework/WinApp.h>
#include <ui/core/KeyboardNavigation.h>
#include <ui/core/QXCoreSimpleDialog.h>

IMPLEMENT_DYNAMIC(QXCoreSimpleDialog, CDialog)

BEGIN_MESSAGE_MAP(QXCoreSimpleDialog, CDialog)
ON_WM_PAINT()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

QXCoreSimpleDialog::QXCoreSimpleDialog() : CDialog()
{
    ResetMembers();
}

QXCoreSimpleDialog::QXCoreSimpleDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent)
{
    ResetMembers();
}

QXCoreSimpleDialog::~QXCoreSimpleDialog()
{
    // The screen's own destructor has run: its handler objects are gone, so
    // the maps are emptied without touching them.
    m_handlers.Clear();
    ReleaseCaptionCache();
}

void QXCoreSimpleDialog::ResetMembers()
{
    m_bStackedScreen = 0;
    m_nTemplateKindId = 0;
    m_nPressState = 0;
    m_nTabPadding = 1;
    m_nBarRightEdge = 0;
    m_nBarTop = 0;
    m_nBarButtonGap = 0;
    m_nTitleRight = 0;
    m_nTitleLeft = 0;
    m_nDialogKind = 0;
    m_nDialogSubKind = 0;
    m_bDestroying = 0;
    m_bAltBarLayout = 0;
    m_nBarButtonWidth = 20;
    m_nRowHeight = 20;
    m_nRectMargin = 1;
    m_nRectGap = 1;
    m_nPixelUnit = 1;
    m_nPixelUnitY = 1;
    m_bHasBars = 0;
    m_nScreenMode = 0;
    m_bCaptionLocked = 0;
    m_dwLastClickTick = 0;
    m_bUseAltCaption = 0;
    m_nCaptionIconState = 0;
    m_nCaptionStyle = -1;
    m_nTopBarHeight = 1;
    m_bEscapeLocked = 0;
    m_bHasCaptionButton = -1;
    m_bCaptionNoLimits = 0;
    m_bDrawCaptionTitle = 1;
    m_nEnterJumpFromId = m_nEnterJumpToId = m_nEnterHookId = 0;
    m_nEnterNextFromId = m_nEnterNextToId = 0;
    m_dScale = 1.0;
    m_nCaptionBarHeight = 0;
    m_bDarkCaption = 0;
    m_nSwipeFlags = 0;
}

BOOL QXCoreSimpleDialog::AcceptCommandClick()
{
    if (m_dwLastClickTick == 0 || IsApplicationBusy())
    {
        OnCommandRefused();
        return FALSE;
    }
    const DWORD now = GetMessageClockTicks();
    if (now != 0 && now > m_dwLastClickTick && now - m_dwLastClickTick < 500)
    {
        OnCommandRefused();
        return FALSE;
    }
    m_dwLastClickTick = GetMessageClockTicks();
    return TRUE;
}

void QXCoreSimpleDialog::SetListRowHeight(UINT listId, int rows)
{
    for (const auto& entry : m_arrListRowHeights)
        if (entry.first == listId)
            return;
    m_arrListRowHeights.emplace_back(listId, rows);
}

int QXCoreSimpleDialog::FindListRowHeight(UINT listId, int* rows) const
{
    if (rows)
        *rows = 1;
    for (size_t i = 0; i < m_arrListRowHeights.size(); ++i)
        if (m_arrListRowHeights[i].first == listId)
        {
            if (rows)
                *rows = m_arrListRowHeights[i].second;
            return static_cast<int>(i);
        }
    return -1;
}

void QXCoreSimpleDialog::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    if (item != nullptr && item->CtlType == ODT_MENU && item->itemData != 0 && MeasureMenuItem(item) != 0)
        return;
    int rows = 1;
    if (item != nullptr && item->CtlType == ODT_LISTVIEW && FindListRowHeight(item->CtlID, &rows) >= 0 &&
        m_hWnd != nullptr)
    {
        HDC dc = ::GetDC(m_hWnd);
        HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
        if (font == nullptr)
            font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
        HGDIOBJ previous = ::SelectObject(dc, font);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, previous);
        ::ReleaseDC(m_hWnd, dc);
        int height = metrics.tmHeight + metrics.tmInternalLeading + m_nPixelUnit;
        if (rows > 1 && rows <= 10)
            height *= rows;
        else if (rows > 10)
            height = static_cast<int>(rows * 0.1 * height);
        AdjustListItemHeight(&height, 0);
        item->itemHeight = static_cast<UINT>(height);
        return;
    }
    CDialog::OnMeasureItem(id, item);
}

BOOL QXCoreSimpleDialog::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

BOOL QXCoreSimpleDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Asking only whether a handler exists, or a user-interface update, is
    // the framework's business; the maps answer real commands.
    if (pHandlerInfo == nullptr && nCode != CN_UPDATE_COMMAND_UI && m_handlers.DispatchCommand(nID, nCode))
        return TRUE;
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL QXCoreSimpleDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The framework's own routing (reflection, static entries) always runs
    // first; a registered handler runs after it even when it took the
    // notification.
    const BOOL baseResult = CWnd::OnNotify(wParam, lParam, pResult);
    if (m_handlers.DispatchNotify(reinterpret_cast<NMHDR*>(lParam), pResult))
        return TRUE;
    return baseResult;
}

void QXCoreSimpleDialog::GetControlText(UINT id, CString& text) const
{
    text.Empty();
    if (id == 0 || m_hWnd == nullptr)
        return;
    if (CWnd* control = GetDlgItem(static_cast<int>(id)))
    {
        std::wstring value;
        control->GetWindowText(value);
        text = CString(value);
    }
}

void QXCoreSimpleDialog::GetControlText(UINT id, String& text) const
{
    CString value;
    GetControlText(id, value);
    text = String(value.GetString());
}

void QXCoreSimpleDialog::SetControlTextFromResource(UINT id, UINT stringId, int a, int b, int c)
{
    if (stringId == 0)
        return;
    CString text;
    if (!text.LoadString(stringId))
        return;
    SetControlText(id, text, a, b, c);
}

void QXCoreSimpleDialog::SetControlText(UINT id, const CString& text, int a, int b, int c)
{
    (void)c;
    if (id == 0 || m_hWnd == nullptr)
        return;
    CWnd* control = GetDlgItem(static_cast<int>(id));
    if (control == nullptr)
        return;
    CString shown = text;
    if (!OnSetControlText(control, id, shown, nullptr, a, b))
        control->SetWindowText(shown.GetString());
}

void QXCoreSimpleDialog::SetControlText(UINT id, const String& text)
{
    SetControlText(id, CString(text.c_str() ? text.c_str() : L""), 0, 0, 0);
}

void QXCoreSimpleDialog::SetControlTextPair(UINT id, const String& text, const wchar_t* second, int a, int b)
{
    if (id == 0 || m_hWnd == nullptr)
        return;
    CWnd* control = GetDlgItem(static_cast<int>(id));
    if (control == nullptr)
        return;
    CString shown(text.c_str() ? text.c_str() : L"");
    if (!OnSetControlText(control, id, shown, second, a, b))
        control->SetWindowText(shown.GetString());
}

BOOL QXCoreSimpleDialog::SetControlTextRaw(UINT id, const wchar_t* text)
{
    if (id == 0 || m_hWnd == nullptr)
        return FALSE;
    CWnd* control = GetDlgItem(static_cast<int>(id));
    if (control == nullptr)
        return FALSE;
    if (reinterpret_cast<uintptr_t>(text) < 0x10000)
    {
        CString loaded;
        if (text != nullptr)
            loaded.LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(text)));
        control->SetWindowText(loaded.GetString());
    }
    else
        control->SetWindowText(text);
    return TRUE;
}

BOOL QXCoreSimpleDialog::SetControlTextNarrow(UINT id, const char* text)
{
    if (id == 0 || m_hWnd == nullptr)
        return FALSE;
    CWnd* control = GetDlgItem(static_cast<int>(id));
    if (control == nullptr)
        return FALSE;
    control->SetWindowText(CString(text ? text : "").GetString());
    return TRUE;
}

void QXCoreSimpleDialog::AppendLabelSuffix(UINT id, const wchar_t* suffix, int a, int b, int c)
{
    if (id == 0 || m_hWnd == nullptr || GetDlgItem(static_cast<int>(id)) == nullptr)
        return;
    CString text;
    GetControlText(id, text);
    const std::wstring& t = text.str();
    const std::wstring s = suffix ? suffix : L"";
    std::wstring result;
    if (!t.empty() && t.back() == L':')
        result = t.substr(0, t.size() - 1) + L"(" + s + L"):";
    else
        result = t + L"(" + s + L")";
    SetControlText(id, CString(result), a, b, c);
}

BOOL QXCoreSimpleDialog::IsBarButtonId(int id)
{
    return (id == 2 || (id >= 5000 && id <= 5013) || id == 32945) ? TRUE : FALSE;
}

void QXCoreSimpleDialog::ShowControl(UINT id, BOOL show, int kind, BOOL withCompanion)
{
    ControlAccess::ShowControl(*this, id, show, kind, withCompanion);
}

void QXCoreSimpleDialog::EnableControl(UINT id, BOOL enable, int kind, BOOL withCompanion)
{
    ControlAccess::EnableControl(*this, id, enable, kind, withCompanion);
}

BOOL QXCoreSimpleDialog::EnableControlAndCompanion(UINT id, BOOL enable, int kind)
{
    CWnd* control = ControlAccess::Find(*this, id);
    if (!control)
        return FALSE;
    CWnd* companion = GetCompanionControl(id, kind, nullptr);
    const BOOL first = control->EnableWindow(enable);
    if (!companion)
        return first;
    const BOOL second = companion->EnableWindow(enable);
    return (first && second) ? TRUE : FALSE;
}

int QXCoreSimpleDialog::EnableFieldObject(UINT id, BOOL enable, BOOL repaint)
{
    CWnd* field = GetFieldObject(id, FALSE);
    if (!field || !field->m_hWnd)
        return 0;
    const int result = field->EnableWindow(enable);
    if (field->IsWindowVisible() && repaint)
        field->InvalidateRect(nullptr, TRUE);
    return result;
}

int QXCoreSimpleDialog::ShowFieldObject(UINT id, int cmdShow)
{
    CWnd* field = GetFieldObject(id, FALSE);
    if (!field || !field->m_hWnd)
        return 0;
    return field->ShowWindow(cmdShow);
}

void QXCoreSimpleDialog::SetControlReadOnly(UINT id, BOOL readOnly, int kind, BOOL withCompanion)
{
    ControlAccess::SetControlReadOnly(*this, id, readOnly, kind, withCompanion);
}

void QXCoreSimpleDialog::FocusControl(UINT id, int selStart, int selEnd, BOOL scrollCaret)
{
    ControlAccess::FocusControl(*this, id, selStart, selEnd, scrollCaret);
}

BOOL QXCoreSimpleDialog::SetControlTextDirect(UINT id, const CString& text)
{
    CWnd* control = ControlAccess::Find(*this, id);
    if (!control)
        return FALSE;
    control->SetWindowText(text.GetString());
    return TRUE;
}

void QXCoreSimpleDialog::SetControlFont(UINT id, HFONT font)
{
    if (CWnd* control = ControlAccess::Find(*this, id))
        control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void QXCoreSimpleDialog::LimitEditText(UINT id, int maxChars)
{
    CWnd* control = ControlAccess::Find(*this, id);
    if (ControlAccess::IsEdit(control))
        control->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
}

void QXCoreSimpleDialog::LimitControlText(UINT id, int maxChars)
{
    if (maxChars <= 0)
        return;
    if (CWnd* control = ControlAccess::Find(*this, id))
        control->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
}

BOOL QXCoreSimpleDialog::IsControlVisible(UINT id) const
{
    CWnd* control = ControlAccess::Find(*this, id);
    return (control && IsWindow(control->m_hWnd) && control->IsWindowVisible()) ? TRUE : FALSE;
}

BOOL QXCoreSimpleDialog::GetControlRect(UINT id, RECT* rect, BOOL inDialog, BOOL enforceRowHeight)
{
    return ControlAccess::GetControlRect(*this, id, rect, inDialog, enforceRowHeight);
}

void QXCoreSimpleDialog::GetDialogRect(RECT* rect, BOOL windowRect, BOOL toClient) const
{
    if (!rect || !m_hWnd)
        return;
    if (windowRect)
        GetWindowRect(rect);
    else
        GetClientRect(rect);
    if (toClient)
        ScreenToClient(rect);
}

void QXCoreSimpleDialog::MoveControl(UINT id, int x, int y, int width, int height, BOOL repaint)
{
    if (CWnd* control = ControlAccess::Find(*this, id))
        control->MoveWindow(x, y, width, height, repaint);
}

void QXCoreSimpleDialog::MoveControlToRect(UINT id, const RECT* rect, BOOL repaint)
{
    if (rect)
        MoveControl(id, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void QXCoreSimpleDialog::CollapseControl(UINT id, BOOL repaint)
{
    ControlAccess::CollapseControl(*this, id, repaint);
}

void QXCoreSimpleDialog::ShiftCompanionGeometry(UINT id, int kind, int delta)
{
    ControlAccess::ShiftCompanionGeometry(*this, id, kind, delta);
}

void QXCoreSimpleDialog::RegisterBitmapStatic(UINT id, UINT imageId)
{
    ControlAccess::RegisterStaticImage(*this, id, imageId, true);
}

void QXCoreSimpleDialog::RegisterIconStatic(UINT id, UINT imageId)
{
    ControlAccess::RegisterStaticImage(*this, id, imageId, false);
}

BOOL QXCoreSimpleDialog::IsBarTemplate(int* templateId, BOOL includeTopBars) const
{
    const int id = static_cast<int>(m_nIDTemplate);
    if (templateId)
        *templateId = id;
    switch (id)
    {
    case 196:
    case 203:
    case 322:
    case 353:
    case 367:
    case 453:
    case 616:
    case 857:
    case 1484:
        return TRUE;
    case 190:
    case 204:
        return includeTopBars ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

BOOL QXCoreSimpleDialog::SetCaptionSlot(int index, const RECT& rect, BOOL shown, BOOL update)
{
    if (index < 0)
        return FALSE;
    const auto i = static_cast<std::size_t>(index);
    if (update && (i >= m_arrBarSlotWidths.size() || i >= m_arrBarSlotVisible.size()))
        return FALSE; // a slot that was never registered is not written
    if (index == 0)
        m_nBarRightEdge = rect.right;
    if (!update)
    {
        if (m_arrBarSlotWidths.size() <= i)
            m_arrBarSlotWidths.resize(i + 1, 0);
        if (m_arrBarSlotVisible.size() <= i)
            m_arrBarSlotVisible.resize(i + 1, 0);
        m_arrBarSlotWidths[i] = rect.right - rect.left;
        m_arrBarSlotVisible[i] = -1;
        return TRUE;
    }
    m_arrBarSlotWidths[i] = rect.right - rect.left;
    m_arrBarSlotVisible[i] = shown ? 1 : 0;
    return TRUE;
}

int QXCoreSimpleDialog::GetFixedSlotRowLeft() const
{
    if (m_arrBarSlotVisible.empty() || m_arrBarSlotVisible.size() != m_arrBarSlotWidths.size())
        return 0;
    int x = m_nBarRightEdge - m_arrBarSlotWidths[0];
    for (std::size_t i = 3; i < m_arrBarSlotWidths.size(); ++i)
        if (i < 4 || i > 7)
            x -= m_nBarButtonGap + m_arrBarSlotWidths[i];
    return x;
}

void QXCoreSimpleDialog::ClipToShownSlots(RECT* rect) const
{
    if (rect == nullptr || m_arrBarSlotVisible.empty() ||
        m_arrBarSlotVisible.size() != m_arrBarSlotWidths.size())
        return;
    int x = 0;
    bool first = true;
    for (std::size_t i = 0; i < m_arrBarSlotVisible.size(); ++i)
    {
        if (m_arrBarSlotVisible[i] != 1)
            continue;
        if (first)
        {
            x = m_nBarRightEdge - m_arrBarSlotWidths[i];
            first = false;
        }
        else
            x -= m_nBarButtonGap + m_arrBarSlotWidths[i];
    }
    if (x != 0)
        rect->right = x;
}

UINT QXCoreSimpleDialog::GetCaptionSlotButtonId(int, int, int index)
{
    return (index >= 1 && index <= 7) ? 61551u + static_cast<UINT>(index) : 61551u;
}

void QXCoreSimpleDialog::AddCaptionIconId(BOOL first, int id)
{
    m_arrCaptionIconIds[first ? 0 : 1].push_back(id);
}

void QXCoreSimpleDialog::ClearCaptionIconIds()
{
    m_arrCaptionIconIds[0].clear();
    m_arrCaptionIconIds[0].shrink_to_fit();
    m_arrCaptionIconIds[1].clear();
    m_arrCaptionIconIds[1].shrink_to_fit();
}

void QXCoreSimpleDialog::RemoveIdFromList(std::vector<int>& list, int id)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == id)
        {
            list.erase(it);
            return;
        }
}

namespace
{
bool IsClickable(HWND window)
{
    const int kind = GetButtonKind(window);
    return kind == 0 || kind == 1 || kind == 11;
}

void SelectAllIfEdit(HWND window)
{
    if (IsWindowOfClass(window, "edit"))
        SendMessageW(window, EM_SETSEL, 0, -1);
}

bool IsDropDownList(HWND combo)
{
    return (GetWindowLongW(combo, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
}
} // namespace

BOOL QXCoreSimpleDialog::HandleEnterKey(const MSG* msg, HWND focus)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || focus == nullptr)
        return FALSE;
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(focus));
    HWND window = focus;
    if (id != 0 && id == m_nEnterJumpFromId)
    {
        if (m_nEnterJumpToId != 0)
        {
            HWND jump = ::GetDlgItem(m_hWnd, static_cast<int>(m_nEnterJumpToId));
            if (m_nEnterJumpToId == m_nEnterJumpFromId && jump)
            {
                ::SetFocus(jump);
                SelectAllIfEdit(jump);
                return TRUE;
            }
            if (jump)
                window = jump;
        }
        else
        {
            HWND bar = ::GetDlgItem(m_hWnd, 5013);
            window = bar ? bar : ::GetDlgItem(m_hWnd, IDCANCEL);
            if (!window)
                window = focus;
        }
    }
    if (id != 0 && id == m_nEnterHookId)
    {
        OnEnterOnHookId();
        return TRUE;
    }
    if (IsWindowOfClass(window, "button"))
    {
        const int kind = GetButtonKind(window);
        if (kind == 0 || kind == 1 || kind == 11)
        {
            ::PostMessageW(window, BM_CLICK, 0, 0);
            return TRUE;
        }
        if (kind == 2 || kind == 3 || kind == 4 || kind == 9)
        {
            if (::SendMessageW(window, BM_GETCHECK, 0, 0) == BST_UNCHECKED)
            {
                ::PostMessageW(window, BM_CLICK, 0, 0);
                return TRUE;
            }
        }
        else
            return FALSE;
    }
    else if (IsWindowOfClass(window, "edit"))
    {
        HWND parent = ::GetParent(window);
        if (IsWindowOfClass(parent, "combobox"))
        {
            if (::SendMessageW(parent, CB_GETDROPPEDSTATE, 0, 0))
                ::SendMessageW(parent, CB_SHOWDROPDOWN, FALSE, 0);
        }
        else if (GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE)
            return FALSE;
    }
    else if (IsWindowOfClass(window, "combobox") && IsDropDownList(window))
    {
        if (!::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0))
        {
            ::SendMessageW(window, CB_SHOWDROPDOWN, TRUE, 0);
            return TRUE;
        }
        ::SendMessageW(window, CB_SHOWDROPDOWN, FALSE, 0);
    }
    HWND next = ::GetNextDlgTabItem(m_hWnd, window, FALSE);
    if (id != 0 && id == m_nEnterNextFromId && m_nEnterNextToId != 0)
        if (HWND chosen = ::GetDlgItem(m_hWnd, static_cast<int>(m_nEnterNextToId)))
            next = chosen;
    if (next == nullptr)
        return FALSE;
    ::SetFocus(next);
    SelectAllIfEdit(next);
    return TRUE;
}

BOOL QXCoreSimpleDialog::HandleNavigationKey(const MSG* msg, HWND focus)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || focus == nullptr)
        return FALSE;
    const WPARAM key = msg->wParam;
    if (key != VK_TAB && key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN)
        return FALSE;
    using namespace KeyboardNavigation;
    if (key == VK_TAB)
    {
        if (!IsWindowOfClass(focus, "systabcontrol32"))
            return FALSE;
        const auto count = static_cast<int>(::SendMessageW(focus, TCM_GETITEMCOUNT, 0, 0));
        const auto current = static_cast<int>(::SendMessageW(focus, TCM_GETCURSEL, 0, 0));
        const int next = current + 1 >= count ? 0 : current + 1;
        if (next == current)
            return FALSE;
        ::SendMessageW(focus, TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
        NMHDR header{focus, static_cast<UINT_PTR>(::GetDlgCtrlID(focus)), static_cast<UINT>(-552)};
        ::SendMessageW(m_hWnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        header.code = static_cast<UINT>(-551);
        ::SendMessageW(m_hWnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        return TRUE;
    }
    const bool vertical = key == VK_UP || key == VK_DOWN;
    const bool backward = key == VK_UP || key == VK_LEFT;
    if (IsWindowOfClass(focus, "edit"))
    {
        if (!vertical)
            return FALSE; // the edit moves its caret
        if (GetWindowLongW(focus, GWL_STYLE) & ES_MULTILINE)
        {
            DWORD start = 0;
            ::SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
            const auto line = static_cast<int>(::SendMessageW(focus, EM_LINEFROMCHAR, start, 0));
            const auto lines = static_cast<int>(::SendMessageW(focus, EM_GETLINECOUNT, 0, 0));
            if ((backward && line > 0) || (!backward && line < lines - 1))
                return FALSE;
        }
        return MoveFocus(m_hWnd, focus, backward) ? TRUE : FALSE;
    }
    if (IsWindowOfClass(focus, "combobox"))
    {
        if (!IsDropDownList(focus))
            return CDialog::PreTranslateMessage(const_cast<MSG*>(msg));
        if (vertical)
        {
            MoveComboSelection(focus, backward ? -1 : 1);
            return TRUE;
        }
        if (::SendMessageW(focus, CB_GETDROPPEDSTATE, 0, 0))
        {
            ::SendMessageW(focus, CB_SHOWDROPDOWN, FALSE, 0);
            return TRUE;
        }
        return MoveFocus(m_hWnd, focus, backward) ? TRUE : FALSE;
    }
    if (IsWindowOfClass(focus, "listbox"))
    {
        if (vertical && MoveListBoxSelection(focus, backward ? -1 : 1))
            return TRUE;
        return MoveFocus(m_hWnd, focus, vertical ? false : backward) ? TRUE : FALSE;
    }
    if (IsWindowOfClass(focus, "systreeview32") && vertical)
        return CDialog::PreTranslateMessage(const_cast<MSG*>(msg));
    return MoveFocus(m_hWnd, focus, backward) ? TRUE : FALSE;
}

BOOL QXCoreSimpleDialog::HandleEscapeKey(const MSG* msg, HWND focus)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || msg->wParam != VK_ESCAPE || focus == nullptr)
        return FALSE;
    if (IsDialogKind(2) || IsDialogKind(1))
        return FALSE;
    HWND target = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (!target)
        target = ::GetDlgItem(m_hWnd, 5013);
    if (!target)
        target = focus;
    if (!IsWindowOfClass(target, "button") || !IsClickable(target))
        return FALSE;
    if (!m_bEscapeLocked)
        ::PostMessageW(target, BM_CLICK, 0, 0);
    return TRUE;
}
