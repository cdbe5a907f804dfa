// The RTCM 3 parser on real correction streams and on hand-built frames.
//
// Real streams (tests/data/rtcm3, GPSD regression captures, BSD-2-Clause, see
// COPYING.gpsd-test-logs there), each with a "#" comment header, and a .chk
// file with one JSON line per frame (message type, message length, fields):
// - rtcm3.log: the two examples of the RTCM 3.0 standard, a 1029 text message
//   (station 23, "UTF-8 " followed by a Russian and a German word, 21
//   characters in 30 UTF-8 code units) and a 1005 reference station (station
//   2003 at ECEF 1114104.5999, -4850729.7108, 3975521.4643 m).
// - rtcm3.2.log: 30 s of an RTCM 3.2 caster stream (station 633): MSM7
//   observations (1077, 1087, 1097, 1107), ephemerides (1019, 1020, 1044,
//   1045, 1046), proprietary messages, and three times 1007, 1008 (empty
//   antenna descriptor) and 1033 (receiver "JAVAD TRE_G3TH DELTA"); 192
//   frames, the capture starting inside a frame.

#include <algorithm>
#include <basekit/Checksum.h>
#include <cmath>
#include <cstdint>
#include <devcore/ports/RTCM3Parser.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

std::string DataFile(const char* name)
{
    return std::string(ZYVANT_TEST_DATA) + "/rtcm3/" + name;
}

// The binary stream of a capture, without its "#" header lines.
Bytes LoadStream(const char* name)
{
    std::ifstream in(DataFile(name), std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < bytes.size() && bytes[start] == '#')
    {
        const auto end = std::find(bytes.begin() + static_cast<long>(start), bytes.end(), '\n');
        start = static_cast<size_t>(end - bytes.begin()) + 1;
    }
    return Bytes(bytes.begin() + static_cast<long>(std::min(start, bytes.size())), bytes.end());
}

// (message type, message length) of every frame of the reference decode.
std::vector<std::pair<int, unsigned>> ReferenceFrames(const char* name)
{
    std::ifstream in(DataFile(name));
    std::vector<std::pair<int, unsigned>> frames;
    std::string line;
    auto number = [&](const char* key)
    {
        const size_t at = line.find(key);
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + std::strlen(key));
    };
    while (std::getline(in, line))
        if (line.find("\"class\":\"RTCM3\"") != std::string::npos)
            frames.emplace_back(number("\"type\":"), static_cast<unsigned>(number("\"length\":")));
    return frames;
}

// Every frame the parser yields from the stream fed in chunks of the given
// sizes (cycled), as (message number, message length).
std::vector<std::pair<int, unsigned>> FramesInChunks(RTCM3Parser& parser, const Bytes& stream,
                                                     const std::vector<unsigned>& chunkSizes)
{
    std::vector<std::pair<int, unsigned>> frames;
    size_t offset = 0;
    size_t which = 0;
    while (offset < stream.size())
    {
        const unsigned size = std::min<unsigned>(chunkSizes[which++ % chunkSizes.size()],
                                                 static_cast<unsigned>(stream.size() - offset));
        // An exact-size copy, so that any read past the chunk is caught.
        Bytes chunk(stream.begin() + static_cast<long>(offset),
                    stream.begin() + static_cast<long>(offset + size));
        offset += size;
        const unsigned char* data = chunk.data();
        unsigned length = size;
        unsigned frameLength = 0;
        while (const unsigned char* frame = parser.FindMessage(data, length, frameLength))
        {
            EXPECT_EQ(CRC24QCharBuffer(frame, frameLength, 0), 0u);
            EXPECT_EQ(RTCM3MessageLength(frame), frameLength);
            frames.emplace_back(parser.MessageNumber(frame), frameLength - 6);
        }
        EXPECT_EQ(length, 0u);
    }
    return frames;
}

