#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/VisibleSat.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <devcore/NMEASentenceBuilders.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

// Latitude or longitude in radians from whole degrees and minutes.
double DegMin(double degrees, double minutes)
{
    const double value = std::fabs(degrees) + minutes / 60.0;
    return Rad(degrees < 0 ? -value : value);
}

// 2026-03-05 12:35:19.250 UTC.
KorvaneTime SampleTime()
{
    return KorvaneTime(1772714119L, 250L);
}

// --- An NMEA 0183 reader written from the standard, not from the builders ---
//
// A sentence is "$", an address of a two-character talker and a three-character
// sentence formatter, data fields each led by ",", "*" and the checksum as two
// hexadecimal digits (the 8-bit exclusive-or of every character between "$" and
// "*"), then CR LF. Fields hold printable ASCII other than the reserved
// characters; the whole sentence, "$" to LF, is at most 82 characters.
struct Sentence
{
    std::string talker;
    std::string formatter;
    std::vector<std::string> fields;
    size_t length = 0;
};

bool IsReserved(char c)
{
    return c == '\r' || c == '\n' || c == '!' || c == '$' || c == '*' || c == ',' || c == '\\' || c == '^' ||
           c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower case is not what a talker sends
}

::testing::AssertionResult ReadSentences(const std::string& text, std::vector<Sentence>& out,
                                         size_t maxLength = 82)
{
    out.clear();
    size_t pos = 0;
    if (text.empty())
        return ::testing::AssertionFailure() << "no sentence";
    while (pos < text.size())
    {
        const size_t start = pos;
        if (text[pos] != '$')
            return ::testing::AssertionFailure() << "no '$' at " << pos << " in " << text;
        ++pos;
        unsigned char sum = 0;
        std::string address;
        while (pos < text.size() && text[pos] != ',' && text[pos] != '*')
        {
            address += text[pos];
            sum ^= static_cast<unsigned char>(text[pos++]);
        }
        if (address.size() != 5)
            return ::testing::AssertionFailure() << "address '" << address << "'";
        for (char c : address)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                return ::testing::AssertionFailure() << "address '" << address << "'";
        Sentence s;
        s.talker = address.substr(0, 2);
        s.formatter = address.substr(2);
        while (pos < text.size() && text[pos] == ',')
        {
            sum ^= static_cast<unsigned char>(text[pos++]);
            std::string field;
            while (pos < text.size() && text[pos] != ',' && text[pos] != '*')
            {
                const char c = text[pos];
                if (c < 0x20 || c > 0x7E || IsReserved(c))
                    return ::testing::AssertionFailure()
                           << "character " << int(c) << " in a field of " << text;
                field += c;
                sum ^= static_cast<unsigned char>(text[pos++]);
            }
            s.fields.push_back(field);
        }
        if (pos + 5 > text.size() || text[pos] != '*')
            return ::testing::AssertionFailure() << "no checksum in " << text.substr(start);
        const int high = HexValue(text[pos + 1]);
        const int low = HexValue(text[pos + 2]);
        if (high < 0 || low < 0 || high * 16 + low != sum)
            return ::testing::AssertionFailure() << "checksum " << text.substr(pos, 3) << " in "
                                                 << text.substr(start) << ", computed " << int(sum);
        if (text[pos + 3] != '\r' || text[pos + 4] != '\n')
            return ::testing::AssertionFailure() << "no CR LF after " << text.substr(start, pos - start);
        pos += 5;
        s.length = pos - start;
        if (s.length > maxLength)
            return ::testing::AssertionFailure()
                   << s.length << " characters: " << text.substr(start, s.length);
        out.push_back(s);
    }
    return ::testing::AssertionSuccess();
}

// The one sentence of a builder's output.
Sentence ReadOne(const char* buffer, size_t maxLength = 82)
{
    std::vector<Sentence> sentences;
    EXPECT_TRUE(ReadSentences(buffer, sentences, maxLength));
    EXPECT_EQ(sentences.size(), 1u) << buffer;
    return sentences.empty() ? Sentence() : sentences.front();
}

using Fields = std::vector<std::string>;

// The position text (eight decimals of minutes) is more precise than general
// NMEA 0183 equipment expects; with it GGA, RMC, RMB and BWC run past 82
// characters, which the receivers and loggers of survey work accept.
constexpr size_t kSurveyPrecisionLength = 100;

