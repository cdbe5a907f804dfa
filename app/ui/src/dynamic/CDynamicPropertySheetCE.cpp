#include <platform/controls/TabControl.h>
#include <ui/dynamic/CDynamicPropertySheetCE.h>

IMPLEMENT_DYNCREATE(CDynamicPropertySheetCE, CPropertySheetCE)

CDynamicPropertySheetCE::CDynamicPropertySheetCE() = default;

CDynamicPropertySheetCE::CDynamicPropertySheetCE(const CString& caption, CWnd* parent, int type, int option)
    : CPropertySheetCE(caption, parent, type, option)
{
}

BOOL CDynamicPropertySheetCE::OnInitDialog()
{
    m_nDynamicSheet = 1;
    const BOOL result = CPropertySheetCE::OnInitDialog();
    m_nInitialPageCount = m_nPageCount;
    m_savedCaptions.assign(m_captions.begin(), m_captions.begin() + std::min<size_t>(m_captions.size(), m_nPageCount));
    m_savedPages.assign(m_pages.begin(), m_pages.begin() + std::min<size_t>(m_pages.size(), m_nPageCount));
    m_nShownMask = m_nPageCount >= 32 ? 0xFFFFFFFFu : ((1u << m_nPageCount) - 1u);
    return result;
}

void CDynamicPropertySheetCE::OnScreenDestroy()
{
    m_nPageCount = m_nInitialPageCount;
    m_captions.clear();
    m_pages.clear();
    m_controlShifts.clear();
    m_captions = m_savedCaptions;
    m_pages = m_savedPages;
    m_savedCaptions.clear();
    m_savedPages.clear();
}

BOOL CDynamicPropertySheetCE::InitSheet(const CString& caption, int captionValue1, int captionValue2,
                                        int captionFlags)
{
    StoreCaptionArguments(captionValue1, captionValue2, captionFlags);
    if (!caption.IsEmpty())
        m_strSheetCaption = caption;
    SetCaptionTextOrResource(0, caption);
    return CDynamicPropertySheetCE::OnInitDialog();
}

BOOL CDynamicPropertySheetCE::IsPageShown(int page) const
{
    return page >= 0 && page < m_nInitialPageCount && page < 32 && (m_nShownMask & (1u << page)) != 0;
}

int CDynamicPropertySheetCE::GetShownPosition(int page) const
{
    if (!IsPageShown(page))
        return -1;
    int position = 0;
    for (int i = 0; i < page; ++i)
        if (IsPageShown(i))
            ++position;
    return position;
}

BOOL CDynamicPropertySheetCE::RemovePageAt(int position)
{
    if (position < 0 || position >= m_nPageCount || position >= static_cast<int>(m_pages.size()))
        return FALSE;
    CSimplePropertyPage* page = m_pages[static_cast<size_t>(position)];
    if (page != nullptr && page->m_hWnd != nullptr)
        page->ShowWindow(SW_HIDE);
    m_pages.erase(m_pages.begin() + position);
    if (position < static_cast<int>(m_captions.size()))
        m_captions.erase(m_captions.begin() + position);
    --m_nPageCount;
    if (HWND tabs = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, kTabControlId) : nullptr)
        ::SendMessageW(tabs, TCM_DELETEITEM, static_cast<WPARAM>(position), 0);
    if (m_nActivePage > position || m_nActivePage >= m_nPageCount)
        m_nActivePage = std::max(0, m_nActivePage - 1);
    if (m_nPageCount > 0 && m_hWnd != nullptr)
        SetActivePage(m_nActivePage);
    return TRUE;
}

BOOL CDynamicPropertySheetCE::HidePage(int page, int flag)
{
    (void)flag;
    const int position = GetShownPosition(page);
    if (position < 0 || !RemovePageAt(position))
        return FALSE;
    m_nShownMask &= ~(1u << page);
    return TRUE;
}

BOOL CDynamicPropertySheetCE::ShowPage(int page, int flag)
{
    (void)flag;
    if (page < 0 || page >= m_nInitialPageCount || page >= 32 || IsPageShown(page))
        return FALSE;
    int position = 0;
    for (int i = 0; i < page; ++i)
        if (IsPageShown(i))
            ++position;
    CSimplePropertyPage* shown = m_savedPages[static_cast<size_t>(page)];
    if (!InsertPage(position, m_savedCaptions[static_cast<size_t>(page)], shown))
        return FALSE;
    m_nShownMask |= 1u << page;
    return TRUE;
}