// Builds a message MSB first and wraps it into a frame with its CRC.
class FrameBuilder
{
public:
    explicit FrameBuilder(int number) { Put(static_cast<uint64_t>(number), 12); }

    FrameBuilder& Put(uint64_t value, unsigned width)
    {
        for (unsigned i = width; i-- > 0;)
        {
            if (m_bits % 8 == 0)
                m_message.push_back(0);
            if ((value >> i) & 1u)
                m_message.back() |= static_cast<unsigned char>(0x80u >> (m_bits % 8));
            ++m_bits;
        }
        return *this;
    }
    FrameBuilder& PutSigned(int64_t value, unsigned width)
    {
        return Put(static_cast<uint64_t>(value), width);
    }
    FrameBuilder& PutText(const std::string& text, unsigned counterWidth = 8)
    {
        Put(text.size(), counterWidth);
        for (char c : text)
            Put(static_cast<unsigned char>(c), 8);
        return *this;
    }

    Bytes Frame() const
    {
        const unsigned n = static_cast<unsigned>(m_message.size());
        Bytes frame = {0xD3, static_cast<unsigned char>((n >> 8) & 3), static_cast<unsigned char>(n & 0xFF)};
        frame.insert(frame.end(), m_message.begin(), m_message.end());
        const unsigned long crc = CRC24QCharBuffer(frame.data(), static_cast<unsigned>(frame.size()), 0);
        frame.push_back(static_cast<unsigned char>(crc >> 16));
        frame.push_back(static_cast<unsigned char>(crc >> 8));
        frame.push_back(static_cast<unsigned char>(crc));
        return frame;
    }

private:
    Bytes m_message;
    unsigned m_bits = 0;
};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Helmert1021
{
    int64_t dX = 1000; // -1.000 m after scaling
    unsigned announced = 0x005;
    std::string target = "ETRS89";
};

Bytes Make1021(const Helmert1021& h)
{
    FrameBuilder b(1021);
    b.PutText("WGS84", 5).PutText(h.target, 5);
    b.Put(7, 8).Put(h.announced, 10).Put(0, 5).Put(1, 4).Put(0, 2);
    b.PutSigned(90000, 19).PutSigned(-20000, 20).Put(3600, 14).Put(3600, 14);
    b.PutSigned(h.dX, 23).PutSigned(-2000, 23).PutSigned(3000, 23);
    b.PutSigned(50000, 32).PutSigned(-50000, 32).PutSigned(100000, 32).PutSigned(-100000, 25);
    b.Put(8137000, 24).Put(6752314, 25).Put(8137000, 24).Put(6752314, 25);
    b.Put(1, 3).Put(2, 3);
    return b.Frame();
}

Bytes Make1023(int latOrigin = 100000)
{
    FrameBuilder b(1023);
    b.Put(7, 8).Put(1, 1).Put(1, 1);
    b.PutSigned(latOrigin, 21).PutSigned(-40000, 22).Put(120, 12).Put(240, 12);
    b.PutSigned(5, 8).PutSigned(-5, 8).PutSigned(100, 15);
    for (int i = 0; i < 16; ++i)
        b.PutSigned(i, 9).PutSigned(-i, 9).PutSigned(2 * i, 9);
    b.Put(0, 2).Put(2, 2).Put(1, 3).Put(1, 3).Put(58000, 16);
    return b.Frame();
}

Bytes Make1025(unsigned type = 1)
{
    FrameBuilder b(1025);
    b.Put(7, 8).Put(type, 6);
    b.PutSigned(0, 34).PutSigned(818181818, 35); // longitude 9.0 degrees
    b.Put(660000000, 30).Put(500000000, 36).PutSigned(0, 35);
    return b.Frame();
}

Bytes Make1029(const std::string& utf8, unsigned declaredUnits)
{
    FrameBuilder b(1029);
    b.Put(23, 12).Put(132, 16).Put(59100, 17).Put(utf8.size(), 7).Put(declaredUnits, 8);
    for (char c : utf8)
        b.Put(static_cast<unsigned char>(c), 8);
    return b.Frame();
}

