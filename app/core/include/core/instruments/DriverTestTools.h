#pragma once
// The port and driver test tools of the receiver library (loop-back test of
// a port, the scripted test of a position driver, and their HTML and CSV
// reports). The tools are not in this build: each test records on the error
// stack that it is not, and counts as failed, so no report is ever claimed.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>
#include <devcore/GPSOptionTexts.h>

class CEPortConnectorThread;
class IConnection;
class IPort;
class IPositionDriver;
class StatusReport;
struct GPSSettings;

class ITestReport
{
public:
    virtual void Release() { delete this; }

protected:
    virtual ~ITestReport() = default;
};

class CSVTestReport : public ITestReport
{
public:
    explicit CSVTestReport(const String& path) : m_path(path) {}
    const String& GetPath() const { return m_path; }

private:
    String m_path;
};

class HTMLTestReport : public ITestReport
{
public:
    explicit HTMLTestReport(const String& path) : m_path(path) {}
    const String& GetPath() const { return m_path; }

private:
    String m_path;
};

class DriverTester
{
public:
    virtual ~DriverTester() = default;
    // Non-zero when any test failed.
    int Failed() const { return m_failed ? 1 : 0; }

protected:
    ErrorID NotInThisBuild(const wchar_t* what);
    bool m_failed = false;
};

class PortDriverTester : public DriverTester
{
public:
    PortDriverTester(IPort* port, ITestReport* report, uint32_t flags, StatusReport* status,
                     const String& title);
    ErrorID TestLoopBack();
};

class PositionDriverTester : public DriverTester
{
public:
    PositionDriverTester(IPositionDriver* driver, RadioType radio, InternalRadio internal,
                         GPSSettings* settings, ITestReport* report, uint32_t flags, StatusReport* status,
                         const String& title);
    ErrorID TestAll();
    ErrorID TestConfigureRadioOrModem(IConnection* connection, CEPortConnectorThread* relay);
};
