#include <map>
#include <memory>
#include <platform/framework/Controls.h>
#include <platform/framework/Menu.h>
#include <vector>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CImageList, CObject)
IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace
{
BOOL MakeControl(CWnd& wnd, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                 UINT id)
{
    RegisterControlClasses();
    return wnd.CreateEx(0, className, text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)));
}

// Reads a text through a length message and a copy message, sized by the
// length the control reports, so a long row is never cut or overrun.
CString ReadRowText(HWND window, UINT lengthMessage, UINT textMessage, int index)
{
    LRESULT length = SendMessageW(window, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return CString();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT got = SendMessageW(window, textMessage, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(buffer.data()));
    if (got < 0)
        return CString();
    return CString(buffer.data());
}
} // namespace

CString AfxGetWindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return CString(buffer.data());
}

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, WC_STATIC, text, style, rect, parent, id);
}

BOOL CButton::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, WC_BUTTON, text, style, rect, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, WC_EDIT, L"", style, rect, parent, id);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, WC_COMBOBOX, L"", style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text)
{
    text = ReadRowText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, WC_LISTBOX, L"", style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const
{
    text = ReadRowText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, index);
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, WC_LISTVIEW, L"", style, rect, parent, id);
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text ? text : L"");
    item.iImage = image;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text)
{
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPWSTR>(text ? text : L"");
    return static_cast<BOOL>(
        Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    // The control copies at most the buffer; grow it until the text fits.
    for (int size = 256; size <= (1 << 20); size *= 4)
    {
        std::vector<wchar_t> buffer(static_cast<std::size_t>(size), L'\0');
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = buffer.data();
        item.cchTextMax = size;
        LRESULT n = Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        if (n < size - 1)
            return CString(buffer.data());
    }
    return CString();
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(
        Send(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int first = GetNextItem(-1, LVNI_SELECTED);
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(first) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    int row = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    int next = GetNextItem(row, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(next) + 1);
    return row;
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem)
{
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_TEXT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
    col.fmt = format;
    col.cx = width;
    col.pszText = const_cast<LPWSTR>(heading ? heading : L"");
    col.iSubItem = subItem;
    return static_cast<int>(
        Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col)));
}

BOOL CListCtrl::GetItemRect(int index, RECT* rect, UINT code) const
{
    if (!rect)
        return FALSE;
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(
        Send(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which)
{
    (void)Send(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
               reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
    // The previous list is the caller's own object; no temporary is made.
    return nullptr;
}

CEdit* CListCtrl::EditorObject(HWND edit) const
{
    // The list's own object names the editor while it is open; it lets go
    // of a closed one first (the control destroys its editor itself).
    if (m_edit.m_hWnd && m_edit.m_hWnd != edit)
        m_edit.Detach();
    if (!edit || !IsWindow(edit))
        return nullptr;
    if (!m_edit.m_hWnd)
        m_edit.Attach(edit);
    return &m_edit;
}

CEdit* CListCtrl::EditLabel(int index)
{
    return EditorObject(reinterpret_cast<HWND>(Send(LVM_EDITLABELW, static_cast<WPARAM>(index))));
}

CEdit* CListCtrl::GetEditControl() const
{
    return EditorObject(reinterpret_cast<HWND>(Send(LVM_GETEDITCONTROL)));
}

int CListCtrl::HitTest(POINT point, UINT* flags) const
{
    LVHITTESTINFO info{};
    info.pt = point;
    int row = static_cast<int>(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (flags)
        *flags = info.flags;
    return row;
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, WC_TABCONTROL, L"", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, LPCWSTR text)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(text ? text : L"");
    return static_cast<LONG>(
        SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CImageList* CTabCtrl::SetImageList(CImageList* list)
{
    SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
    return nullptr;
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, PROGRESS_CLASS, L"", style, rect, parent, id);
}

void CProgressCtrl::GetRange(int& low, int& high)
{
    PBRANGE range{};
    SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    low = range.iLow;
    high = range.iHigh;
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return MakeControl(*this, UPDOWN_CLASS, L"", style, rect, parent, id);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->GetSafeHwnd() : nullptr))));
}

// ---- CImageList -------------------------------------------------------------------

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    if (!list || m_hImageList)
        return FALSE;
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    BOOL ok = ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return ok;
}

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    if (!m_hImageList || !image)
        return -1;
    return ImageList_Add(m_hImageList, *image, mask ? HBITMAP(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask)
{
    if (!m_hImageList || !image)
        return -1;
    return ImageList_AddMasked(m_hImageList, *image, mask);
}

// ---- CMenu ------------------------------------------------------------------------

namespace
{
thread_local std::map<HMENU, std::unique_ptr<CMenu>> t_tempMenus;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    auto& slot = t_tempMenus[menu];
    if (!slot)
    {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

void CMenu::DeleteTempMap()
{
    for (auto& entry : t_tempMenus)
        entry.second->m_hMenu = nullptr;
    t_tempMenus.clear();
}

BOOL CMenu::Attach(HMENU menu)
{
    if (!menu || m_hMenu)
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // A temporary object does not own its menu.
    auto found = t_tempMenus.find(m_hMenu);
    if (found != t_tempMenus.end() && found->second.get() == this)
        return FALSE;
    BOOL ok = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return ok;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    int got = ::GetMenuStringW(m_hMenu, item, buffer.data(), static_cast<int>(buffer.size()), flags);
    text = CString(buffer.data());
    return got;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}
