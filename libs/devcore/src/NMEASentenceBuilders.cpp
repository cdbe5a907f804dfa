#include <basekit/Format.h>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <devcore/NMEASentenceBuilders.h>

namespace
{
constexpr double kKnotsPerKmh = 0.539956803455724;
constexpr double kNauticalMilesPerMetre = 0.0005399568034557236;
constexpr double kKilometresPerMetre = 0.001;
constexpr double kDegreesPerRadian = 57.29577951308232;

constexpr int kPositionSize = 128;
constexpr int kTimeSize = 32;
constexpr int kDateSize = 16;

// Room after the "*" of a sentence: two checksum digits, CR, LF and the
// terminating zero.
constexpr int kChecksumRoom = 5;

ErrorID BufferTooShort()
{
    return ErrorString(235);
}

// A double as an int for the integer fields: truncated toward zero, 0 for a
// value that is not a finite number, held to the range of int.
int TruncatedInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

bool IsMissing(double value)
{
    return std::fabs(value - Format::kMissingValue) < 0.000001;
}

// Latitude then longitude, each as the absolute value of degrees x 100 plus
// minutes with its hemisphere letter.
void PositionText(double latitude, double longitude, bool extended, char* out, int size)
{
    if (size < 32)
        return;
    const double lat = std::fabs(Format::r2dm(latitude));
    const double lon = std::fabs(Format::r2dm(longitude));
    const char ns = latitude < 0 ? 'S' : 'N';
    const char ew = longitude < 0 ? 'W' : 'E';
    std::snprintf(out, size, extended ? "%014.9f,%c,%015.9f,%c" : "%013.8f,%c,%014.8f,%c", lat, ns, lon, ew);
}

// UTC hhmmss.ss.
void TimeText(const KorvaneTime& time, char* out, int size)
{
    if (size < 8)
        return;
    tm utc{};
    time.GetUtcTime(utc);
    double seconds = time.GetMS() * 0.001 + utc.tm_sec;
    // The last five milliseconds of a minute would round up to "60.00".
    if (seconds >= 59.995)
        seconds = 59.99;
    std::snprintf(out, size, "%02d%02d%05.2f", utc.tm_hour, utc.tm_min, seconds);
}

// UTC ddmmyy.
void DateText(const KorvaneTime& time, char* out, int size)
{
    if (size < 8)
        return;
    tm utc{};
    time.GetUtcTime(utc);
    char year[16];
    std::snprintf(year, sizeof year, "%04d", utc.tm_year + 1900);
    std::snprintf(out, size, "%02d%02d%s", utc.tm_mday, utc.tm_mon + 1, year + std::strlen(year) - 2);
}

char ModeLetter(GPSSolutionType solution)
{
    if (solution == GPS_SOLUTION_NONE)
        return 'N';
    if (solution == GPS_SOLUTION_AUTONOMOUS)
        return 'A';
    return 'D';
}

int GGAQuality(GPSSolutionType solution)
{
    switch (solution)
    {
    case GPS_SOLUTION_NONE:
        return 0;
    case GPS_SOLUTION_DGPS:
        return 2;
    case GPS_SOLUTION_FLOAT:
        return 5;
    case GPS_SOLUTION_FIXED:
        return 4;
    default:
        return 1;
    }
}

int LLQQuality(GPSSolutionType solution)
{
    switch (solution)
    {
    case GPS_SOLUTION_NONE:
        return 0;
    case GPS_SOLUTION_DGPS:
    case GPS_SOLUTION_FLOAT:
        return 2;
    case GPS_SOLUTION_FIXED:
        return 3;
    default:
        return 1;
    }
}

char SteeringLetter(double crossTrackError)
{
    return crossTrackError > 0 ? 'R' : 'L';
}

char VariationLetter(double variation)
{
    return variation > 0 ? 'E' : 'W';
}

double Degrees(double radians)
{
    return radians * kDegreesPerRadian;
}

// Degrees reduced to 0 up to 360.
double ReducedDegrees(double radians)
{
    return Format::ConvertAngle(radians, 3, 4);
}

int RoundedDegrees(double radians)
{
    return TruncatedInt(Degrees(radians) + 0.5);
}

// Formats "$...*" into the buffer and appends the checksum. When the whole
// sentence does not fit, the buffer is left empty and 235 recorded.
ErrorID WriteSentence(char* buffer, int length, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

ErrorID WriteSentence(char* buffer, int length, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, static_cast<size_t>(length), format, args);
    va_end(args);
    if (n < 0 || n + kChecksumRoom > length)
    {
        buffer[0] = '\0';
        return BufferTooShort();
    }
    AppendNMEAChecksumCRLF(buffer);
    return ERR_OK;
}

bool Fits(const char* buffer, int length, int minimum)
{
    return buffer != nullptr && length >= minimum;
}

ErrorID CreateGGA(bool extended, const KorvaneTime& time, double latitude, double longitude, double height,
                  double hdop, int satellitesUsed, GPSSolutionType solution, double correctionAge,
                  double separation, int referenceStationId, char talker, char* buffer, int& length)
{
    if (!Fits(buffer, length, 256))
        return BufferTooShort();
    char timeText[kTimeSize] = "";
    char position[kPositionSize] = "";
    char age[32] = "";
    TimeText(time, timeText, kTimeSize);
    PositionText(latitude, longitude, extended, position, kPositionSize);
    // 999 is the readings' "no corrections"; it is no age.
    if (correctionAge >= 0 && correctionAge < 999)
        std::snprintf(age, sizeof age, "%.1f", correctionAge);
    const int station = referenceStationId > 4095 ? 0 : referenceStationId;
    const ErrorID e = WriteSentence(buffer, length, "$G%cGGA,%s,%s,%d,%02d,%0.1f,%0.3f,M,%0.3f,M,%s,%04d*",
                                    talker, timeText, position, GGAQuality(solution), satellitesUsed, hdop,
                                    height - separation, -separation, age, station);
    if (e == ERR_OK)
        length = static_cast<int>(std::strlen(buffer));
    return e;
}

int CountForGSV(const VisibleSatList& satellites, SatType system)
{
    int count = 0;
    for (const VisibleSat& sat : satellites)
        if (sat.system == system && sat.prn >= 1)
            ++count;
    return count;
}

// Appends to a sentence under construction; false when it no longer fits.
bool AppendText(char* sentence, int size, int& used, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

bool AppendText(char* sentence, int size, int& used, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(sentence + used, static_cast<size_t>(size - used), format, args);
    va_end(args);
    if (n < 0 || used + n >= size)
        return false;
    used += n;
    return true;
}

// The GSV sentences of one system listing its first `listed` satellites.
// Writes them to out (when not null) and returns their total length, or -1
// when they do not fit into size bytes with the terminating zero.
int GSVSentences(const VisibleSatList& satellites, SatType system, char talker, int listed, char* out,
                 int size)
{
    const int sentences = (listed + 3) / 4;
    auto it = satellites.begin();
    int remaining = listed;
    int total = 0;
    for (int number = 1; number <= sentences; ++number)
    {
        char sentence[320];
        int used = 0;
        AppendText(sentence, sizeof sentence, used, "$G%cGSV,%d,%d,%02d", talker, sentences, number, listed);
        int inSentence = 0;
        while (inSentence < 4 && remaining > 0 && it != satellites.end())
        {
            const VisibleSat& sat = *it++;
            if (sat.system != system || sat.prn < 1)
                continue;
            char elevation[16] = "";
            char azimuth[16] = "";
            char snr[16] = "";
            // Elevations are not turned into one positive turn: a satellite
            // just below the horizon keeps its small negative elevation.
            if (!IsMissing(sat.elevation) && std::isfinite(sat.elevation))
                std::snprintf(elevation, sizeof elevation, "%02d", TruncatedInt(Degrees(sat.elevation)));
            if (!IsMissing(sat.azimuth) && std::isfinite(sat.azimuth))
                std::snprintf(azimuth, sizeof azimuth, "%03d", TruncatedInt(ReducedDegrees(sat.azimuth)));
            if (sat.signalToNoise[0] > 0)
                std::snprintf(snr, sizeof snr, "%02d", static_cast<int>(sat.signalToNoise[0]));
            AppendText(sentence, sizeof sentence, used, ",%02d,%s,%s,%s", static_cast<int>(sat.prn),
                       elevation, azimuth, snr);
            ++inSentence;
            --remaining;
        }
        for (; inSentence < 4; ++inSentence)
            AppendText(sentence, sizeof sentence, used, ",,,,");
        AppendText(sentence, sizeof sentence, used, "*");
        AppendNMEAChecksumCRLF(sentence);
        const int n = static_cast<int>(std::strlen(sentence));
        if (out != nullptr)
        {
            if (total + n + 1 > size)
                return -1;
            std::memcpy(out + total, sentence, static_cast<size_t>(n) + 1);
        }
        total += n;
    }
    return total;
}

// One system's GSV sentences. When they do not all fit, whole sentences are
// left off the end, and the sentence total and the satellite count announced
// are those of the sentences written.
ErrorID CreateGSVPart(const VisibleSatList& satellites, SatType system, char talker, int count, char* buffer,
                      int length, int& written)
{
    written = 0;
    if (length < 256)
        return BufferTooShort();
    int listed = count;
    while (listed > 0 && GSVSentences(satellites, system, talker, listed, nullptr, 0) + 1 > length)
        listed -= listed % 4 == 0 ? 4 : listed % 4;
    if (listed == 0)
        return BufferTooShort();
    written = GSVSentences(satellites, system, talker, listed, buffer, length);
    return ERR_OK;
}

struct SystemsUsed
{
    bool gps = false;
    bool glonass = false;
    bool other = false;

    void Add(SatType system)
    {
        if (system == SatGPS)
            gps = true;
        else if (system == SatGLONASS)
            glonass = true;
        else
            other = true;
    }
    char TalkerLetter() const
    {
        if (other || (gps && glonass))
            return 'N';
        return glonass ? 'L' : 'P';
    }
};

bool IsUsed(const VisibleSat& sat)
{
    return sat.use == 1;
}
} // namespace

bool AppendNMEAChecksumCRLF(char* sentence)
{
    if (sentence == nullptr || sentence[0] != '$')
        return false;
    const size_t n = std::strlen(sentence);
    if (n < 2 || sentence[n - 1] != '*')
        return false;
    unsigned char checksum = 0;
    for (size_t i = 1; i + 1 < n; ++i)
        checksum ^= static_cast<unsigned char>(sentence[i]);
    std::snprintf(sentence + n, 5, "%.2X\r\n", checksum);
    return true;
}

char VisibleSatListToTalkerID(const VisibleSatList& satellites)
{
    SystemsUsed systems;
    for (const VisibleSat& sat : satellites)
        if (IsUsed(sat))
            systems.Add(sat.system);
    return systems.TalkerLetter();
}

ErrorID CreateGGAMessage(const KorvaneTime& time, double latitude, double longitude, double height,
                         double hdop, int satellitesUsed, GPSSolutionType solution, double correctionAge,
                         double separation, int referenceStationId, char talker, char* buffer, int& length)
{
    return CreateGGA(false, time, latitude, longitude, height, hdop, satellitesUsed, solution, correctionAge,
                     separation, referenceStationId, talker, buffer, length);
}

ErrorID CreateExtendedGGAMessage(const KorvaneTime& time, double latitude, double longitude, double height,
                                 double hdop, int satellitesUsed, GPSSolutionType solution,
                                 double correctionAge, double separation, int referenceStationId, char talker,
                                 char* buffer, int& length)
{
    return CreateGGA(true, time, latitude, longitude, height, hdop, satellitesUsed, solution, correctionAge,
                     separation, referenceStationId, talker, buffer, length);
}

ErrorID CreateGLLMessage(const KorvaneTime& time, double latitude, double longitude, GPSSolutionType solution,
                         char talker, char* buffer, int& length)
{
    if (!Fits(buffer, length, 256))
        return BufferTooShort();
    char timeText[kTimeSize] = "";
    char position[kPositionSize] = "";
    TimeText(time, timeText, kTimeSize);
    PositionText(latitude, longitude, false, position, kPositionSize);
    const ErrorID e = WriteSentence(buffer, length, "$G%cGLL,%s,%s,A,%c*", talker, position, timeText,
                                    ModeLetter(solution));
    if (e == ERR_OK)
        length = static_cast<int>(std::strlen(buffer));
    return e;
}

ErrorID CreateLLQMessage(bool llk, const KorvaneTime& time, double easting, double northing, double height,
                         int satellites, GPSSolutionType solution, double positionQuality, char* buffer,
                         int length)
{
    if (!Fits(buffer, length, 256))
        return BufferTooShort();
    char timeText[kTimeSize] = "";
    char date[kDateSize] = "";
    TimeText(time, timeText, kTimeSize);
    DateText(time, date, kDateSize);
    return WriteSentence(buffer, length, "$GP%s,%s,%s,%.4lf,M,%.4lf,M,%.1d,%02d,%.1lf,%.4lf,M*",
                         llk ? "LLK" : "LLQ", timeText, date, easting, northing, LLQQuality(solution),
                         satellites, positionQuality, height);
}

ErrorID CreateVTGMessage(double course, double magneticVariation, double speed, GPSSolutionType solution,
                         char talker, char* buffer, int length)
{
    if (!Fits(buffer, length, 128))
        return BufferTooShort();
    return WriteSentence(buffer, length, "$G%cVTG,%.1lf,T,%.1lf,M,%.2lf,N,%.2lf,K,%c*", talker,
                         ReducedDegrees(course), ReducedDegrees(course + magneticVariation),
                         speed * kKnotsPerKmh, speed, ModeLetter(solution));
}

ErrorID CreateRMCMessage(const KorvaneTime& time, double latitude, double longitude, double speed,
                         double course, double magneticVariation, GPSSolutionType solution, char talker,
                         char* buffer, int length)
{
    if (!Fits(buffer, length, 128))
        return BufferTooShort();
    char timeText[kTimeSize] = "";
    char position[kPositionSize] = "";
    char date[kDateSize] = "";
    TimeText(time, timeText, kTimeSize);
    PositionText(latitude, longitude, false, position, kPositionSize);
    DateText(time, date, kDateSize);
    // The course over ground is a true course from 0 up to 360 degrees.
    return WriteSentence(buffer, length, "$G%cRMC,%s,A,%s,%.2lf,%.2lf,%s,%.1lf,%c,%c*", talker, timeText,
                         position, speed * kKnotsPerKmh, ReducedDegrees(course), date,
                         std::fabs(Degrees(magneticVariation)), VariationLetter(magneticVariation),
                         ModeLetter(solution));
}

ErrorID CreateZDAMessage(const KorvaneTime& time, char talker, char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    char timeText[kTimeSize] = "";
    TimeText(time, timeText, kTimeSize);
    tm utc{};
    time.GetUtcTime(utc);

    // Local minus UTC from the full local date and time, so that a change of
    // day between the two does not show as a day's worth of hours.
    tm local{};
    time.GetTime(local);
    long seconds = 0;
    time.GetTime(seconds);
    long offsetMinutes = 0;
    const long localSeconds = utctime(&local);
    if (localSeconds != -1)
    {
        const long difference = localSeconds - seconds;
        offsetMinutes = difference / 60 - (difference % 60 < 0 ? 1 : 0);
    }
    const long hours = offsetMinutes / 60 - (offsetMinutes % 60 < 0 ? 1 : 0);
    const long minutes = offsetMinutes - hours * 60;
    return WriteSentence(buffer, length, "$G%cZDA,%s,%02d,%02d,%d,%02ld,%02ld*", talker, timeText,
                         utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900, hours, minutes);
}

ErrorID CreateAPAMessage(const char* waypointId, double crossTrackError, double bearing, char* buffer,
                         int length)
{
    if (!Fits(buffer, length, 32))
        return BufferTooShort();
    return WriteSentence(buffer, length, "$GPAPA,A,A,%.2lf,%c,K,V,V,%03d,M,%s*",
                         std::fabs(crossTrackError) * kKilometresPerMetre, SteeringLetter(crossTrackError),
                         RoundedDegrees(bearing), waypointId != nullptr ? waypointId : "");
}

ErrorID CreateAPBMessage(const char* waypointId, double crossTrackError, double bearingOriginToDestination,
                         double bearingPresentToDestination, GPSSolutionType solution, char* buffer,
                         int length)
{
    if (!Fits(buffer, length, 32))
        return BufferTooShort();
    const int toDestination = RoundedDegrees(bearingPresentToDestination);
    return WriteSentence(buffer, length, "$GPAPB,A,A,%.2lf,%c,K,V,V,%03d,M,%s,%03d,M,%03d,M,%c*",
                         std::fabs(crossTrackError) * kKilometresPerMetre, SteeringLetter(crossTrackError),
                         RoundedDegrees(bearingOriginToDestination), waypointId != nullptr ? waypointId : "",
                         toDestination, toDestination, ModeLetter(solution));
}

ErrorID CreateBWCMessage(const KorvaneTime& time, const char* waypointId, double waypointLatitude,
                         double waypointLongitude, double bearing, double magneticVariation, double distance,
                         GPSSolutionType solution, char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    tm utc{};
    time.GetUtcTime(utc);
    if (waypointLatitude == 0.0 && waypointLongitude == 0.0)
        return WriteSentence(buffer, length, "$GPBWC,%02d%02d%02d,,,,,,T,,M,,N,,N*", utc.tm_hour, utc.tm_min,
                             utc.tm_sec);
    char position[kPositionSize] = "";
    PositionText(waypointLatitude, waypointLongitude, false, position, kPositionSize);
    return WriteSentence(buffer, length, "$GPBWC,%02d%02d%02d,%s,%.3lf,T,%.3lf,M,%08.3lf,N,%s,%c*",
                         utc.tm_hour, utc.tm_min, utc.tm_sec, position, Degrees(bearing),
                         Degrees(bearing + magneticVariation), distance * kNauticalMilesPerMetre,
                         waypointId != nullptr ? waypointId : "", ModeLetter(solution));
}

ErrorID CreateDTMMessage(SourceDatumType datum, char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    const char* code = datum == SOURCE_DATUM_PZ90_02 ? "P90" : "W84";
    return WriteSentence(buffer, length, "$GPDTM,%s,,0.000000,S,0.000000,W,0.00,%s*", code, code);
}

ErrorID CreateRMAMessage(double latitude, double longitude, double speed, double course,
                         double magneticVariation, GPSSolutionType solution, char* buffer, int length)
{
    if (!Fits(buffer, length, 128))
        return BufferTooShort();
    char position[kPositionSize] = "";
    PositionText(latitude, longitude, false, position, kPositionSize);
    // A true course from 0 up to 360 degrees, as in RMC.
    return WriteSentence(buffer, length, "$GPRMA,A,%s,,,%.2lf,%.2lf,%.1lf,%c,%c*", position,
                         speed * kKnotsPerKmh, ReducedDegrees(course), std::fabs(Degrees(magneticVariation)),
                         VariationLetter(magneticVariation), ModeLetter(solution));
}

ErrorID CreateRMBMessage(const char* destinationId, double destinationLatitude, double destinationLongitude,
                         double crossTrackError, double closingSpeed, double bearingToDestination,
                         double rangeToDestination, GPSSolutionType solution, char* buffer, int length)
{
    if (!Fits(buffer, length, 128))
        return BufferTooShort();
    char position[kPositionSize] = "";
    PositionText(destinationLatitude, destinationLongitude, false, position, kPositionSize);
    return WriteSentence(buffer, length, "$GPRMB,A,%.2lf,%c,,%s,%s,%06.2lf,%06.2lf,%06.2lf,V,%c*",
                         std::fabs(crossTrackError) * kNauticalMilesPerMetre, SteeringLetter(crossTrackError),
                         destinationId != nullptr ? destinationId : "", position,
                         rangeToDestination * kNauticalMilesPerMetre, Degrees(bearingToDestination),
                         closingSpeed * kKnotsPerKmh, ModeLetter(solution));
}

ErrorID CreateRTEMessage(const char* waypointId, char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    return WriteSentence(buffer, length, "$GPRTE,1,1,c,0,%s*", waypointId != nullptr ? waypointId : "");
}

ErrorID CreateSTNMessage(int talkerNumber, char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    return WriteSentence(buffer, length, "$GPSTN,%02d*", talkerNumber);
}

ErrorID CreateWCVMessage(const char* waypointId, double closingSpeed, GPSSolutionType solution, char* buffer,
                         int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    return WriteSentence(buffer, length, "$GPWCV,%.1lf,N,%s,%c*", closingSpeed * kKnotsPerKmh,
                         waypointId != nullptr ? waypointId : "", ModeLetter(solution));
}

ErrorID CreateWNCMessage(const char* waypointId, double distance, char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    return WriteSentence(buffer, length, "$GPWNC,%08.3lf,N,%08.3lf,K,%s,*", distance * kNauticalMilesPerMetre,
                         distance * kKilometresPerMetre, waypointId != nullptr ? waypointId : "");
}

ErrorID CreateWPLMessage(const char* waypointId, double latitude, double longitude, char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    char position[kPositionSize] = "";
    PositionText(latitude, longitude, false, position, kPositionSize);
    return WriteSentence(buffer, length, "$GPWPL,%s,%s*", position, waypointId != nullptr ? waypointId : "");
}

ErrorID CreateXTEMessage(double crossTrackError, GPSSolutionType solution, char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    return WriteSentence(buffer, length, "$GPXTE,A,A,%.2lf,%c,N,%c*",
                         std::fabs(crossTrackError) * kNauticalMilesPerMetre, SteeringLetter(crossTrackError),
                         ModeLetter(solution));
}

ErrorID CreateZTGMessage(const char* waypointId, const KorvaneTime& time, unsigned long secondsToGo,
                         char* buffer, int length)
{
    if (!Fits(buffer, length, 16))
        return BufferTooShort();
    char timeText[kTimeSize] = "";
    TimeText(time, timeText, kTimeSize);
    return WriteSentence(buffer, length, "$GPZTG,%s,%02lu%02lu%02lu.00,%s*", timeText, secondsToGo / 3600,
                         secondsToGo % 3600 / 60, secondsToGo % 60, waypointId != nullptr ? waypointId : "");
}

ErrorID CreateGSVMessage(const VisibleSatList& satellites, char* buffer, int length)
{
    if (!Fits(buffer, length, 512))
        return BufferTooShort();
    buffer[0] = '\0';
    const int gps = CountForGSV(satellites, SatGPS);
    const int glonass = CountForGSV(satellites, SatGLONASS);
    ErrorID result = ERR_OK;
    int used = 0;
    if (gps != 0)
        result = CreateGSVPart(satellites, SatGPS, 'P', gps, buffer, length, used);
    if (glonass != 0)
    {
        int written = 0;
        result = CreateGSVPart(satellites, SatGLONASS, 'L', glonass, buffer + used, length - used, written);
    }
    return result;
}

ErrorID CreateGSAMessage(bool fix, bool twoDimensionalAllowed, double firstHeight, double secondHeight,
                         const VisibleSatList& satellites, char* buffer, int length)
{
    if (!Fits(buffer, length, 512))
        return BufferTooShort();
    buffer[0] = '\0';
    char fixLetter = '3';
    if (!fix)
        fixLetter = '1';
    else if (twoDimensionalAllowed && std::fabs(firstHeight - secondHeight) < 0.01)
        fixLetter = '2';

    int total = 0;
    bool wroteAny = false;
    auto it = satellites.begin();
    do
    {
        int numbers[12];
        int count = 0;
        SystemsUsed systems;
        while (count < 12 && it != satellites.end())
        {
            const VisibleSat& sat = *it++;
            if (!IsUsed(sat))
                continue;
            numbers[count++] = sat.prn;
            systems.Add(sat.system);
        }
        // Satellites not used after the last used one make no sentence of
        // their own: an empty GSA would tell the reader that none is used.
        if (count == 0 && wroteAny)
            break;

        char sentence[512];
        int used = 0;
        bool ok =
            AppendText(sentence, sizeof sentence, used, "$G%cGSA,A,%c,", systems.TalkerLetter(), fixLetter);
        for (int i = 0; i < count; ++i)
            ok = ok && AppendText(sentence, sizeof sentence, used, "%d,", numbers[i]);
        for (int i = count; i < 12; ++i)
            ok = ok && AppendText(sentence, sizeof sentence, used, ",");
        ok = ok && AppendText(sentence, sizeof sentence, used, "%.1lf,%.1lf,%.1lf*", satellites.pdop,
                              satellites.hdop, satellites.vdop);
        if (!ok || used + kChecksumRoom > static_cast<int>(sizeof sentence))
        {
            buffer[0] = '\0';
            return BufferTooShort();
        }
        AppendNMEAChecksumCRLF(sentence);
        const int n = static_cast<int>(std::strlen(sentence));
        if (total + n + 1 > length)
        {
            buffer[0] = '\0';
            return BufferTooShort();
        }
        std::memcpy(buffer + total, sentence, static_cast<size_t>(n) + 1);
        total += n;
        wroteAny = true;
    } while (it != satellites.end());
    return ERR_OK;
}
