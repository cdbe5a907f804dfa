#include <ui/framework/CSimplePropertyPage.h>
#include <ui/layout/DisplayMetrics.h>

IMPLEMENT_DYNAMIC(CSimplePropertyPage, QXCoreSimplePropertyPage)

BEGIN_MESSAGE_MAP(CSimplePropertyPage, QXCoreSimplePropertyPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
CSimplePropertyPage* g_instrumentPage = nullptr;

bool IsPreviewedMessage(UINT message)
{
    const bool instrument = (message >= 1525 && message <= 1534 && message != 1526 && message != 1527) ||
                            (message >= 1539 && message <= 1547);
    const bool control = message == 1174 || message == 1324 || (message >= 1326 && message <= 1328) ||
                         message == 1228 || message == 1037 || message == 1224 || message == 1226 ||
                         message == 1227 || message == 1551;
    return instrument || control;
}

void SetLayoutWords(CSimplePropertyPage& page)
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    page.m_nRowHeight = metrics.GetScaledRowHeight();
    page.m_nPixelUnit = metrics.Unit();
    page.m_nPixelUnitY = metrics.UnitY();
}
} // namespace

CSimplePropertyPage::CSimplePropertyPage(UINT templateId, UINT captionId)
    : QXCoreSimplePropertyPage(templateId, captionId)
{
    SetLayoutWords(*this);
}

CSimplePropertyPage::CSimplePropertyPage() : QXCoreSimplePropertyPage()
{
    SetLayoutWords(*this);
}

CSimplePropertyPage::~CSimplePropertyPage()
{
    if (m_bInstrumentPage && g_instrumentPage == this)
        g_instrumentPage = nullptr;
    m_controlObjects.clear();
    m_notifyObjects.clear();
    DeleteBindings();
}

BOOL CSimplePropertyPage::OnInitDialog()
{
    const BOOL result = QXCoreSimplePropertyPage::OnInitDialog();
    for (auto& [id, object] : m_controlObjects)
        if (object->m_hWnd == nullptr && GetDlgItem(static_cast<int>(id)) != nullptr)
            object->SubclassDlgItem(id, this);
    return result;
}

CWnd* CSimplePropertyPage::AddControlObject(UINT id, CWnd* object)
{
    if (id == 0 || object == nullptr)
        return nullptr;
    return m_controlObjects.emplace(id, object).first->second;
}

void CSimplePropertyPage::AddNotifyObject(BOOL add, UINT id, CWnd* object)
{
    if (!add)
    {
        m_notifyObjects.erase(id);
        return;
    }
    if (id != 0 && object != nullptr)
        m_notifyObjects[id] = object;
}

BOOL CSimplePropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr)
    {
        auto it = m_notifyObjects.find(static_cast<UINT>(header->idFrom));
        if (it != m_notifyObjects.end() && it->second->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        {
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    return QXCoreSimplePropertyPage::OnNotify(wParam, lParam, pResult);
}

LRESULT CSimplePropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsPreviewedMessage(message))
        if (LRESULT answer = PreviewMessage(message, wParam, lParam))
            return answer;
    return QXCoreSimplePropertyPage::WindowProc(message, wParam, lParam);
}

void CSimplePropertyPage::OnDestroy()
{
    OnScreenDestroy();
    QXCoreSimplePropertyPage::OnDestroy();
}

void CSimplePropertyPage::RegisterAsInstrumentPage()
{
    if (g_instrumentPage == nullptr)
    {
        g_instrumentPage = this;
        m_bInstrumentPage = true;
    }
}

CSimplePropertyPage* CSimplePropertyPage::GetInstrumentPage()
{
    return g_instrumentPage;
}
