#include <devcore/protocols/NMEAProtocol.h>

NMEAProtocol::NMEAProtocol() : SimpleProtocol("\r\n", "\r\n", "\r\n") {}

ErrorID NMEAProtocol::Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                              StatusReport* report)
{
    return ReceiveNMEASentence(static_cast<unsigned char*>(buffer), size, received, timeout, report, false);
}