VisibleSat Sat(int prn, SatType system, double elevationDegrees, double azimuthDegrees, int snr, int use)
{
    VisibleSat sat;
    sat.prn = prn;
    sat.system = system;
    sat.elevation = Rad(elevationDegrees);
    sat.azimuth = Rad(azimuthDegrees);
    sat.signalToNoise[0] = snr;
    sat.use = use;
    return sat;
}

// Sets the process time zone for one test and puts the old one back.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        hadZone_ = old != nullptr;
        if (hadZone_)
            oldZone_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (hadZone_)
            setenv("TZ", oldZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string oldZone_;
};

class NMEASentenceBuildersTest : public ::testing::Test
{
protected:
    void SetUp() override { g_errors->FlushErrors(); }
    void TearDown() override { g_errors->FlushErrors(); }

    char buffer_[1024];
};
} // namespace

TEST_F(NMEASentenceBuildersTest, ChecksumIsTheXorBetweenDollarAndStar)
{
    char text[32] = "$GPSTN,01*";
    ASSERT_TRUE(AppendNMEAChecksumCRLF(text));
    unsigned char sum = 0;
    for (const char* p = "GPSTN,01"; *p != '\0'; ++p)
        sum ^= static_cast<unsigned char>(*p);
    char expected[32];
    std::snprintf(expected, sizeof expected, "$GPSTN,01*%02X\r\n", sum);
    EXPECT_STREQ(text, expected);
    EXPECT_STREQ(text, "$GPSTN,01*73\r\n");

    ASSERT_EQ(CreateSTNMessage(1, buffer_, 16), 0);
    EXPECT_STREQ(buffer_, "$GPSTN,01*73\r\n");

    for (const char* bad : {"GPSTN,01*", "$GPSTN,01", "", "$", "*"})
    {
        char copy[32];
        std::strcpy(copy, bad);
        EXPECT_FALSE(AppendNMEAChecksumCRLF(copy)) << bad;
        EXPECT_STREQ(copy, bad);
    }
    EXPECT_FALSE(AppendNMEAChecksumCRLF(nullptr));
}

TEST_F(NMEASentenceBuildersTest, GGAFields)
{
    struct Row
    {
        GPSSolutionType solution;
        double age;
        int station;
        const char* quality;
        const char* ageText;
        const char* stationText;
    };
    const Row rows[] = {
        {GPS_SOLUTION_FIXED, 999.0, 12, "4", "", "0012"},
        {GPS_SOLUTION_FLOAT, 0.0, 4096, "5", "0.0", "0000"},
        {GPS_SOLUTION_DGPS, 1000.0, 4095, "2", "", "4095"},
        {GPS_SOLUTION_DGPS, 998.94, 4095, "2", "998.9", "4095"},
        {GPS_SOLUTION_AUTONOMOUS, 2.26, 0, "1", "2.3", "0000"},
        {GPS_SOLUTION_NONE, -1.0, 7, "0", "", "0007"},
        {static_cast<GPSSolutionType>(9), 999.5, 7, "1", "", "0007"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.quality);
        int length = sizeof buffer_;
        ASSERT_EQ(CreateGGAMessage(SampleTime(), DegMin(48, 7.038), DegMin(11, 31.0), 100.0, 0.9, 8,
                                   row.solution, row.age, 30.0, row.station, 'P', buffer_, length),
                  0);
        EXPECT_EQ(length, static_cast<int>(std::strlen(buffer_)));
        const Sentence s = ReadOne(buffer_, kSurveyPrecisionLength);
        EXPECT_EQ(s.talker, "GP");
        EXPECT_EQ(s.formatter, "GGA");
        EXPECT_EQ(s.fields,
                  (Fields{"123519.25", "4807.03800000", "N", "01131.00000000", "E", row.quality, "08", "0.9",
                          "70.000", "M", "-30.000", "M", row.ageText, row.stationText}));
    }

    int length = sizeof buffer_;
    ASSERT_EQ(CreateExtendedGGAMessage(SampleTime(), DegMin(-33, 52.128), DegMin(-151, 12.558), 12.5, 1.25,
                                       14, GPS_SOLUTION_FIXED, 1.0, -2.5, 100, 'N', buffer_, length),
              0);
    const Sentence s = ReadOne(buffer_, kSurveyPrecisionLength);
    EXPECT_EQ(s.talker, "GN");
    EXPECT_EQ(s.fields, (Fields{"123519.25", "3352.128000000", "S", "15112.558000000", "W", "4", "14", "1.2",
                                "15.000", "M", "2.500", "M", "1.0", "0100"}));
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer_)));
}

