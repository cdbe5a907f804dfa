#include "GroupButtons.h"

#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <basekit/TextEncoding.h>
#include <core/util/SystemUtilities.h>
#include <cstdlib>
#include <devcore/ports/RTCM3Parser.h>
#include <platform/CheckedFormat.h>
#include <platform/MessageBox.h>
#include <platform/Shell.h>
#include <platform/controls/Button.h>
#include <platform/controls/Edit.h>
#include <platform/framework/RuntimeClass.h>
#include <platform/framework/WinApp.h>
#include <ui/controls/CEGenericBitmapButton.h>
#include <ui/controls/CFixedStatic.h>
#include <ui/framework/AppWindowList.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/InstrumentMessageServices.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/layout/ScreenPlacement.h>
#include <ui/utility/IconsAndFonts.h>

IMPLEMENT_DYNAMIC(CSimpleDialog, QXCoreSimpleDialog)

BEGIN_MESSAGE_MAP(CSimpleDialog, QXCoreSimpleDialog)
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_COMMAND(5013, &CSimpleDialog::OnOKCommand)
ON_COMMAND(33146, &CSimpleDialog::OnCommand33146)
ON_COMMAND_RANGE(61600, 61630, &CSimpleDialog::OnFieldMenuCommand)
ON_COMMAND_RANGE(61511, 61531, &CSimpleDialog::OnGroupCommand)
END_MESSAGE_MAP()

namespace
{
// Templates that never take part in the window stack: the main-screen bars
// and the wait windows.
bool IsUnlistedTemplate(UINT id)
{
    switch (id)
    {
    case 190:
    case 196:
    case 203:
    case 204:
    case 322:
    case 353:
    case 367:
    case 453:
    case 616:
    case 857:
    case 1484:
    case 148:
    case 179:
        return true;
    default:
        return false;
    }
}

// Program-wide state of the instrument handlers; user-interface thread only.
struct InstrumentHandlerState
{
    int busy1543 = 0;
    int busy1544 = 0;
    int busy1545 = 0;
    int busy1546 = 0;
    int busy1525 = 0;
    int busy1528 = 0;
    int busy1529 = 0;
    int busy1532 = 0;
    int busy1534 = 0;
    int busy1547 = 0;
    int busy1549 = 0;
    int messagesOff = 0;
    int jobGateOpen = 0;
    int deferredPending = 0;
    int commandBlocked = 0;
    int modeWord = 0;
    String last1029;
};

CSimpleDialog* g_fullScreenHolder = nullptr;
CSimpleDialog* g_instrumentScreen = nullptr;

InstrumentHandlerState& Handlers()
{
    static InstrumentHandlerState state;
    return state;
}

int* BusyFlag(UINT message)
{
    auto& h = Handlers();
    switch (message)
    {
    case WM_MESSAGE_GPS_POSITION_CALLBACK:
        return &h.busy1543;
    case WM_MESSAGE_TPS_POSITION_CALLBACK:
        return &h.busy1544;
    case WM_MESSAGE_GPS_DRIVER_STATUS:
        return &h.busy1545;
    case WM_MESSAGE_TPS_DRIVER_STATUS:
        return &h.busy1546;
    case WM_MESSAGE_RECONNECT_RTK:
        return &h.busy1525;
    case WM_MESSAGE_PROJECTION_CHANGED:
        return &h.busy1528;
    case WM_MESSAGE_UNPROCESSED_RTCM3:
        return &h.busy1529;
    case WM_MESSAGE_AUTOCONNECT_STARFIRE:
        return &h.busy1532;
    case WM_MESSAGE_PROJECTION_NOT_UPDATED:
        return &h.busy1534;
    default:
        return nullptr;
    }
}

const char* HandlerLogText(UINT message)
{
    switch (message)
    {
    case WM_MESSAGE_GPS_POSITION_CALLBACK:
        return "OnMsgGPSPositionCallback Called";
    case WM_MESSAGE_TPS_POSITION_CALLBACK:
        return "OnMsgTPSPositionCallback Called";
    case WM_MESSAGE_GPS_DRIVER_STATUS:
        return "OnMsgGPSDriverStatusCallback Called";
    default:
        return "OnMsgTPSDriverStatusCallback Called";
    }
}
} // namespace

namespace
{
// The layout words every screen starts with, scaled for the display.
void SetLayoutWords(CSimpleDialog& screen)
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    screen.m_nCaptionStringId = 1120;
    screen.m_nRowHeight = metrics.GetScaledRowHeight();
    screen.m_nPixelUnit = metrics.Unit();
    screen.m_nPixelUnitY = metrics.UnitY();
    // A third of the row pitch between bar buttons.
    screen.m_nBarButtonGap = metrics.ScaleX(30) / 3;
    screen.m_nScreenMode = metrics.GetScreenMode();
}
} // namespace

