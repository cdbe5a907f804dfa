#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/CommonControls.h>
#include <ui/controls/QXCoreCheckListCtrl.h>

BEGIN_MESSAGE_MAP(QXCoreCheckListCtrl, CListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_NOTIFY_REFLECT_EX(NM_CLICK, &QXCoreCheckListCtrl::OnClickItem)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, &QXCoreCheckListCtrl::OnItemChanging)
ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, &QXCoreCheckListCtrl::OnItemChanged)
ON_NOTIFY_REFLECT(static_cast<UINT>(-50), &QXCoreCheckListCtrl::OnReflectedNotify50)
END_MESSAGE_MAP()

QXCoreCheckListCtrl::QXCoreCheckListCtrl() = default;

void QXCoreCheckListCtrl::AddCheckColumn(int width)
{
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    m_column = LVCOLUMNW{};
    m_column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_column.fmt = LVCFMT_CENTER;
    m_column.cx = width;
    m_column.pszText = const_cast<LPWSTR>(L"");
    m_column.iSubItem = 0;
    m_item.mask = LVIF_TEXT | LVIF_IMAGE;
    m_item.iSubItem = 0;
    SendMessage(LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&m_column));
}

LRESULT QXCoreCheckListCtrl::AutoSizeFirstColumn()
{
    return SendMessage(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(0xFFFF, 0));
}

int QXCoreCheckListCtrl::Insert(int index, const CString& text, DWORD data, BOOL checked)
{
    wchar_t buffer[256];
    const int length = text.GetLength() < 255 ? text.GetLength() : 255;
    for (int i = 0; i < length; ++i)
        buffer[i] = text[i];
    buffer[length] = 0;
    m_item.iItem = index;
    m_item.pszText = buffer;
    const auto inserted =
        static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&m_item)));
    m_item.pszText = nullptr;
    if (inserted >= 0)
        SetItemData(inserted, data);
    SetCheck(index, checked);
    if (inserted >= 0)
        ++m_item_count;
    return inserted;
}

int QXCoreCheckListCtrl::AddItem(const CString& text, BOOL checked)
{
    return Insert(m_item_count, text, 0, checked);
}

int QXCoreCheckListCtrl::AddItemFromResource(UINT id, BOOL checked)
{
    CString text;
    text.LoadString(id);
    return Insert(m_item_count, text, id, checked);
}

int QXCoreCheckListCtrl::ReplaceItemFromResource(UINT id, BOOL checked)
{
    const int index = FindItemByData(id);
    if (index == -1)
        return -1;
    DeleteItem(index);
    CString text;
    text.LoadString(id);
    return Insert(index, text, id, checked);
}

int QXCoreCheckListCtrl::FindItemByData(DWORD data)
{
    for (int i = 0; i < m_item_count; ++i)
        if (static_cast<DWORD>(GetItemData(i)) == data)
            return i;
    return -1;
}

DWORD QXCoreCheckListCtrl::GetItemDataAt(int index)
{
    if (index < 0 || index >= m_item_count)
        return 0;
    return static_cast<DWORD>(GetItemData(index));
}

BOOL QXCoreCheckListCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= m_item_count)
        return FALSE;
    if (!SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)))
        return FALSE;
    --m_item_count;
    return TRUE;
}

LRESULT QXCoreCheckListCtrl::SetCheck(int index, BOOL checked)
{
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = static_cast<UINT>((checked ? 2 : 1) << 12);
    return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

int QXCoreCheckListCtrl::GetCheck(int index)
{
    if (index < 0 || index >= m_item_count)
        return 0;
    return static_cast<int>((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12)) - 1;
}

void QXCoreCheckListCtrl::Select(int index)
{
    SetItemState(index, LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED);
}

void QXCoreCheckListCtrl::SetCheckAt(int index, BOOL checked)
{
    if (index == -1)
        return;
    Select(index);
    SetCheck(index, checked);
}

void QXCoreCheckListCtrl::SetCheckByData(DWORD data, BOOL checked)
{
    const int index = FindItemByData(data);
    if (index == -1)
        return;
    Select(index);
    SetCheck(index, checked);
}

int QXCoreCheckListCtrl::GetCheckAt(int index, int* checked)
{
    const int on = GetCheck(index) > 0 ? 1 : 0;
    if (checked)
        *checked = on;
    return on;
}

int QXCoreCheckListCtrl::GetCheckByData(DWORD data, int* checked)
{
    const int index = FindItemByData(data);
    if (index == -1)
        return -1;
    return GetCheckAt(index, checked);
}

BOOL QXCoreCheckListCtrl::IsPenOnItemLabel()
{
    const DWORD pos = ::GetMessagePos();
    LVHITTESTINFO info{};
    info.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    ::ScreenToClient(m_hWnd, &info.pt);
    const auto item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    return item >= 0 && (info.flags & LVHT_ONITEMLABEL) ? TRUE : FALSE;
}

void QXCoreCheckListCtrl::OnLButtonDown(UINT flags, POINT point)
{
    CListCtrl::OnLButtonDown(flags, point);
    m_click_toggled = 0;
}

void QXCoreCheckListCtrl::OnLButtonUp(UINT flags, POINT point)
{
    // Where the tap is reported at the release, the tap is over only here:
    // a toggle refused later would belong to another tap.
    CListCtrl::OnLButtonUp(flags, point);
    m_click_toggled = 0;
}

BOOL QXCoreCheckListCtrl::OnClickItem(NMHDR*, LRESULT*)
{
    const DWORD pos = ::GetMessagePos();
    LVHITTESTINFO info{};
    info.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    ::ScreenToClient(m_hWnd, &info.pt);
    const auto item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (item < 0)
        return FALSE;
    if (info.flags & LVHT_ONITEMLABEL)
    {
        Select(item);
        SetCheck(item, GetCheck(item) ? FALSE : TRUE);
        m_click_toggled = 1;
    }
    else if (info.flags & LVHT_ONITEMSTATEICON)
        Select(item);
    return FALSE;
}

bool QXCoreCheckListCtrl::ClickToggledChange(const NMHDR* header) const
{
    if (header == nullptr)
        return false;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    return (change->uChanged & LVIF_STATE) && change->uOldState != 0 && (change->uNewState & 0xF000) &&
           m_click_toggled == 1;
}

void QXCoreCheckListCtrl::OnItemChanging(NMHDR* header, LRESULT* result)
{
    if (ClickToggledChange(header))
    {
        *result = TRUE; // the list view's own toggle of the same tap
        m_click_toggled = 0;
    }
    else
        *result = 0;
}

BOOL QXCoreCheckListCtrl::OnItemChanged(NMHDR* header, LRESULT* result)
{
    if (ClickToggledChange(header))
        m_click_toggled = 0;
    *result = 0;
    return FALSE;
}

void QXCoreCheckListCtrl::OnReflectedNotify50(NMHDR*, LRESULT* result)
{
    *result = 1;
}
