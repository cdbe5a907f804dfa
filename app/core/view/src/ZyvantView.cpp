#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <cwchar>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/MessageBox.h>
#include <platform/framework/FrameWnd.h>
#include <platform/framework/WinApp.h>
#include <shell/ErrorReporting.h>
#include <shell/FeatureUsageTracking.h>
#include <shell/InstrumentMessages.h>
#include <shell/MainFrame.h>
#include <shell/ZyvantApp.h>
#include <shell/ZyvantMessageBox.h>
#include <string>
#include <ui/controls/CEGenericBitmapButton.h>
#include <ui/core/DialogDataFile.h>
#include <ui/framework/AppWindowList.h>
#include <ui/layout/ScreenPlacement.h>
#include <vector>
#include <view/MenuTabCtrl.h>
#include <view/ZyvantView.h>

IMPLEMENT_DYNCREATE(CZyvantView, CView)

namespace
{
CZyvantView* g_first_view = nullptr;
constexpr COLORREF kBackground = RGB(0xF4, 0xF4, 0xF0);
constexpr COLORREF kStrip = RGB(0x1F, 0x4E, 0x79);
constexpr double kUnset = -98765432.1;
} // namespace

CZyvantView* GetFirstView()
{
    return g_first_view;
}

void SetFirstView(CZyvantView* view)
{
    g_first_view = view;
}

BEGIN_MESSAGE_MAP(CZyvantView, CView)
ON_WM_ERASEBKGND()
ON_COMMAND_RANGE(61500, 61509, &CZyvantView::OnMenuCommandRange)
ON_NOTIFY(TCN_SELCHANGE, 4102, &CZyvantView::OnMenuTabChange)
END_MESSAGE_MAP()

CZyvantView::CZyvantView()
{
    // The owned job starts as the settings job; the first update replaces it
    // by the working job.
    m_job = new Job(SettingsJobKind);
    m_routine = 0;
    m_redraw_state = 0;
    m_starting = 1;
    m_active = 1;
    m_bar_scale = 100.0;
    m_point_id_limit = 255;
    m_exit_mode = '0';
    ClearPendingRawNote();
    // The view is the one that keeps the instrument settings: they are read
    // from the settings database when the device manager is made.
    DeviceManager::GetInstance();
    m_data = new Data(&m_job);
    m_data_aux = new Data(&m_job);
    ResetReferencePoints(2);
    OpenControlJob(1);
    ReadSavedValues();
    LoadSpecialCodeConvention();
    if (g_errors.exists())
        g_errors->AssignReportFunction(&CZyvantView::ReportErrors);
    RECT area{};
    GetClientAreaBelowBar(nullptr, &area, false);
    m_layout_rect = area;
    m_background = kBackground;
    m_menu_background = kBackground;
}

CZyvantView::~CZyvantView()
{
    // Exit frees the owned objects; a view that never saw an exit (a test,
    // a failed start) frees them here.
    FreeOwnedObjects();
    if (GetDriverStreamState() == &m_stream_state)
        SetDriverStreamState(nullptr);
    if (g_errors.exists())
        g_errors->AssignReportFunction(nullptr);
    if (g_first_view == this)
        g_first_view = nullptr;
}

void CZyvantView::ResetReferencePoints(int kind)
{
    for (int pair = 0; pair < 2; ++pair)
    {
        if (kind == 2 || kind == pair)
        {
            m_reference_points[pair][0] = kUnset;
            m_reference_points[pair][1] = kUnset;
            m_reference_set[pair] = 0;
        }
    }
}

void CZyvantView::ReadSavedValues()
{
    const std::string folder = GetDialogDataFolder();
    {
        DialogDataFile file(folder.c_str(), 26, 12021, 1, true);
        int32_t colour = 0, second = 1, third = 0;
        double scale = 0.0;
        if (file.Read(&colour, 4, 1, 2) == 1 && colour >= 1 && colour <= 255)
            m_map_colour_index = colour;
        if (file.Read(&second, 4, 1, 2) == 1 && second != 1)
            m_map_display_switch = false;
        if (file.Read(&third, 4, 1, 2) == 1 && (third == -2 || third == 0 || third == 1 || third == 2))
            m_map_display_option = third != 0;
        if (file.Read(&scale, 8, 1, 4) == 1 && scale >= 1.0 - 1e-6 && scale <= 50.0 + 1e-6)
            m_bar_scale = 2.0 * scale;
    }
    {
        DialogDataFile file(folder.c_str(), 26, 12022, 1, true);
        int32_t mode = 0;
        if (file.Read(&mode, 4, 1, 2) == 1 && mode >= 0 && mode <= 2)
            m_map_display_mode = mode;
    }
    {
        DialogDataFile file(folder.c_str(), 5, 166, 1, true);
        int32_t option = 0, second = 0;
        double values[5] = {0, 0, 0, 0, 0};
        double angle = 0.0, skipped[2] = {0, 0};
        if (file.Read(&option, 4, 1, 2) != 1 || file.Read(values, 8, 5, 4) != 5 ||
            file.Read(&angle, 8, 1, 4) != 1 || file.Read(skipped, 8, 2, 4) != 2 ||
            file.Read(&second, 4, 1, 2) != 1)
            return;
        m_road_options.option = option;
        m_road_options.value = values[0];
        for (int i = 0; i < 4; ++i)
            m_road_options.distances[i] = values[i + 1];
        m_road_options.angle = angle > 1.5707963267948966 ? 1.5707963267948966 : angle;
        m_road_options.second = second;
    }
}

