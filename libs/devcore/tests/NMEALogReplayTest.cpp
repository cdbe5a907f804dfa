// Real receiver logs replayed through the NMEA receiver driver and checked
// against two things nobody here wrote: each sentence's own fields, and the
// reference decode that another NMEA decoder produced for the same log
// (the ".chk" file beside it: the sentences again, each followed by that
// decoder's JSON reports; a "TPV" report carries latitude and longitude in
// degrees, "altMSL" the altitude above mean sea level, "altHAE" the
// ellipsoidal height, "mode" 2 or 3 for a fix and "status" 2 for DGPS, 3 for
// RTK fixed and 4 for RTK float, absent for a plain fix).

#include "NMEADriverTestSupport.h"

#include <basekit/Errors.h>
#include <cmath>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kDeg = 0.017453292519943295;

struct ReceiverLog
{
    const char* file;
    const char* holds;
    bool has_zda;
};

const ReceiverLog kLogs[] = {
    {"beidou-bd.log",
     "SiRF-TriG, Shanghai: mixed GN talker GGA with an extra trailing field, GSA per system, BD and GP GSV, "
     "GNS, "
     "RMC and proprietary RF sentences; the first five fixes are empty",
     false},
    {"bu353-glonass.log",
     "BU-353 (SiRF III), Moscow: GGA, GSA for GPS and GLONASS, GSV, RMC and ZDA with the date; the fix comes "
     "mid-log",
     true},
    {"garmin25lp.log",
     "Garmin 25LP (NMEA 2.0), Italy: GGA without geoid separation, GSA, GSV, RMC; starts with positions but "
     "no "
     "altitude (2D)",
     false},
    {"quectel.log",
     "Quectel EC21, Auckland: southern hemisphere, six-decimal minutes, GGA, GSA, many GSV, RMC, VTG; signal "
     "lost and regained",
     false},
    {"sirfstarv-nmea.log",
     "SiRFstarV, Oregon: GPGGA and GLGGA for every epoch, GNGSA, GSV of several systems, RMC", false},
    {"skytraq-dgps.log",
     "SkyTraq S2525F8, Oregon: DGPS fixes with seven-decimal minutes, GST, ZDA, GLL, VTG and a proprietary "
     "TI",
     true},
    {"ublox-f9p-hpnmea.log",
     "u-blox ZED-F9P high-precision NMEA 4.10: DGPS GGA with a station id, GSA with the system identifier, "
     "TXT",
     false},
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool ChecksumIsValid(const std::string& line)
{
    const size_t star = line.find('*');
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 > line.size())
        return false;
    unsigned char sum = 0;
    for (size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    return std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) == sum;
}

