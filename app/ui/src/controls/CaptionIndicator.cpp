#include <algorithm>
#include <ui/controls/CaptionIndicator.h>
#include <ui/layout/BitmapScaling.h>
#include <ui/utility/IconsAndFonts.h>

CaptionIndicator::CaptionIndicator(int width, int height) : m_rect{0, 0, width, height} {}

void CaptionIndicator::SetIcons(const int* iconIds, int count, const int* iconIds2, int count2, int period,
                                int extra)
{
    constexpr int kMaxIcons = 16;
    count = std::clamp(count, 0, kMaxIcons);
    count2 = std::clamp(count2, 0, kMaxIcons);
    m_arrIcons.assign(iconIds, iconIds + count);
    m_arrIcons2.assign(iconIds2, iconIds2 + count2);
    m_nPeriod = period;
    m_nExtra = extra;
    m_imageList.DeleteImageList();
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (count > 1 && m_imageList.Create(width, height, IMAGE_LIST_DEVICE_MASKED, 0, 1))
    {
        std::vector<UINT> ids(m_arrIcons.begin() + 1, m_arrIcons.end());
        AddIconsToImageList(m_imageList.m_hImageList, ids.data(), static_cast<int>(ids.size()), width,
                            height);
    }
    m_bHasIcons = count > 0;
}
