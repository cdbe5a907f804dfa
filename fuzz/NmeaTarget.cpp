// NMEA 0183 sentences from a receiver, through the generic NMEA driver's
// dispatcher and the message builders.
#include "FuzzSupport.h"

#include <devcore/SensorMessage.h>
#include <devcore/drivers/NMEABase.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/protocols/NMEAProtocol.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* connection = new DirectConnection();
    auto* protocol = new NMEAProtocol();
    protocol->Assign(connection);
    DoDynObjectInfo info;
    info.name = L"fuzz";
    auto* driver = new NMEABase(info, protocol);
    for (const std::string& line : FuzzInputLines(data, size))
    {
        const size_t dollar = line.find('$');
        const std::string sentence = dollar == std::string::npos ? line : line.substr(dollar + 1);
        driver->ParseMessage(sentence.c_str(), static_cast<unsigned int>(sentence.size()));
        SensorMessage* message = nullptr;
        if (driver->CreateMessage(MSG_TYPE_ALL, 0, message) && message != nullptr)
            message->Release();
    }
    driver->Release();
    return 0;
}
