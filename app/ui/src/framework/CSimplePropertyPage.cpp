#include "GroupButtons.h"

#include <core/util/SystemUtilities.h>
#include <platform/Shell.h>
#include <ui/controls/CFixedStatic.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/utility/IconsAndFonts.h>

IMPLEMENT_DYNAMIC(CSimplePropertyPage, QXCoreSimplePropertyPage)

BEGIN_MESSAGE_MAP(CSimplePropertyPage, QXCoreSimplePropertyPage)
ON_WM_DESTROY()
ON_COMMAND_RANGE(61600, 61629, &CSimplePropertyPage::OnFieldMenuCommand)
ON_COMMAND_RANGE(61531, 61551, &CSimplePropertyPage::OnGroupCommand)
ON_COMMAND(33146, &CSimplePropertyPage::OnCommand33146)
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
    ReleaseGroups();
    for (auto& control : m_arrCompanionControls)
        if (control && control->m_hWnd != nullptr && ::IsWindow(control->m_hWnd))
            control->DestroyWindow();
    m_arrCompanionControls.clear();
    DeleteBindings();
}

BOOL CSimplePropertyPage::OnInitDialog()
{
    const BOOL result = QXCoreSimplePropertyPage::OnInitDialog();
    for (auto& [id, object] : m_controlObjects)
        if (object->m_hWnd == nullptr && GetDlgItem(static_cast<int>(id)) != nullptr)
            object->SubclassDlgItem(id, this);
    // Companions of an earlier window of this page are built again by the page.
    for (auto& control : m_arrCompanionControls)
        if (control && control->m_hWnd != nullptr && ::IsWindow(control->m_hWnd))
            control->DestroyWindow();
    m_arrCompanionControls.clear();
    EnterFullScreen();
    return result;
}

void CSimplePropertyPage::ReleaseGroups()
{
    auto release = [](std::vector<std::unique_ptr<CWnd>>& list)
    {
        for (auto& control : list)
            if (control && control->m_hWnd != nullptr && ::IsWindow(control->m_hWnd))
                control->DestroyWindow();
        list.clear();
    };
    release(m_arrGroupButtons);
    release(m_arrFieldMenuButtons);
    if (m_pOwnedObject && m_pOwnedObject->m_hWnd != nullptr && ::IsWindow(m_pOwnedObject->m_hWnd))
        m_pOwnedObject->DestroyWindow();
    m_pOwnedObject.reset();
}

CWnd* CSimplePropertyPage::GetCompanionControl(UINT fieldId, int kind, int* index)
{
    if (index)
        *index = -1;
    for (size_t i = 0; i < m_arrCompanionControls.size(); ++i)
    {
        CWnd* control = m_arrCompanionControls[i].get();
        if (control == nullptr || control->m_hWnd == nullptr ||
            control->GetDlgCtrlID() != static_cast<int>(fieldId + 10000))
            continue;
        if (kind == 1 && !IsWindowOfClass(control->m_hWnd, "combobox"))
            continue;
        if (index)
            *index = static_cast<int>(i);
        return control;
    }
    return nullptr;
}

CWnd* CSimplePropertyPage::FindGroupControl(UINT id, BOOL rows)
{
    const auto& list = rows ? m_arrFieldMenuButtons : m_arrGroupButtons;
    for (const auto& button : list)
        if (button && button->m_hWnd != nullptr && button->GetDlgCtrlID() == static_cast<int>(id))
            return button.get();
    return nullptr;
}

CWnd* CSimplePropertyPage::GetGroupButton(int index)
{
    if (index < 0 || index >= static_cast<int>(m_arrGroupButtons.size()))
        return nullptr;
    return m_arrGroupButtons[static_cast<size_t>(index)].get();
}

void CSimplePropertyPage::OnGroupCommand(UINT id)
{
    CWnd* button = GetGroupButton(static_cast<int>(id - kFirstGroupCommand));
    if (button == nullptr || button->m_hWnd == nullptr)
        return;
    m_handlers.DispatchCommand(static_cast<UINT>(GroupButtons::CurrentCommand(button)), CN_COMMAND);
}