TEST_F(NMEASentenceBuildersTest, GLLAndLocalGridSentences)
{
    int length = sizeof buffer_;
    ASSERT_EQ(CreateGLLMessage(SampleTime(), DegMin(-1, 2.5), DegMin(0, 30.25), GPS_SOLUTION_NONE, 'L',
                               buffer_, length),
              0);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer_)));
    Sentence s = ReadOne(buffer_);
    EXPECT_EQ(s.talker + s.formatter, "GLGLL");
    EXPECT_EQ(s.fields, (Fields{"0102.50000000", "S", "00030.25000000", "E", "123519.25", "A", "N"}));

    ASSERT_EQ(CreateLLQMessage(false, SampleTime(), 500123.45678, 4100234.5, 812.34567, 9, GPS_SOLUTION_FLOAT,
                               0.0123, buffer_, 256),
              0);
    s = ReadOne(buffer_);
    EXPECT_EQ(s.talker + s.formatter, "GPLLQ");
    EXPECT_EQ(s.fields, (Fields{"123519.25", "050326", "500123.4568", "M", "4100234.5000", "M", "2", "09",
                                "0.0", "812.3457", "M"}));

    ASSERT_EQ(CreateLLQMessage(true, SampleTime(), 1, 2, 3, 12, GPS_SOLUTION_FIXED, 1.25, buffer_, 256), 0);
    s = ReadOne(buffer_);
    EXPECT_EQ(s.formatter, "LLK");
    EXPECT_EQ(s.fields[6], "3");
    EXPECT_EQ(s.fields[8], "1.2");
}

TEST_F(NMEASentenceBuildersTest, CoursesAreTrueCoursesWithinOneTurn)
{
    // 6.3 rad is 360.96 degrees; -0.5 rad is 331.35 degrees.
    ASSERT_EQ(CreateVTGMessage(6.3, Rad(-5), 100.0, GPS_SOLUTION_DGPS, 'P', buffer_, 128), 0);
    Sentence s = ReadOne(buffer_);
    EXPECT_EQ(s.fields, (Fields{"1.0", "T", "356.0", "M", "54.00", "N", "100.00", "K", "D"}));

    ASSERT_EQ(CreateRMCMessage(SampleTime(), DegMin(48, 7.038), DegMin(11, 31.0), 100.0, 6.3, 0.0,
                               GPS_SOLUTION_AUTONOMOUS, 'P', buffer_, 128),
              0);
    s = ReadOne(buffer_, kSurveyPrecisionLength);
    EXPECT_EQ(s.fields, (Fields{"123519.25", "A", "4807.03800000", "N", "01131.00000000", "E", "54.00",
                                "0.96", "050326", "0.0", "W", "A"}));

    ASSERT_EQ(CreateRMCMessage(SampleTime(), 0.1, 0.1, 1.852, -0.5, Rad(3.5), GPS_SOLUTION_FIXED, 'N',
                               buffer_, 128),
              0);
    s = ReadOne(buffer_, kSurveyPrecisionLength);
    EXPECT_EQ(s.fields[6], "1.00");
    EXPECT_EQ(s.fields[7], "331.35");
    EXPECT_EQ(s.fields[9], "3.5");
    EXPECT_EQ(s.fields[10], "E");
    EXPECT_EQ(s.fields[11], "D");

    ASSERT_EQ(CreateRMAMessage(DegMin(48, 7.038), DegMin(-11, 31.0), 10.0, -0.5, Rad(-2), GPS_SOLUTION_NONE,
                               buffer_, 128),
              0);
    s = ReadOne(buffer_);
    EXPECT_EQ(s.fields, (Fields{"A", "4807.03800000", "N", "01131.00000000", "W", "", "", "5.40", "331.35",
                                "2.0", "W", "N"}));
}

