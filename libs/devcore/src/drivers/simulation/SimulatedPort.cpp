#include "SimulatedPort.h"

#include <basekit/BufferSearch.h>
#include <devcore/PortOptionTexts.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/DoNothingPort.h>
#include <devcore/ports/IConnection.h>
#include <devcore/protocols/IProtocol.h>
#include <devcore/protocols/SimpleProtocol.h>
#include <new>

void SetNullPortOptions(PositionDriver& driver)
{
    driver.m_com_options.m_categories = PORT_CATEGORY_DO_NOTHING;
    driver.m_com_options.m_baud_rates = 0;
    driver.m_com_defaults.m_category = PORT_CATEGORY_DO_NOTHING;
    driver.m_com_defaults.m_baud = static_cast<BaudRate>(0);
    safe_strcpy(driver.m_com_defaults.m_port_class, "Null Port", sizeof driver.m_com_defaults.m_port_class);
}

IPort* GetSimulatedPort(PositionDriver& driver)
{
    CriticalSectionLocker lock(driver.m_lock);
    if (driver.m_protocol == nullptr)
    {
        driver.m_protocol = new (std::nothrow) SimpleProtocol();
        if (driver.m_protocol == nullptr)
            return nullptr;
    }
    IProtocol* protocol = driver.m_protocol;
    if (IPort* port = protocol->GetPort())
        return port;
    IConnection* connection = protocol->GetConnection();
    if (connection == nullptr)
    {
        connection = new (std::nothrow) DirectConnection();
        if (connection == nullptr)
            return nullptr;
        if (protocol->Assign(connection) != 0)
        {
            connection->Release();
            return nullptr;
        }
    }
    IPort* port = new (std::nothrow) DoNothingPort();
    if (port == nullptr)
        return nullptr;
    connection->Assign(port, true);
    return port;
}
