// Leaving the program: confirmation, the instruments stopped in a fixed
// order, everything the view owns freed, the settings copied back and the
// main window closed.
#include <basekit/DebugLog.h>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/SettingsWorkingCopies.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <devcore/CommandType.h>
#include <platform/Gdi.h>
#include <platform/MessageBox.h>
#include <platform/framework/FrameWnd.h>
#include <platform/framework/WinApp.h>
#include <shell/ErrorReporting.h>
#include <shell/FirstStart.h>
#include <shell/ZyvantMessageBox.h>
#include <ui/controls/CEGenericBitmapButton.h>
#include <ui/framework/AppWindowList.h>
#include <ui/status/DialogStatusReport.h>
#include <view/MenuTabCtrl.h>
#include <view/ZyvantView.h>

namespace
{
bool g_closing = false;
} // namespace

bool CZyvantView::IsClosing()
{
    return g_closing;
}

void CZyvantView::OnAppExit()
{
    if (g_debug->IsDebugLoggingOn(128))
        g_debug->WriteDebugComment(static_cast<DebugFilter>(128), "User pressed: OnAppExit");
    if (m_exit_mode == '0')
    {
        CWnd* frame = GetParentFrame();
        const int answer =
            ShowMessageBox(frame != nullptr ? frame->m_hWnd : nullptr, String::FromResource(486).c_str(),
                           String::FromResource(141).c_str(), MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES)
        {
            DrawNow();
            return;
        }
    }
    // What may still keep the program running is asked before anything is
    // stopped, so that staying leaves every port and thread as it was.
    if (DeviceManager::Instance().HasGPSController() && m_job != nullptr)
    {
        if (KeepRunningForReceiverLog())
        {
            DrawNow();
            return;
        }
        if (m_job->IsUsingRTCM3Projection())
            m_job->StopUsingRTCM3Projection();
    }
    g_closing = true;
    if (m_hWnd != nullptr)
        EnableWindow(FALSE);
    if (m_exit_mode == '0' || m_exit_mode == '2')
        ShutdownTotalStation();
    FreeOwnedObjects();
    if (g_debug->IsDebugLoggingOn(128))
        g_debug->WriteDebugComment(static_cast<DebugFilter>(128), "closing port because OnAppExit");
    RestoreSettingsFromTemp(RESTORE_ALL_FILES, RESTORE_EVERY_GROUP);
    if (HWND main = GetMainFrameWindow())
        ::PostMessageW(main, WM_CLOSE, 0, 0);
}

bool CZyvantView::KeepRunningForReceiverLog()
{
    GPSDriverController* controller = DeviceManager::Instance().GetGPSController();
    if (controller == nullptr || !controller->AcceptsCommand(CMD_GET_LOG_STATUS))
        return false;
    long total = 0, freeSpace = 0;
    bool logging = false, second = false;
    {
        DialogStatusReport status(GetParentFrame(), 1019, true);
        if (controller->ProcessCommand(CMD_GET_LOG_STATUS, &total, &freeSpace, &logging, &second,
                                       static_cast<StatusReport*>(&status)) != 0)
            return false;
    }
    if (!logging)
        return false;
    CWnd* frame = GetParentFrame();
    return ShowMessageBox(frame != nullptr ? frame->m_hWnd : nullptr, String::FromResource(23002).c_str(),
                          String::FromResource(141).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES;
}

void CZyvantView::ShutdownTotalStation()
{
    if (!DeviceManager::Instance().HasTSController())
        return;
    TSDriverController* controller = DeviceManager::Instance().GetTSController();
    if (controller == nullptr || !controller->AcceptsCommand(CMD_ON_SHUTDOWN))
        return;
    DialogStatusReport status(GetParentFrame(), 4430, true);
    if (controller->ProcessCommand(CMD_ON_SHUTDOWN) != 0)
    {
        ReportPendingErrors(0);
        ShowResourceMessageBox(12920, 1370, nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CZyvantView::FreeOwnedObjects()
{
    delete m_data;
    m_data = nullptr;
    if (GetOpenJob() == m_job)
        SetOpenJob(nullptr);
    delete m_job;
    m_job = nullptr;
    delete m_control_job;
    m_control_job = nullptr;
    delete m_data_aux;
    m_data_aux = nullptr;
    DestroyMenuPages(0);
    delete[] m_cos_table;
    m_cos_table = nullptr;
    delete[] m_sin_table;
    m_sin_table = nullptr;
    for (HFONT& font : m_menu_fonts)
    {
        if (font != nullptr)
            ::DeleteObject(font);
        font = nullptr;
    }
}

void CZyvantView::DestroyMenuPages(int kind)
{
    if (kind == 0 || kind == 1)
    {
        for (CEGenericBitmapButton*& button : m_menu_buttons)
        {
            if (button != nullptr && button->m_hWnd != nullptr && ::IsWindow(button->m_hWnd))
                button->DestroyWindow();
            delete button;
            button = nullptr;
        }
    }
    if (kind == 0 || kind == 2)
    {
        if (m_menu != nullptr && m_menu->m_hWnd != nullptr && ::IsWindow(m_menu->m_hWnd))
            m_menu->DestroyWindow();
        delete m_menu;
        m_menu = nullptr;
    }
}
