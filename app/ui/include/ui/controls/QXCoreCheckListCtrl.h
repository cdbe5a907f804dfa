#pragma once
// The list of check boxes of choice lists: one column, a check box before
// each text. A tap on an item's text toggles its box exactly once, as a tap
// on the box does. Items may carry the id of their resource text as data,
// by which screens find, check and replace them.
#include <platform/controls/ListView.h>
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>

class QXCoreCheckListCtrl : public CListCtrl
{
public:
    QXCoreCheckListCtrl();

    void AddCheckColumn(int width);
    LRESULT AutoSizeFirstColumn();
    int AddItem(const CString& text, BOOL checked);
    int AddItemFromResource(UINT id, BOOL checked);
    int ReplaceItemFromResource(UINT id, BOOL checked);
    int FindItemByData(DWORD data);
    DWORD GetItemDataAt(int index);
    BOOL DeleteItem(int index);
    BOOL DeleteCheckItem(int index) { return DeleteItem(index); }
    LRESULT SetCheck(int index, BOOL checked);
    int GetCheck(int index);
    void SetCheckAt(int index, BOOL checked);
    void SetCheckByData(DWORD data, BOOL checked);
    int GetCheckAt(int index, int* checked);
    int GetCheckByData(DWORD data, int* checked);
    BOOL IsPenOnItemLabel();

    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    BOOL OnClickItem(NMHDR* header, LRESULT* result);
    void OnItemChanging(NMHDR* header, LRESULT* result);
    BOOL OnItemChanged(NMHDR* header, LRESULT* result);
    void OnReflectedNotify50(NMHDR* header, LRESULT* result);

    int m_click_toggled = 0;
    LVCOLUMNW m_column{};
    LVITEMW m_item{};
    int m_item_count = 0;
    int m_size_a = 1, m_size_b = 1, m_size_c = 1;

protected:
    int Insert(int index, const CString& text, DWORD data, BOOL checked);
    void Select(int index);
    bool ClickToggledChange(const NMHDR* header) const;

    DECLARE_MESSAGE_MAP()
};
