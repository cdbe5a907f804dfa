#include <cwctype>
#include <platform/controls/Button.h>
#include <platform/controls/Edit.h>
#include <platform/controls/TabControl.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/layout/ScreenPlacement.h>
#include <ui/sheet/CPropertySheetCE.h>

IMPLEMENT_DYNCREATE(CPropertySheetCE, CSimpleDialog)

namespace
{
// Bottom buttons of each sheet type that are hidden.
std::vector<UINT> HiddenButtons(int type)
{
    switch (type)
    {
    case 1:
        return {5004, 5000, 5001};
    case 3:
        return {5001};
    case 4:
        return {};
    default:
        return {5000, 5001};
    }
}

bool Counts(HWND dialog, UINT id)
{
    HWND button = ::GetDlgItem(dialog, static_cast<int>(id));
    return button != nullptr && ::IsWindowVisible(button) && ::IsWindowEnabled(button);
}

bool IsFocusable(HWND window)
{
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    return ::IsWindowVisible(window) && ::IsWindowEnabled(window) && (style & WS_TABSTOP) != 0;
}

int ParseNumber(const CString& text)
{
    const wchar_t* p = text.GetString();
    if (p == nullptr || *p == L'\0')
        return -1;
    int value = 0;
    for (; *p != L'\0' && *p != L'|'; ++p)
    {
        if (*p < L'0' || *p > L'9' || value > 100000000)
            return -1;
        value = value * 10 + (*p - L'0');
    }
    return value;
}
} // namespace

CPropertySheetCE::CPropertySheetCE() : CSimpleDialog(kTemplateId, nullptr)
{
    Construct(CString(), 2, 0);
}

CPropertySheetCE::CPropertySheetCE(const CString& caption, CWnd* parent, int type, int tabOption)
    : CSimpleDialog(kTemplateId, parent)
{
    Construct(caption, type, tabOption);
}

void CPropertySheetCE::Construct(const CString& caption, int type, int tabOption)
{
    m_strSheetCaption = caption;
    m_nPageCount = 0;
    m_nActivePage = 0;
    m_nType = (type == 1 || type == 3 || type == 4) ? type : 2;
    m_nTabOption = tabOption == 1 ? 1 : 0;
    m_nInitialPage = -1;
    m_nFocusMode = 1;
    RegisterNotifyHandler(kTabControlId, TCN_SELCHANGING,
                          m_selChanging.Bind(this, TCN_SELCHANGING, &CPropertySheetCE::OnTabSelChanging));
    RegisterNotifyHandler(kTabControlId, TCN_SELCHANGE,
                          m_selChange.Bind(this, TCN_SELCHANGE, &CPropertySheetCE::OnTabSelChange));
}

CPropertySheetCE::~CPropertySheetCE()
{
    if (!m_bCleanedUp)
        Cleanup(FALSE);
}

BOOL CPropertySheetCE::AddPage(const CString& caption, CSimplePropertyPage* page, int value, void* pointer)
{
    if (page == nullptr || m_nPageCount >= kMaxPages)
        return FALSE;
    if (static_cast<int>(m_pages.size()) <= m_nPageCount)
        m_pages.resize(static_cast<size_t>(m_nPageCount) + 1, nullptr);
    m_pages[static_cast<size_t>(m_nPageCount)] = page;
    CString trimmed = caption;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return FALSE;
    m_captions.resize(static_cast<size_t>(m_nPageCount) + 1);
    m_captions[static_cast<size_t>(m_nPageCount)] = trimmed;
    if (!m_pPageValues)
        m_pPageValues = std::make_unique<std::vector<int>>();
    if (!m_pPagePointers)
        m_pPagePointers = std::make_unique<std::vector<void*>>();
    m_pPageValues->resize(static_cast<size_t>(m_nPageCount) + 1, 0);
    m_pPagePointers->resize(static_cast<size_t>(m_nPageCount) + 1, nullptr);
    (*m_pPageValues)[static_cast<size_t>(m_nPageCount)] = value;
    (*m_pPagePointers)[static_cast<size_t>(m_nPageCount)] = pointer;
    ++m_nPageCount;
    return TRUE;
}

BOOL CPropertySheetCE::AddPage(UINT captionId, CSimplePropertyPage* page, int value, void* pointer)
{
    CString caption;
    caption.LoadString(captionId);
    return AddPage(caption, page, value, pointer);
}

