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
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

namespace
{
// The station shift of the temporary centerline, cleared before the road
// stakeout commands.
double g_temp_centerline_station_shift = 0.0;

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
    case 32792:
        OnAutoByInterval();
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
    case 32771:
        OnGNSSStatusCommand();
        return TRUE;
    case 32773:
        OnProjectionCommand();
        return TRUE;
    case 32776:
        OnStorePoints();
        return TRUE;
    case 32777:
        g_temp_centerline_station_shift = 0.0;
        OnStakeCenterline();
        return TRUE;
    case 32779:
        g_temp_centerline_station_shift = 0.0;
        OnOffsetStakeout();
        return TRUE;
    case 32782:
        OnJobSettingsCommand();
        return TRUE;
    case 32783:
        OnHeightsCommand();
        return TRUE;
    case 32784:
        OnHybridSettingsCommand();
        return TRUE;
    case 32786:
        OnCommSetupCommand();
        return TRUE;
    case 32787:
        OnDeleteFiles();
        return TRUE;
    case 32794:
        OnRoadScreenCommand();
        return TRUE;
    case 32796:
        OnResectionCommand();
        return TRUE;
    case 32797:
        OnTSTargetsCommand();
        return TRUE;
    case 32799:
        OnSetupRoutine11();
        return TRUE;
    case 32801:
        OnSetupRoutine14();
        return TRUE;
    case 32802:
        OnPointEntryCommand();
        return TRUE;
    case 32804:
        g_temp_centerline_station_shift = 0.0;
        OnSlopeStakeout();
        return TRUE;
    case 32806:
        OnCenterlineFileCommand();
        return TRUE;
    case 32807:
        OnOptionsScreenCommand();
        return TRUE;
    case 32808:
        OnAreaCalculator();
        return TRUE;
    case 32809:
        OnTwoPointCommand();
        return TRUE;
    case 32810:
        g_temp_centerline_station_shift = 0.0;
        OnStakeRoadPoints();
        return TRUE;
    case 32812:
        OnRawScaleRotateCommand();
        return TRUE;
    case 32814:
        g_temp_centerline_station_shift = 0.0;
        OnStakeSections();
        return TRUE;
    case 32818:
        OnRoadFileScreenCommand();
        return TRUE;
    case 32841:
        g_temp_centerline_station_shift = 0.0;
        OnStakePattern();
        return TRUE;
    case 32842:
        OnFileScreen149Command();
        return TRUE;
    case 32845:
    case 32949:
    case 32953:
    case 32955:
        OnConfigureTSCommand();
        return TRUE;
    case 32848:
        OnRoadScreenCommand2();
        return TRUE;
    case 32850:
        OnPointStakeout();
        return TRUE;
    case 32852:
        OnLineStakeout();
        return TRUE;
    case 32853:
    case 32887:
    case 32960:
    case 32961:
        OnConfigureBase();
        return TRUE;
    case 32857:
        OnRawFileCommand();
        return TRUE;
    case 32863:
        OnRoadDesignFileCommand();
        return TRUE;
    case 32879:
        OnConfigureRawLogging();
        return TRUE;
    case 32885:
    case 32948:
    case 32954:
    case 32956:
        OnConfigureRover();
        return TRUE;
    case 32886:
        OnGNSSUtilityCommand();
        return TRUE;
    case 32888:
        OnRoadScreenCommand3();
        return TRUE;
    case 32889:
        g_temp_centerline_station_shift = 0.0;
        OnStakeStationRange();
        return TRUE;
    case 32890:
        OnTemplateFileCommand();
        return TRUE;
    case 32891:
        OnImportExportCommand();
        return TRUE;
    case 32892:
        g_temp_centerline_station_shift = 0.0;
        OnRepeatRoadStakeout();
        return TRUE;
    case 32903:
        OnRoadToolsCommand();
        return TRUE;
    case 32904:
        g_temp_centerline_station_shift = 0.0;
        OnTemplateStakeout();
        return TRUE;
    case 32913:
        OnInstrumentSheetCommand();
        return TRUE;
    case 32923:
        OnLevelLoopCommand();
        return TRUE;
    case 32926:
        OnReportCommand();
        return TRUE;
    case 33108:
        OnRawDataCommand();
        return TRUE;
    case 33167:
        OnTSInstrumentTools();
        return TRUE;
    default:
        return FALSE;
    }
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
    {
        if (pMsg->message == WM_KEYDOWN && OnStoreRoutineKey(static_cast<UINT>(pMsg->wParam)))
            return TRUE;
        return CView::PreTranslateMessage(pMsg);
    }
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

// The commands whose screens come with later parts of the program.
void CZyvantView::OnGNSSStatusCommand()
{
    ShowNotInThisBuild(1070);
}

void CZyvantView::OnProjectionCommand()
{
    ShowNotInThisBuild(477);
}