bool Changes(RTCM3Parser& parser, const Bytes& chunk, ProjectionParameters& pp)
{
    return parser.GetLocalizationChanges(chunk.data(), static_cast<unsigned>(chunk.size()), pp);
}
} // namespace

TEST(RTCM3ParserTest, RealStreamsGiveEveryFrameOfTheReference)
{
    for (const char* name : {"rtcm3.log", "rtcm3.2.log"})
    {
        const Bytes stream = LoadStream(name);
        const auto expected = ReferenceFrames((std::string(name) + ".chk").c_str());
        ASSERT_FALSE(expected.empty()) << name;
        for (const std::vector<unsigned>& chunks : std::vector<std::vector<unsigned>>{
                 {static_cast<unsigned>(stream.size())}, {1}, {2, 3}, {7, 64, 1, 500}, {1024}})
        {
            RTCM3Parser parser;
            EXPECT_EQ(FramesInChunks(parser, stream, chunks), expected) << name << " chunk " << chunks[0];
        }
    }
}

TEST(RTCM3ParserTest, ReferenceStationOfTheRealStreams)
{
    const Bytes standard = LoadStream("rtcm3.log");
    RTCM3Parser parser;
    double x = 0, y = 0, z = 0;
    String antenna = L"unchanged";
    int station = -1;
    ASSERT_TRUE(parser.GetReferenceStation(standard.data(), static_cast<unsigned>(standard.size()), &antenna,
                                           &station, &x, &y, &z));
    EXPECT_NEAR(x, 1114104.5999, 1e-6);
    EXPECT_NEAR(y, -4850729.7108, 1e-6);
    EXPECT_NEAR(z, 3975521.4643, 1e-6);
    EXPECT_EQ(antenna, L"unchanged"); // no antenna message in this stream
    EXPECT_EQ(station, -1);

    const Bytes caster = LoadStream("rtcm3.2.log");
    RTCM3Parser casterParser;
    antenna = L"unchanged";
    ASSERT_TRUE(casterParser.GetReferenceStation(caster.data(), static_cast<unsigned>(caster.size()),
                                                 &antenna, &station, nullptr, nullptr, nullptr));
    EXPECT_EQ(station, 633);
    EXPECT_TRUE(antenna.IsEmpty()); // 1007 and 1008 carry an empty descriptor

    EXPECT_FALSE(casterParser.GetReferenceStation(caster.data(), static_cast<unsigned>(caster.size()),
                                                  nullptr, &station, nullptr, nullptr, nullptr));
}

TEST(RTCM3ParserTest, TextMessageOfTheStandard)
{
    const Bytes standard = LoadStream("rtcm3.log");
    RTCM3Parser parser;
    ProjectionParameters pp;
    EXPECT_FALSE(Changes(parser, standard, pp));
    EXPECT_EQ(parser.Get1029Message(),
              String(L"UTF-8 \x043f\x0440\x043e\x0432\x0435\x0440\x043a\x0430 w\x00f6rter"));
    parser.Clear();
    EXPECT_FALSE(parser.Get1029Message().IsEmpty()); // Clear keeps the text
    parser.Clear1029Message();
    EXPECT_TRUE(parser.Get1029Message().IsEmpty());
}

TEST(RTCM3ParserTest, FramesSplitAcrossChunksComeWholeFromTheCache)
{
    const Bytes frame = Make1025();
    const unsigned n = static_cast<unsigned>(frame.size());
    const std::vector<std::vector<unsigned>> splits = {{1},        {2},    {n / 2}, {1, 1},
                                                       {1, n / 2}, {2, 5}, {n - 1}};
    for (const auto& split : splits)
    {
        RTCM3Parser parser;
        std::vector<unsigned> sizes = split;
        unsigned used = 0;
        for (unsigned s : split)
            used += s;
        sizes.push_back(n - used);
        EXPECT_EQ(FramesInChunks(parser, frame, sizes),
                  (std::vector<std::pair<int, unsigned>>{{1025, n - 6}}))
            << split[0];
    }
}

