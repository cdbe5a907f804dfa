#include <basekit/DebugLog.h>
#include <cstdlib>
#include <cstring>
#include <devcore/GNSSConversions.h>
#include <devcore/drivers/SatelliteSentences.h>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

// The text of a sentence before its checksum (and before any line end).
std::string_view SentenceBody(std::string_view text)
{
    const size_t end = text.find_first_of("*\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

std::vector<std::string> SplitFields(std::string_view body)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = body.find(',', start);
        if (comma == std::string_view::npos)
        {
            fields.emplace_back(body.substr(start));
            return fields;
        }
        fields.emplace_back(body.substr(start, comma - start));
        start = comma + 1;
    }
}

int FieldInt(const std::vector<std::string>& fields, size_t index)
{
    return index < fields.size() ? std::atoi(fields[index].c_str()) : 0;
}

// The system named by the second talker letter, the letter before the
// sentence code; SatNone when the talker is mixed or unknown.
SatType SystemFromTalker(const std::string& codeField, const char* code)
{
    const size_t at = codeField.find(code);
    if (at == std::string::npos || at == 0)
        return SatNone;
    switch (codeField[at - 1])
    {
    case 'P':
        return SatGPS;
    case 'L':
        return SatGLONASS;
    case 'A':
        return SatGalileo;
    case 'B':
    case 'D':
        return SatBeiDou;
    default:
        return SatNone;
    }
}

// The system of one satellite. A mixed sentence takes its system from the
// first satellite's NMEA number, and that system then stands for the rest of
// the sentence. In a GPS sentence a number beyond GPS (SBAS, QZSS, GLONASS)
// names its own system for that satellite only: GPS receivers list SBAS
// satellites between GPS ones, and the GPS satellites after them stay GPS.
SatType SatelliteSystem(SatType& sentenceSystem, int nmeaNumber)
{
    if (sentenceSystem == SatNone)
    {
        sentenceSystem = SatTypeFromNMEASVID(nmeaNumber);
        return sentenceSystem;
    }
    if (sentenceSystem == SatGPS && nmeaNumber >= 33)
        return SatTypeFromNMEASVID(nmeaNumber);
    return sentenceSystem;
}

// The satellite number to store. NMEA numbers 33 and above stand for SBAS
// and GLONASS satellites only in the GPS numbering; Galileo and BeiDou
// sentences number their satellites by their own system's numbers.
int SatelliteNumber(int nmeaNumber, SatType system, bool convertToPRN)
{
    if (!convertToPRN || system == SatGalileo || system == SatBeiDou || static_cast<int>(system) == 9)
        return nmeaNumber;
    return PRNFromNMEASVID(nmeaNumber);
}
} // namespace

bool ParseGSV(const unsigned char* sentence, VisibleSatList& list, double elevationMask, bool applyMask,
              bool convertToPRN)
{
    if (sentence == nullptr)
        return false;
    const std::string_view text(reinterpret_cast<const char*>(sentence));
    if (text.find('*') == std::string_view::npos)
        return false;

    const std::vector<std::string> fields = SplitFields(SentenceBody(text));
    SatType system = SystemFromTalker(fields[0], "GSV");
    const int sentenceCount = FieldInt(fields, 1);
    const int sentenceNumber = FieldInt(fields, 2);
    const bool last = sentenceNumber > 0 && sentenceNumber == sentenceCount;

    for (size_t i = 4; i < fields.size(); i += 4)
    {
        const int number = FieldInt(fields, i);
        const int elevation = FieldInt(fields, i + 1);
        const int azimuth = FieldInt(fields, i + 2);
        const int snr = FieldInt(fields, i + 3);

        if (elevation == 0 && azimuth == 0)
        {
            if (g_debug->IsDebugLoggingOn(DRIVER))
                g_debug->WriteDebugComment(DRIVER, "SV Count=%d NPOS=%c", number, 'T');
            continue;
        }
        if (number <= 0)
            continue;

        const SatType satSystem = SatelliteSystem(system, number);
        const int prn = SatelliteNumber(number, satSystem, convertToPRN);

        VisibleSat* sat = list.GetSatPtr(prn, satSystem);
        if (sat == nullptr)
            continue;
        if (satSystem != SatNone)
            sat->system = satSystem;
        sat->azimuth = azimuth * kDegreesToRadians;
        sat->elevation = elevation * kDegreesToRadians;
        sat->signalToNoise[0] = snr;
        sat->signalToNoise[1] = snr;
        sat->channelStatus[0] = snr > 0 ? 1 : 0;
        sat->channelStatus[1] = snr > 0 ? 1 : 0;
        if (applyMask)
        {
            if (sat->elevation < elevationMask)
                sat->use = 4;
            else
                sat->use = snr > 0 ? 1 : 0;
        }
    }
    return last;
}

bool ParseGSA(const BinaryBuffer& sentence, VisibleSatList& list, bool markUsed, bool convertToPRN,
              bool beidouAsType9)
{
    if (sentence.Size() == 0)
        return false;
    const std::string_view text(sentence.c_char_str(), sentence.Size());
    const std::vector<std::string> fields = SplitFields(SentenceBody(text));

    SatType system = SatNone;
    if (fields.size() > 18 && !fields[18].empty() && fields[18].find('.') == std::string::npos)
    {
        switch (std::atoi(fields[18].c_str()))
        {
        case 1:
            system = SatGPS;
            break;
        case 2:
            system = SatGLONASS;
            break;
        case 3:
            system = SatGalileo;
            break;
        case 4:
            system = beidouAsType9 ? static_cast<SatType>(9) : SatBeiDou;
            break;
        case 5:
            system = SatBeiDou;
            break;
        default:
            break;
        }
    }
    if (system == SatNone)
        system = SystemFromTalker(fields[0], "GSA");

    for (size_t i = 3; i < fields.size(); ++i)
    {
        const std::string& field = fields[i];
        if (field.find('.') != std::string::npos)
        {
            // PDOP, HDOP and VDOP; a sentence cut short after the PDOP
            // leaves the held values alone.
            if (i + 2 >= fields.size())
                return false;
            list.pdop = std::atof(field.c_str());
            list.hdop = std::atof(fields[i + 1].c_str());
            list.vdop = std::atof(fields[i + 2].c_str());
            return true;
        }
        const int number = std::atoi(field.c_str());
        if (number <= 0)
            continue;
        const SatType satSystem = SatelliteSystem(system, number);
        const int prn = SatelliteNumber(number, satSystem, convertToPRN);
        if (!markUsed)
            continue;
        VisibleSat* sat = list.GetSatPtr(prn, satSystem);
        if (sat == nullptr)
            continue;
        sat->use = 1;
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER, "Sat PRN=%d SVID=%d set USED sat_type=%d", prn, number,
                                       static_cast<int>(satSystem));
    }
    return false;
}
