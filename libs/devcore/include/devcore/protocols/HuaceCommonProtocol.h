#pragma once
// The binary framing of Huace receivers, inherited by the Huace drivers.
//
// A frame is "$$", a two-letter message type, a channel code (0x38 over
// Bluetooth, 0x18 otherwise), the payload length N (0 to 55), the payload,
// the XOR of every byte before it, and CR LF: N + 9 bytes. A frame with N = 0
// is an acknowledgement. Commands go to the receiver's board as "RZ" frames
// after one "RG" wake-up frame; the board's answers come back as "RG" frames
// that are joined until the embedded board message (a Trimble-format packet
// or a NovAtel binary message) is complete. Every operation works through the
// driver's protocol and the port behind it.

#include <basekit/Errors.h>

class IProtocol;

class HuaceCommonProtocol
{
public:
    // How the end of an answer spread over full frames is recognised.
    enum HuaceBoard
    {
        // Trimble-format packets: STX, status, type, length, data, checksum, ETX.
        BOARD_TRIMBLE = 0,
        // NovAtel binary messages: sync 0xAA 0x44 0x12, header length, ...
        BOARD_NOVATEL = 1
    };

    // Longest payload of one frame, and the frame around it.
    static constexpr unsigned int MAX_PAYLOAD = 55;
    static constexpr unsigned int FRAME_OVERHEAD = 9;
    // Commands of this many bytes or more are refused (235).
    static constexpr unsigned int MAX_COMMAND = 1015;

    HuaceCommonProtocol() = default;
    HuaceCommonProtocol(const HuaceCommonProtocol&) = default;
    HuaceCommonProtocol& operator=(const HuaceCommonProtocol&) = default;
    virtual ~HuaceCommonProtocol() = default;

    // Empties the port's receive side and sends the data through protocol;
    // no acknowledgement is awaited.
    virtual ErrorID Huace_SendAndCheckAck(IProtocol* protocol, const void* data, unsigned int count,
                                          unsigned long timeout, StatusReport* report);
    // Sends the wake-up frame, then the data in RZ frames of at most 55
    // bytes, each echo awaited; rebuilds a Bluetooth link that went silent.
    virtual ErrorID SendRZMessage(IProtocol* protocol, const void* data, unsigned int count,
                                  unsigned long timeout, StatusReport* report);
    // Receives one answer: the first frame whole followed by the payloads of
    // the frames of the same type that continue it (their checksum and CR LF
    // replacing the previous ones). received counts the bytes collected.
    virtual ErrorID Huace_Receive(IProtocol* protocol, void* buffer, unsigned int size, HuaceBoard board,
                                  unsigned int& received, unsigned long timeout, StatusReport* report);

    // Writes one frame of type (two letters) with payload into frame, which
    // must hold count + 9 bytes (count at most 55); returns its length.
    static unsigned int MakeFrame(unsigned char* frame, const char* type, unsigned char channel,
                                  const unsigned char* payload, unsigned int count);
};
