#pragma once
// CImageList: the framework's owner of one image list of the drawing layer;
// the list is destroyed with the object unless Detach takes it back.
#include <platform/framework/GdiObject.h>

class CImageList : public CObject
{
    DECLARE_DYNAMIC(CImageList)

public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    // The index of the first image added, -1 on failure.
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask);
    int Add(HICON icon) { return m_hImageList ? ImageList_AddIcon(m_hImageList, icon) : -1; }
    BOOL Remove(int index) { return m_hImageList && ImageList_Remove(m_hImageList, index); }
    COLORREF SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }
    BOOL Draw(HDC hdc, int index, POINT at, UINT style)
    {
        return m_hImageList && ImageList_Draw(m_hImageList, index, hdc, at.x, at.y, style);
    }
    HICON ExtractIcon(int index)
    {
        return m_hImageList ? ImageList_GetIcon(m_hImageList, index, 0) : nullptr;
    }
};