CSimpleDialog::CSimpleDialog(UINT templateId, CWnd* parent) : QXCoreSimpleDialog(templateId, parent)
{
    SetLayoutWords(*this);
}

CSimpleDialog::CSimpleDialog() : QXCoreSimpleDialog()
{
    SetLayoutWords(*this);
}

CSimpleDialog::~CSimpleDialog()
{
    for (auto& map : m_controlMaps)
        map.clear();
    m_notifyObjects.clear();
    FreeScreenMenus();
    UnregisterFromStack();
    if (g_fullScreenHolder == this)
        g_fullScreenHolder = nullptr;
    if (g_instrumentScreen == this)
        g_instrumentScreen = m_pPreviousInstrumentScreen;
    // Windows of buttons still alive go with their objects.
    auto release = [](std::vector<std::unique_ptr<CWnd>>& list)
    {
        for (auto& control : list)
            if (control && control->m_hWnd != nullptr && ::IsWindow(control->m_hWnd))
                control->DestroyWindow();
        list.clear();
    };
    release(m_arrCaptionButtons);
    release(m_arrCaptionIndicators);
    release(m_arrCompanionControls);
    release(m_arrGroupButtons);
    release(m_arrFieldMenuButtons);
    release(m_arrFirstBarButtons);
    release(m_arrStripButtons);
    for (auto* single : {&m_pMenuButton, &m_pBatteryButton})
        if (*single && (*single)->m_hWnd != nullptr && ::IsWindow((*single)->m_hWnd))
            (*single)->DestroyWindow();
}

void CSimpleDialog::SetInstrumentMessagesOff(BOOL off)
{
    Handlers().messagesOff = off ? 1 : 0;
}

void CSimpleDialog::SetJobGateOpen(BOOL open)
{
    Handlers().jobGateOpen = open ? 1 : 0;
}

BOOL CSimpleDialog::IsJobGateOpen()
{
    return Handlers().jobGateOpen != 0;
}

CWnd* CSimpleDialog::InsertControlObject(int map, UINT id, CWnd* object)
{
    if (id == 0 || object == nullptr || map < 0 || map >= kControlMapCount)
        return nullptr;
    auto [it, inserted] = m_controlMaps[map].emplace(id, object);
    return it->second;
}

BOOL CSimpleDialog::OnInitDialog()
{
    const BOOL result = QXCoreSimpleDialog::OnInitDialog();
    // Attach the screen's control objects to their controls, map by map.
    for (auto& map : m_controlMaps)
        for (auto& [id, object] : map)
            if (object->m_hWnd == nullptr && GetDlgItem(static_cast<int>(id)) != nullptr)
                object->SubclassDlgItem(id, this);
    AttachBindingControls();

    // Top-level screens join the window stack; bars, wait windows and child
    // dialogs do not.
    if (m_hRegisteredWindow == nullptr && (GetStyle() & WS_CHILD) == 0 && !IsUnlistedTemplate(m_nIDTemplate))
    {
        if (m_nIDTemplate != static_cast<UINT>(kStatusWindowTemplateId))
            SetLastScreenWindow(m_hWnd);
        RegisterAppWindow(m_hWnd, static_cast<int>(m_nIDTemplate), FALSE);
        m_hRegisteredWindow = m_hWnd;
    }
    return result;
}

BOOL CSimpleDialog::InitDialogWithTitle(UINT captionId, int captionStyle, int captionOption, int barFlags)
{
    CString caption;
    if (captionId != 0)
        caption.LoadString(captionId);
    m_nCaptionStringId = captionId;
    return InitDialogWithTitleText(caption, captionStyle, captionOption, barFlags);
}

BOOL CSimpleDialog::InitDialogWithTitleText(const CString& caption, int captionStyle, int captionOption,
                                            int barFlags)
{
    if (!m_bInitRecorded)
    {
        m_nCaptionStyleFirst = captionStyle;
        m_nCaptionOption = captionOption;
        m_nBarFlags = barFlags;
        m_bInitRecorded = TRUE;
    }
    const BOOL result = CSimpleDialog::OnInitDialog();
    m_strCaption = caption;
    m_nCaptionStyle = m_nCaptionStyleFirst;
    SetWindowText(caption.GetString());
    m_bCaptionReady = TRUE;
    m_bHasBars = m_nBarFlags != 0 ? TRUE : FALSE;
    if (m_nBarFlags != 0)
    {
        // A top-level screen with bars becomes the current instrument
        // screen; the one it replaces comes back when it goes.
        if (m_nBarMode == 0 && g_instrumentScreen != this)
        {
            m_pPreviousInstrumentScreen = g_instrumentScreen;
            g_instrumentScreen = this;
        }
        else if (m_nBarMode == 1)
            m_nInstrumentFlag = 1;
        CreateBars();
    }
    SetActiveWindow();
    return result;
}

