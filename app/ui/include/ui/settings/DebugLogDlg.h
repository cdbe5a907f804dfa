#pragma once
// The field-diagnosis screens of an instrument link: the debug-log screen
// (template 15058), which turns the program's debug log on to a file or to
// COM1 with a chosen filter, or off; and the options of the port and driver
// tests (template 15059).
#include <core/instruments/DriverTesting.h>
#include <cstdint>
#include <platform/framework/String.h>
#include <ui/framework/CSimpleDialog.h>

constexpr UINT IDD_DEBUG_LOG = 15058;
constexpr UINT IDD_DRIVER_TEST_OPTIONS = 15059;

class CDebugLogDlg : public CSimpleDialog
{
public:
    explicit CDebugLogDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    // The choice the screen shows now.
    DebugLogChoice ReadChoice();
    // Where "Log to File" writes; the proposed name until changed.
    CString m_log_file;

protected:
    void OnLogToFile();
    void OnLogToCOM1();
    void OnStopLogging();

    DECLARE_MESSAGE_MAP()
};

class DriverTestOptionsDlg : public CSimpleDialog
{
public:
    // The options start from the caller's values and go back to them on OK
    // only.
    DriverTestOptionsDlg(CWnd* parent, bool& html_report, uint32_t& flags, bool& repeat);

    BOOL OnInitDialog() override;
    void OnOK() override;
    DWORD GetOpenedTick() const { return m_opened_tick; }

private:
    bool& m_html_report;
    uint32_t& m_flags;
    bool& m_repeat;
    DWORD m_opened_tick = 0;
};

// The debug-log screen over the parent (the current window when null).
void ShowDebugLogScreen(CWnd* parent);
