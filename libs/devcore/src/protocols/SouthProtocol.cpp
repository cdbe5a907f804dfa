#include <devcore/protocols/SouthProtocol.h>

SouthProtocol::SouthProtocol() : SimpleProtocol("\r\n", "\n", "SOUTH,") {}

ErrorID SouthProtocol::SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                                       StatusReport* report)
{
    ErrorID result = Send(data, count, timeout, nullptr);
    if (result != 0)
        return result;
    unsigned char answer[1024] = {};
    unsigned int received = 0;
    return ReceiveMatching(reinterpret_cast<const unsigned char*>(Acknowledgement()), 0, answer,
                           sizeof answer - 1, received, timeout, report);
}