void CSimpleDialog::FinishInitDialog()
{
    m_bInitialised = TRUE;
}

void CSimpleDialog::UnregisterFromStack()
{
    if (m_hRegisteredWindow != nullptr)
    {
        UnregisterAppWindow(m_hRegisteredWindow);
        m_hRegisteredWindow = nullptr;
    }
}

void CSimpleDialog::OnDestroy()
{
    m_bDestroying = TRUE;
    if (g_instrumentScreen == this)
        g_instrumentScreen = m_pPreviousInstrumentScreen;
    if (g_fullScreenHolder == this)
        g_fullScreenHolder = nullptr;
    OnScreenDestroy();
    DeleteBindings();
    UnregisterFromStack();
    CWnd::OnDestroy();
}

LRESULT CSimpleDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool instrument = (message >= 1525 && message <= 1534 && message != 1526 && message != 1527) ||
                            (message >= 1539 && message <= 1547) || message == 1549;
    const bool control = message == 1174 || message == 1324 || (message >= 1326 && message <= 1328) ||
                         message == 1228 || message == 1037 || message == 1224 || message == 1226 ||
                         message == 1227 || message == 1551;
    if (instrument || control)
    {
        if (LRESULT answer = PreviewMessage(message, wParam, lParam))
            return answer;
    }
    switch (message)
    {
    case WM_MESSAGE_GPS_POSITION_CALLBACK:
        return OnMsgGPSPositionCallback(wParam, lParam);
    case WM_MESSAGE_TPS_POSITION_CALLBACK:
        return OnMsgTPSPositionCallback(wParam, lParam);
    case WM_MESSAGE_GPS_DRIVER_STATUS:
        return OnMsgGPSDriverStatusCallback(wParam, lParam);
    case WM_MESSAGE_TPS_DRIVER_STATUS:
        return OnMsgTPSDriverStatusCallback(wParam, lParam);
    case WM_MESSAGE_RECONNECT_RTK:
        return OnMsgReconnectRTK(wParam, lParam);
    case WM_MESSAGE_PROJECTION_CHANGED:
        return OnMsgProjectionChanged(wParam, lParam);
    case WM_MESSAGE_UNPROCESSED_RTCM3:
        return OnMsgUnprocessedRTCM3(wParam, lParam);
    case WM_MESSAGE_CHAT_RECEIVED:
        return OnMsgChatReceived(wParam, lParam);
    case WM_MESSAGE_CLOUD_MESSAGE_RECEIVED:
        return OnMsgCloudMessageReceived(wParam, lParam);
    case WM_MESSAGE_AUTOCONNECT_STARFIRE:
        return OnMsgAutoConnectStarfire(wParam, lParam);
    case WM_MESSAGE_TITLE_ICON_STATE:
        return OnMsgTitleIconState(wParam, lParam);
    case WM_MESSAGE_PROJECTION_NOT_UPDATED:
        return OnMsgProjectionNotUpdated(wParam, lParam);
    case WM_MESSAGE_SHOW_DEFERRED_MESSAGE:
        return OnMsgShowDeferredMessage(wParam, lParam);
    case WM_MESSAGE_REPORT_RTCM3_1029:
        return OnMsgReportRTCM3_1029(wParam, lParam);
    default:
        return QXCoreSimpleDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CSimpleDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id >= kFirstBarCommand && id < kFirstBarCommand + m_arrFirstBarButtons.size())
    {
        if (OnBarButton(m_nBarMode, m_nBarSubMode, static_cast<int>(id - kFirstBarCommand), FALSE, 0, lParam))
            return TRUE;
    }
    else if ((id == 61211 || id == 61304 || (id >= 61309 && id <= 61314)) && !m_arrStripButtons.empty())
    {
        if (id >= 61309)
        {
            RestoreActiveFocus();
            return TRUE;
        }
        if (OnBarButton(m_nBarMode, m_nBarSubMode, 0, TRUE, id, lParam))
            return TRUE;
    }
    else if (id == kBatteryCommand && OnBatteryButtonCommand(id, lParam))
        return TRUE;
    if (m_bindings.HasBindings() &&
        (code == BN_CLICKED || code == BN_DOUBLECLICKED || code == EN_CHANGE || code == EN_UPDATE))
        TakeControlState(static_cast<int>(LOWORD(wParam)));
    return QXCoreSimpleDialog::OnCommand(wParam, lParam);
}

