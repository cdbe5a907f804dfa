#include <iterator>
#include <platform/ResourcesModule.h>
#include <platform/framework/WinApp.h>
#include <ui/controls/CListCtrlCE.h>
#include <ui/layout/BitmapScaling.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/utility/IconsAndFonts.h>

CListCtrlCE::CListCtrlCE() = default;

CListCtrlCE::~CListCtrlCE()
{
    // The view must not keep a list that goes with this object.
    if (m_hWnd && m_pSmallImages)
        AttachImageList(nullptr, LVSIL_SMALL);
}

int CListCtrlCE::SetItemIcons(const UINT* iconIds, int count, int size)
{
    if (!m_pItemIcons)
        m_pItemIcons = std::make_unique<CImageList>();
    int created = 0;
    if (m_pItemIcons->m_hImageList == nullptr)
    {
        const DisplayMetrics& metrics = GetDisplayMetrics();
        const int width = size > 0 ? size : metrics.GetScaledWidth16();
        const int height = size > 0 ? size : metrics.GetScaledHeight16();
        if (!m_pItemIcons->Create(width, height, IMAGE_LIST_DEVICE_MASKED, 0, 2))
        {
            m_pItemIcons.reset();
            m_nItemIconCount = 0;
            return 0;
        }
        created = width;
    }
    int width = 0, height = 0;
    ImageList_GetIconSize(m_pItemIcons->m_hImageList, &width, &height);
    const int added = AddIconsToImageList(m_pItemIcons->m_hImageList, iconIds, count, width, height);
    if (added == 0)
        m_pItemIcons.reset();
    m_nItemIconCount = added;
    return created;
}

void CListCtrlCE::SetSmallIcons(const UINT* iconIds, int count)
{
    if (!m_pSmallImages)
        m_pSmallImages = std::make_unique<CImageList>();
    if (m_pSmallImages->m_hImageList == nullptr)
    {
        const DisplayMetrics& metrics = GetDisplayMetrics();
        if (!m_pSmallImages->Create(metrics.GetScaledWidth16(), metrics.GetScaledHeight16(),
                                    IMAGE_LIST_DEVICE_MASKED, 0, 2))
            return;
    }
    int width = 0, height = 0;
    ImageList_GetIconSize(m_pSmallImages->m_hImageList, &width, &height);
    AddIconsToImageList(m_pSmallImages->m_hImageList, iconIds, count, width, height);
    AttachImageList(m_pSmallImages.get(), LVSIL_SMALL);
}

void CListCtrlCE::SetDefaultSmallIcons()
{
    static const UINT ids[] = {1462, 1463, 1464, 1465, 1654, 2104, 2105, 2106, 2206};
    SetSmallIcons(ids, static_cast<int>(std::size(ids)));
}

void CListCtrlCE::SetSmallImagesFromBitmap(UINT bitmapId, int imageWidth, int grow, COLORREF maskColour)
{
    if (!m_pSmallImages)
        m_pSmallImages = std::make_unique<CImageList>();
    const DisplayMetrics& metrics = GetDisplayMetrics();
    HINSTANCE module = AfxGetResourceHandle();
    if (!(IsHighDensityScreen() &&
          AddScaledBitmapStrip(m_pSmallImages.get(), module, bitmapId, imageWidth, grow, maskColour, 0, 0,
                               metrics.m_nDpiX, metrics.m_nDpiY)))
    {
        // At the design density: the strip as it stands, images side by
        // side at its full height.
        m_pSmallImages->DeleteImageList();
        CBitmap strip;
        strip.Attach(LoadResourceBitmap(module, bitmapId));
        BITMAP info{};
        if (imageWidth > 0 && strip.m_hObject && strip.GetBitmap(&info) >= static_cast<int>(sizeof(info)) &&
            m_pSmallImages->Create(imageWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight,
                                   maskColour != static_cast<COLORREF>(-1) ? ILC_MASK | ILC_COLOR32
                                                                           : ILC_COLOR32,
                                   info.bmWidth / imageWidth, grow))
        {
            if (maskColour != static_cast<COLORREF>(-1))
                m_pSmallImages->Add(&strip, maskColour);
            else
                m_pSmallImages->Add(&strip, static_cast<CBitmap*>(nullptr));
        }
    }
    AttachImageList(m_pSmallImages.get(), LVSIL_SMALL);
}

HIMAGELIST CListCtrlCE::AttachImageList(CImageList* list, int which)
{
    if (m_hWnd == nullptr)
        return nullptr;
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
                    reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr)));
}
