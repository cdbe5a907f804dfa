// The main menu's command table, the main screen's keys and the numbered
// actions other windows ask the view for.
#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <core/job/Job.h>
#include <core/util/SystemUtilities.h>
#include <cstring>
#include <platform/MessageBox.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/framework/FrameWnd.h>
#include <shell/AboutDlg.h>
#include <shell/MainFrame.h>
#include <shell/ZyvantMessageBox.h>
#include <string>
#include <ui/controls/CEGenericBitmapButton.h>
#include <view/MenuTabCtrl.h>
#include <view/ZyvantView.h>

namespace
{
// The station shift of the temporary centerline, cleared before the road
// stakeout commands.
double g_temp_centerline_station_shift = 0.0;

// The features of the menu not in this build, by command: the text id of
// the feature's name as the menu shows it.
struct PendingCommand
{
    UINT command;
    unsigned featureText;
    bool clearsStationShift;
};

constexpr PendingCommand kPendingCommands[] = {
    {32771, 1070, false}, {32773, 477, false},  {32776, 1162, false},  {32777, 0, true},
    {32779, 712, true},   {32782, 432, false},  {32783, 476, false},   {32784, 475, false},
    {32786, 435, false},  {32787, 436, false},  {32792, 451, false},   {32794, 713, false},
    {32796, 974, false},  {32797, 487, false},  {32799, 14897, false}, {32801, 340, false},
    {32802, 484, false},  {32804, 461, true},   {32806, 715, false},   {32807, 455, false},
    {32808, 456, false},  {32809, 936, false},  {32810, 458, true},    {32812, 603, false},
    {32814, 469, true},   {32818, 470, false},  {32841, 448, true},    {32842, 433, false},
    {32845, 472, false},  {32848, 716, false},  {32850, 1154, false},  {32852, 0, false},
    {32853, 1044, false}, {32857, 480, false},  {32863, 718, false},   {32875, 0, false},
    {32879, 3974, false}, {32885, 1045, false}, {32886, 479, false},   {32887, 1044, false},
    {32888, 1119, false}, {32889, 1124, true},  {32890, 1144, false},  {32891, 937, false},
    {32892, 1148, true},  {32903, 2118, false}, {32904, 2824, true},   {32913, 4540, false},
    {32923, 4042, false}, {32926, 938, false},  {32948, 1045, false},  {32949, 472, false},
    {32953, 472, false},  {32954, 1045, false}, {32955, 472, false},   {32956, 1045, false},
    {32960, 1044, false}, {32961, 1044, false}, {33108, 9906, false},  {33167, 4316, false},
};

const PendingCommand* FindPending(UINT id)
{
    for (const PendingCommand& c : kPendingCommands)
        if (c.command == id)
            return &c;
    return nullptr;
}

CMainFrame* MainFrameOf(const CZyvantView* view)
{
    return view != nullptr ? dynamic_cast<CMainFrame*>(view->GetParentFrame()) : nullptr;
}

// The letters of the numbered actions: J 0, W 1, M 2, I 3, P 4, L 5, V 6,
// H 7, K 8.
int ActionForLetter(wchar_t character)
{
    static const wchar_t kLetters[] = L"JWMIPLVHK";
    const wchar_t upper = (character >= L'a' && character <= L'z') ? character - L'a' + L'A' : character;
    for (int i = 0; kLetters[i] != 0; ++i)
        if (kLetters[i] == upper)
            return i;
    return -1;
}
} // namespace

void CZyvantView::ShowNotInThisBuild(unsigned featureTextId)
{
    std::wstring text;
    if (featureTextId != 0)
    {
        String name = String::FromResource(featureTextId);
        if (!name.IsEmpty())
            text = std::wstring(name.c_str()) + L": ";
    }
    text += String::FromResource(23001).c_str();
    ShowMessageBox(GetParentFrame() != nullptr ? GetParentFrame()->m_hWnd : nullptr, text.c_str(),
                   String::FromResource(141).c_str(), MB_OK | MB_ICONINFORMATION);
    DrawNow();
}