TEST_F(NMEASentenceBuildersTest, ZDAZoneFromTheFullDateAndTime)
{
    struct Row
    {
        const char* zone; // POSIX: hours west of UTC
        long seconds;
        Fields fields;
    };
    const Row rows[] = {
        {"UTC0", 1772714119L, {"123519.25", "05", "03", "2026", "00", "00"}},
        // 23:30 UTC is 01:30 the next day in UTC+2.
        {"EET-2", 1798759800L, {"233000.00", "31", "12", "2026", "02", "00"}},
        {"NST3:30", 1780276500L, {"011500.00", "01", "06", "2026", "-4", "30"}},
        {"XST-5:45", 1780276500L, {"011500.00", "01", "06", "2026", "05", "45"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.zone);
        ZoneGuard zone(row.zone);
        ASSERT_EQ(CreateZDAMessage(KorvaneTime(row.seconds, row.seconds == 1772714119L ? 250L : 0L), 'P',
                                   buffer_, 64),
                  0);
        const Sentence s = ReadOne(buffer_);
        EXPECT_EQ(s.talker + s.formatter, "GPZDA");
        EXPECT_EQ(s.fields, row.fields);
    }
}

TEST_F(NMEASentenceBuildersTest, TimeNeverShowsSixtySeconds)
{
    ASSERT_EQ(CreateZTGMessage("WP", KorvaneTime(1772714099L, 998L), 3725, buffer_, 64), 0);
    const Sentence s = ReadOne(buffer_);
    EXPECT_EQ(s.fields, (Fields{"123459.99", "010205.00", "WP"}));
    ASSERT_EQ(CreateZTGMessage("WP", KorvaneTime(1772714099L, 994L), 0, buffer_, 64), 0);
    EXPECT_EQ(ReadOne(buffer_).fields[0], "123459.99");
    ASSERT_EQ(CreateZTGMessage("WP", KorvaneTime(1772714099L, 5L), 0, buffer_, 64), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"123459.01", "000000.00", "WP"}));
}

TEST_F(NMEASentenceBuildersTest, NavigationSentences)
{
    // Steering: right for a positive error, left for 0 and below.
    ASSERT_EQ(CreateAPAMessage("WP12", 1234.0, Rad(44.6), buffer_, 64), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"A", "A", "1.23", "R", "K", "V", "V", "045", "M", "WP12"}));
    ASSERT_EQ(CreateAPAMessage("WP12", 0.0, Rad(7.4), buffer_, 64), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"A", "A", "0.00", "L", "K", "V", "V", "007", "M", "WP12"}));

    ASSERT_EQ(CreateAPBMessage("DEST", -2500.0, Rad(10.2), Rad(359.4), GPS_SOLUTION_FIXED, buffer_, 96), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"A", "A", "2.50", "L", "K", "V", "V", "010", "M", "DEST",
                                               "359", "M", "359", "M", "D"}));

    ASSERT_EQ(CreateBWCMessage(SampleTime(), "WP1", DegMin(48, 7.038), DegMin(11, 31.0), Rad(45), Rad(2),
                               1852.0, GPS_SOLUTION_AUTONOMOUS, buffer_, 96),
              0);
    EXPECT_EQ(ReadOne(buffer_, kSurveyPrecisionLength).fields,
              (Fields{"123519", "4807.03800000", "N", "01131.00000000", "E", "45.000", "T", "47.000", "M",
                      "0001.000", "N", "WP1", "A"}));
    // A waypoint at 0, 0 is no waypoint: the time alone.
    ASSERT_EQ(CreateBWCMessage(SampleTime(), "WP1", 0.0, 0.0, Rad(45), Rad(2), 1852.0, GPS_SOLUTION_FIXED,
                               buffer_, 96),
              0);
    EXPECT_STREQ(buffer_, "$GPBWC,123519,,,,,,T,,M,,N,,N*79\r\n");
    EXPECT_EQ(ReadOne(buffer_).fields,
              (Fields{"123519", "", "", "", "", "", "T", "", "M", "", "N", "", "N"}));

    ASSERT_EQ(CreateRMBMessage("WP9", DegMin(-48, 7.038), DegMin(11, 31.0), 926.0, 18.52, Rad(90), 18520.0,
                               GPS_SOLUTION_FLOAT, buffer_, 128),
              0);
    EXPECT_EQ(ReadOne(buffer_, kSurveyPrecisionLength).fields,
              (Fields{"A", "0.50", "R", "", "WP9", "4807.03800000", "S", "01131.00000000", "E", "010.00",
                      "090.00", "010.00", "V", "D"}));

    ASSERT_EQ(CreateXTEMessage(-926.0, GPS_SOLUTION_NONE, buffer_, 32), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"A", "A", "0.50", "L", "N", "N"}));
    ASSERT_EQ(CreateWCVMessage("WP2", 3.704, GPS_SOLUTION_DGPS, buffer_, 32), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"2.0", "N", "WP2", "D"}));
    ASSERT_EQ(CreateWNCMessage("WP3", 3704.0, buffer_, 64), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"0002.000", "N", "0003.704", "K", "WP3", ""}));
    ASSERT_EQ(CreateWPLMessage("WP4", DegMin(48, 7.038), DegMin(-11, 31.0), buffer_, 64), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"4807.03800000", "N", "01131.00000000", "W", "WP4"}));
    ASSERT_EQ(CreateRTEMessage("WP5", buffer_, 32), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"1", "1", "c", "0", "WP5"}));
    ASSERT_EQ(CreateSTNMessage(7, buffer_, 16), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"07"}));
}

