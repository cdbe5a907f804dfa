#include <devcore/ports/DoNothingPort.h>

DoNothingPort::DoNothingPort() : Port(String(L"Null Port")) {}

DoNothingPort::~DoNothingPort() = default;

ErrorID DoNothingPort::WaitForReadEvent()
{
    return 0;
}

void DoNothingPort::AbortReadEvent() {}

ErrorID DoNothingPort::Open(StatusReport*)
{
    return 0;
}

ErrorID DoNothingPort::Close()
{
    return 0;
}

ErrorID DoNothingPort::SetSettings(const PortSettings& settings)
{
    m_settings = settings;
    return 0;
}

ErrorID DoNothingPort::SetSettings(const String&)
{
    return 0;
}

bool DoNothingPort::IsOpen() const
{
    return true;
}

ErrorID DoNothingPort::EstablishLink(unsigned long* const, PingBase&, StatusReport*)
{
    return 0;
}

ErrorID DoNothingPort::Receive(void*, unsigned int, unsigned long, StatusReport*)
{
    return 0;
}

ErrorID DoNothingPort::Send(const void*, unsigned int, unsigned long, StatusReport*)
{
    return 0;
}

ErrorID DoNothingPort::ReceiveExact(void*, unsigned int, unsigned long, unsigned long, StatusReport*)
{
    return 0;
}

ErrorID DoNothingPort::ReceiveUntilTimeout(void*, unsigned int, unsigned long, unsigned long, StatusReport*)
{
    return 0;
}

unsigned int DoNothingPort::GetSendCount() const
{
    return 0;
}

unsigned int DoNothingPort::GetReadCount() const
{
    return 0;
}

int DoNothingPort::PeekReceiveBuffer()
{
    return 1;
}

ErrorID DoNothingPort::ClearErrs()
{
    return 0;
}

ErrorID DoNothingPort::ClearXmit()
{
    return 0;
}

ErrorID DoNothingPort::ClearRcvr()
{
    return 0;
}

ErrorID DoNothingPort::Flush()
{
    return 0;
}

ErrorID DoNothingPort::GetReceiveTimeout(unsigned long&) const
{
    return 0;
}

ErrorID DoNothingPort::GetSendTimeout(unsigned long&) const
{
    return 0;
}

ErrorID DoNothingPort::SetReceiveTimeout(unsigned long, unsigned long, unsigned long)
{
    return 0;
}

ErrorID DoNothingPort::SetSendTimeout(unsigned long, unsigned long)
{
    return 0;
}
