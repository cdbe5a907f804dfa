// GSV and GSA sentences into a satellite list: hand-written cases, and real
// receiver logs (tests/data/nmea, GPSD regression captures, BSD-2-Clause, see
// COPYING.gpsd-test-logs there) checked against their reference decode (.chk,
// the SKY records of the GPSD daemon: satellites with system, number,
// elevation, azimuth and signal strength, and the dilution values).
//
// The logs: a Quectel (GPS with SBAS numbers in GPGSV), a BU-353 GLONASS
// (GPGSV, GLGSV, GNGSA), a SiRFstar V (GNGSA without system identifier), a
// SkyTraq (BeiDou numbers from 201 in BDGSA/BDGSV), a BeiDou receiver (GSA
// with a non-standard decimal field 18), a u-blox F9P (NMEA 4.10 with system
// identifiers and signal identifiers) and a Garmin GPS 25 (NMEA 2.0).

#include <algorithm>
#include <basekit/VisibleSat.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/drivers/SatelliteSentences.h>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr double kDeg = std::numbers::pi / 180.0;

bool GSV(const char* sentence, VisibleSatList& list, double mask = 0.0, bool applyMask = false,
         bool convert = false)
{
    return ParseGSV(reinterpret_cast<const unsigned char*>(sentence), list, mask, applyMask, convert);
}

bool GSA(const char* sentence, VisibleSatList& list, bool markUsed = true, bool convert = false,
         bool type9 = false)
{
    return ParseGSA(BinaryBuffer(sentence, 0), list, markUsed, convert, type9);
}

// The sentence's checksum (XOR of the bytes between "$" and "*") is intact.
bool ChecksumValid(const std::string& line)
{
    const size_t star = line.find('*');
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 > line.size())
        return false;
    unsigned char sum = 0;
    for (size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    return std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) == sum;
}

std::vector<std::string> LogLines(const std::string& name)
{
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/nmea/" + name);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// (GPSD system number, satellite number, elevation, azimuth, signal) as the
// reference decode lists each satellite; -1 for a missing value.
using RefSat = std::tuple<int, int, int, int, int>;

double JsonNumber(const std::string& text, const char* key, double missing)
{
    const size_t at = text.find(key);
    return at == std::string::npos ? missing : std::atof(text.c_str() + at + std::strlen(key));
}

struct Reference
{
    std::set<RefSat> satellites;
    std::set<RefSat> positions;                  // as satellites, with the signal left out
    std::set<std::tuple<long, long, long>> dops; // PDOP, HDOP, VDOP in hundredths
};

Reference LoadReference(const std::string& name)
{
    Reference ref;
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/nmea/" + name + ".chk");
    std::string line;
    while (std::getline(in, line))
    {
        if (line.find("\"class\":\"SKY\"") == std::string::npos)
            continue;
        if (line.find("\"pdop\":") != std::string::npos)
            ref.dops.emplace(std::lround(JsonNumber(line, "\"pdop\":", 0) * 100),
                             std::lround(JsonNumber(line, "\"hdop\":", 0) * 100),
                             std::lround(JsonNumber(line, "\"vdop\":", 0) * 100));
        for (size_t at = line.find("{\"PRN\""); at != std::string::npos; at = line.find("{\"PRN\"", at + 1))
        {
            const std::string sat = line.substr(at, line.find('}', at) - at);
            RefSat entry{static_cast<int>(JsonNumber(sat, "\"gnssid\":", -1)),
                         static_cast<int>(JsonNumber(sat, "\"svid\":", -1)),
                         static_cast<int>(JsonNumber(sat, "\"el\":", -1)),
                         static_cast<int>(JsonNumber(sat, "\"az\":", -1)),
                         static_cast<int>(JsonNumber(sat, "\"ss\":", 0))};
            ref.satellites.insert(entry);
            std::get<4>(entry) = 0;
            ref.positions.insert(entry);
        }
    }
    return ref;
}

// Our satellite (system and NMEA number, the conversion flag being off) in
// the GPSD numbering: GPS 0, SBAS 1, Galileo 2, BeiDou 3, QZSS 5, GLONASS 6.
std::pair<int, int> GpsdIdentity(const VisibleSat& sat)
{
    const int n = sat.prn;
    switch (sat.system)
    {
    case SatGPS:
        return {0, n};
    case SatSBAS:
        return {1, n <= 64 ? n + 87 : n};
    case SatGalileo:
        return {2, n > 300 ? n - 300 : n};
    case SatBeiDou:
        return {3, n > 400 ? n - 400 : (n > 200 ? n - 200 : n)};
    case SatQZSS:
        return {5, n > 192 ? n - 192 : n};
    case SatGLONASS:
        return {6, n > 64 ? n - 64 : n};
    default:
        return {-1, n};
    }
}
} // namespace