BOOL CPropertySheetCE::InsertPage(int index, const CString& caption, CSimplePropertyPage* page)
{
    if (index < 0 || index > m_nPageCount || page == nullptr)
        return FALSE;
    m_pages.resize(static_cast<size_t>(m_nPageCount));
    m_captions.resize(static_cast<size_t>(m_nPageCount));
    m_pages.insert(m_pages.begin() + index, page);
    m_captions.insert(m_captions.begin() + index, caption);
    ++m_nPageCount;
    if (HWND tabs = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, kTabControlId) : nullptr)
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        CString text = caption;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        if (::IsWindowVisible(tabs))
            ::InvalidateRect(tabs, nullptr, TRUE);
    }
    if (index <= m_nActivePage && m_nPageCount > 1)
        ++m_nActivePage;
    return TRUE;
}

void CPropertySheetCE::Cleanup(BOOL destroyPages)
{
    HWND tabs = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, kTabControlId) : nullptr;
    m_captions.clear();
    m_pPageValues.reset();
    m_pPagePointers.reset();
    if (destroyPages)
    {
        for (CSimplePropertyPage* page : m_pages)
            if (page != nullptr && page->m_hWnd != nullptr && ::IsWindow(page->m_hWnd))
                page->DestroyWindow();
        m_pages.clear();
        m_nPageCount = 0;
        if (tabs != nullptr)
            ::SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
    }
    m_pWidenMap.reset();
    m_bCleanedUp = 1;
}

void CPropertySheetCE::RefreshCaption(UINT stringId)
{
    CString text;
    if (stringId != 0 && text.LoadString(stringId))
        SetCaptionText(text, FALSE, FALSE);
    else
        SetCaptionText(m_strSheetCaption, FALSE, FALSE);
}

BOOL CPropertySheetCE::InitSheet(int captionValue1, int captionValue2, int captionFlags)
{
    StoreCaptionArguments(captionValue1, captionValue2, captionFlags);
    return CPropertySheetCE::OnInitDialog();
}