BOOL CSimpleDialog::ScreenWorkAllowed(UINT message)
{
    if (!m_bCaptionReady || IsBarCommandRunning() || m_hWnd == nullptr)
        return FALSE;
    MSG pending;
    const bool inputWaits = PeekMessageW(&pending, m_hWnd, WM_MOUSEFIRST, WM_XBUTTONDBLCLK, PM_NOREMOVE) ||
                            PeekMessageW(&pending, m_hWnd, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
    if (!inputWaits)
        return TRUE;
    // Keep the screen responsive: drop one queued reading of the same kind.
    PeekMessageW(&pending, m_hWnd, message, message, PM_REMOVE);
    return FALSE;
}

LRESULT CSimpleDialog::RunInstrumentHandler(UINT message)
{
    int* busy = BusyFlag(message);
    if (busy == nullptr || *busy != 0 || Handlers().messagesOff != 0)
        return 1;
    *busy = 1;
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "%s", HandlerLogText(message));
    if (ScreenWorkAllowed(message))
        RefreshInstrumentStatus(message);
    *busy = 0;
    return 1;
}

LRESULT CSimpleDialog::OnMsgGPSPositionCallback(WPARAM, LPARAM)
{
    return RunInstrumentHandler(WM_MESSAGE_GPS_POSITION_CALLBACK);
}

LRESULT CSimpleDialog::OnMsgTPSPositionCallback(WPARAM, LPARAM)
{
    return RunInstrumentHandler(WM_MESSAGE_TPS_POSITION_CALLBACK);
}

LRESULT CSimpleDialog::OnMsgGPSDriverStatusCallback(WPARAM, LPARAM)
{
    return RunInstrumentHandler(WM_MESSAGE_GPS_DRIVER_STATUS);
}

LRESULT CSimpleDialog::OnMsgTPSDriverStatusCallback(WPARAM, LPARAM)
{
    return RunInstrumentHandler(WM_MESSAGE_TPS_DRIVER_STATUS);
}

CSimpleDialog* CSimpleDialog::GetFullScreenLayoutHolder()
{
    return g_fullScreenHolder;
}

void CSimpleDialog::FitToScreen()
{
    if (m_hWnd == nullptr)
        return;
    RECT window{};
    GetWindowRect(&window);
    const DisplayMetrics& metrics = GetDisplayMetrics();
    if (metrics.m_nScreenMode == 1)
        return;
    const int s = metrics.Unit();
    if (!IsBarTemplate(nullptr, FALSE) && (GetStyle() & WS_CHILD) == 0 && metrics.m_nScreenMode == 2 &&
        m_dScale == 1.0 && window.bottom - window.top > 580 - 5 * s)
        MoveWindowToScreenArea(m_hWnd, true);

    const RECT area = GetScreenAreaBelowBar();
    const int dw = (window.right - window.left) - (area.right - area.left);
    const int dh = (window.bottom - window.top) - (area.bottom - area.top);
    if (dw >= 50 || dw <= -50 || dh >= 50 || dh <= -50)
        return;
    if (m_bSkipFitOnce)
    {
        m_bSkipFitOnce = FALSE;
        return;
    }
    if (!m_bFullScreenLayout && m_nIDTemplate != 399)
        SwitchToFullScreenLayout();
}

void CSimpleDialog::SwitchToFullScreenLayout()
{
    if (g_fullScreenHolder != nullptr && g_fullScreenHolder != this)
        return;
    g_fullScreenHolder = this;
    m_bFullScreenLayout = TRUE;
    const RECT area = GetScreenAreaBelowBar();
    MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    OnFullScreenLayout();
}

BOOL CSimpleDialog::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && m_hWnd != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYUP))
    {
        const int answer = DispatchKeyMessage(msg->message, static_cast<UINT>(msg->wParam));
        if (answer == 1)
            return TRUE;
        if (answer == 0)
            return FALSE;
        HWND focus = ::GetFocus();
        if (msg->message == WM_KEYDOWN && focus != nullptr && (focus == m_hWnd || ::IsChild(m_hWnd, focus)))
        {
            if (HandleEnterKey(msg, focus) || HandleNavigationKey(msg, focus) || HandleEscapeKey(msg, focus))
                return TRUE;
        }
    }
    return QXCoreSimpleDialog::PreTranslateMessage(msg);
}