TEST(SatelliteSentencesTest, GSVMergesSatellitesOfItsGroup)
{
    VisibleSatList list;
    EXPECT_FALSE(
        GSV("$GPGSV,2,1,08,01,40,083,46,02,17,308,,03,00,000,22,04,00,359,41*7A", list, 10 * kDeg, true));
    ASSERT_EQ(list.size(), 3u); // satellite 3 at elevation 0 and azimuth 0 has no position
    const VisibleSat* first = list.FindSatPtr(1, SatGPS);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->elevation, 40 * kDeg);
    EXPECT_DOUBLE_EQ(first->azimuth, 83 * kDeg);
    EXPECT_EQ(first->signalToNoise[0], 46);
    EXPECT_EQ(first->signalToNoise[1], 46);
    EXPECT_EQ(first->channelStatus[0], 1);
    EXPECT_EQ(first->use, 1);
    const VisibleSat* silent = list.FindSatPtr(2, SatGPS);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->signalToNoise[0], 0); // empty SNR field
    EXPECT_EQ(silent->channelStatus[0], 0);
    EXPECT_EQ(silent->use, 0);                     // above the mask but not heard
    EXPECT_EQ(list.FindSatPtr(4, SatGPS)->use, 4); // below the mask

    EXPECT_TRUE(GSV("$GPGSV,2,2,08,05,10,010,30*4B", list));
    EXPECT_EQ(list.FindSatPtr(4, SatGPS)->use, 4);         // without the mask flag the use stays
    EXPECT_FALSE(GSV("$GPGSV,1,1,01,06,10,010,30", list)); // no checksum: refused
    EXPECT_EQ(list.FindSatPtr(6, SatNone), nullptr);
    EXPECT_FALSE(GSV("$GPGSV,0,0,01,07,10,010,30*00", list));
    EXPECT_FALSE(ParseGSV(nullptr, list, 0, false, false));
}

TEST(SatelliteSentencesTest, SystemComesFromTalkerOrNumbers)
{
    struct Case
    {
        const char* sentence;
        bool convert;
        std::vector<std::pair<int, SatType>> expected;
    };
    const Case cases[] = {
        // Mixed talker: 5 gives GPS, which then stands; 70 is beyond GPS.
        {"$GNGSV,1,1,02,05,10,100,30,70,20,200,31*00", false, {{5, SatGPS}, {70, SatGLONASS}}},
        // 70 gives GLONASS, which then stands for 5 too.
        {"$GNGSV,1,1,02,70,20,200,31,05,10,100,30*00", false, {{70, SatGLONASS}, {5, SatGLONASS}}},
        {"$GNGSV,1,1,02,70,20,200,31,05,10,100,30*00", true, {{43, SatGLONASS}, {5, SatGLONASS}}},
        // In a GPS sentence an SBAS or QZSS number names only its own system.
        {"$GPGSV,1,1,03,39,20,200,31,05,10,100,30,193,08,299,*00",
         true,
         {{126, SatSBAS}, {5, SatGPS}, {193, SatQZSS}}},
        {"$GLGSV,1,1,01,65,20,200,31*00", true, {{38, SatGLONASS}}},
        {"$GAGSV,1,1,01,11,20,200,31*00", false, {{11, SatGalileo}}},
        {"$GBGSV,1,1,01,11,20,200,31*00", false, {{11, SatBeiDou}}},
        {"$BDGSV,1,1,01,214,20,200,31*00", false, {{214, SatBeiDou}}},
        // Galileo and BeiDou number their satellites by their own system,
        // 33 and above included: no SBAS mapping.
        {"$GAGSV,1,1,02,36,20,200,31,04,10,100,30*00", true, {{36, SatGalileo}, {4, SatGalileo}}},
        {"$GBGSV,1,1,01,40,20,200,31*00", true, {{40, SatBeiDou}}},
        {"$BDGSV,1,1,01,59,20,200,31*00", true, {{59, SatBeiDou}}},
    };
    for (const Case& c : cases)
    {
        VisibleSatList list;
        GSV(c.sentence, list, 0, false, c.convert);
        ASSERT_EQ(list.size(), c.expected.size()) << c.sentence;
        auto sat = list.begin();
        for (const auto& [prn, system] : c.expected)
        {
            EXPECT_EQ(sat->prn, prn) << c.sentence;
            EXPECT_EQ(sat->system, system) << c.sentence;
            ++sat;
        }
    }
}