CSimplePropertyPage* CPropertySheetCE::GetPage(int index) const
{
    if (index < 0 || index >= m_nPageCount || index >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

BOOL CPropertySheetCE::OnInitDialog()
{
    if (m_strSheetCaption.IsEmpty())
        m_strSheetCaption = L" ";
    if (m_bMenuCommand)
        AddMenuCommand(1850, 33098, 4457, 0);
    InitDialogWithTitleText(m_strSheetCaption, 0, 0, m_nBarFlags);
    PlaceBelowTopBar(m_hWnd, false, false, false);

    // The page area: under the tabs, above the bottom buttons.
    RECT client{};
    GetClientRect(&client);
    m_rcPageArea = client;
    if (HWND tabs = ::GetDlgItem(m_hWnd, kTabControlId))
    {
        RECT r{};
        ::GetWindowRect(tabs, &r);
        ScreenToClient(&r);
        m_rcPageArea.top = r.bottom;
    }
    if (HWND ok = ::GetDlgItem(m_hWnd, 5005))
    {
        RECT r{};
        ::GetWindowRect(ok, &r);
        ScreenToClient(&r);
        if (r.top > m_rcPageArea.top)
            m_rcPageArea.bottom = r.top - GetDisplayMetrics().Unit();
    }
    for (UINT id : HiddenButtons(m_nType))
        ShowControl(id, FALSE);

    HWND tabs = ::GetDlgItem(m_hWnd, kTabControlId);
    if (m_nPageCount > 0)
    {
        for (int i = 0; i < m_nPageCount; ++i)
        {
            CSimplePropertyPage* page = GetPage(i);
            if (page == nullptr || page->m_hWnd != nullptr)
                continue;
            if (page->Create(page->m_nIDTemplate, this))
            {
                page->MoveWindow(m_rcPageArea.left, m_rcPageArea.top, m_rcPageArea.right - m_rcPageArea.left,
                                 m_rcPageArea.bottom - m_rcPageArea.top, FALSE);
                page->ShowWindow(SW_HIDE);
            }
        }
        if (tabs != nullptr)
        {
            ::SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
            for (int i = 0; i < m_nPageCount && i < static_cast<int>(m_captions.size()); ++i)
            {
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = const_cast<LPWSTR>(m_captions[static_cast<size_t>(i)].GetString());
                ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            }
        }
    }
    if (m_nInitialPage >= 0)
        m_nActivePage = m_nInitialPage;

    BOOL pageTookFocus = FALSE;
    if (m_nActivePage >= 0 && m_nActivePage < m_nPageCount)
    {
        if (m_nFocusMode != 0 && tabs != nullptr)
            ::SetFocus(tabs);
        if (tabs != nullptr)
            ::SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(m_nActivePage), 0);
        SetActivePage(m_nActivePage);
        if (m_nFocusMode != 0 && !m_bSkipFocusOnce)
        {
            HWND before = ::GetFocus();
            FocusActivePage();
            pageTookFocus = ::GetFocus() != before && ::GetFocus() != tabs;
        }
    }
    ApplyControlWidening();
    const int excluded[] = {static_cast<int>(kTabControlId)};
    FitBarToDialog(m_hWnd, excluded, 1, 0, kTemplateId);
    if (CSimplePropertyPage* first = GetPage(0); first != nullptr && first->m_hWnd != nullptr)
    {
        first->GetWindowRect(&m_rcFirstPage);
        ScreenToClient(&m_rcFirstPage);
    }
    for (int i = 0; i < m_nPageCount; ++i)
    {
        CSimplePropertyPage* page = GetPage(i);
        if (page == nullptr || page->m_hWnd == nullptr)
            continue;
        for (size_t g = 0; g + 3 < m_controlShifts.size(); g += 4)
        {
            if (static_cast<UINT>(m_controlShifts[g]) != page->m_nIDTemplate)
                break;
            page->ShiftAllControls(static_cast<UINT>(m_controlShifts[g + 1]),
                                   static_cast<UINT>(m_controlShifts[g + 2]), m_controlShifts[g + 3], FALSE);
        }
    }
    BOOL result = TRUE;
    if (m_nFocusMode == 0 || pageTookFocus)
        result = FALSE;
    if (m_bSkipFocusOnce)
    {
        m_bSkipFocusOnce = 0;
        result = FALSE;
    }
    SetActiveWindow();
    FitToScreen();
    FinishInitDialog();
    m_dwLastClickTick = GetMessageClockTicks();
    return result;
}

void CPropertySheetCE::ApplyControlWidening()
{
    if (!m_pWidenMap)
        return;
    const int s = GetDisplayMetrics().Unit();
    for (const auto& [key, value] : *m_pWidenMap)
    {
        const int index = ParseNumber(key);
        CSimplePropertyPage* page = index >= 0 && index < m_nPageCount ? GetPage(index) : nullptr;
        if (page == nullptr || page->m_hWnd == nullptr)
            continue;
        const int id = ParseNumber(value);
        CWnd* control = id > 0 ? page->GetDlgItem(id) : nullptr;
        if (control == nullptr)
            continue;
        RECT pageRect{}, rect{};
        page->GetWindowRect(&pageRect);
        control->GetWindowRect(&rect);
        const int width = pageRect.right - 3 * s - rect.left;
        POINT origin{rect.left, rect.top};
        page->ScreenToClient(&origin);
        if (width > 0)
            control->MoveWindow(origin.x, origin.y, width, rect.bottom - rect.top, TRUE);
    }
}

BOOL CPropertySheetCE::SetActivePage(int index)
{
    CSimplePropertyPage* shown = GetPage(index);
    if (shown == nullptr)
        return FALSE;
    for (int i = 0; i < m_nPageCount; ++i)
        if (CSimplePropertyPage* page = GetPage(i); page != nullptr && page->m_hWnd != nullptr && i != index)
            page->ShowWindow(SW_HIDE);
    m_nActivePage = index;
    if (shown->m_hWnd != nullptr)
    {
        shown->ShowWindow(SW_SHOW);
        shown->OnSetActive();
    }
    if (HWND tabs = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, kTabControlId) : nullptr)
        ::SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return TRUE;
}

