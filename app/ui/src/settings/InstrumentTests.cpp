#include <core/instruments/CorrectionRelays.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/DriverTestTools.h>
#include <core/instruments/DriverTesting.h>
#include <core/instruments/InstrumentSwitching.h>
#include <core/instruments/PositionDriverController.h>
#include <core/shell/ShellServices.h>
#include <core/sidefiles/BuildDate.h>
#include <devcore/ports/IPort.h>
#include <platform/MessageBox.h>
#include <ui/settings/DebugLogDlg.h>
#include <ui/settings/InstrumentTests.h>
#include <ui/status/DialogStatusReport.h>

namespace
{
// The device model the report names carry.
const wchar_t* const kDeviceModel = L"Linux";

String Title(bool port_test)
{
    return TestReportTitle(port_test, String(GetBuildDate()));
}

ITestReport* NewReport(bool html, const String& path)
{
    if (html)
        return new HTMLTestReport(path);
    return new CSVTestReport(path);
}

// Ends a test: the errors of a test that could not run, else where the
// report went.
void Finish(const String& path, const String& caption)
{
    if (!g_errors->GetLastErrorString().IsEmpty())
    {
        g_errors->ReportAndFlushErrors();
        return;
    }
    ShellMessageBox(nullptr, String(L"Test results written to ") + path, &caption, MB_OK);
}
} // namespace

void TestPort(CWnd* parent, IPort* port)
{
    if (!port)
        return;
    bool html = true, repeat = false;
    uint32_t flags = 5;
    DriverTestOptionsDlg options(parent, html, flags, repeat);
    if (options.DoModal() != IDOK)
        return;
    const String path = TestReportFileName(port->GetName(), kDeviceModel, html);
    DialogStatusReport status(parent);
    for (int passes = 0;; ++passes)
    {
        if (passes > 0)
            status.ShowStatus(String::Format(L"Tests passed %d times", passes));
        ITestReport* report = NewReport(html, path);
        bool failed = false;
        {
            PortDriverTester tester(port, report, flags, &status, Title(true));
            tester.TestLoopBack();
            failed = tester.Failed() != 0;
        }
        report->Release();
        if (failed || !repeat)
            break;
    }
    PositionDriverController* controller = GetCurrentInstrumentController();
    IPositionDriver* driver = controller ? controller->GetDriver() : nullptr;
    Finish(path, driver ? driver->GetName() : String());
}

void TestPositionDriver(CWnd* parent, RadioType radio, InternalRadio internal, GPSSettings* settings)
{
    PositionDriverController* controller = GetCurrentInstrumentController();
    IPositionDriver* driver = controller ? controller->GetDriver() : nullptr;
    if (!driver)
        return;
    bool html = true, repeat = false;
    uint32_t flags = 5;
    DriverTestOptionsDlg options(parent, html, flags, repeat);
    if (options.DoModal() != IDOK)
        return;
    const String name = driver->GetName();
    const String path = TestReportFileName(name, kDeviceModel, html);
    DialogStatusReport status(parent);
    const bool not_connected = (flags & 2u) != 0;
    if (!not_connected && !controller->GetCommunicator().GetDriverCommunication().HasCommunication() &&
        ShellMessageBox(nullptr, L"No Communication! Continue Test?", &name, MB_YESNO) != IDYES)
        return;
    if (not_connected)
        repeat = false;
    for (int passes = 0;; ++passes)
    {
        if (passes > 0)
            status.ShowStatus(String::Format(L"Tests passed %d times", passes));
        ITestReport* report = NewReport(html, path);
        bool failed = false;
        {
            PositionDriverTester tester(driver, radio, internal, settings, report, flags, &status,
                                        Title(false));
            tester.TestAll();
            failed = tester.Failed() != 0;
        }
        report->Release();
        if (failed || !repeat)
            break;
    }
    Finish(path, name);
}