void CZyvantView::LoadSpecialCodeConvention()
{
    // The linework special codes come with the feature-code lists, which are
    // not in this build; the job's codes are stored as typed until then.
}

COLORREF CZyvantView::BackgroundColour() const
{
    return m_background != 0 ? m_background : kBackground;
}

BOOL CZyvantView::OnEraseBkgnd(HDC hdc)
{
    RECT rc{};
    GetClientRect(&rc);
    HBRUSH brush = CreateSolidBrush(BackgroundColour());
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
    return TRUE;
}

BOOL CZyvantView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // While the job settings sheet builds its pages the first command that
    // passes redraws the main screen once.
    if (m_redraw_state == 1)
    {
        m_redraw_state = 2;
        DrawNow();
    }
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CZyvantView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTINGCHANGE)
    {
        if (wParam != 0x3002)
        {
            if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
                frame->SetFullScreenLayout(15, true);
            RECT rc = m_layout_rect;
            OffsetRect(&rc, 0, ScaledBarHeight());
            MoveWindow(&rc, TRUE);
        }
        return 1;
    }
    return CView::WindowProc(message, wParam, lParam);
}

void CZyvantView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (!IsClosing() && bActivate && m_hWnd != nullptr && ::GetForegroundWindow() == GetParentFrame()->m_hWnd)
        DrawNow();
}

void CZyvantView::OnInitialUpdate()
{
    // The menu is built in ZyvantViewMenu.cpp; the rest of the first update
    // is the start-up that the frame runs once it has shown itself.
    BuildMainMenu();
}

bool CZyvantView::StartRoutineScreen()
{
    if (!m_started_up)
    {
        m_started_up = true;
        StartUp();
    }
    else
        DrawNow();
    return true;
}

void CZyvantView::ReconnectWhenWakeup() {}

void CZyvantView::OnGPSPosition()
{
    double latitude = 0.0;
    double longitude = 0.0;
    double elevation = 0.0;
    if (!GetLatestGNSSPosition(latitude, longitude, elevation))
        return;
    constexpr double kDegrees = 57.29577951308232;
    wchar_t text[128];
    std::swprintf(text, 128, L"Latitude %.8f\u00B0\nLongitude %.8f\u00B0\nElevation %.3f m",
                  latitude * kDegrees, longitude * kDegrees, elevation);
    m_position_text = text;
    ++m_position_updates;
    // A measuring routine shows the reading in its own read-outs as well.
    if (m_routine != 0 && !IsGPSBusyForReadouts())
        UpdateInstrumentStatus(1, true, false);
    Invalidate();
}

void CZyvantView::OnFrameTick(UINT_PTR) {}

int CZyvantView::DrawNow(bool returnToMenu, bool mapRoutine)
{
    if (returnToMenu)
        m_routine = 0;
    if (mapRoutine)
        m_routine = 12;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return 0;
    HDC dc = ::GetDC(m_hWnd);
    if (dc == nullptr)
        return 0;
    OnDraw(dc);
    return ::ReleaseDC(m_hWnd, dc);
}

void CZyvantView::SetRoutine(int32_t routine)
{
    m_routine = routine;
    DrawNow();
}

void CZyvantView::DrawPositionStrip(HDC hdc, const RECT& client)
{
    // The bottom strip below the menu: the live position of the receiver.
    RECT strip{client.left, m_menu_rect.bottom, client.right,
               std::min<LONG>(client.bottom, m_menu_rect.bottom + ScaledBarHeight())};
    if (strip.bottom - strip.top < 4)
        return;
    HBRUSH brush = CreateSolidBrush(kStrip);
    FillRect(hdc, &strip, brush);
    DeleteObject(brush);
    // One line: the read-out's lines side by side.
    std::wstring line = m_position_text.c_str();
    for (std::size_t at = line.find(L'\n'); at != std::wstring::npos; at = line.find(L'\n', at))
        line.replace(at, 1, L"   ");
    LOGFONTW lf{};
    lf.lfHeight = -std::max<LONG>(9, (strip.bottom - strip.top) * 2 / 5);
    lf.lfWeight = 400;
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0xFF, 0xFF, 0xFF));
    RECT text = strip;
    InflateRect(&text, -2, 0);
    DrawTextW(hdc, line.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    SelectObject(hdc, old);
    DeleteObject(font);
}