void CPropertySheetCE::FocusActivePage()
{
    CSimplePropertyPage* page = GetPage(m_nActivePage);
    if (page != nullptr && page->m_hWnd != nullptr)
        for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            if (IsFocusable(child))
            {
                ::SetFocus(child);
                wchar_t className[16] = {};
                ::GetClassNameW(child, className, 16);
                if (std::wstring(className) == L"Edit" || std::wstring(className) == L"edit")
                    ::SendMessageW(child, EM_SETSEL, 0, 100);
                return;
            }
    if (HWND tabs = ::GetDlgItem(m_hWnd, kTabControlId))
    {
        ::SetFocus(tabs);
        ::SendMessageW(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(m_nActivePage), 0);
    }
}

int CPropertySheetCE::NavigatePages(int direction)
{
    if (m_nPageCount <= 0)
        return 0;
    int next = m_nActivePage + (direction == 255 ? -1 : 1);
    if (next < 0)
        next = m_nPageCount - 1;
    if (next >= m_nPageCount)
        next = 0;
    SetActivePage(next);
    return 1;
}

void CPropertySheetCE::OnTabSelChanging(NMHDR* header, LRESULT* result)
{
    (void)header;
    // A page that refuses to be left keeps the tab.
    CSimplePropertyPage* page = GetPage(m_nActivePage);
    if (result)
        *result = (page != nullptr && page->m_hWnd != nullptr && !page->OnKillActive()) ? 1 : 0;
}

void CPropertySheetCE::OnTabSelChange(NMHDR* header, LRESULT* result)
{
    (void)result;
    if (header == nullptr)
        return;
    const int index = static_cast<int>(::SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0));
    SetActivePage(index);
}

BOOL CPropertySheetCE::MoveAlongBottomButtons(UINT key, HWND focus)
{
    const int id = ::GetDlgCtrlID(focus);
    if (::GetParent(focus) != m_hWnd)
        return FALSE;
    std::vector<UINT> order;
    const bool forward = key == VK_TAB || key == VK_RIGHT;
    switch (id)
    {
    case 5001:
        order = forward ? std::vector<UINT>{5000, 5004, 5005} : std::vector<UINT>{5005};
        break;
    case 5000:
        order = forward ? std::vector<UINT>{5004, 5005} : std::vector<UINT>{5001, 5005};
        break;
    case 5004:
        order = forward ? std::vector<UINT>{5005} : std::vector<UINT>{5000, 5001, 5005};
        break;
    case 5005:
        order = forward ? std::vector<UINT>{5001, 5000, 5004} : std::vector<UINT>{5004, 5000, 5001};
        break;
    default:
        return FALSE;
    }
    for (UINT target : order)
        if (Counts(m_hWnd, target))
        {
            FocusControl(target);
            return TRUE;
        }
    return FALSE;
}

BOOL CPropertySheetCE::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || m_hWnd == nullptr)
        return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F11)
        return CSimpleDialog::PreTranslateMessage(msg);
    if (msg->message == WM_SYSKEYDOWN)
    {
        // Alt with a letter presses the control whose text carries that mnemonic.
        const wchar_t letter = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(msg->wParam)));
        const std::wstring mnemonic = std::wstring(L"&") + letter;
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            wchar_t text[64] = {};
            ::GetWindowTextW(child, text, 64);
            std::wstring upper(text);
            for (wchar_t& c : upper)
                c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
            if (upper.find(mnemonic) != std::wstring::npos && ::IsWindowVisible(child) && ::IsWindowEnabled(child))
            {
                ::PostMessageW(child, BM_CLICK, 0, 0);
                return TRUE;
            }
        }
    }
    HWND focus = ::GetFocus();
    if (m_nFocusMode == 2)
    {
        if (msg->message != WM_KEYDOWN)
            return CSimpleDialog::PreTranslateMessage(msg);
        if (msg->wParam == VK_TAB || msg->wParam == VK_DOWN)
        {
            FocusActivePage();
            return TRUE;
        }
    }
    if (msg->message == WM_KEYDOWN && focus != nullptr && (focus == m_hWnd || ::IsChild(m_hWnd, focus)))
    {
        switch (msg->wParam)
        {
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
            if (MoveAlongBottomButtons(static_cast<UINT>(msg->wParam), focus))
                return TRUE;
            break;
        case VK_ESCAPE:
            OnCancel();
            return TRUE;
        case VK_UP:
        case VK_DOWN:
            if (::GetParent(focus) == m_hWnd)
            {
                FocusActivePage();
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return CSimpleDialog::PreTranslateMessage(msg);
}