TEST(SatelliteSentencesTest, GSAMarksUsedSatellitesAndStoresDilution)
{
    VisibleSatList list;
    EXPECT_TRUE(GSA("$GNGSA,A,3,13,16,,,,,,,,,,,1.05,0.64,0.83,1*03", list));
    EXPECT_DOUBLE_EQ(list.pdop, 1.05);
    EXPECT_DOUBLE_EQ(list.hdop, 0.64);
    EXPECT_DOUBLE_EQ(list.vdop, 0.83);
    ASSERT_NE(list.FindSatPtr(13, SatGPS), nullptr);
    EXPECT_EQ(list.FindSatPtr(16, SatGPS)->use, 1);

    struct Case
    {
        const char* sentence;
        bool type9;
        SatType system;
    };
    const Case systems[] = {
        {"$GNGSA,A,3,21,,,,,,,,,,,,1.0,0.6,0.8,4*00", false, SatBeiDou},
        {"$GNGSA,A,3,21,,,,,,,,,,,,1.0,0.6,0.8,4*00", true, static_cast<SatType>(9)},
        {"$GNGSA,A,3,21,,,,,,,,,,,,1.0,0.6,0.8,5*00", false, SatBeiDou},
        {"$GNGSA,A,3,21,,,,,,,,,,,,1.0,0.6,0.8,2*00", false, SatGLONASS},
        {"$GNGSA,A,3,21,,,,,,,,,,,,1.0,0.6,0.8,3*00", false, SatGalileo},
        {"$GLGSA,A,3,21,,,,,,,,,,,,1.0,0.6,0.8*00", false, SatGLONASS},
        {"$GNGSA,A,3,21,,,,,,,,,,,,1.0,0.6,0.8,2.5*00", false, SatGPS}, // decimal field: from the number
    };
    for (const Case& c : systems)
    {
        VisibleSatList one;
        EXPECT_TRUE(GSA(c.sentence, one, true, false, c.type9)) << c.sentence;
        ASSERT_EQ(one.size(), 1u) << c.sentence;
        EXPECT_EQ(one.front().system, c.system) << c.sentence;
        EXPECT_EQ(one.front().use, 1) << c.sentence;
    }

    // A system identifier of Galileo or BeiDou keeps numbers 33 and above.
    for (const auto& [sentence, system] : {std::pair{"$GNGSA,A,3,36,,,,,,,,,,,,1.0,0.6,0.8,3*00", SatGalileo},
                                           std::pair{"$GNGSA,A,3,36,,,,,,,,,,,,1.0,0.6,0.8,4*00", SatBeiDou}})
    {
        VisibleSatList one;
        EXPECT_TRUE(GSA(sentence, one, true, true, false)) << sentence;
        ASSERT_EQ(one.size(), 1u) << sentence;
        EXPECT_EQ(one.front().prn, 36) << sentence;
        EXPECT_EQ(one.front().system, system) << sentence;
    }

    // No dilution values: false, the held values stay; without the mark flag
    // nothing is added.
    EXPECT_FALSE(GSA("$GPGSA,A,1,,,,,,,,,,,,,,,,*32", list));
    EXPECT_FALSE(GSA("$GPGSA,A,3,05,07,1.5*00", list));
    EXPECT_DOUBLE_EQ(list.pdop, 1.05);
    VisibleSatList unmarked;
    EXPECT_TRUE(GSA("$GPGSA,A,3,05,07,,,,,,,,,,,1.5,0.9,1.2*00", unmarked, false));
    EXPECT_TRUE(unmarked.empty());
    EXPECT_FALSE(GSA("", unmarked));
}

