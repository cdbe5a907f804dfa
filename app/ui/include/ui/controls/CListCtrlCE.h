#pragma once
// The program's list control: the core list with its image lists filled
// from icon ids or from a bitmap strip stretched to the screen density.
#include <memory>
#include <ui/controls/QXCoreListCtrl.h>

class CListCtrlCE : public QXCoreListCtrl
{
public:
    CListCtrlCE();
    ~CListCtrlCE() override;

    // Fills the item-icon list from the non-zero ids, creating it at
    // size by size (16 scaled when size is not positive). Returns the icon
    // width used when the list was created here, else 0. When no icon is
    // added the list is released.
    int SetItemIcons(const UINT* iconIds, int count, int size);
    // The same for the small images, which then become the list view's
    // small image list.
    void SetSmallIcons(const UINT* iconIds, int count);
    // The standard status icons of the program's lists.
    void SetDefaultSmallIcons();
    // The small images from a bitmap strip, stretched first on dense
    // screens.
    void SetSmallImagesFromBitmap(UINT bitmapId, int imageWidth, int grow, COLORREF maskColour);
    // Gives the list view list as its image list of kind which
    // (LVSIL_SMALL for the small images); returns the one it had before.
    HIMAGELIST AttachImageList(CImageList* list, int which);

    CImageList* GetItemIcons() const { return m_pItemIcons.get(); }
    CImageList* GetSmallImages() const { return m_pSmallImages.get(); }
    int GetItemIconCount() const { return m_nItemIconCount; }

private:
    std::unique_ptr<CImageList> m_pItemIcons;
    std::unique_ptr<CImageList> m_pSmallImages;
    int m_nItemIconCount = 0;
};
