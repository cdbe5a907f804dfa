#include <devcore/ports/PassThruConnection.h>
#include <devcore/ports/PassThruPort.h>
#include <new>

PassThruConnection::PassThruConnection() : Connection(String(L"Pass Thru")) {}

PassThruConnection::PassThruConnection(IDriver* driver) : PassThruConnection()
{
    Assign(driver);
}

PassThruConnection::~PassThruConnection() = default;

ErrorID PassThruConnection::Assign(IDriver* driver)
{
    if (driver == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    if (m_port != nullptr)
        m_port->Release();
    m_port = nullptr;
    auto* port = new (std::nothrow) PassThruPort();
    if (port == nullptr)
        return ErrorString(20);
    port->Assign(driver);
    m_port = port;
    m_owns_port = true;
    return 0;
}