void CZyvantView::OnDraw(HDC hdc)
{
    // 1. The map window is enabled for the map routine only.
    // 2.-4. The menu control is hidden while a routine owns the screen.
    if (m_menu != nullptr && m_menu->m_hWnd != nullptr && ::IsWindow(m_menu->m_hWnd))
    {
        const bool visible = ::IsWindowVisible(m_menu->m_hWnd) != FALSE;
        if (m_routine != 0)
        {
            if (visible)
            {
                m_menu->SaveState();
                m_menu->ShowWindow(SW_HIDE);
                for (CEGenericBitmapButton* button : m_menu_buttons)
                    if (button != nullptr && button->m_hWnd != nullptr)
                        button->ShowWindow(SW_HIDE);
            }
        }
        else
        {
            if (!visible)
                m_menu->ShowWindow(SW_SHOW);
            m_menu->SelectTab(m_menu->CurrentTab());
            if (m_redraw_state == 0)
                m_menu->Invalidate(TRUE);
        }
    }
    RECT rc{};
    GetClientRect(&rc);
    if (m_menu == nullptr || m_routine != 0)
    {
        HBRUSH background = CreateSolidBrush(BackgroundColour());
        FillRect(hdc, &rc, background);
        DeleteObject(background);
    }
    if (m_routine != 0)
        DrawRoutineReadouts(hdc, rc);
    DrawPositionStrip(hdc, rc);
}

bool CZyvantView::IsGPSBusyForReadouts() const
{
    return m_data != nullptr && m_data->IsGPSBusy();
}

void CZyvantView::DrawRoutineReadouts(HDC hdc, const RECT& client)
{
    // Until the main screen's bars exist, a routine's read-outs are listed
    // on the view itself: its title, the point's coordinates and the status.
    std::vector<String> lines;
    const int title = GetRoutineTitleId();
    if (title > 0 && !String::FromResource(static_cast<unsigned>(title)).IsEmpty())
        lines.push_back(String::FromResource(static_cast<unsigned>(title)));
    for (int i = 0; i < 3; ++i)
        if (!CoordinateText(i).IsEmpty())
            lines.push_back(CoordinateText(i));
    if (!StatusLine().IsEmpty())
        lines.push_back(StatusLine());
    const LONG height = std::max<LONG>(14, (client.bottom - client.top) / 24);
    LOGFONTW lf{};
    lf.lfHeight = -height;
    lf.lfWeight = 400;
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    RECT row{client.left + height / 2, client.top + height / 2, client.right - height / 2, 0};
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // The status line is the last and may take several lines.
        const bool last = i + 1 == lines.size();
        row.bottom = last ? std::max<LONG>(row.top + height, m_menu_rect.bottom) : row.top + height * 3 / 2;
        DrawTextW(hdc, lines[i].c_str(), -1, &row,
                  last ? DT_LEFT | DT_WORDBREAK : DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        row.top = row.bottom;
    }
    SelectObject(hdc, old);
    DeleteObject(font);
}

ErrorID CZyvantView::ReportErrors(const String& text, const StringList& errors)
{
    HWND main = GetMainFrameWindow();
    if (main == nullptr || !::IsWindow(main))
        return 0;
    PlayAlertSound(0);
    if (errors.empty() && text.IsEmpty())
        return 0;
    if (g_debug->IsDebugLoggingOn(16))
        g_debug->WriteDebugComment(static_cast<DebugFilter>(16), "Showing %d Errors to user",
                                   static_cast<int>(errors.size()));
    std::wstring message = text.c_str();
    UINT style = MB_OK | MB_ICONEXCLAMATION;
    if (errors.size() >= 2)
    {
        message += L"\n\n";
        message += String::FromResource(8511).c_str();
        style = MB_YESNO | MB_ICONEXCLAMATION;
    }
    CWnd* slot = nullptr;
    CWnd* owner = ResolveOwnerWindow(slot);
    const String caption = String::FromResource(1374);
    const int answer =
        ShowMessageBox(owner != nullptr ? owner->m_hWnd : main, message.c_str(), caption.c_str(), style);
    if (answer == IDYES)
        ShowMessageList(errors, caption.c_str(), owner != nullptr ? owner->m_hWnd : main);
    if (CZyvantView* view = GetFirstView())
        view->DrawNow();
    return 0;
}