TEST_F(NMEASentenceBuildersTest, DTMNamesPZ90OrWGS84)
{
    ASSERT_EQ(CreateDTMMessage(SOURCE_DATUM_PZ90_02, buffer_, 64), 0);
    EXPECT_EQ(ReadOne(buffer_).fields, (Fields{"P90", "", "0.000000", "S", "0.000000", "W", "0.00", "P90"}));
    for (int value : {1, 4, 6, 128, 0, -1, 1000})
    {
        ASSERT_EQ(CreateDTMMessage(static_cast<SourceDatumType>(value), buffer_, 64), 0);
        const Sentence s = ReadOne(buffer_);
        EXPECT_EQ(s.fields[0], "W84") << value;
        EXPECT_EQ(s.fields[7], "W84") << value;
    }
}

TEST_F(NMEASentenceBuildersTest, GSVListsEverySatelliteItCounts)
{
    VisibleSatList list;
    for (int prn : {2, 5, 9, 12, 29})
        list.push_back(Sat(prn, SatGPS, 5.5 + 2 * prn, 0.5 + 7 * prn, prn + 20, 1));
    ASSERT_EQ(CreateGSVMessage(list, buffer_, 512), 0);
    std::vector<Sentence> read;
    ASSERT_TRUE(ReadSentences(buffer_, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].talker + read[0].formatter, "GPGSV");
    EXPECT_EQ(read[0].fields, (Fields{"2", "1", "05", "02", "09", "014", "22", "05", "15", "035", "25", "09",
                                      "23", "063", "29", "12", "29", "084", "32"}));
    EXPECT_EQ(read[1].fields, (Fields{"2", "2", "05", "29", "63", "203", "49", "", "", "", "", "", "", "", "",
                                      "", "", "", ""}));

    // GLONASS after GPS; other systems and satellites without a number are
    // neither listed nor counted; a satellite without signal has an empty
    // field, one below the horizon a negative elevation, one of unknown
    // position empty position fields.
    list.push_back(Sat(0, SatGPS, 50, 50, 40, 1));
    list.push_back(Sat(-3, SatGLONASS, 50, 50, 40, 1));
    list.push_back(Sat(121, SatSBAS, 30, 200, 40, 0));
    list.push_back(Sat(70, SatGLONASS, 45.5, 359.9, 0, 1));
    list.push_back(Sat(71, SatGLONASS, -2.5, -10.0, 33, 0));
    VisibleSat unknown = Sat(72, SatGLONASS, 0, 0, 20, 0);
    unknown.elevation = 98765432.1;
    unknown.azimuth = 98765432.1;
    list.push_back(unknown);
    ASSERT_EQ(CreateGSVMessage(list, buffer_, 512), 0);
    ASSERT_TRUE(ReadSentences(buffer_, read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].fields[2], "05");
    EXPECT_EQ(read[1].fields[2], "05");
    EXPECT_EQ(read[2].talker, "GL");
    EXPECT_EQ(read[2].fields, (Fields{"1", "1", "03", "70", "45", "359", "", "71", "-2", "350", "33", "72",
                                      "", "", "20", "", "", "", ""}));

    // Nothing to list: an empty buffer.
    VisibleSatList none;
    none.push_back(Sat(130, SatSBAS, 10, 10, 10, 1));
    std::strcpy(buffer_, "old");
    EXPECT_EQ(CreateGSVMessage(none, buffer_, 512), 0);
    EXPECT_STREQ(buffer_, "");
}

