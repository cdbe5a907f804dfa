#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cstdint>
#include <devcore/PortBitMaps.h>

int BitToIndex(unsigned int value)
{
    if (value == 0)
        return -1;
    static const uint32_t kMasks[] = {0xAAAAAAAAu, 0xCCCCCCCCu, 0xF0F0F0F0u, 0xFF00FF00u, 0xFFFF0000u};
    int index = 0;
    for (int n = 0; n < 5; ++n)
    {
        if ((value & kMasks[n]) != 0)
            index += 1 << n;
    }
    return index;
}

unsigned int IndexToBit(int index)
{
    if (index < 0 || index > 31)
    {
        if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
            g_debug->WriteDebugComment(NOT_SPECIFIED, "IndexToBit overflow index = %d!!", index);
        return 0;
    }
    return 1u << index;
}

int SelectedBitIndex(unsigned int allowed, unsigned int selected)
{
    if ((allowed & selected) == 0)
        return -1;
    const int highest = 31 - __builtin_clz(selected);
    const uint32_t below = highest == 31 ? 0xFFFFFFFFu : ((1u << (highest + 1)) - 1);
    return __builtin_popcount(allowed & below) - 1;
}

int SelectedBitIndexWithDefault(unsigned int allowed, unsigned int selected, int fallback)
{
    const int index = SelectedBitIndex(allowed, selected);
    return index == -1 ? fallback : index;
}

int IndexToSubsetIndex(unsigned int allowed, unsigned int first, int index)
{
    const unsigned int shift = static_cast<unsigned int>(BitToIndex(first));
    const unsigned int bit = shift < 32 ? IndexToBit(index) << shift : 0;
    return SelectedBitIndex(allowed, bit);
}

int MapComBitEncodedIntToComNum(unsigned int port)
{
    if ((port & 0x80000000u) != 0)
        return static_cast<int>(port & 0xFF);
    if (port <= 256)
        return BitToIndex(port) + 1;
    if (port <= 0x4000)
        return BitToIndex(port) - BitToIndex(512);
    switch (port)
    {
    case 0x8000000:
        return 0;
    case 0x80000:
        return 1;
    case 0x40000:
        return 2;
    case 0x200000:
        return 3;
    default:
        return -1;
    }
}

unsigned int MapComNumToComBitEncodedInt(int number)
{
    if (number < 10)
        return IndexToBit(number - 1);
    return static_cast<unsigned int>(number) | 0x80000000u;
}

PortNames GetPortNamesFromInt(int number)
{
    return static_cast<PortNames>(MapComNumToComBitEncodedInt(number));
}

String GetPortNameAsString(PortNames port, bool)
{
    const uint32_t bits = static_cast<uint32_t>(port);
    if (bits >= 512 && bits <= 0x4000)
        return String(static_cast<wchar_t>(L'A' + MapComBitEncodedIntToComNum(bits)));
    if (bits == 0x8000)
        return String(L"Internal");
    return String::Format(L"%d", MapComBitEncodedIntToComNum(bits));
}

// Bit value and rate of every baud-rate choice.
struct BaudBit
{
    unsigned int bit;
    unsigned long rate;
};

static const BaudBit kBaudBits[] = {
    {1, 300},    {2, 600},     {4, 1200},      {8, 2400},       {16, 4800},     {32, 7600},
    {64, 9600},  {128, 19200}, {256, 38400},   {512, 57600},    {1024, 115200}, {2048, 230400},
    {4096, 150}, {8192, 8000}, {16384, 16000}, {32768, 460800}, {65536, 14400}, {131072, 28800},
};

unsigned long MapBaudBitEncodedIntToBaudNum(unsigned int value)
{
    for (const BaudBit& baud : kBaudBits)
    {
        if (baud.bit == value)
            return baud.rate;
    }
    return 9600;
}

unsigned int MapBaudNumToBaudBitEncodedInt(unsigned long rate)
{
    for (const BaudBit& baud : kBaudBits)
    {
        if (baud.rate == rate)
            return baud.bit;
    }
    return 64;
}

unsigned int MapDataBitsNumToDataBitsBitEncodedInt(int count)
{
    return count == 7 ? 1 : 2;
}

int MapDataBitsBitEncodedIntToDataBitsNum(unsigned int value)
{
    return value == 1 ? 7 : 8;
}

Parities MapParityBitEncodedIntToParityEnum(unsigned int value)
{
    switch (BitToIndex(value))
    {
    case 1:
        return PARITY_EVEN;
    case 2:
        return PARITY_ODD;
    case 3:
        return PARITY_MARK;
    case 4:
        return PARITY_SPACE;
    default:
        return PARITY_NONE;
    }
}

StopBits MapStopBitsBitEncodedIntToStopBitsEnum(unsigned int value)
{
    switch (BitToIndex(value))
    {
    case 1:
        return STOP_BITS_2;
    case 2:
        return STOP_BITS_1_5;
    default:
        return STOP_BITS_1;
    }
}

double GetStopValue(StopBits value)
{
    switch (value)
    {
    case STOP_BITS_2:
        return 2.0;
    case STOP_BITS_1_5:
        return 1.5;
    default:
        return 1.0;
    }
}

const char* GetIGSRecieverName(IGSRecieverName value)
{
    switch (value)
    {
    case IGS_AUTOMATIC:
        return "AUTOMATIC";
    case IGS_ASHTECH:
        return "ASHTECH";
    case IGS_NOV:
        return "NOV";
    case IGS_TRIMBLE:
        return "TRIMBLE";
    case IGS_SEPT:
        return "SEPT";
    case IGS_TPS:
        return "TPS";
    case IGS_JPS:
        return "JPS";
    case IGS_SOK:
        return "SOK";
    case IGS_MAGELLAN:
        return "MAGELLAN";
    case IGS_LEICA:
        return "LEICA";
    case IGS_NAV:
        return "NAV";
    case IGS_OTHER:
        return "OTHER";
    case IGS_MANUAL:
        return "MANUAL";
    default:
        return "UNKNOWN";
    }
}

bool UsleepAndCheckForCancel(unsigned long ms, StatusReport* report)
{
    if (report == nullptr)
    {
        Usleep(ms);
        return false;
    }
    // Ask in steps of half a second, so that a cancel is seen soon and the
    // progress display stays alive.
    static constexpr unsigned long kStep = 500;
    for (unsigned long steps = ms / kStep; steps > 0; --steps)
    {
        if (report->PulseUserCancelled())
            return true;
        Usleep(kStep);
    }
    if (report->PulseUserCancelled())
        return true;
    Usleep(ms % kStep);
    return false;
}