TEST(RTCM3ParserTest, FramesOfEveryLegalLengthAreFound)
{
    // Message bytes 1018 to 1023 make frames longer than 1023 bytes; they are legal.
    for (unsigned messageBytes : {1017u, 1018u, 1020u, 1023u})
    {
        FrameBuilder b(4095);
        while ((b.Frame().size() - 6) < messageBytes)
            b.Put(0xA5, 8);
        const Bytes frame = b.Frame();
        ASSERT_EQ(frame.size() - 6, messageBytes);
        const unsigned n = static_cast<unsigned>(frame.size());
        for (const std::vector<unsigned>& sizes :
             {std::vector<unsigned>{n}, {1, n - 1}, {n / 2, n - n / 2}, {n - 1, 1}, {3, 1000, n - 1003}})
        {
            RTCM3Parser parser;
            EXPECT_EQ(FramesInChunks(parser, frame, sizes),
                      (std::vector<std::pair<int, unsigned>>{{4095, messageBytes}}))
                << messageBytes << " in " << sizes.size() << " chunks";
        }
    }
}

TEST(RTCM3ParserTest, FramesInOneChunkAndAPartialSecond)
{
    const Bytes first = Make1029("abc", 3);
    const Bytes second = Make1025();
    const Bytes both = Join({first, second});
    RTCM3Parser parser;
    const unsigned char* data = both.data();
    unsigned length = static_cast<unsigned>(both.size());
    unsigned frameLength = 0;
    EXPECT_EQ(parser.FindMessage(data, length, frameLength), both.data());
    EXPECT_EQ(frameLength, first.size());
    EXPECT_EQ(parser.FindMessage(data, length, frameLength), both.data() + first.size());
    EXPECT_EQ(data, nullptr);

    // A chunk ending inside the second frame keeps its start for the next chunk.
    const Bytes cut(both.begin(), both.end() - 4);
    data = cut.data();
    length = static_cast<unsigned>(cut.size());
    EXPECT_NE(parser.FindMessage(data, length, frameLength), nullptr);
    EXPECT_EQ(parser.FindMessage(data, length, frameLength), nullptr);
    const Bytes rest(both.end() - 4, both.end());
    data = rest.data();
    length = 4;
    const unsigned char* frame = parser.FindMessage(data, length, frameLength);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Bytes(frame, frame + frameLength), second);
}

TEST(RTCM3ParserTest, DamagedInputCostsOnlyItsOwnBytes)
{
    const Bytes good = Make1025();
    Bytes badCrc = Make1029("xyz", 3);
    badCrc.back() ^= 0x01;
    // A false start announcing 1020 message bytes: it holds the frames behind it until its
    // bytes are in and its CRC fails, then they are found again.
    Bytes falseStart = {0xD3, 0x03, 0xFC, 0x01, 0x02};
    const Bytes filler(1100, 0x00);
    const Bytes garbage = {0x00, 0x11, 0x22, 0x44};

    struct Case
    {
        const char* name;
        Bytes stream;
        std::vector<unsigned> chunks;
        std::vector<std::pair<int, unsigned>> frames;
    };
    const unsigned goodN = static_cast<unsigned>(good.size()) - 6;
    const std::vector<Case> cases = {
        {"garbage only", garbage, {4}, {}},
        {"garbage before", Join({garbage, good}), {100}, {{1025, goodN}}},
        {"bad CRC in data", Join({badCrc, good}), {100}, {{1025, goodN}}},
        {"bad CRC in cache", Join({badCrc, good}), {5, 100}, {{1025, goodN}}},
        {"bad CRC cached whole",
         Join({badCrc, good}),
         {static_cast<unsigned>(badCrc.size()) - 1, 1, 100},
         {{1025, goodN}}},
        {"false long frame in data",
         Join({falseStart, good, filler, good}),
         {2000},
         {{1025, goodN}, {1025, goodN}}},
        {"false long frame cached",
         Join({falseStart, good, filler, good}),
         {2, 200},
         {{1025, goodN}, {1025, goodN}}},
        {"preamble alone at end", Join({good, Bytes{0xD3}}), {100}, {{1025, goodN}}},
        {"truncated frame", Bytes(good.begin(), good.end() - 1), {3, 100}, {}},
    };
    for (const Case& c : cases)
    {
        RTCM3Parser parser;
        EXPECT_EQ(FramesInChunks(parser, c.stream, c.chunks), c.frames) << c.name;
    }
}

