#include <devcore/drivers/IDriver.h>
#include <devcore/ports/PassThruPort.h>

PassThruPort::PassThruPort() : Port(String(L"Pass Thru Port")), m_driver(nullptr), m_open(false) {}

PassThruPort::~PassThruPort()
{
    Close();
}

ErrorID PassThruPort::Assign(IDriver* driver)
{
    if (driver == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    m_driver = driver;
    return 0;
}

ErrorID PassThruPort::WaitForReadEvent()
{
    return ErrorString(29);
}

void PassThruPort::AbortReadEvent() {}

ErrorID PassThruPort::Open(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_open)
        return 0;
    if (m_driver == nullptr)
        return ErrorString(20);
    const ErrorID e = m_driver->InitPassThru(report);
    if (e == 0)
        m_open = true;
    return e;
}

ErrorID PassThruPort::Close()
{
    CriticalSectionLocker lock(m_lock);
    ErrorID e = 0;
    if (m_driver != nullptr && m_open)
        e = m_driver->StopPassThru(nullptr);
    m_open = false;
    return e;
}

ErrorID PassThruPort::SetSettings(const PortSettings&)
{
    return 0;
}

ErrorID PassThruPort::SetSettings(const String&)
{
    return 0;
}

bool PassThruPort::IsOpen() const
{
    return m_open && m_driver != nullptr;
}

ErrorID PassThruPort::Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (!IsOpen())
        return ErrorString(6);
    m_read_count = 0;
    unsigned int got = 0;
    const ErrorID e = m_driver->GetPassThruData(buffer, count, got, timeout, report);
    // The count describes the caller's buffer, whatever the driver claims.
    m_read_count = got < count ? got : count;
    return e;
}

ErrorID PassThruPort::ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first,
                                          unsigned long, StatusReport* report)
{
    return Receive(buffer, count, first, report);
}

ErrorID PassThruPort::Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_driver == nullptr)
        return ErrorString(20);
    m_send_count = count;
    return m_driver->SendPassThruData(data, count, timeout, report);
}

ErrorID PassThruPort::ClearErrs()
{
    return 0;
}

ErrorID PassThruPort::ClearXmit()
{
    return 0;
}

ErrorID PassThruPort::ClearRcvr()
{
    CriticalSectionLocker lock(m_lock);
    if (!IsOpen())
        return ErrorString(6);
    return m_driver->ClearPassThru();
}

ErrorID PassThruPort::Flush()
{
    return 0;
}

ErrorID PassThruPort::GetReceiveTimeout(unsigned long&) const
{
    return 0;
}

ErrorID PassThruPort::GetSendTimeout(unsigned long&) const
{
    return 0;
}

ErrorID PassThruPort::SetReceiveTimeout(unsigned long, unsigned long, unsigned long)
{
    return 0;
}

ErrorID PassThruPort::SetSendTimeout(unsigned long, unsigned long)
{
    return 0;
}