BOOL CZyvantView::OnCommandMainMenuHelper(UINT nIDCommand)
{
    if (g_debug->IsDebugLoggingOn(1))
        g_debug->WriteDebugComment(static_cast<DebugFilter>(1), "OnCommandMainMenuHelper nIDCommand = %d",
                                   static_cast<int>(nIDCommand));
    switch (nIDCommand)
    {
    case 32774:
        OnOpenJob();
        return TRUE;
    case 32788:
        OnMapPickCommand();
        return TRUE;
    case 32789:
        OnFeatureCodesCommand();
        return TRUE;
    case 32875:
        OnNotesCommand();
        return TRUE;
    case 57664:
        OnAppAbout();
        return TRUE;
    case 57665:
        OnAppExit();
        return TRUE;
    default:
        break;
    }
    const PendingCommand* pending = FindPending(nIDCommand);
    if (pending == nullptr)
        return FALSE;
    if (pending->clearsStationShift)
        g_temp_centerline_station_shift = 0.0;
    ShowNotInThisBuild(pending->featureText);
    return TRUE;
}

void CZyvantView::OnMenuCommandRange(UINT)
{
    if (m_menu == nullptr)
        return;
    // The button the stylus pressed becomes the selected one; the selected
    // item decides what runs.
    m_menu->TakeLastPressed();
    const int command = m_menu->SelectedCommand();
    CMainFrame* frame = MainFrameOf(this);
    if (frame != nullptr)
        frame->SetPendingCommand(2, command);
    const int pending = frame != nullptr ? frame->PendingCommand() : command;
    if (pending != 0)
        OnCommandMainMenuHelper(static_cast<UINT>(pending));
}

void CZyvantView::OnMenuTabChange(NMHDR*, LRESULT* result)
{
    if (m_menu != nullptr)
        m_menu->SelectTab(m_menu->GetCurSel());
    if (result != nullptr)
        *result = 0;
}

BOOL CZyvantView::RunMenuItemAt(int tab, int item)
{
    if (m_menu == nullptr)
        return FALSE;
    if (m_menu->CurrentTab() != tab)
        m_menu->SelectTab(tab);
    m_menu->SelectItem(item);
    const int command = m_menu->SelectedCommand();
    CMainFrame* frame = MainFrameOf(this);
    if (frame != nullptr)
        frame->SetPendingCommand(2, command);
    DrawNow();
    if (command == 0)
        return FALSE;
    return OnCommandMainMenuHelper(static_cast<UINT>(command));
}

BOOL CZyvantView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr)
        return FALSE;
    // While a routine owns the screen its own screen takes every key.
    if (m_routine != 0)
        return CView::PreTranslateMessage(pMsg);
    switch (pMsg->message)
    {
    case WM_KEYDOWN:
        if (::GetKeyState(VK_SHIFT) < 0 && pMsg->wParam != VK_TAB)
            break;
        if (HandleKeyDown(static_cast<UINT>(pMsg->wParam)))
            return TRUE;
        break;
    case WM_SYSKEYUP:
        if (OnHotKey(static_cast<UINT>(pMsg->wParam)))
            return TRUE;
        break;
    case WM_CHAR:
        // Letters are matched as the characters typed: their key codes are
        // shared with keypad and function keys.
        if (::GetKeyState(VK_SHIFT) >= 0 && OnHotChar(static_cast<wchar_t>(pMsg->wParam)))
            return TRUE;
        break;
    default:
        break;
    }
    return CView::PreTranslateMessage(pMsg);
}

BOOL CZyvantView::HandleKeyDown(UINT key)
{
    switch (key)
    {
    case VK_TAB:
        if (m_menu != nullptr)
        {
            const int step = ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
            m_menu->SelectTab((m_menu->CurrentTab() + step + MenuTabCtrl::kTabs) % MenuTabCtrl::kTabs);
            DrawNow();
        }
        return FALSE;
    case VK_RETURN:
    {
        if (m_menu == nullptr || m_menu->SelectedCommand() == 0)
            return FALSE;
        CMainFrame* frame = MainFrameOf(this);
        const int command = m_menu->SelectedCommand();
        if (frame != nullptr)
            frame->SetPendingCommand(2, command);
        return OnCommandMainMenuHelper(
            static_cast<UINT>(frame != nullptr ? frame->PendingCommand() : command));
    }
    case VK_LEFT:
    case VK_UP:
        if (m_menu != nullptr)
        {
            m_menu->MoveSelection(-1);
            DrawNow();
        }
        return FALSE;
    case VK_RIGHT:
    case VK_DOWN:
        if (m_menu != nullptr)
        {
            m_menu->MoveSelection(1);
            DrawNow();
        }
        return FALSE;
    default:
        return OnHotKey(key);
    }
}