TEST(SatelliteSentencesTest, RealLogsAgreeWithTheReferenceDecode)
{
    const char* logs[] = {"quectel.log",   "bu353-glonass.log",    "sirfstarv-nmea.log", "skytraq-dgps.log",
                          "beidou-bd.log", "ublox-f9p-hpnmea.log", "garmin25lp.log"};
    for (const char* name : logs)
    {
        const Reference ref = LoadReference(name);
        ASSERT_FALSE(ref.satellites.empty()) << name;
        int gsv = 0, gsa = 0, merged = 0, dops = 0;
        VisibleSatList list;
        for (const std::string& line : LogLines(name))
        {
            if (!ChecksumValid(line) || line.size() < 6)
                continue;
            const std::string code = line.substr(3, 3);
            if (code == "GSV")
            {
                ++gsv;
                VisibleSatList sentence;
                GSV(line.c_str(), sentence);
                GSV(line.c_str(), list);
                // NMEA 4.10 sentences end in a signal identifier; the reference
                // keeps one signal's strength per satellite, so only the
                // position is compared for them.
                const long fields = std::count(line.begin(), line.end(), ',') + 1;
                const bool perSignal = (fields - 4) % 4 == 1;
                for (const VisibleSat& sat : sentence)
                {
                    const auto [system, number] = GpsdIdentity(sat);
                    const RefSat expected{system, number, static_cast<int>(std::lround(sat.elevation / kDeg)),
                                          static_cast<int>(std::lround(sat.azimuth / kDeg)),
                                          perSignal ? 0 : sat.signalToNoise[0]};
                    EXPECT_EQ((perSignal ? ref.positions : ref.satellites).count(expected), 1u)
                        << name << ": " << line << " satellite " << sat.prn << " system " << sat.system;
                    ++merged;
                }
            }
            else if (code == "GSA")
            {
                ++gsa;
                VisibleSatList sentence;
                if (GSA(line.c_str(), sentence) && !ref.dops.empty())
                {
                    ++dops;
                    EXPECT_EQ(
                        ref.dops.count({std::lround(sentence.pdop * 100), std::lround(sentence.hdop * 100),
                                        std::lround(sentence.vdop * 100)}),
                        1u)
                        << name << ": " << line;
                }
                GSA(line.c_str(), list);
            }
        }
        EXPECT_GT(gsv, 0) << name;
        EXPECT_GT(merged, 0) << name;
        if (gsa > 0 && !ref.dops.empty())
        {
            EXPECT_GT(dops, 0) << name;
        }
    }
}

TEST(SatelliteSentencesTest, GarbageAndTruncatedSentencesAreHarmless)
{
    std::mt19937 random(7);
    const std::string base = "$GNGSV,3,1,12,05,06,110,19,70,24,284,34,13,37,124,29,15,63,083,11,1*60";
    const std::string gsa = "$GNGSA,A,3,13,16,21,15,10,29,27,20,,,,,1.05,0.64,0.83,1*03";
    for (int round = 0; round < 2000; ++round)
    {
        std::string text = round % 2 ? base : gsa;
        text.resize(random() % (text.size() + 1));
        for (int k = static_cast<int>(random() % 4); k > 0 && !text.empty(); --k)
            text[random() % text.size()] = static_cast<char>(random() % 256);
        if (round % 7 == 0)
            text = std::string(random() % 300, ',') + "*";
        // Exact-size copies, so that a read past the end is caught.
        std::vector<unsigned char> bytes(text.begin(), text.end());
        bytes.push_back(0);
        VisibleSatList list;
        ParseGSV(bytes.data(), list, 0.1, true, true);
        ParseGSA(BinaryBuffer(bytes.data(), static_cast<unsigned>(text.size())), list, true, true, false);
        EXPECT_LE(list.size(), 30u);
    }
}
