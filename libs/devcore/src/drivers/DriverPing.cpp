#include <devcore/drivers/DriverPing.h>

DriverPing::DriverPing() : m_driver(nullptr) {}

DriverPing::DriverPing(IDriver* driver) : m_driver(driver) {}

DriverPing::DriverPing(const DriverPing& other) = default;

DriverPing& DriverPing::operator=(const DriverPing& other) = default;

DriverPing::~DriverPing() = default;

ErrorID DriverPing::DoPing(StatusReport* report)
{
    if (m_driver != nullptr)
        return m_driver->Ping(report);
    // Nothing to ask; let the report's display catch up before the failure.
    if (report != nullptr)
        report->PulseUserCancelled();
    return 20;
}

ErrorID DriverPing::SetBaud(unsigned long baud)
{
    if (m_driver == nullptr)
        return 20;
    return m_driver->ProcessCommand(CMD_SET_BAUD, baud);
}

String DriverPing::Name()
{
    if (m_driver == nullptr)
        return String(L"driver");
    return m_driver->GetName();
}
