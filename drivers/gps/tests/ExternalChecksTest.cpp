// The drivers' wire texts checked against tools written elsewhere: gpsd's
// packet lexer (python3-gps) for the NMEA-framed sentences, and rtklib's
// convbin for NovAtel OEM4 binary logs.

#include "GPSTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gps/dispatch/NMEADispatchDriver.h>
#include <gps/leica/LeicaMessages.h>
#include <gps/v2/V2Messages.h>
#include <sstream>
#include <unistd.h>

using namespace gps_test;

namespace
{
BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Text(const BinaryBuffer& buffer)
{
    return std::string(buffer.c_char_str(), buffer.Size());
}

bool Frames(MessageDescription description, const std::string& text)
{
    ParsedMessage out(0ul);
    unsigned int skipped = 0;
    return description.FindValidMessage(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<unsigned>(text.size()), out, skipped) == 0 &&
           skipped == 0 && out.Size() == text.size();
}

// Each packet gpsd's lexer cuts from the bytes: its type (1 NMEA, -1
// rejected) and its text without the line end.
std::vector<std::pair<int, std::string>> GpsdPackets(const std::string& bytes)
{
    const std::filesystem::path in =
        std::filesystem::temp_directory_path() / ("gps-gpsd-lexer-" + std::to_string(::getpid()));
    const std::string out = in.string() + ".out";
    std::ofstream(in, std::ios::binary) << bytes;
    const std::string command =
        "/usr/bin/python3 '" ZYVANT_TEST_DATA "/gpsd_lexer.py' '" + in.string() + "' > '" + out + "'";
    const int rc = std::system(command.c_str());
    std::vector<std::pair<int, std::string>> packets;
    for (const std::string& line : Lines(ReadFile(out)))
    {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            packets.emplace_back(std::atoi(line.substr(0, tab).c_str()), line.substr(tab + 1));
    }
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    EXPECT_EQ(0, rc) << command;
    return packets;
}

std::string WithoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}
} // namespace

TEST(ExternalChecks, SentencesTheDriversBuildAreWholeNMEAPacketsToGpsd)
{
    std::string satellites = "3,37";
    for (int i = 1; i <= 37; ++i)
        satellites += "," + std::to_string(i) + (i % 3 == 0 ? ",2" : ",0");
    const std::vector<std::string> built = {
        Text(LeicaGPS::MakeOWIQueryMessage(Bytes("INF"), Bytes("0,200,2,5"))),
        Text(LeicaGPS::MakeOWIQueryMessage(Bytes("NET"), BinaryBuffer())),
        Text(LeicaGPS::MakeOWISetMessage(Bytes("CFG"), Bytes("64,129"))),
        // Longer than NMEA's 82 characters, as the receiver takes it.
        Text(LeicaGPS::MakeOWISetMessage(Bytes("CSS"), Bytes(satellites))),
        Text(V2GPS::MakeCCIQueryMessage(Bytes("POW"), BinaryBuffer())),
        Text(V2GPS::MakeCCIStreamMessage(Bytes("POS"), Bytes("0,0.2"))),
        Text(V2GPS::MakeCCIUpdateMessage(Bytes("SETTINGS"), Bytes("NTRIP,caster.example,2101,MOUNT1"))),
    };
    std::string bytes;
    for (const std::string& sentence : built)
    {
        ASSERT_FALSE(sentence.empty());
        bytes += sentence;
    }
    const std::vector<std::pair<int, std::string>> packets = GpsdPackets(bytes);
    ASSERT_EQ(built.size(), packets.size());
    for (size_t i = 0; i < built.size(); ++i)
    {
        EXPECT_EQ(1, packets[i].first) << built[i];
        EXPECT_EQ(WithoutLineEnd(built[i]), packets[i].second);
    }
}

