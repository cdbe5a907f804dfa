#include <basekit/Thread.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/InstrumentSwitching.h>
#include <core/instruments/PositionDriverController.h>
#include <platform/controls/Button.h>
#include <platform/framework/WinApp.h>
#include <ui/settings/DebugLogDlg.h>

namespace
{
enum : int
{
    kFirstBox = 1001,
    kNumber = 1007,
    kLogToFile = 1024,
    kLogToCOM1 = 1025,
    kStopLogging = 1027,
};

String CurrentDriverName()
{
    PositionDriverController* controller = GetCurrentInstrumentController();
    IPositionDriver* driver = controller ? controller->GetDriver() : nullptr;
    return driver ? driver->GetName() : String();
}
} // namespace

BEGIN_MESSAGE_MAP(CDebugLogDlg, CSimpleDialog)
ON_BN_CLICKED(kLogToFile, &CDebugLogDlg::OnLogToFile)
ON_BN_CLICKED(kLogToCOM1, &CDebugLogDlg::OnLogToCOM1)
ON_BN_CLICKED(kStopLogging, &CDebugLogDlg::OnStopLogging)
END_MESSAGE_MAP()

CDebugLogDlg::CDebugLogDlg(CWnd* parent) : CSimpleDialog(IDD_DEBUG_LOG, parent) {}

BOOL CDebugLogDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    const DebugLogChoice defaults;
    const bool boxes[] = {defaults.log_thread, defaults.log_port, defaults.log_port_io,
                          defaults.log_others, defaults.safer,    defaults.perpetual};
    for (int i = 0; i < 6; ++i)
        CheckDlgButton(kFirstBox + i, boxes[i] ? BST_CHECKED : BST_UNCHECKED);
    m_log_file = CString(ProposedDebugLogFileName(CurrentDriverName(), L"Linux").c_str());
    return TRUE;
}

DebugLogChoice CDebugLogDlg::ReadChoice()
{
    DebugLogChoice choice;
    bool* boxes[] = {&choice.log_thread, &choice.log_port, &choice.log_port_io,
                     &choice.log_others, &choice.safer,    &choice.perpetual};
    for (int i = 0; i < 6; ++i)
        *boxes[i] = IsDlgButtonChecked(kFirstBox + i) == BST_CHECKED;
    BOOL read = FALSE;
    const int number = static_cast<int>(GetDlgItemInt(kNumber, &read, TRUE));
    choice.number = read ? number : 0;
    return choice;
}

void CDebugLogDlg::OnLogToFile()
{
    StartDebugLogging(String(static_cast<const wchar_t*>(m_log_file)), ReadChoice(), nullptr);
    EndDialog(kLogToFile);
}

void CDebugLogDlg::OnLogToCOM1()
{
    StartDebugLogging(L"COM1:", ReadChoice(), nullptr);
    EndDialog(kLogToCOM1);
}

void CDebugLogDlg::OnStopLogging()
{
    StopDebugLogging();
    EndDialog(kStopLogging);
}

DriverTestOptionsDlg::DriverTestOptionsDlg(CWnd* parent, bool& html_report, uint32_t& flags, bool& repeat)
    : CSimpleDialog(IDD_DRIVER_TEST_OPTIONS, parent), m_html_report(html_report), m_flags(flags),
      m_repeat(repeat)
{
}

BOOL DriverTestOptionsDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    const DriverTestOptions options = DriverTestOptions::FromFlags(m_flags, m_html_report, m_repeat);
    const bool boxes[] = {options.html_report,   options.save_log, options.safer_logging, options.list_errors,
                          options.not_connected, options.repeat,   options.comments_only};
    for (int i = 0; i < 7; ++i)
        CheckDlgButton(kFirstBox + i, boxes[i] ? BST_CHECKED : BST_UNCHECKED);
    m_opened_tick = static_cast<DWORD>(Uclock());
    return TRUE;
}

void DriverTestOptionsDlg::OnOK()
{
    DriverTestOptions options;
    bool* boxes[] = {&options.html_report,   &options.save_log, &options.safer_logging, &options.list_errors,
                     &options.not_connected, &options.repeat,   &options.comments_only};
    for (int i = 0; i < 7; ++i)
        *boxes[i] = IsDlgButtonChecked(kFirstBox + i) == BST_CHECKED;
    m_html_report = options.html_report;
    m_repeat = options.repeat;
    m_flags = options.ApplyTo(m_flags);
    CSimpleDialog::OnOK();
}

void ShowDebugLogScreen(CWnd* parent)
{
    CDebugLogDlg screen(parent ? parent : AfxGetMainWnd());
    screen.DoModal();
}