TEST_F(NMEASentenceBuildersTest, GSVThatDoesNotFitAnnouncesWhatItWrites)
{
    VisibleSatList list;
    for (int prn = 1; prn <= 32; ++prn)
        list.push_back(Sat(prn, SatGPS, 45, 123, 45, 1));
    for (int prn = 65; prn <= 88; ++prn)
        list.push_back(Sat(prn, SatGLONASS, 45, 123, 45, 1));

    std::vector<char> big(2048);
    ASSERT_EQ(CreateGSVMessage(list, big.data(), static_cast<int>(big.size())), 0);
    std::vector<Sentence> read;
    ASSERT_TRUE(ReadSentences(big.data(), read));
    ASSERT_EQ(read.size(), 14u);
    EXPECT_EQ(read[0].fields[0], "8");
    EXPECT_EQ(read[0].fields[2], "32");
    EXPECT_EQ(read[13].fields[0], "6");
    EXPECT_EQ(read[13].fields[2], "24");

    // 512 bytes hold seven GPS sentences and leave too little for GLONASS.
    std::vector<char> small(512);
    EXPECT_EQ(CreateGSVMessage(list, small.data(), 512), 235);
    ASSERT_TRUE(ReadSentences(small.data(), read));
    ASSERT_EQ(read.size(), 7u);
    for (size_t i = 0; i < read.size(); ++i)
    {
        EXPECT_EQ(read[i].talker, "GP");
        EXPECT_EQ(read[i].fields[0], "7");
        EXPECT_EQ(read[i].fields[1], std::to_string(i + 1));
        EXPECT_EQ(read[i].fields[2], "28");
    }
    EXPECT_EQ(g_errors->GetLastErrorCode(), 235);
}

TEST_F(NMEASentenceBuildersTest, GSAListsUsedSatellitesTwelveToASentence)
{
    VisibleSatList list;
    list.pdop = 1.84;
    list.hdop = 0.96;
    list.vdop = 1.55;
    for (int prn = 1; prn <= 13; ++prn)
        list.push_back(Sat(prn, SatGPS, 30, 30, 30, 1));
    ASSERT_EQ(CreateGSAMessage(true, false, 0, 0, list, buffer_, 512), 0);
    std::vector<Sentence> read;
    ASSERT_TRUE(ReadSentences(buffer_, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].talker + read[0].formatter, "GPGSA");
    EXPECT_EQ(read[0].fields, (Fields{"A", "3", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                      "1.8", "1.0", "1.6"}));
    EXPECT_EQ(read[1].fields,
              (Fields{"A", "3", "13", "", "", "", "", "", "", "", "", "", "", "", "1.8", "1.0", "1.6"}));

    // Twelve used followed by satellites not used: one sentence, not a
    // second one saying that no satellite is used.
    list.pop_back();
    list.push_back(Sat(20, SatGPS, 5, 5, 5, 0));
    list.push_back(Sat(21, SatGPS, 5, 5, 5, 4));
    ASSERT_EQ(CreateGSAMessage(true, true, 10.0, 10.005, list, buffer_, 512), 0);
    ASSERT_TRUE(ReadSentences(buffer_, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].fields[1], "2");

    // No satellite used: one sentence with twelve empty fields.
    VisibleSatList none;
    none.push_back(Sat(3, SatGLONASS, 5, 5, 5, 0));
    ASSERT_EQ(CreateGSAMessage(false, true, 0, 0, none, buffer_, 512), 0);
    ASSERT_TRUE(ReadSentences(buffer_, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].talker, "GP");
    EXPECT_EQ(read[0].fields,
              (Fields{"A", "1", "", "", "", "", "", "", "", "", "", "", "", "", "0.0", "0.0", "0.0"}));
    ASSERT_EQ(CreateGSAMessage(true, false, 0, 0, VisibleSatList(), buffer_, 512), 0);
    ASSERT_TRUE(ReadSentences(buffer_, read));
    EXPECT_EQ(read.size(), 1u);

    // The talker of each sentence follows the systems used in it.
    VisibleSatList mixed;
    for (int i = 0; i < 12; ++i)
        mixed.push_back(Sat(65 + i, SatGLONASS, 5, 5, 5, 1));
    mixed.push_back(Sat(3, SatGPS, 5, 5, 5, 1));
    mixed.push_back(Sat(4, SatGPS, 5, 5, 5, 0));
    mixed.push_back(Sat(201, SatBeiDou, 5, 5, 5, 1));
    ASSERT_EQ(CreateGSAMessage(true, true, 1.0, 2.0, mixed, buffer_, 512), 0);
    ASSERT_TRUE(ReadSentences(buffer_, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].talker, "GL");
    EXPECT_EQ(read[0].fields[1], "3");
    EXPECT_EQ(read[1].talker, "GN");
    EXPECT_EQ(read[1].fields[2], "3");
    EXPECT_EQ(read[1].fields[3], "201");
}