namespace
{
void LogMissingService(const char* handler)
{
    if (g_debug->IsDebugLoggingOn(DIALOG))
        g_debug->WriteDebugComment(DIALOG, "CSimpleDialog::%s: the service is not in this build", handler);
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A resource text used as a format: its conversions are matched against
// the arguments passed, so a text can never read what was not passed.
CString FormatResourceText(UINT id, std::initializer_list<FormatArgument> args)
{
    const CString format = LoadText(id);
    return CString(
        FormatArguments(std::wstring_view(format.GetString(), static_cast<size_t>(format.GetLength())), args)
            .c_str());
}
} // namespace

InstrumentMessageServices& GetInstrumentMessageServices()
{
    static InstrumentMessageServices services;
    return services;
}

void CSimpleDialog::SetDeferredMessagePending(BOOL pending)
{
    Handlers().deferredPending = pending ? 1 : 0;
}

BOOL CSimpleDialog::IsDeferredMessagePending()
{
    return Handlers().deferredPending != 0;
}

String CSimpleDialog::GetLastRTCM3_1029Text()
{
    return Handlers().last1029;
}

CWnd* CSimpleDialog::GetHostWindow()
{
    if (m_hWnd == nullptr)
        return AfxGetMainWnd();
    int templateId = 0;
    if (IsBarTemplate(&templateId, TRUE))
        if (CWnd* parent = GetParent())
            return parent;
    return this;
}

LRESULT CSimpleDialog::RunGuardedHandler(UINT message, const std::function<void()>& work)
{
    int* busy = BusyFlag(message);
    if (busy == nullptr || !IsJobGateOpen() || *busy != 0)
        return 0;
    *busy = 1;
    work();
    *busy = 0;
    return 1;
}

LRESULT CSimpleDialog::OnMsgReconnectRTK(WPARAM, LPARAM)
{
    return RunGuardedHandler(WM_MESSAGE_RECONNECT_RTK,
                             [this]
                             {
                                 if (g_debug->IsDebugLoggingOn(DIALOG))
                                     g_debug->WriteDebugComment(DIALOG, "%s", "Reconnect message received!");
                                 auto& service = GetInstrumentMessageServices().reconnectRtk;
                                 if (service)
                                     service(GetHostWindow());
                                 else
                                     LogMissingService("OnMsgReconnectRTK");
                             });
}

LRESULT CSimpleDialog::OnMsgProjectionChanged(WPARAM, LPARAM)
{
    return RunGuardedHandler(WM_MESSAGE_PROJECTION_CHANGED,
                             [this]
                             {
                                 auto& service = GetInstrumentMessageServices().projectionChanged;
                                 if (service)
                                     service(this);
                                 else
                                     LogMissingService("OnMsgProjectionChanged");
                             });
}

LRESULT CSimpleDialog::OnMsgUnprocessedRTCM3(WPARAM, LPARAM)
{
    return RunGuardedHandler(WM_MESSAGE_UNPROCESSED_RTCM3,
                             [this]
                             {
                                 auto& service = GetInstrumentMessageServices().unprocessedRtcm3Notice;
                                 if (service)
                                     service(m_hWnd);
                                 else
                                     LogMissingService("OnMsgUnprocessedRTCM3");
                             });
}

LRESULT CSimpleDialog::OnMsgChatReceived(WPARAM wParam, LPARAM lParam)
{
    auto& service = GetInstrumentMessageServices().chatReceived;
    if (!service)
    {
        LogMissingService("OnMsgChatReceived");
        return 0;
    }
    service(wParam, lParam, this);
    return 1;
}

LRESULT CSimpleDialog::OnMsgCloudMessageReceived(WPARAM wParam, LPARAM lParam)
{
    auto& service = GetInstrumentMessageServices().cloudMessageReceived;
    if (!service)
    {
        LogMissingService("OnMsgCloudMessageReceived");
        return 0;
    }
    service(wParam, lParam, this);
    return 1;
}

LRESULT CSimpleDialog::OnMsgAutoConnectStarfire(WPARAM, LPARAM)
{
    return RunGuardedHandler(WM_MESSAGE_AUTOCONNECT_STARFIRE,
                             [this]
                             {
                                 auto& service = GetInstrumentMessageServices().autoConnectCorrectionService;
                                 if (service)
                                     service(GetHostWindow());
                                 else
                                     LogMissingService("OnMsgAutoConnectStarfire");
                             });
}

LRESULT CSimpleDialog::OnMsgTitleIconState(WPARAM, LPARAM lParam)
{
    const int position = static_cast<int>(lParam & 0xFFFF);
    const int state = static_cast<int>((static_cast<unsigned long>(lParam) >> 16) & 0xFFFF);
    return SetIndicatorState(position, state) ? 1 : 0;
}

LRESULT CSimpleDialog::OnMsgProjectionNotUpdated(WPARAM, LPARAM)
{
    return RunGuardedHandler(WM_MESSAGE_PROJECTION_NOT_UPDATED,
                             [this]
                             {
                                 auto& service = GetInstrumentMessageServices().projectionNotUpdated;
                                 if (service)
                                     service(m_hWnd);
                                 else
                                     LogMissingService("OnMsgProjectionNotUpdated");
                             });
}

LRESULT CSimpleDialog::OnMsgShowDeferredMessage(WPARAM, LPARAM lParam)
{
    auto& h = Handlers();
    if (h.busy1547 != 0)
        return 0;
    h.busy1547 = 1;
    auto& services = GetInstrumentMessageServices();
    const unsigned long value = static_cast<unsigned long>(lParam);
    if (value == 1)
    {
        const CString driver = services.currentDriverName ? services.currentDriverName() : CString();
        const CString text = FormatResourceText(6821, {driver.GetString()});
        ::MessageBoxW(nullptr, text.GetString(), nullptr, MB_OK);
    }
    else if (value == 2 || value == 3)
    {
        const CString program = LoadText(1120);
        const CString text = FormatResourceText(5898, {program.GetString()});
        const CString caption = LoadText(1370);
        ::MessageBoxW(nullptr, text.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
    }
    else if ((value & 0xFFFF) >= 3921)
    {
        const CString text = FormatResourceText(static_cast<UINT>(value & 0xFFFF),
                                                {static_cast<unsigned>((value >> 16) & 0xFFFF)});
        if (services.playAlert)
            services.playAlert(0);
        CWnd* main = AfxGetMainWnd();
        ::MessageBoxW(main != nullptr ? main->m_hWnd : nullptr, text.GetString(), nullptr, MB_OK);
    }
    h.deferredPending = 0;
    h.busy1547 = 0;
    return 1;
}

LRESULT CSimpleDialog::OnMsgReportRTCM3_1029(WPARAM, LPARAM)
{
    auto& h = Handlers();
    if (!IsJobGateOpen() || h.busy1549 != 0)
        return 0;
    auto& service = GetInstrumentMessageServices().rtcm3Parser;
    RTCM3ParserParent* parser = service ? service() : nullptr;
    if (parser == nullptr)
    {
        LogMissingService("OnMsgReportRTCM3_1029");
        return 1;
    }
    const String& text = parser->Get1029Message();
    if (text.Compare(h.last1029) == 0)
        return 1;
    h.busy1549 = 1;
    h.last1029 = text;
    if (g_debug->IsDebugLoggingOn(DIALOG))
    {
        const qxString narrow = UnicodeToUtf8(h.last1029.c_str(), static_cast<int>(h.last1029.Length()));
        g_debug->WriteDebugComment(DIALOG, "CSimpleDialog::OnMsgReportRTCM3_1029 would show: %s",
                                   narrow.Get());
    }
    parser->Clear1029Message();
    h.busy1549 = 0;
    return 1;
}

// ---- Notifications, mouse and colour hooks ----

void CSimpleDialog::AddNotifyObject(BOOL add, UINT id, CWnd* object)
{
    if (!add)
    {
        m_notifyObjects.erase(id);
        return;
    }
    if (id != 0 && object != nullptr)
        m_notifyObjects.emplace(id, object);
}

BOOL CSimpleDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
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
    return QXCoreSimpleDialog::OnNotify(wParam, lParam, pResult);
}

void CSimpleDialog::OnLButtonUp(UINT flags, POINT point)
{
    const bool hooked = (m_nHookOptions & 0x2) != 0;
    if (hooked && (m_nHookTiming & (0x2 | 0x8)) != 0)
        OnLButtonUpHook(flags, point.x, point.y, TRUE);
    QXCoreSimpleDialog::OnLButtonUp(flags, point);
    if (hooked && (m_nHookTiming & (0x4 | 0x8)) != 0)
        OnLButtonUpHook(flags, point.x, point.y, FALSE);
}

void CSimpleDialog::OnLButtonDblClk(UINT flags, POINT point)
{
    const bool hooked = (m_nHookOptions & 0x8) != 0;
    if (hooked && (m_nHookTiming & (0x80 | 0x200)) != 0)
        OnLButtonDblClkHook(flags, point.x, point.y, TRUE);
    QXCoreSimpleDialog::OnLButtonDblClk(flags, point);
    if (hooked && (m_nHookTiming & (0x100 | 0x200)) != 0)
        OnLButtonDblClkHook(flags, point.x, point.y, FALSE);
}

HBRUSH CSimpleDialog::OnCtlColor(HDC dc, CWnd* window, UINT type)
{
    if ((m_nHookOptions & 0x1) != 0)
    {
        HBRUSH brush = nullptr;
        if (OnCtlColorHook(dc, window, type, &brush))
            return brush;
    }
    return QXCoreSimpleDialog::OnCtlColor(dc, window, type);
}

// ---- Core hooks ----

BOOL CSimpleDialog::IsApplicationBusy()
{
    return Handlers().commandBlocked != 0;
}

void CSimpleDialog::SetCommandInputBlocked(BOOL blocked)
{
    Handlers().commandBlocked = blocked ? 1 : 0;
}

BOOL CSimpleDialog::IsCurrentModeValue(int value)
{
    return Handlers().modeWord == value;
}

void CSimpleDialog::SetProgramModeWord(int value)
{
    Handlers().modeWord = value;
}

BOOL CSimpleDialog::IsDialogKind(int kind)
{
    if (m_hWnd == nullptr || (kind != 1 && kind != 2))
        return FALSE;
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return FALSE;
    // The program's property sheets, by their class names.
    const CRuntimeClass* sheet =
        CRuntimeClass::FromName(kind == 1 ? L"CPropertySheetCE" : L"CPropertySheetCECalc");
    return sheet != nullptr && parent->GetRuntimeClass()->IsDerivedFrom(sheet) ? TRUE : FALSE;
}

int CSimpleDialog::GetFontHeight(int height, BOOL scale)
{
    if (!scale)
        return height;
    const int dpiY = GetDisplayMetrics().GetLogPixelsY();
    const int magnitude = (std::abs(height) * dpiY + 48) / 96;
    return height < 0 ? -magnitude : magnitude;
}

CWnd* CSimpleDialog::GetCompanionControl(UINT fieldId, int kind, int* index)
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

CWnd* CSimpleDialog::GetFieldObject(UINT id, BOOL alternateList)
{
    if (alternateList)
    {
        auto it = m_controlMaps[kControlMapCount - 1].find(id);
        return it != m_controlMaps[kControlMapCount - 1].end() ? it->second : nullptr;
    }
    for (int map = 0; map < kControlMapCount - 1; ++map)
    {
        auto it = m_controlMaps[map].find(id);
        if (it != m_controlMaps[map].end())
            return it->second;
    }
    return nullptr;
}

CWnd* CSimpleDialog::FindGroupControl(UINT id, BOOL rows)
{
    const auto& list = rows ? m_arrFieldMenuButtons : m_arrGroupButtons;
    for (const auto& button : list)
        if (button && button->m_hWnd != nullptr && button->GetDlgCtrlID() == static_cast<int>(id))
            return button.get();
    return nullptr;
}

CWnd* CSimpleDialog::GetGroupButton(int index)
{
    if (index < 0 || index >= static_cast<int>(m_arrGroupButtons.size()))
        return nullptr;
    return m_arrGroupButtons[static_cast<size_t>(index)].get();
}

CWnd* CSimpleDialog::FindCaptionButton(UINT commandId)
{
    if (commandId == kMenuButtonCommand)
        return m_pMenuButton.get();
    for (const auto& button : m_arrCaptionButtons)
        if (button && button->m_hWnd != nullptr && button->GetDlgCtrlID() == static_cast<int>(commandId))
            return button.get();
    return nullptr;
}

CWnd* CSimpleDialog::GetBarButton(int barMode, int subMode, int index, BOOL stripToo)
{
    if (stripToo && index >= 0 && index < static_cast<int>(m_arrStripButtons.size()) &&
        m_arrStripButtons[static_cast<size_t>(index)])
        return m_arrStripButtons[static_cast<size_t>(index)].get();
    if (barMode != m_nBarMode || subMode != m_nBarSubMode || index < 0 ||
        index >= static_cast<int>(m_arrFirstBarButtons.size()))
        return nullptr;
    return m_arrFirstBarButtons[static_cast<size_t>(index)].get();
}

CWnd* CSimpleDialog::GetCaptionControl(int kind)
{
    if (kind == 2)
        return m_pMenuButton.get();
    if (kind == 1 && m_nBatteryMode == 1)
        return m_pBatteryButton.get();
    return nullptr;
}

void CSimpleDialog::RestoreActiveFocus()
{
    HWND top = FindTopAppWindow();
    if (top != nullptr && ::IsWindow(top))
        ::SetFocus(top);
}

void CSimpleDialog::EnterFullScreen()
{
    if (m_hWnd == nullptr)
        return;
    SHSipPreference(m_hWnd, SIP_DOWN);
    ::SetForegroundWindow(m_hWnd);
    SHFullScreen(m_hWnd, SHFS_HIDETASKBAR);
}

HFONT CSimpleDialog::CreateSmallFont()
{
    if (m_smallFont.m_hObject == nullptr && m_hWnd != nullptr)
        CreateSmallerFont(&m_smallFont, m_hWnd);
    return static_cast<HFONT>(m_smallFont.m_hObject);
}

BOOL CSimpleDialog::FocusAndPostCommand(UINT command, CWnd* control)
{
    if (m_hWnd == nullptr || control == nullptr || control->m_hWnd == nullptr || !::IsWindow(control->m_hWnd))
        return FALSE;
    control->SetFocus();
    PostMessage(WM_COMMAND, command, reinterpret_cast<LPARAM>(control->m_hWnd));
    PumpMessagesCheckCancel(m_hWnd, false);
    return TRUE;
}

BOOL CSimpleDialog::OnBarButton(int barMode, int subMode, int index, BOOL byId, UINT commandId,
                                LPARAM control)
{
    (void)barMode, (void)subMode, (void)index, (void)byId, (void)commandId, (void)control;
    return FALSE;
}

BOOL CSimpleDialog::OnBatteryButtonCommand(UINT command, LPARAM control)
{
    (void)control;
    if (command != kBatteryCommand)
        return FALSE;
    // A press the repeat guard refuses is swallowed.
    if (!AcceptCommandClick())
        return TRUE;
    CWnd* button = m_pBatteryButton.get();
    if (button != nullptr && button->m_hWnd != nullptr)
        button->EnableWindow(FALSE);
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr && m_nBatteryCommand != 0)
        main->SendMessage(WM_COMMAND, m_nBatteryCommand, 0);
    if (button != nullptr && button->m_hWnd != nullptr)
        button->EnableWindow(TRUE);
    return TRUE;
}