TEST(RTCM3ParserTest, ParsersRejectTruncatedAndMalformedMessages)
{
    RTCM3Parser parser;
    ProjectionParameters pp;
    double x = 0, y = 0, z = 0;
    String antenna = L"kept";
    int station = 0;

    // Each message cut after every byte, copied into a buffer of exactly that
    // size, so a read past the end is caught.
    const Bytes full1005 = FrameBuilder(1005)
                               .Put(2003, 12)
                               .Put(0, 10)
                               .PutSigned(11141045999, 38)
                               .Put(0, 2)
                               .PutSigned(-48507297108, 38)
                               .Put(0, 2)
                               .PutSigned(39755214643, 38)
                               .Frame();
    const Bytes full1033 = FrameBuilder(1033)
                               .Put(633, 12)
                               .PutText("ANT")
                               .Put(0, 8)
                               .PutText("")
                               .PutText("RCV")
                               .PutText("1.0")
                               .PutText("SN")
                               .Frame();
    const Bytes messages[] = {Make1021({}), Make1023(), Make1025(), Make1029("text", 4), full1005, full1033};
    for (const Bytes& whole : messages)
    {
        for (size_t cut = 0; cut < whole.size(); ++cut)
        {
            Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
            Bytes frame = part;
            if (cut >= 3)
            {
                // Re-frame the shortened message with a correct CRC.
                const unsigned n = static_cast<unsigned>(cut - 3);
                frame[1] = static_cast<unsigned char>((n >> 8) & 3);
                frame[2] = static_cast<unsigned char>(n & 0xFF);
                const unsigned long crc =
                    CRC24QCharBuffer(frame.data(), static_cast<unsigned>(frame.size()), 0);
                frame.push_back(static_cast<unsigned char>(crc >> 16));
                frame.push_back(static_cast<unsigned char>(crc >> 8));
                frame.push_back(static_cast<unsigned char>(crc));
            }
            const unsigned length = static_cast<unsigned>(frame.size());
            if (length < 6)
                continue;
            const unsigned char* f = frame.data();
            EXPECT_FALSE(parser.Parse1021(f, length, pp) && cut < whole.size() - 3);
            parser.Parse1023(f, length, pp.m_grid_params);
            parser.Parse1025(f, length, pp);
            String text = L"kept";
            parser.Parse1029(f, length, text);
            parser.Parse1005(f, length, x, y, z);
            parser.Parse1007(f, length, antenna, station);
            parser.Parse1033(f, length, antenna, station);
        }
    }

    // The shortened 1005 is refused; the whole one decodes.
    EXPECT_FALSE(parser.Parse1005(full1005.data(), 20, x, y, z));
    ASSERT_TRUE(parser.Parse1005(full1005.data(), static_cast<unsigned>(full1005.size()), x, y, z));
    EXPECT_NEAR(x, 1114104.5999, 1e-6);
    EXPECT_NEAR(y, -4850729.7108, 1e-6);

    // 1033: the antenna descriptor is kept; a counter above 31 makes the
    // message unusable and changes nothing.
    station = 0;
    antenna = L"kept";
    EXPECT_TRUE(parser.Parse1033(full1033.data(), static_cast<unsigned>(full1033.size()), antenna, station));
    EXPECT_EQ(antenna, L"ANT");
    EXPECT_EQ(station, 633);
    FrameBuilder overlongBuilder(1033);
    overlongBuilder.Put(99, 12).Put(40, 8);
    for (int i = 0; i < 46; ++i)
        overlongBuilder.Put('A', 8);
    const Bytes overlong = overlongBuilder.Frame();
    EXPECT_FALSE(parser.Parse1033(overlong.data(), static_cast<unsigned>(overlong.size()), antenna, station));
    EXPECT_EQ(antenna, L"ANT");
    EXPECT_EQ(station, 633);
    EXPECT_FALSE(parser.Parse1033(full1005.data(), static_cast<unsigned>(full1005.size()), antenna, station));

    // 1007 with an empty descriptor still gives its station.
    const Bytes empty1007 = FrameBuilder(1007).Put(42, 12).PutText("").Put(0, 8).Frame();
    EXPECT_TRUE(
        parser.Parse1007(empty1007.data(), static_cast<unsigned>(empty1007.size()), antenna, station));
    EXPECT_TRUE(antenna.IsEmpty());
    EXPECT_EQ(station, 42);
}

