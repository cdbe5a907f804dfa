#include <basekit/Errors.h>
#include <basekit/String.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <cwchar>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/framework/FrameWnd.h>
#include <shell/ErrorReporting.h>
#include <shell/FeatureUsageTracking.h>
#include <shell/InstrumentMessages.h>
#include <shell/MainFrame.h>
#include <shell/ZyvantApp.h>
#include <view/ZyvantView.h>

IMPLEMENT_DYNCREATE(CZyvantView, CView)

namespace
{
CZyvantView* g_first_view = nullptr;
}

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
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF kBackground = RGB(0xF4, 0xF4, 0xF0);
constexpr COLORREF kBand = RGB(0x1F, 0x4E, 0x79);
} // namespace

COLORREF CZyvantView::BackgroundColour() const
{
    return kBackground;
}

BOOL CZyvantView::OnEraseBkgnd(HDC)
{
    return TRUE; // OnDraw paints the whole client area
}

CZyvantView::~CZyvantView()
{
    if (GetDriverStreamState() == &m_stream_state)
        SetDriverStreamState(nullptr);
    if (g_first_view == this)
        g_first_view = nullptr;
}

void CZyvantView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    SetFirstView(this);
    SetDriverStreamState(&m_stream_state);
    // The receiver connected at start streams positions for the read-out.
    if (DeviceManager::Instance().HasGPSController())
        SwitchInstrumentStream(DeviceManager::Instance().GetGPSController(), 1);
    // Failures the libraries record are shown through the program's box.
    g_errors->AssignReportFunction(&ReportErrorsToUser);
    if (FeatureUsageTracking* record = GetSessionRecord())
        record->StartSession();
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->ShowMainScreen();
}

bool CZyvantView::StartRoutineScreen()
{
    Invalidate();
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
    Invalidate();
}

void CZyvantView::OnFrameTick(UINT_PTR) {}

void CZyvantView::OnDraw(HDC hdc)
{
    RECT rc{};
    GetClientRect(&rc);
    HBRUSH background = CreateSolidBrush(kBackground);
    FillRect(hdc, &rc, background);
    DeleteObject(background);

    int lineHeight = (rc.bottom - rc.top) / 16;
    if (lineHeight < 12)
        lineHeight = 12;
    RECT band{rc.left, rc.top, rc.right, rc.top + 3 * lineHeight};
    HBRUSH bandBrush = CreateSolidBrush(kBand);
    FillRect(hdc, &band, bandBrush);
    DeleteObject(bandBrush);

    LOGFONTW lf{};
    lf.lfHeight = -lineHeight;
    lf.lfWeight = 700;
    HFONT title = CreateFontIndirectW(&lf);
    lf.lfHeight = -(lineHeight * 2 / 3);
    lf.lfWeight = 400;
    HFONT body = CreateFontIndirectW(&lf);
    SetBkMode(hdc, TRANSPARENT);

    HGDIOBJ old = SelectObject(hdc, title);
    SetTextColor(hdc, RGB(0xFF, 0xFF, 0xFF));
    String name = String::FromResource(128);
    DrawTextW(hdc, name.c_str(), -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    SelectObject(hdc, body);
    SetTextColor(hdc, RGB(0x20, 0x20, 0x20));
    RECT line{rc.left + lineHeight / 2, band.bottom + lineHeight, rc.right - lineHeight / 2,
              band.bottom + 2 * lineHeight};
    String versionLine = String::FromResource(9743);
    versionLine += L" ";
    versionLine += String::FromResource(19100);
    DrawTextW(hdc, versionLine.c_str(), -1, &line, DT_CENTER | DT_SINGLELINE);
    OffsetRect(&line, 0, 2 * lineHeight);
    String notice = String::FromResource(14919);
    RECT block{line.left, line.top, line.right, rc.bottom - lineHeight};
    DrawTextW(hdc, notice.c_str(), -1, &block, DT_CENTER | DT_WORDBREAK);
    RECT reading{line.left, rc.bottom - 4 * lineHeight, line.right, rc.bottom - lineHeight / 2};
    DrawTextW(hdc, m_position_text.c_str(), -1, &reading, DT_CENTER);
    SelectObject(hdc, old);
    DeleteObject(title);
    DeleteObject(body);
}