int CSimpleDialog::MeasureMenuItem(MEASUREITEMSTRUCT* item)
{
    if (item == nullptr)
        return 0;
    // The menu that holds the item's command measures it.
    for (auto& menu : m_arrMenus)
        if (menu && menu->m_hMenu != nullptr && menu->GetMenuState(item->itemID, MF_BYCOMMAND) != 0xFFFFFFFFu)
        {
            menu->MeasureItem(item);
            return 1;
        }
    return 0;
}

void CSimpleDialog::OnGroupCommand(UINT id)
{
    CWnd* button = GetGroupButton(static_cast<int>(id - kFirstGroupCommand));
    if (button == nullptr || button->m_hWnd == nullptr)
        return;
    m_handlers.DispatchCommand(static_cast<UINT>(GroupButtons::CurrentCommand(button)), CN_COMMAND);
}

CSimpleDialog* CSimpleDialog::GetInstrumentScreen()
{
    return g_instrumentScreen;
}

// ---- Screen menus ----

int CSimpleDialog::FindMenuIndex(CWnd* owner) const
{
    if (owner == nullptr)
        return -1;
    for (size_t i = 0; i < m_arrMenus.size(); ++i)
        if (m_arrMenus[i] && m_arrMenus[i]->m_pOwner == owner)
            return static_cast<int>(i);
    return -1;
}