TEST(ExternalChecks, ReceiverRepliesAreAcceptedByOurFramersExactlyWhenGpsdAcceptsThem)
{
    MessageDescription owi;
    LeicaGPS::ConfigureOWIReplyMessage(owi, BinaryBuffer());
    MessageDescription cci;
    V2GPS::ConfigureCCIReplyMessage(cci, BinaryBuffer());
    struct Reply
    {
        std::string text;
        const MessageDescription* framer;
    };
    auto damaged = [](std::string text, size_t at, char by)
    {
        text[at] = by;
        return text;
    };
    const std::string pos = Sentence("CCIR,POS,0,4717.11399,N,00833.91590,E,412.5,4,12");
    const std::string inf = Sentence("PLEIR,INF,58,1850123,a,b,c,7,3,d,2,1");
    const std::string sum = Sentence("CCIR,POW,0,true,80,55");
    const std::vector<Reply> replies = {
        {pos, &cci},
        {inf, &owi},
        {Sentence("PLEIR,CSS,0,3,1,0,0,5,2,0,40,2,0"), &owi},
        {damaged(pos, 12, '9'), &cci},             // a changed field
        {damaged(inf, 8, 'X'), &owi},              // a changed identifier
        {damaged(sum, sum.size() - 3, '0'), &cci}, // a changed checksum digit
        {Sentence("CCIR,SAT,0,5,1,1,45,90,41,,"), &cci},
    };
    std::string bytes;
    for (const Reply& reply : replies)
        bytes += reply.text;
    const std::vector<std::pair<int, std::string>> packets = GpsdPackets(bytes);
    ASSERT_EQ(replies.size(), packets.size());
    for (size_t i = 0; i < replies.size(); ++i)
    {
        EXPECT_EQ(WithoutLineEnd(replies[i].text), packets[i].second);
        EXPECT_EQ(packets[i].first == 1, Frames(*replies[i].framer, replies[i].text)) << replies[i].text;
    }
    // The damaged ones really are rejected by both.
    EXPECT_EQ(-1, packets[3].first);
    EXPECT_EQ(-1, packets[5].first);
}

TEST(ExternalChecks, NovatelBinaryLogsAreFramedAsRtklibDecodesThem)
{
    // range.obs is convbin's decoding of range.bin (make-range.py beside
    // them): the epochs it found and the first satellite's pseudorange.
    const std::string folder = ZYVANT_TEST_DATA "/novatel";
    std::vector<std::pair<double, double>> theirs;
    bool header = true;
    bool first = false;
    for (const std::string& line : Lines(ReadFile(folder + "/range.obs")))
    {
        if (header)
        {
            header = line.find("END OF HEADER") == std::string::npos;
            continue;
        }
        if (line.rfind("> ", 0) == 0)
        {
            std::istringstream in(line.substr(2));
            int year, month, day, hour, minute;
            double second;
            in >> year >> month >> day >> hour >> minute >> second;
            theirs.emplace_back(hour * 3600.0 + minute * 60.0 + second, 0.0);
            first = true;
        }
        else if (first && !theirs.empty())
        {
            theirs.back().second = std::atof(line.substr(3, 14).c_str());
            first = false;
        }
    }
    ASSERT_EQ(3u, theirs.size()) << "one of the four logs is damaged";

    MessageDescription novatel;
    ConfigureNovatelBinaryMessage(novatel, BinaryBuffer());
    const std::string bytes = ReadFile(folder + "/range.bin");
    ASSERT_EQ(848u, bytes.size());
    std::vector<std::pair<double, double>> ours;
    size_t position = 0;
    while (position < bytes.size())
    {
        ParsedMessage message(0ul);
        unsigned int skipped = 0;
        if (novatel.FindValidMessage(reinterpret_cast<const unsigned char*>(bytes.data()) + position,
                                     static_cast<unsigned>(bytes.size() - position), message, skipped) != 0)
            break;
        const unsigned char* frame =
            reinterpret_cast<const unsigned char*>(message.MessagePtr()->c_char_str());
        ASSERT_GE(message.Size(), 28u + 4 + 12);
        uint32_t milliseconds = 0;
        for (int i = 3; i >= 0; --i)
            milliseconds = milliseconds << 8 | frame[16 + i];
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | frame[28 + 4 + 4 + i];
        double pseudorange = 0;
        std::memcpy(&pseudorange, &bits, sizeof pseudorange);
        // Seconds of the day: the logs are on day 4 of the week.
        ours.emplace_back(milliseconds / 1000.0 - 4 * 86400.0, pseudorange);
        position += skipped + message.Size();
    }
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(theirs[i].first, ours[i].first) << i;
        EXPECT_NEAR(theirs[i].second, ours[i].second, 0.0005) << i;
    }
}