std::vector<std::string> Fields(const std::string& sentence)
{
    std::vector<std::string> fields;
    std::string body = sentence.substr(0, sentence.find('*'));
    size_t start = 0;
    for (;;)
    {
        const size_t comma = body.find(',', start);
        fields.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// ddmm.mmmm with its hemisphere, in degrees.
double Degrees(const std::string& value, const std::string& hemisphere)
{
    const double packed = std::stod(value);
    const double degrees = std::floor(packed / 100.0);
    const double result = degrees + (packed - 100.0 * degrees) / 60.0;
    return hemisphere == "S" || hemisphere == "W" ? -result : result;
}

// A number of a JSON report line; NaN when the key is absent.
double JsonNumber(const std::string& line, const std::string& key)
{
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

std::string JsonText(const std::string& line, const std::string& key)
{
    const size_t at = line.find("\"" + key + "\":\"");
    if (at == std::string::npos)
        return "";
    const size_t begin = at + key.size() + 4;
    return line.substr(begin, line.find('"', begin) - begin);
}

// The reference's last three-dimensional position report of each second,
// by "hhmmss".
std::map<std::string, std::string> ReferenceFixes(const std::vector<std::string>& lines)
{
    std::map<std::string, std::string> fixes;
    for (const std::string& line : lines)
    {
        if (line.rfind("{\"class\":\"TPV\"", 0) != 0 || std::isnan(JsonNumber(line, "altMSL")))
            continue;
        const std::string time = JsonText(line, "time");
        if (time.size() >= 19)
            fixes[time.substr(11, 2) + time.substr(14, 2) + time.substr(17, 2)] = line;
    }
    return fixes;
}

bool DispatchKnows(const std::string& sentence)
{
    const std::string code = sentence.substr(3, 3);
    if (sentence.find("GSV") != std::string::npos)
        return true;
    if (sentence.compare(1, 4, "PTNL") == 0)
        return sentence.compare(6, 3, "BPQ") == 0;
    for (const char* known : {"GGA", "GSA", "GST", "ZDA", "XXX", "GGK", "LLK", "GGQ", "LLQ", "HDT"})
        if (code == known)
            return true;
    return false;
}

// The reference's "status" of a plain fix is absent; ours is the solution
// type.
int ReferenceStatus(GPSSolutionType solution)
{
    switch (solution)
    {
    case GPS_SOLUTION_DGPS:
        return 2;
    case GPS_SOLUTION_FIXED:
        return 3;
    case GPS_SOLUTION_FLOAT:
        return 4;
    default:
        return 1;
    }
}

class NMEALogReplay : public ::testing::TestWithParam<ReceiverLog>
{
protected:
    void SetUp() override { g_errors->FlushErrors(); }
    void TearDown() override { g_errors->FlushErrors(); }
    std::string Path(const char* suffix = "") const
    {
        return std::string(ZYVANT_TEST_DATA) + "/nmea/" + GetParam().file + suffix;
    }
};

// Every sentence with a valid checksum goes to the dispatch; every position
// matches its own sentence and the reference decode.
TEST_P(NMEALogReplay, PositionsMatchTheSentencesAndTheReference)
{
    SCOPED_TRACE(GetParam().holds);
    const std::vector<std::string> log = Lines(ReadFile(Path()));
    const std::vector<std::string> reference = Lines(ReadFile(Path(".chk")));
    ASSERT_FALSE(log.empty());
    ASSERT_FALSE(reference.empty());
    const std::map<std::string, std::string> fixes = ReferenceFixes(reference);

    NMEABase* driver = new NMEABase(NMEAReceiverInfo(), nullptr);
    const GPSRawPoint& raw = driver->m_cached_raw;
    const GPSReading& reading = raw.m_reading;
    int sentences = 0;
    int ggas = 0;
    int compared = 0;
    int without_reference = 0;
    int zdas = 0;
    for (const std::string& line : log)
    {
        if (line.empty() || line[0] == '#')
            continue;
        if (!ChecksumIsValid(line))
            continue;
        ++sentences;
        SCOPED_TRACE(line);
        EXPECT_EQ(DispatchKnows(line),
                  driver->ParseMessage(line.c_str(), static_cast<unsigned>(line.size())));
        if (line.compare(3, 3, "ZDA") == 0)
            ++zdas;
        if (line.compare(3, 3, "GGA") != 0)
            continue;
        ++ggas;

        // The sentence's own fields.
        const std::vector<std::string> f = Fields(line);
        ASSERT_GE(f.size(), 15u);
        const bool fix = !f[1].empty() && !f[2].empty() && !f[9].empty();
        if (!fix)
        {
            EXPECT_EQ(POSITION_QUALITY_NONE, raw.m_quality);
            EXPECT_EQ(0.0, reading.m_latitude);
            // The reference has no three-dimensional fix in that second either.
            EXPECT_EQ(0u, fixes.count(f[1].substr(0, 6)));
            continue;
        }
        const int quality = std::stoi(f[6]);
        const double latitude = Degrees(f[2], f[3]);
        const double longitude = Degrees(f[4], f[5]);
        const double altitude = std::stod(f[9]);
        const double separation = f[11].empty() ? 0.0 : std::stod(f[11]);
        EXPECT_NEAR(latitude * kDeg, reading.m_latitude, 1e-12);
        EXPECT_NEAR(longitude * kDeg, reading.m_longitude, 1e-12);
        EXPECT_NEAR(altitude + separation, reading.m_phase_center_elevation, 1e-9);
        EXPECT_EQ(std::stoi(f[7]), reading.m_sats_used);
        EXPECT_DOUBLE_EQ(std::stod(f[8]), reading.m_hdop);
        EXPECT_EQ(quality == 0 ? POSITION_QUALITY_NONE : POSITION_QUALITY_LOW, raw.m_quality);
        EXPECT_EQ(f[14], std::string(reading.m_base_station_id));
        tm utc{};
        raw.m_time.GetUtcTime(utc);
        EXPECT_EQ(std::stoi(f[1].substr(0, 2)), utc.tm_hour);
        EXPECT_EQ(std::stoi(f[1].substr(2, 2)), utc.tm_min);
        EXPECT_EQ(std::stoi(f[1].substr(4, 2)), utc.tm_sec);

        // The reference decode of the same second.
        const auto found = fixes.find(f[1].substr(0, 6));
        if (found == fixes.end())
        {
            ++without_reference;
            continue;
        }
        const std::string& tpv = found->second;
        ++compared;
        EXPECT_NEAR(JsonNumber(tpv, "lat") * kDeg, reading.m_latitude, 1e-9 * kDeg);
        EXPECT_NEAR(JsonNumber(tpv, "lon") * kDeg, reading.m_longitude, 1e-9 * kDeg);
        EXPECT_NEAR(JsonNumber(tpv, "altMSL"), altitude, 1e-4);
        if (!f[11].empty() && !std::isnan(JsonNumber(tpv, "altHAE")))
        {
            EXPECT_NEAR(JsonNumber(tpv, "altHAE"), reading.m_phase_center_elevation, 1e-3);
        }
        EXPECT_GE(JsonNumber(tpv, "mode"), 2.0);
        const double status = JsonNumber(tpv, "status");
        EXPECT_EQ(std::isnan(status) ? 1 : static_cast<int>(status),
                  ReferenceStatus(reading.m_solution_type));
        if (GetParam().has_zda && zdas > 0)
        {
            // The date comes from ZDA: the whole time agrees with the reference.
            char text[96];
            std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900,
                          utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
            EXPECT_EQ(JsonText(tpv, "time").substr(0, 19), std::string(text));
        }
    }
    EXPECT_GT(sentences, 50);
    EXPECT_GT(ggas, 5);
    EXPECT_GT(compared, 0);
    // Only a last epoch that the reference did not finish may lack a report.
    EXPECT_LE(without_reference, 1);
    EXPECT_EQ(GetParam().has_zda, zdas > 0);
    driver->Release();
}

// What the receiver sent (the log's sentence lines, with the CR LF of the
// wire; the "#" lines are the submitter's notes), through framing and
// driver: one position per GGA with a valid checksum, in order. The file as
// stored (LF line ends, notes and all) then runs through the same chain and
// ends as well.
TEST_P(NMEALogReplay, StreamsOnePositionPerGGA)
{
    const std::string file = ReadFile(Path());
    std::string wire;
    std::vector<double> expected;
    for (const std::string& line : Lines(file))
    {
        if (line.empty() || line[0] == '#')
            continue;
        wire += line + "\r\n";
        if (!ChecksumIsValid(line) || line.compare(3, 3, "GGA") != 0)
            continue;
        const std::vector<std::string> f = Fields(line);
        const bool fix = !f[1].empty() && !f[2].empty() && !f[9].empty() && f[6] != "0";
        expected.push_back(fix ? Degrees(f[2], f[3]) * kDeg : std::nan(""));
    }

    auto replay = [](const std::string& bytes, size_t limit)
    {
        NMEAReceiverChain chain;
        EXPECT_EQ(0, chain.driver->StartStream(MSG_TYPE_ALL, nullptr));
        // Bursts of the sizes a serial driver hands over.
        for (size_t at = 0; at < bytes.size(); at += 61)
            chain.port->AddBytes(bytes.substr(at, 61));
        std::vector<double> latitudes;
        // Reads until the port is drained and a read finds nothing more; the
        // count of reads is bounded, so a parser that stopped consuming
        // fails instead of hanging.
        for (size_t reads = 0; reads < limit; ++reads)
        {
            SensorMessage* message = nullptr;
            if (chain.driver->GetStreamMessage(message, 200, false, MSG_TYPE_POSITION, nullptr) == 0)
            {
                latitudes.push_back(MessageLatitude(message));
                message->Release();
            }
            else if (chain.port->StepsLeft() == 0)
                break;
        }
        EXPECT_EQ(0u, chain.port->StepsLeft());
        g_errors->FlushErrors();
        return latitudes;
    };

    const std::vector<double> latitudes = replay(wire, expected.size() + 100);
    ASSERT_EQ(expected.size(), latitudes.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        if (std::isnan(expected[i]))
        {
            EXPECT_TRUE(std::isnan(latitudes[i]));
        }
        else
        {
            EXPECT_NEAR(expected[i], latitudes[i], 1e-12);
        }
    }

    replay(file, expected.size() + 100);
}

INSTANTIATE_TEST_SUITE_P(ReceiverLogs, NMEALogReplay, ::testing::ValuesIn(kLogs),
                         [](const ::testing::TestParamInfo<ReceiverLog>& info)
                         {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
} // namespace