void CSimplePropertyPage::EnterFullScreen()
{
    if (m_hWnd == nullptr)
        return;
    SHSipPreference(m_hWnd, SIP_DOWN);
    ::SetForegroundWindow(m_hWnd);
    SHFullScreen(m_hWnd, SHFS_HIDETASKBAR);
}

HFONT CSimplePropertyPage::CreateSmallFont()
{
    if (m_smallFont.m_hObject == nullptr && m_hWnd != nullptr)
        CreateSmallerFont(&m_smallFont, m_hWnd);
    return static_cast<HFONT>(m_smallFont.m_hObject);
}

int CSimplePropertyPage::OnPageKeyDown(const MSG* msg, HWND focus)
{
    if (msg == nullptr)
        return 0;
    m_pParentSheet = dynamic_cast<CSimpleDialog*>(GetParent());
    int direction = 0;
    if (msg->wParam == VK_TAB)
        direction = (::GetKeyState(VK_SHIFT) < 0) ? 255 : 1;
    else
    {
        if (m_pParentSheet == nullptr || focus == nullptr ||
            focus != ::GetDlgItem(m_pParentSheet->m_hWnd, kSheetTabControlId))
            return 0;
        if (msg->wParam == VK_LEFT)
            direction = 255;
        else if (msg->wParam == VK_RIGHT)
            direction = 1;
        else
            return 0;
    }
    if (m_pParentSheet != nullptr)
    {
        const UINT sheetTemplate = m_pParentSheet->GetTemplateId();
        if (sheetTemplate == 32788 || sheetTemplate == 214)
            m_pParentSheet->NavigatePages(direction);
    }
    return 1;
}

void CSimplePropertyPage::OnNavigateOffPage()
{
    if (m_pParentSheet == nullptr || m_pParentSheet->m_hWnd == nullptr)
        return;
    m_pParentSheet->SetActiveWindow();
    if (HWND tabs = ::GetDlgItem(m_pParentSheet->m_hWnd, kSheetTabControlId))
        ::SetFocus(tabs);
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
    if (m_bInstrumentPage && g_instrumentPage == this)
    {
        g_instrumentPage = nullptr;
        m_bInstrumentPage = false;
    }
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

BOOL CSimplePropertyPage::OnSetControlText(CWnd* control, UINT id, CString& text, const wchar_t* second,
                                           int a, int b)
{
    (void)id, (void)second, (void)a, (void)b;
    auto* label = dynamic_cast<CFixedStatic*>(control);
    if (label == nullptr)
        return FALSE;
    label->SetText(text);
    return TRUE;
}

int CSimplePropertyPage::AddFieldMenuButtons(int flags, UINT controlId, UINT id1, UINT id2, int alignment,
                                             UINT id3, UINT id4, UINT id5)
{
    const UINT ids[5] = {id1, id2, id3, id4, id5};
    return GroupButtons::AddFieldMenuButtons(*this, m_arrFieldMenuButtons, flags, controlId, ids, alignment);
}

int CSimplePropertyPage::AddControlGroup(int rowKind, int stateCount, CommandCallback* const* handlers,
                                         const int* firstIcons, const int* secondIcons, const int* thirdIcons,
                                         const int* commands, BOOL numbering, const RECT* rect)
{
    (void)rowKind;
    return GroupButtons::AddControlGroup(*this, m_arrGroupButtons, m_handlers, &m_nNextGroupCommand,
                                         stateCount, handlers, firstIcons, secondIcons, thirdIcons, commands,
                                         numbering, rect);
}

int CSimplePropertyPage::AddControlButton(int rowKind, CommandCallback* handler, int firstIcon,
                                          int secondIcon, int thirdIcon, int command, BOOL numbering,
                                          const RECT* rect)
{
    return AddControlGroup(rowKind, 1, &handler, &firstIcon, &secondIcon,
                           thirdIcon != 0 ? &thirdIcon : nullptr, &command, numbering, rect);
}