BOOL CZyvantView::OnHotKey(UINT key)
{
    if ((key >= VK_F1 && key <= VK_F10) || (key >= VK_F12 && key <= VK_F16))
        return TRUE;
    if (key == VK_F11)
        return FALSE; // the map's command control is not in this build
    if (m_menu != nullptr)
    {
        const int item = m_menu->ItemForKey(key);
        if (item >= 0)
        {
            m_menu->SelectItem(item);
            const int command = m_menu->SelectedCommand();
            CMainFrame* frame = MainFrameOf(this);
            if (frame != nullptr)
                frame->SetPendingCommand(2, command);
            DrawNow();
            OnCommandMainMenuHelper(static_cast<UINT>(command));
            return TRUE;
        }
    }
    if (key == 0xBA)
    {
        RunMenuItemAt(1, 0);
        return TRUE;
    }
    if (key == 0xDE)
    {
        RunMenuItemAt(0, 1);
        return TRUE;
    }
    return FALSE;
}

BOOL CZyvantView::OnHotChar(wchar_t character)
{
    const int action = ActionForLetter(character);
    if (action < 0)
        return FALSE;
    DoAction(action, 0);
    return TRUE;
}

int CZyvantView::ReturnToMainMenu()
{
    SetRoutine(0);
    CMainFrame* frame = MainFrameOf(this);
    PumpMessagesCheckCancel(frame != nullptr ? frame->m_hWnd : nullptr, false);
    return 0;
}

int CZyvantView::DoAction(int action, int argument)
{
    CZyvantView* view = GetFirstView();
    if (view == nullptr)
        return action;
    (void)argument;
    switch (action)
    {
    case 1:
        view->OnNotesCommand();
        break;
    case 2:
        return view->ReturnToMainMenu();
    case 5:
        view->OnFeatureCodesCommand();
        break;
    case 8:
        view->OnMapPickCommand();
        break;
    case 10:
        view->OnAppAbout();
        break;
    case 0: // total-station reading
        view->ShowNotInThisBuild(0);
        break;
    case 3:
        view->ShowNotInThisBuild(455);
        break;
    case 4:
        view->ShowNotInThisBuild(433);
        break;
    case 6:
        view->ShowNotInThisBuild(713);
        break;
    case 7:  // help
    case 9:  // reconnect
    case 11: // cloud messages
    case 14: // quick view
    case 15: // settings menu
        view->ShowNotInThisBuild(0);
        if (action == 11)
            return 0;
        break;
    default:
        break;
    }
    if (view->m_hWnd != nullptr)
    {
        ::SetActiveWindow(view->GetParentFrame() != nullptr ? view->GetParentFrame()->m_hWnd : view->m_hWnd);
        ::SetFocus(view->m_hWnd);
    }
    return view->DrawNow();
}

void CZyvantView::OnMapPickCommand()
{
    ShowNotInThisBuild(437);
}

void CZyvantView::OnNotesCommand()
{
    ShowNotInThisBuild(0);
}

void CZyvantView::OnFeatureCodesCommand()
{
    ShowNotInThisBuild(447);
}

void CZyvantView::OnAppAbout()
{
    CWnd* owner = GetParentFrame() != nullptr ? static_cast<CWnd*>(GetParentFrame()) : this;
    AboutDlg about(owner);
    const char* built = __DATE__;
    about.m_productLine = std::wstring(String::FromResource(1120).c_str()) + L" " +
                          String::FromResource(19100).c_str() + L" (" +
                          std::wstring(built, built + std::strlen(built)) + L")";
    about.m_information = String::FromResource(710).c_str();
    about.DoModal();
    DrawNow();
}