TEST(RTCM3ParserTest, TextMessageLengthIsChecked)
{
    RTCM3Parser parser;
    String text = L"kept";
    const Bytes none = Make1029("", 0);
    parser.Parse1029(none.data(), static_cast<unsigned>(none.size()), text);
    EXPECT_TRUE(text.IsEmpty());

    text = L"kept";
    const Bytes overlong = Make1029("abc", 200); // claims more code units than the frame holds
    EXPECT_FALSE(parser.Parse1029(overlong.data(), static_cast<unsigned>(overlong.size()), text));
    EXPECT_EQ(text, L"kept");
}

TEST(RTCM3ParserTest, CoordinateSystemSetIsReportedWhenNewOrChanged)
{
    RTCM3Parser parser;
    ProjectionParameters pp;
    const Bytes announce = Make1021({});

    EXPECT_FALSE(Changes(parser, announce, pp));
    EXPECT_FALSE(parser.MessagesComplete());
    EXPECT_STREQ(pp.m_szDatumName, "ETRS89");
    EXPECT_NEAR(pp.m_dDX, -1.0, 1e-12);
    EXPECT_NEAR(pp.m_dDY, 2.0, 1e-12);
    EXPECT_NEAR(pp.m_dRX, -1.0, 1e-12);
    EXPECT_NEAR(pp.m_dK, 1.0, 1e-12);
    EXPECT_NEAR(pp.m_dA, 6378137.0, 1e-6);
    EXPECT_NEAR(1.0 / pp.m_dF, 298.257222, 1e-5);
    EXPECT_EQ(pp.m_EllipsInt, 999);
    EXPECT_NEAR(pp.m_lat_origin_aov, 50.0, 1e-9);
    EXPECT_EQ(pp.m_trans_method, 1);
    EXPECT_EQ(pp.m_system_id, 7);

    EXPECT_TRUE(Changes(parser, Join({Make1023(), Make1025()}), pp));
    EXPECT_TRUE(parser.ProjectionChanged());
    EXPECT_EQ(parser.GetMessagesUsed(), 0x205u);
    EXPECT_EQ(pp.m_ProjInt, Projections::Transverse_Mercator);
    EXPECT_NEAR(pp.m_projection_scale, 0.9996, 1e-12);
    EXPECT_NEAR(pp.m_dFalseEastings, 500000.0, 1e-9);
    EXPECT_NEAR(pp.m_dCentralMeridian, 9.0, 1e-6);
    const GridParameters& grid = pp.m_grid_params;
    EXPECT_EQ(grid.m_gridKind, 0);
    EXPECT_NEAR(grid.m_dCenterY, 100000 * 0.5 / 3600, 1e-12);
    EXPECT_NEAR(grid.m_gridPoints[3][0], 3 * 0.00003 + 0.005, 1e-12);
    EXPECT_NEAR(grid.m_gridPoints[3][2], 6 * 0.001 + 1.0, 1e-12);
    EXPECT_EQ(grid.m_horizontalMethod, GIM_BILINEAR);
    EXPECT_EQ(grid.m_verticalMethod, GIM_BICUBIC);

    const Bytes fullSet = Join({announce, Make1023(), Make1025()});
    EXPECT_FALSE(Changes(parser, fullSet, pp)); // the same set again
    EXPECT_EQ(parser.GetLastMessagesUsed(), 0x205u);

    Helmert1021 moved;
    moved.dX = 1001;
    EXPECT_TRUE(Changes(parser, Join({Make1021(moved), Make1023(), Make1025()}), pp));
    EXPECT_NEAR(pp.m_dDX, -1.001, 1e-12);

    EXPECT_TRUE(Changes(parser, Join({Make1021(moved), Make1023(100002), Make1025()}), pp)); // grid moved
    EXPECT_EQ(RTCMTranformationMessagesString(0x205), L"1023:Ellipsoidal Grid 1025:Projection 1021:Datum ");
    EXPECT_EQ(RTCMTranformationMessagesString(0x80), L"Unknown ");
    EXPECT_TRUE(RTCMTranformationMessagesString(0).IsEmpty());
}