void CZyvantView::OnStorePoints()
{
    // The store routine owns the main screen: the bar strip shows the live
    // position, Enter stores it, Escape returns to the menu.
    GetRoutineClass(1);
    SetRoutine(1);
}

void CZyvantView::OnStakeCenterline()
{
    ShowNotInThisBuild(0);
}

void CZyvantView::OnOffsetStakeout()
{
    ShowNotInThisBuild(712);
}

void CZyvantView::OnJobSettingsCommand()
{
    ShowNotInThisBuild(432);
}

void CZyvantView::OnHeightsCommand()
{
    ShowNotInThisBuild(476);
}

void CZyvantView::OnHybridSettingsCommand()
{
    ShowNotInThisBuild(475);
}

void CZyvantView::OnCommSetupCommand()
{
    ShowNotInThisBuild(435);
}

void CZyvantView::OnDeleteFiles()
{
    ShowNotInThisBuild(436);
}

void CZyvantView::OnRoadScreenCommand()
{
    ShowNotInThisBuild(713);
}

void CZyvantView::OnResectionCommand()
{
    ShowNotInThisBuild(974);
}

void CZyvantView::OnTSTargetsCommand()
{
    ShowNotInThisBuild(487);
}

void CZyvantView::OnSetupRoutine11()
{
    ShowNotInThisBuild(14897);
}

void CZyvantView::OnSetupRoutine14()
{
    ShowNotInThisBuild(340);
}

void CZyvantView::OnPointEntryCommand()
{
    ShowNotInThisBuild(484);
}

void CZyvantView::OnSlopeStakeout()
{
    ShowNotInThisBuild(461);
}

void CZyvantView::OnCenterlineFileCommand()
{
    ShowNotInThisBuild(715);
}

void CZyvantView::OnOptionsScreenCommand()
{
    ShowNotInThisBuild(455);
}

void CZyvantView::OnAreaCalculator()
{
    ShowNotInThisBuild(456);
}

void CZyvantView::OnTwoPointCommand()
{
    ShowNotInThisBuild(936);
}

void CZyvantView::OnStakeRoadPoints()
{
    ShowNotInThisBuild(458);
}

void CZyvantView::OnRawScaleRotateCommand()
{
    ShowNotInThisBuild(603);
}

void CZyvantView::OnStakeSections()
{
    ShowNotInThisBuild(469);
}

void CZyvantView::OnRoadFileScreenCommand()
{
    ShowNotInThisBuild(470);
}

void CZyvantView::OnStakePattern()
{
    ShowNotInThisBuild(448);
}

void CZyvantView::OnFileScreen149Command()
{
    ShowNotInThisBuild(433);
}

void CZyvantView::OnConfigureTSCommand()
{
    ShowNotInThisBuild(472);
}

void CZyvantView::OnRoadScreenCommand2()
{
    ShowNotInThisBuild(716);
}

void CZyvantView::OnPointStakeout()
{
    ShowNotInThisBuild(1154);
}

void CZyvantView::OnLineStakeout()
{
    ShowNotInThisBuild(0);
}

void CZyvantView::OnConfigureBase()
{
    ShowNotInThisBuild(1044);
}

void CZyvantView::OnRawFileCommand()
{
    ShowNotInThisBuild(480);
}

void CZyvantView::OnRoadDesignFileCommand()
{
    ShowNotInThisBuild(718);
}

void CZyvantView::OnConfigureRawLogging()
{
    ShowNotInThisBuild(3974);
}

void CZyvantView::OnConfigureRover()
{
    ShowNotInThisBuild(1045);
}

void CZyvantView::OnGNSSUtilityCommand()
{
    ShowNotInThisBuild(479);
}

void CZyvantView::OnRoadScreenCommand3()
{
    ShowNotInThisBuild(1119);
}

void CZyvantView::OnStakeStationRange()
{
    ShowNotInThisBuild(1124);
}

void CZyvantView::OnTemplateFileCommand()
{
    ShowNotInThisBuild(1144);
}

void CZyvantView::OnImportExportCommand()
{
    ShowNotInThisBuild(937);
}

void CZyvantView::OnRepeatRoadStakeout()
{
    ShowNotInThisBuild(1148);
}

void CZyvantView::OnRoadToolsCommand()
{
    ShowNotInThisBuild(2118);
}

void CZyvantView::OnTemplateStakeout()
{
    ShowNotInThisBuild(2824);
}

void CZyvantView::OnInstrumentSheetCommand()
{
    ShowNotInThisBuild(4540);
}

void CZyvantView::OnLevelLoopCommand()
{
    ShowNotInThisBuild(4042);
}

void CZyvantView::OnReportCommand()
{
    ShowNotInThisBuild(938);
}

void CZyvantView::OnRawDataCommand()
{
    ShowNotInThisBuild(9906);
}

void CZyvantView::OnTSInstrumentTools()
{
    ShowNotInThisBuild(4316);
}
