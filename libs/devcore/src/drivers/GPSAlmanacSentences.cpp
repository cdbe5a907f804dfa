// The almanac sentence parsers of GPSDriver: one GPS almanac sentence (ALM)
// or one GLONASS almanac sentence (MLA) per satellite becomes one Ephemeris,
// and the sentence's place in its numbered sequence is reported.
//
// Field scaling of ALM follows the GPS almanac of IS-GPS-200 (NMEA 0183 ALM
// carries the subframe values as hexadecimal numbers); MLA carries the
// GLONASS almanac of the GLONASS ICD, which Ephemeris converts.

#include <basekit/Ephemeris.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <devcore/drivers/GPSDriver.h>

namespace
{
constexpr double PI = 3.141592653589793;
// Fields begin after "$GPALM," and "$GPMLA,".
constexpr unsigned FIRST_FIELD = 7;
constexpr unsigned FIELD_COUNT = 16; // fields 1 to 15

struct Field
{
    const char* text = "";
    unsigned length = 0;
};

bool IsFieldListEnd(char c)
{
    return c == '\0' || c == '*' || c == '\r' || c == '\n';
}

// Fields 1 to 15 of the sentence; missing ones are empty.
void SplitFields(const char* sentence, Field (&fields)[FIELD_COUNT])
{
    for (Field& field : fields)
        field = Field();
    if (sentence == nullptr)
        return;
    for (unsigned i = 0; i < FIRST_FIELD; ++i)
        if (sentence[i] == '\0')
            return;
    const char* p = sentence + FIRST_FIELD;
    for (unsigned index = 1; index < FIELD_COUNT; ++index)
    {
        const char* begin = p;
        while (*p != ',' && !IsFieldListEnd(*p))
            ++p;
        fields[index].text = begin;
        fields[index].length = static_cast<unsigned>(p - begin);
        if (*p != ',')
            return;
        ++p;
    }
}

// A decimal field as atoi reads it; empty is 0.
long Decimal(const Field& field)
{
    char text[24] = {};
    std::memcpy(text, field.text, field.length < sizeof text - 1 ? field.length : sizeof text - 1);
    return std::strtol(text, nullptr, 10);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The leading hexadecimal digits of a field and how many there were; a value
// too wide for 64 bits keeps its largest value.
uint64_t Hex(const Field& field, unsigned& digits)
{
    uint64_t value = 0;
    digits = 0;
    for (unsigned i = 0; i < field.length; ++i)
    {
        const int d = HexDigit(field.text[i]);
        if (d < 0)
            break;
        value = value > (UINT64_MAX >> 4) ? UINT64_MAX : (value << 4) | static_cast<uint64_t>(d);
        ++digits;
    }
    return value;
}

double UnsignedHex(const Field& field)
{
    unsigned digits = 0;
    return static_cast<double>(Hex(field, digits));
}

// Two's complement over four bits per digit present: FFFF and FFF are -1.
double SignedHex(const Field& field)
{
    unsigned digits = 0;
    const uint64_t value = Hex(field, digits);
    if (digits >= 1 && digits <= 15)
    {
        const unsigned width = 4 * digits;
        const uint64_t sign = uint64_t(1) << (width - 1);
        if ((value & sign) != 0)
            return static_cast<double>(static_cast<int64_t>(value | ~((uint64_t(1) << width) - 1)));
        return static_cast<double>(value);
    }
    return static_cast<double>(static_cast<int64_t>(value));
}

// Takes the sentence count and number from an almanac sentence's fields 1 and
// 2: the first sentence starts an almanac, the last completes one that was
// started.
void CountAlmanacSentence(const Field* f, int& total, int& number, bool& started, bool& complete)
{
    total = static_cast<int>(Decimal(f[1]));
    number = static_cast<int>(Decimal(f[2]));
    if (number == 1)
        started = true;
    if (number == total)
        complete = started;
}
} // namespace

bool GPSDriver::ParseALM(const char* sentence, int& total, int& number, Ephemeris& out)
{
    CriticalSectionLocker lock(m_lock);
    Field f[FIELD_COUNT];
    SplitFields(sentence, f);

    CountAlmanacSentence(f, total, number, m_almanac_started, m_almanac_complete);

    out = Ephemeris();
    out.prn = static_cast<int32_t>(Decimal(f[3]));
    out.week = static_cast<int32_t>(Decimal(f[4]) % 1024);
    out.health = static_cast<int32_t>(Decimal(f[5]));
    out.eccentricity = UnsignedHex(f[6]) / 2097152.0;                    // 2^21
    out.timeOfApplicability = UnsignedHex(f[7]) * 4096.0;                // 2^12 s
    out.orbitalInclination = SignedHex(f[8]) / 524288.0 * PI + 0.3 * PI; // 2^19
    out.rateOfRightAscension = SignedHex(f[9]) / 274877906944.0 * PI;    // 2^38
    out.sqrtA = UnsignedHex(f[10]) / 2048.0;                             // 2^11
    out.argumentOfPerigee = SignedHex(f[11]) / 8388608.0 * PI;           // 2^23
    out.rightAscensionAtWeek = SignedHex(f[12]) / 8388608.0 * PI;
    out.meanAnomaly = SignedHex(f[13]) / 8388608.0 * PI;
    out.af0 = SignedHex(f[14]) / 1048576.0;      // 2^20
    out.af1 = SignedHex(f[15]) / 274877906944.0; // 2^38
    out.system = SatGPS;
    return m_almanac_started;
}

bool GPSDriver::ParseMLA(const char* sentence, const KorvaneTime* time, int& total, int& number,
                         Ephemeris& out)
{
    CriticalSectionLocker lock(m_lock);
    Field f[FIELD_COUNT];
    SplitFields(sentence, f);

    CountAlmanacSentence(f, total, number, m_almanac_started, m_almanac_complete);

    out = Ephemeris();
    unsigned digits = 0;
    const uint64_t health_and_channel = Hex(f[5], digits);
    out.ConvertFromGLONASSAlmanac(time, static_cast<int>(Decimal(f[3])),
                                  static_cast<int>(health_and_channel & 7),
                                  (health_and_channel & 8) != 0 ? 1 : 0, static_cast<int>(Decimal(f[4])),
                                  SignedHex(f[12]) / 1048576.0,  // 2^20 semicircles
                                  UnsignedHex(f[11]) / 32.0,     // 2^5 s
                                  SignedHex(f[13]) / 1048576.0,  // 2^20 semicircles
                                  SignedHex(f[10]) / 512.0,      // 2^9 s
                                  SignedHex(f[7]) / 16384.0,     // 2^14
                                  UnsignedHex(f[6]) / 1048576.0, // 2^20
                                  SignedHex(f[8]) / 32768.0,     // 2^15 semicircles
                                  SignedHex(f[15]) / 262144.0);  // 2^18 s
    return m_almanac_started;
}