TEST_F(NMEASentenceBuildersTest, TalkerOfTheSatellitesUsed)
{
    struct Row
    {
        std::vector<VisibleSat> sats;
        char talker;
    };
    const Row rows[] = {
        {{}, 'P'},
        {{Sat(3, SatGPS, 5, 5, 5, 1), Sat(70, SatGLONASS, 5, 5, 5, 0)}, 'P'},
        {{Sat(70, SatGLONASS, 5, 5, 5, 1), Sat(3, SatGPS, 5, 5, 5, 4)}, 'L'},
        {{Sat(70, SatGLONASS, 5, 5, 5, 1), Sat(3, SatGPS, 5, 5, 5, 1)}, 'N'},
        {{Sat(201, SatBeiDou, 5, 5, 5, 1)}, 'N'},
        {{Sat(3, SatGPS, 5, 5, 5, 1), Sat(121, SatSBAS, 5, 5, 5, 1)}, 'N'},
        {{Sat(3, SatGPS, 5, 5, 5, 1), Sat(121, SatSBAS, 5, 5, 5, 0)}, 'P'},
    };
    for (const Row& row : rows)
    {
        VisibleSatList list;
        for (const VisibleSat& sat : row.sats)
            list.push_back(sat);
        EXPECT_EQ(VisibleSatListToTalkerID(list), row.talker) << row.sats.size();
    }
}