TEST(RTCM3ParserTest, RefusedMessageLeavesTheSetIncomplete)
{
    // A 1025 four bits short of its fields, as some networks send it.
    FrameBuilder shortBuilder(1025);
    shortBuilder.Put(7, 8).Put(1, 6).PutSigned(0, 34).PutSigned(818181818, 35);
    shortBuilder.Put(660000000, 30).Put(500000000, 36).PutSigned(0, 31);
    const Bytes short1025 = shortBuilder.Frame();
    ASSERT_EQ(short1025.size(), 24u + 6u);

    RTCM3Parser parser;
    ProjectionParameters pp;
    const ProjectionParameters untouched = pp;
    EXPECT_FALSE(Changes(parser, Join({Make1021({}), Make1023(), short1025}), pp));
    EXPECT_FALSE(parser.MessagesComplete());
    EXPECT_FALSE(parser.ProjectionChanged());
    EXPECT_EQ(parser.GetMessagesUsed(), 0x201u);
    EXPECT_EQ(pp.m_ProjInt, untouched.m_ProjInt);

    // The whole message completes the set.
    EXPECT_TRUE(Changes(parser, Make1025(), pp));
    EXPECT_EQ(parser.GetMessagesUsed(), 0x205u);
    EXPECT_NEAR(pp.m_dCentralMeridian, 9.0, 1e-6);

    // A refused announcement or grid counts for nothing either.
    RTCM3Parser other;
    ProjectionParameters pp2;
    const Bytes cut1023 = FrameBuilder(1023).Put(7, 8).Put(0, 64).Frame();
    const Bytes cut1021 = FrameBuilder(1021).PutText("WGS84", 5).Put(0, 50).Put(0, 50).Frame();
    EXPECT_FALSE(Changes(other, Join({cut1021, cut1023}), pp2));
    EXPECT_EQ(other.GetMessagesUsed(), 0u);
}

