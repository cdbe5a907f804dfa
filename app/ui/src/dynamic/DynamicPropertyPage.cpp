#include <platform/framework/DataExchange.h>
#include <ui/dynamic/DynamicPropertyPage.h>

IMPLEMENT_DYNCREATE(DynamicPropertyPage, CSimplePropertyPage)

DynamicPropertyPage::DynamicPropertyPage() : CSimplePropertyPage(kBlankTemplateId, 0) {}

DynamicPropertyPage::DynamicPropertyPage(UINT templateId, int capacity) : CSimplePropertyPage(templateId, 0)
{
    if (capacity > 0)
        m_pRows = std::make_unique<DynamicControlRows>(nullptr, capacity);
}

DynamicPropertyPage::~DynamicPropertyPage() = default;

int DynamicPropertyPage::GetItemCount() const
{
    return m_pRows ? m_pRows->GetItemCount() : 0;
}

void DynamicPropertyPage::FireItem(int item)
{
    if (m_pRows)
        if (DynamicRowItem* row = m_pRows->GetItem(item))
            row->Fire();
}

void DynamicPropertyPage::ReadBackItem(int item)
{
    if (m_pRows)
        if (DynamicRowItem* row = m_pRows->GetItem(item))
            row->ReadBack();
}

void DynamicPropertyPage::ShowItem(int item)
{
    if (m_pRows)
        if (DynamicRowItem* row = m_pRows->GetItem(item))
            row->ShowValue();
}

void DynamicPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CSimplePropertyPage::DoDataExchange(pDX);
    const bool saving = pDX != nullptr && pDX->m_bSaveAndValidate;
    for (int i = 0; i < GetItemCount(); ++i)
        saving ? ReadBackItem(i) : ShowItem(i);
}

BOOL DynamicPropertyPage::OnInitDialog()
{
    // The rows create their windows in this page.
    if (m_pRows)
        m_pRows->m_hParent = m_hWnd;
    CSimplePropertyPage::OnInitDialog();
    for (int i = 0; i < GetItemCount(); ++i)
        ShowItem(i);
    return TRUE;
}

BOOL DynamicPropertyPage::OnKillActive()
{
    for (int i = 0; i < GetItemCount(); ++i)
        ReadBackItem(i);
    return CSimplePropertyPage::OnKillActive();
}

BOOL DynamicPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Every row's control fires its item, however many rows the page has.
    const int id = static_cast<int>(LOWORD(wParam));
    const int code = static_cast<int>(HIWORD(wParam));
    const int item = id - DynamicControlRows::kFirstControlId;
    if ((code == 0 || code == 1) && item >= 0 && item < GetItemCount())
    {
        FireItem(item);
        return TRUE;
    }
    return CSimplePropertyPage::OnCommand(wParam, lParam);
}

void DynamicPropertyPage::OnScreenDestroy()
{
    if (m_pRows)
        m_pRows->DestroyControls();
}

LRESULT DynamicPropertyPage::PreviewMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (message != 1174)
        return 0;
    FireItem(static_cast<int>(wParam));
    return 1;
}