TEST_F(NMEASentenceBuildersTest, ShortBuffersAreRefused)
{
    const KorvaneTime t = SampleTime();
    VisibleSatList list;
    list.push_back(Sat(3, SatGPS, 5, 5, 5, 1));
    struct Case
    {
        const char* name;
        int minimum;
        ErrorID (*build)(char*, int);
    };
    static KorvaneTime time;
    time = t;
    static VisibleSatList sats;
    sats = list;
    const Case cases[] = {
        {"GGA", 256,
         [](char* b, int n)
         { return CreateGGAMessage(time, 0.1, 0.1, 1, 1, 5, GPS_SOLUTION_FIXED, 1, 1, 1, 'P', b, n); }},
        {"GGA+", 256,
         [](char* b, int n) {
             return CreateExtendedGGAMessage(time, 0.1, 0.1, 1, 1, 5, GPS_SOLUTION_FIXED, 1, 1, 1, 'P', b, n);
         }},
        {"GLL", 256,
         [](char* b, int n) { return CreateGLLMessage(time, 0.1, 0.1, GPS_SOLUTION_FIXED, 'P', b, n); }},
        {"LLQ", 256,
         [](char* b, int n)
         { return CreateLLQMessage(false, time, 1, 2, 3, 4, GPS_SOLUTION_FIXED, 1, b, n); }},
        {"VTG", 128, [](char* b, int n) { return CreateVTGMessage(1, 0, 1, GPS_SOLUTION_FIXED, 'P', b, n); }},
        {"RMC", 128,
         [](char* b, int n)
         { return CreateRMCMessage(time, 0.1, 0.1, 1, 1, 0, GPS_SOLUTION_FIXED, 'P', b, n); }},
        {"ZDA", 16, [](char* b, int n) { return CreateZDAMessage(time, 'P', b, n); }},
        {"APA", 32, [](char* b, int n) { return CreateAPAMessage("W", 1, 1, b, n); }},
        {"APB", 32, [](char* b, int n) { return CreateAPBMessage("W", 1, 1, 1, GPS_SOLUTION_FIXED, b, n); }},
        {"BWC", 16,
         [](char* b, int n)
         { return CreateBWCMessage(time, "W", 0.1, 0.1, 1, 0, 1, GPS_SOLUTION_FIXED, b, n); }},
        {"DTM", 16, [](char* b, int n) { return CreateDTMMessage(SOURCE_DATUM_WGS84, b, n); }},
        {"RMA", 128,
         [](char* b, int n) { return CreateRMAMessage(0.1, 0.1, 1, 1, 0, GPS_SOLUTION_FIXED, b, n); }},
        {"RMB", 128,
         [](char* b, int n)
         { return CreateRMBMessage("W", 0.1, 0.1, 1, 1, 1, 1, GPS_SOLUTION_FIXED, b, n); }},
        {"RTE", 16, [](char* b, int n) { return CreateRTEMessage("W", b, n); }},
        {"STN", 16, [](char* b, int n) { return CreateSTNMessage(1, b, n); }},
        {"WCV", 16, [](char* b, int n) { return CreateWCVMessage("W", 1, GPS_SOLUTION_FIXED, b, n); }},
        {"WNC", 16, [](char* b, int n) { return CreateWNCMessage("W", 1, b, n); }},
        {"WPL", 16, [](char* b, int n) { return CreateWPLMessage("W", 0.1, 0.1, b, n); }},
        {"XTE", 16, [](char* b, int n) { return CreateXTEMessage(1, GPS_SOLUTION_FIXED, b, n); }},
        {"ZTG", 16, [](char* b, int n) { return CreateZTGMessage("W", time, 1, b, n); }},
        {"GSV", 512, [](char* b, int n) { return CreateGSVMessage(sats, b, n); }},
        {"GSA", 512, [](char* b, int n) { return CreateGSAMessage(true, true, 1, 1, sats, b, n); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Below the minimum: refused, nothing written.
        std::vector<char> small(c.minimum - 1, '#');
        g_errors->FlushErrors();
        EXPECT_EQ(c.build(small.data(), c.minimum - 1), 235);
        EXPECT_EQ(g_errors->GetLastErrorCode(), 235);
        for (char ch : small)
            ASSERT_EQ(ch, '#');
        EXPECT_EQ(c.build(nullptr, 4096), 235);

        // At the minimum or above, wherever the sentence fits: one sentence
        // that a reader accepts, not one byte past the given length (the
        // sanitizer sees any overrun of the exact-size buffer).
        for (int length : {c.minimum, c.minimum + 7, 600})
        {
            std::vector<char> exact(length, '#');
            g_errors->FlushErrors();
            const ErrorID e = c.build(exact.data(), length);
            if (e == 0)
            {
                std::vector<Sentence> read;
                EXPECT_TRUE(ReadSentences(exact.data(), read, kSurveyPrecisionLength));
                EXPECT_FALSE(read.empty());
            }
            else
            {
                EXPECT_EQ(e, 235);
                EXPECT_EQ(exact[0], '\0');
            }
        }
    }
}

TEST_F(NMEASentenceBuildersTest, SentencesLongerThanTheBufferAreRefused)
{
    // The minimum lengths do not cover what a waypoint name adds.
    const std::string longName(300, 'W');
    std::vector<char> exact(64, '#');
    EXPECT_EQ(CreateRTEMessage(longName.c_str(), exact.data(), 64), 235);
    EXPECT_EQ(exact[0], '\0');
    EXPECT_EQ(g_errors->GetLastErrorCode(), 235);
    EXPECT_EQ(
        CreateBWCMessage(SampleTime(), "WAYPOINT", 0.1, 0.1, 1, 0, 1, GPS_SOLUTION_FIXED, exact.data(), 16),
        235);
    EXPECT_EQ(CreateAPBMessage("WP", 1, 1, 1, GPS_SOLUTION_FIXED, exact.data(), 32), 235);

    // The sentence and its checksum exactly fill the buffer.
    ASSERT_EQ(CreateRTEMessage("ABCDEF", exact.data(), 64), 0);
    const size_t n = std::strlen(exact.data());
    std::vector<char> tight(n + 1, '#');
    EXPECT_EQ(CreateRTEMessage("ABCDEF", tight.data(), static_cast<int>(n + 1)), 0);
    EXPECT_STREQ(tight.data(), exact.data());
    std::vector<char> tooTight(n, '#');
    EXPECT_EQ(CreateRTEMessage("ABCDEF", tooTight.data(), static_cast<int>(n)), 235);

    // GGA reports a length only on success.
    int length = 300;
    std::vector<char> gga(300);
    EXPECT_EQ(CreateGGAMessage(SampleTime(), 0.1, 0.1, 1, 1, 5, GPS_SOLUTION_FIXED, 1, 1, 1, 'P', gga.data(),
                               length),
              0);
    EXPECT_EQ(length, static_cast<int>(std::strlen(gga.data())));
    length = 100;
    EXPECT_EQ(CreateGLLMessage(SampleTime(), 0.1, 0.1, GPS_SOLUTION_FIXED, 'P', gga.data(), length), 235);
    EXPECT_EQ(length, 100);
}
