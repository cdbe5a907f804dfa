#include <basekit/Errors.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/SerialModulePort.h>

SerialModulePort::SerialModulePort(const String& name) : Port(name), m_serial_port(nullptr) {}

ErrorID SerialModulePort::ChangeSettings()
{
    auto* serial = dynamic_cast<Com232Port*>(m_serial_port);
    return serial != nullptr ? serial->ChangeSettings() : ErrorString(20);
}

#define FORWARD(call, fallback) return m_serial_port != nullptr ? m_serial_port->call : (fallback)

ErrorID SerialModulePort::WaitForReadEvent()
{
    FORWARD(WaitForReadEvent(), ErrorString(20));
}
void SerialModulePort::AbortReadEvent()
{
    if (m_serial_port != nullptr)
        m_serial_port->AbortReadEvent();
}
ErrorID SerialModulePort::Receive(void* buffer, unsigned int count, unsigned long timeout,
                                  StatusReport* report)
{
    FORWARD(Receive(buffer, count, timeout, report), ErrorString(20));
}
ErrorID SerialModulePort::Send(const void* data, unsigned int count, unsigned long timeout,
                               StatusReport* report)
{
    FORWARD(Send(data, count, timeout, report), ErrorString(20));
}
ErrorID SerialModulePort::ReceiveExact(void* buffer, unsigned int count, unsigned long timeout,
                                       unsigned long gap, StatusReport* report)
{
    FORWARD(ReceiveExact(buffer, count, timeout, gap, report), ErrorString(20));
}
ErrorID SerialModulePort::ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first,
                                              unsigned long gap, StatusReport* report)
{
    FORWARD(ReceiveUntilTimeout(buffer, count, first, gap, report), ErrorString(20));
}
unsigned int SerialModulePort::GetSendCount() const
{
    FORWARD(GetSendCount(), 0u);
}
unsigned int SerialModulePort::GetReadCount() const
{
    FORWARD(GetReadCount(), 0u);
}
int SerialModulePort::PeekReceiveBuffer()
{
    FORWARD(PeekReceiveBuffer(), -1);
}
ErrorID SerialModulePort::BreakXmit(unsigned long duration)
{
    FORWARD(BreakXmit(duration), ErrorString(20));
}
ErrorID SerialModulePort::ClearErrs()
{
    FORWARD(ClearErrs(), ErrorString(20));
}
ErrorID SerialModulePort::ClearXmit()
{
    FORWARD(ClearXmit(), ErrorString(20));
}
ErrorID SerialModulePort::ClearRcvr()
{
    FORWARD(ClearRcvr(), ErrorString(20));
}
ErrorID SerialModulePort::Flush()
{
    FORWARD(Flush(), ErrorString(20));
}
ErrorID SerialModulePort::GetReceiveTimeout(unsigned long& timeout) const
{
    FORWARD(GetReceiveTimeout(timeout), ErrorString(20));
}
ErrorID SerialModulePort::GetSendTimeout(unsigned long& timeout) const
{
    FORWARD(GetSendTimeout(timeout), ErrorString(20));
}
ErrorID SerialModulePort::SetReceiveTimeout(unsigned long, unsigned long, unsigned long)
{
    return 0;
}
ErrorID SerialModulePort::SetSendTimeout(unsigned long, unsigned long)
{
    return 0;
}
bool SerialModulePort::IsBluetooth() const
{
    return true;
}
