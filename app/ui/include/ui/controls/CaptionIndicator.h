#pragma once
// A small icon at one end of a screen's caption bar: its icons, the side it
// is laid out from and its visibility state (see CaptionItemVisibility.h).
#include <platform/framework/Controls.h>
#include <platform/framework/ImageList.h>
#include <vector>

class CaptionIndicator : public CStatic
{
public:
    CaptionIndicator(int width, int height);

    // Takes the icon lists (at most 16 each) and builds the image list from
    // the first list's icons after the first, at the indicator's size.
    void SetIcons(const int* iconIds, int count, const int* iconIds2, int count2, int period, int extra);
    BOOL HasIcons() const { return m_bHasIcons; }

    std::vector<int> m_arrIcons;
    std::vector<int> m_arrIcons2;
    CImageList m_imageList;
    RECT m_rect{0, 0, 0, 0};
    int m_nPeriod = 500;
    int m_nExtra = 0;
    // 1: laid out from the right end leftwards, -1: from the left end
    // rightwards, 0: not laid out.
    int m_nSide = 0;
    int m_nVisibility = 1;
    BOOL m_bPendingMove = FALSE;
    BOOL m_bNeedsPosition = TRUE;
    BOOL m_bForcedVisible = FALSE;
    BOOL m_bHasIcons = FALSE;
};