TEST(RTCM3ParserTest, IgnoredMessagesAndUnsupportedProjections)
{
    RTCM3Parser parser;
    ProjectionParameters pp;
    const Bytes ignored =
        Join({FrameBuilder(1022).Put(0, 20).Frame(), FrameBuilder(1024).Put(0, 20).Frame(),
              FrameBuilder(1026).Put(0, 20).Frame(), FrameBuilder(1027).Put(0, 20).Frame()});
    EXPECT_FALSE(Changes(parser, ignored, pp));
    EXPECT_EQ(parser.GetMessagesUsed(), 0u);
    EXPECT_EQ(parser.PeekMessagesIgnored(), 0x41Au);
    EXPECT_TRUE(parser.IgnoredMessagesNotReported());
    EXPECT_EQ(parser.ReportMessagesIgnored(), 0x41Au);
    EXPECT_FALSE(parser.IgnoredMessagesNotReported());
    Changes(parser, ignored, pp);
    EXPECT_FALSE(parser.IgnoredMessagesNotReported());
    parser.Clear();
    Changes(parser, ignored, pp);
    EXPECT_TRUE(parser.IgnoredMessagesNotReported());

    const Bytes lambert = Make1025(3);
    EXPECT_FALSE(parser.Parse1025(lambert.data(), static_cast<unsigned>(lambert.size()), pp));
    EXPECT_EQ(pp.m_ProjInt, Projections::NoProjection);
    const Bytes cassini = Make1025(5);
    EXPECT_FALSE(parser.Parse1025(cassini.data(), static_cast<unsigned>(cassini.size()), pp));
    EXPECT_EQ(pp.m_ProjInt, Projections::Cassini_Soldner);

    parser.CacheMessages(0x205, 0x002);
    EXPECT_EQ(parser.GetMessagesUsed(), 0x205u);
    EXPECT_EQ(parser.PeekMessagesIgnored(), 0x002u);
}

TEST(RTCM3ParserTest, CopiesCarryTheCache)
{
    const Bytes frame = Make1025();
    RTCM3Parser parser;
    const Bytes head(frame.begin(), frame.begin() + 10);
    const unsigned char* data = head.data();
    unsigned length = 10;
    unsigned frameLength = 0;
    EXPECT_EQ(parser.FindMessage(data, length, frameLength), nullptr);

    RTCM3Parser copy(parser);
    const Bytes tail(frame.begin() + 10, frame.end());
    data = tail.data();
    length = static_cast<unsigned>(tail.size());
    const unsigned char* found = copy.FindMessage(data, length, frameLength);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Bytes(found, found + frameLength), frame);

    parser.Clear(); // the cache is emptied too
    data = tail.data();
    length = static_cast<unsigned>(tail.size());
    EXPECT_EQ(parser.FindMessage(data, length, frameLength), nullptr);
}

TEST(RTCM3ParserTest, RandomisedStreamsStopAndKeepEveryIntactFrame)
{
    std::mt19937 random(20240611);
    const Bytes samples[] = {Make1021({}), Make1023(), Make1025(), Make1029("hello", 5),
                             FrameBuilder(1007).Put(42, 12).PutText("ANT").Put(0, 8).Frame()};
    for (int round = 0; round < 200; ++round)
    {
        Bytes stream;
        std::vector<std::pair<int, unsigned>> inserted;
        const int pieces = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < pieces; ++i)
        {
            const unsigned noise = random() % 40;
            for (unsigned k = 0; k < noise; ++k)
                stream.push_back(random() % 4 == 0 ? 0xD3 : static_cast<unsigned char>(random()));
            const Bytes& frame = samples[random() % std::size(samples)];
            stream.insert(stream.end(), frame.begin(), frame.end());
            inserted.emplace_back((frame[3] << 4) | (frame[4] >> 4), static_cast<unsigned>(frame.size()) - 6);
        }
        // Noise may start a false frame that waits for up to 1023 bytes; the
        // padding lets every such wait end, as later traffic would.
        stream.insert(stream.end(), 1100, 0);
        std::vector<unsigned> chunks;
        for (int i = 0; i < 8; ++i)
            chunks.push_back(1 + random() % 300);

        RTCM3Parser parser;
        const auto found = FramesInChunks(parser, stream, chunks);
        // Noise may by chance hold an intact frame; every inserted frame is found, in order.
        auto next = found.begin();
        for (const auto& frame : inserted)
        {
            next = std::find(next, found.end(), frame);
            ASSERT_NE(next, found.end()) << "round " << round;
            ++next;
        }
    }
}