UINT CSimpleDialog::ShowMenuForOwner(CWnd* owner)
{
    const int index = FindMenuIndex(owner);
    if (index < 0 || owner->m_hWnd == nullptr)
        return 0;
    if (FindButtonMenu(static_cast<UINT>(owner->GetDlgCtrlID())) != index)
        return 0;
    CCEPopUpMenu* menu = m_arrMenus[static_cast<size_t>(index)].get();
    menu->m_position = POINT{menu->m_nX, menu->m_nY};
    menu->m_track_flags = menu->m_nTrackFlags;
    return menu->TrackAt(this);
}

void CSimpleDialog::ClearMenuAttachment(CWnd* owner)
{
    if (owner == nullptr || owner->m_hWnd == nullptr)
        return;
    const int index = FindButtonMenu(static_cast<UINT>(owner->GetDlgCtrlID()));
    if (index >= 0)
        SetButtonMenu(nullptr, index);
}

BOOL CSimpleDialog::OnSetControlText(CWnd* control, UINT id, CString& text, const wchar_t* second, int a,
                                     int b)
{
    (void)id, (void)second, (void)a, (void)b;
    auto* label = dynamic_cast<CFixedStatic*>(control);
    if (label == nullptr)
        return FALSE;
    label->SetText(text);
    return TRUE;
}

HICON CSimpleDialog::LoadCommandIcon(int iconId)
{
    if (iconId <= 0)
        return nullptr;
    const DisplayMetrics& metrics = GetDisplayMetrics();
    return LoadProgramIcon(static_cast<UINT>(iconId), metrics.ScaleX(30), metrics.GetScaledRowHeight(), 0,
                           true);
}

HICON CSimpleDialog::LoadCachedIcon(int iconId, int cx, int cy)
{
    if (iconId == kNoIcon)
        return nullptr;
    return CEGenericBitmapButton::CachedIcon(iconId == 0 ? kDefaultIcon : iconId, cx, cy);
}

HICON CSimpleDialog::LoadCachedIconOnly(int iconId, int cx, int cy)
{
    if (iconId == 0)
        return nullptr;
    return LoadCachedIcon(iconId, cx, cy);
}

void CSimpleDialog::RefreshCaptionButton(UINT commandId)
{
    CWnd* button = FindCaptionButton(commandId);
    if (button == nullptr || button->m_hWnd == nullptr)
        return;
    button->Invalidate(TRUE);
    button->UpdateWindow();
}
