// Frame descriptions: the NMEA 0183 and RTCM 3 layouts on hand-made frames,
// on real receiver captures and on damaged input, binary layouts with each
// checksum kind, and the fixed-size descriptions.

#include <cstdio>
#include <cstring>
#include <devcore/protocols/MessageDescription.h>
#include <devcore/protocols/MessageDescriptionBySize.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
const std::string kData = ZYVANT_TEST_DATA;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes in a heap block of exactly their size, so that the address
// sanitizer sees any read past the end.
class ExactBytes
{
public:
    explicit ExactBytes(const std::string& bytes) : m_size(static_cast<unsigned int>(bytes.size()))
    {
        m_data.reset(new unsigned char[m_size == 0 ? 1 : m_size]);
        std::memcpy(m_data.get(), bytes.data(), bytes.size());
    }
    // Zero bytes point past a one-byte block, so that nothing may be read.
    const unsigned char* data() const { return m_size == 0 ? m_data.get() + 1 : m_data.get(); }
    unsigned int size() const { return m_size; }

private:
    std::unique_ptr<unsigned char[]> m_data;
    unsigned int m_size;
};

std::string Text(const BinaryBuffer& buffer)
{
    return std::string(buffer.c_char_str(), buffer.Size());
}

std::string Text(const ParsedMessage& message)
{
    return Text(*message.MessagePtr());
}

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<unsigned int>(text.size()));
}

// An NMEA sentence around body with its checksum in upper-case digits.
std::string Sentence(const std::string& body)
{
    unsigned char x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", x);
    return "$" + body + "*" + digits + "\r\n";
}

MessageDescription NMEA()
{
    MessageDescription description;
    ConfigureNMEAMessage(description);
    return description;
}

MessageDescription RTCM3()
{
    MessageDescription description;
    ConfigureRTCM3Message(description);
    return description;
}

// An RTCM 3 frame of the given message bytes (identifier included).
std::string RTCM3Frame(const std::string& message)
{
    MessageDescription description = RTCM3();
    return Text(description.CreateMessage(Bytes(message.substr(0, 2)), Bytes(message.substr(2))));
}

ErrorID Validate(MessageDescription& description, const std::string& bytes, ParsedMessage& out)
{
    const ExactBytes exact(bytes);
    return description.ValidateMessage(exact.data(), exact.size(), out);
}

// Every frame found in data, read the way a receive loop reads it: through
// a window of at most window bytes, dropping what cannot start a frame and
// keeping the last overlap bytes, where a frame may be cut by the window.
std::vector<ParsedMessage> ScanAll(MessageDescription& description, const std::string& data,
                                   unsigned int window = 4096, unsigned int overlap = 1100)
{
    std::vector<ParsedMessage> frames;
    size_t position = 0;
    while (position < data.size())
    {
        const size_t length = std::min<size_t>(window, data.size() - position);
        const ExactBytes bytes(data.substr(position, length));
        ParsedMessage message(0ul);
        unsigned int skipped = 0xFFFFFFFFu;
        const ErrorID result = description.FindValidMessage(bytes.data(), bytes.size(), message, skipped);
        if (result == 0)
        {
            EXPECT_LT(skipped, length);
            EXPECT_GT(message.Size(), 0u);
            EXPECT_LE(skipped + message.Size(), length);
            frames.push_back(message);
            position += skipped + message.Size();
            continue;
        }
        if (position + length == data.size())
            break;
        position += length - overlap;
    }
    return frames;
}

// The checksum-valid sentences of a text log, found line by line: a line
// must end in CR (before its LF) unless every line is taken as ending in
// CR LF.
std::vector<std::string> ReferenceSentences(const std::string& log, bool lines_end_in_crlf)
{
    std::vector<std::string> sentences;
    size_t start = 0;
    while (start < log.size())
    {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        std::string line = log.substr(start, end - start);
        start = end + 1;
        bool crlf = lines_end_in_crlf;
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
            crlf = true;
        }
        // A sentence may follow stray bytes on its line (a log has one after
        // a blank).
        const size_t dollar = line.rfind('$');
        if (!crlf || end == log.size() || dollar == std::string::npos)
            continue;
        line.erase(0, dollar);
        const size_t star = line.find('*');
        if (star == std::string::npos || star + 3 != line.size())
            continue;
        const std::string body = line.substr(1, star - 1);
        if (Sentence(body) == line + "\r\n")
            sentences.push_back(line + "\r\n");
    }
    return sentences;
}

std::string WithCRLF(const std::string& log)
{
    std::string out;
    for (char c : log)
    {
        if (c == '\n' && (out.empty() || out.back() != '\r'))
            out += '\r';
        out += c;
    }
    return out;
}
} // namespace

TEST(MessageDescriptionNMEA, ValidSentenceGivesIdentifierPayloadAndSize)
{
    MessageDescription description = NMEA();
    const std::string sentence = Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    ParsedMessage out(77ul);
    ASSERT_EQ(0, Validate(description, sentence + "$GPGSA", out));
    EXPECT_EQ(sentence, Text(out));
    EXPECT_EQ("GPGGA", Text(out.Id()));
    // The payload begins after the second comma and ends before the label.
    EXPECT_EQ("4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", Text(out.Payload()));
    EXPECT_EQ(77ul, out.Received());
}

TEST(MessageDescriptionNMEA, DamagedSentencesAreRefused)
{
    const std::string good = Sentence("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00");
    // Its checksum is 74; turned lower-case a checksum of 0x7A fails.
    const std::string letters = Sentence("GPXTE,A,A,0.67,L,N");
    const size_t star = letters.find('*');
    ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(letters[star + 1])) ||
                std::isalpha(static_cast<unsigned char>(letters[star + 2])));
    std::string lower = letters;
    lower[star + 1] = static_cast<char>(std::tolower(lower[star + 1]));
    lower[star + 2] = static_cast<char>(std::tolower(lower[star + 2]));
    std::string wrong = good;
    wrong[wrong.find('*') + 2] = wrong[wrong.find('*') + 2] == '0' ? '1' : '0';
    std::string no_crlf = good.substr(0, good.size() - 2) + "XY\r\n";

    struct Case
    {
        const char* name;
        std::string bytes;
        ErrorID expected;
    };
    const Case cases[] = {
        {"wrong checksum", wrong, 56},
        {"lower-case digits", lower, 56},
        {"no CR LF after the digits", no_crlf, 56},
        {"cut after the label", good.substr(0, good.find('*') + 1), 39},
        {"cut inside the digits", good.substr(0, good.find('*') + 2), 39},
        {"seven bytes without a second comma", "$GPGGA,", 235},
        {"no start marker", "GPGGA," + good, 57},
        {"no label", "$GPGGA,1,2,3,4,5\r\n", 56},
        {"empty", "", 235},
    };
    MessageDescription description = NMEA();
    for (const Case& c : cases)
    {
        ParsedMessage out(5ul);
        const ParsedMessage before = out;
        EXPECT_EQ(c.expected, Validate(description, c.bytes, out)) << c.name;
        EXPECT_EQ(before, out) << c.name;
    }
    ParsedMessage out;
    EXPECT_EQ(0, Validate(description, letters, out));
}

TEST(MessageDescriptionNMEA, CreateMessageBuildsSentences)
{
    MessageDescription description = NMEA();
    EXPECT_EQ(Sentence("PXYZ,A,1"), Text(description.CreateMessage(Bytes("PXYZ"), Bytes("A,1"))));
    EXPECT_EQ(Sentence("PXYZ"), Text(description.CreateMessage(Bytes("PXYZ"), BinaryBuffer())));
    // What is built is found again.
    const BinaryBuffer built = description.CreateMessage(Bytes("GPZDA"), Bytes("201530.00,04,07,2002,00,00"));
    ParsedMessage out;
    ASSERT_EQ(0, Validate(description, Text(built), out));
    EXPECT_EQ("GPZDA", Text(out.Id()));
}

TEST(MessageDescriptionNMEA, StrayStartCharacterDoesNotSwallowTheNextSentence)
{
    // "$#" and the CR LF that ends it XOR to zero with the next "$", so a
    // checksum taken from the stray "$" to the next sentence's label would
    // match: the stray bytes must still be dropped on their own.
    const std::string sentence = Sentence("GPGLL,4916.45,N,12311.12,W,225444,A");
    const std::string stream = "$#\r\n" + sentence;
    MessageDescription description = NMEA();
    const ExactBytes bytes(stream);
    ParsedMessage out;
    unsigned int skipped = 0;
    ASSERT_EQ(0, description.FindValidMessage(bytes.data(), bytes.size(), out, skipped));
    EXPECT_EQ(4u, skipped);
    EXPECT_EQ(sentence, Text(out));
}

TEST(MessageDescriptionNMEA, FindValidMessageSkipsJunkAndWaitsForCutFrames)
{
    MessageDescription description = NMEA();
    const std::string sentence = Sentence("GPHDT,274.07,T");
    const ExactBytes junk_first("12345" + sentence);
    ParsedMessage out;
    unsigned int skipped = 99;
    ASSERT_EQ(0, description.FindValidMessage(junk_first.data(), junk_first.size(), out, skipped));
    EXPECT_EQ(5u, skipped);
    EXPECT_EQ(sentence, Text(out));

    const ExactBytes cut("xx" + sentence + "$GP");
    skipped = 99;
    const unsigned int first = sentence.size() + 2;
    EXPECT_EQ(0, description.FindValidMessage(cut.data(), cut.size(), out, skipped));
    EXPECT_EQ(2u, skipped);
    EXPECT_EQ(235, description.FindValidMessage(cut.data() + first, cut.size() - first, out, skipped));
    EXPECT_EQ(2u, skipped);

    const ExactBytes none("no sentence here, only text\r\n");
    EXPECT_EQ(57, description.FindValidMessage(none.data(), none.size(), out, skipped));
}

TEST(MessageDescriptionRTCM3, FramesAreValidatedByLengthAndCRC)
{
    MessageDescription description = RTCM3();
    const std::string message = std::string("\x3E\xD0", 2) + "0123456789";
    const std::string frame = RTCM3Frame(message);
    ASSERT_EQ(18u, frame.size());
    EXPECT_EQ(std::string("\xD3\x00\x0C", 3), frame.substr(0, 3));
    EXPECT_EQ(message, frame.substr(3, 12));

    ParsedMessage out;
    ASSERT_EQ(0, Validate(description, frame + "\xD3\x00", out));
    EXPECT_EQ(frame, Text(out));
    EXPECT_EQ(std::string("\x3E\xD0", 2), Text(out.Id()));
    EXPECT_EQ(5u, out.PayloadOffset());
    EXPECT_EQ("0123456789", Text(out.Payload()));

    std::string bad_crc = frame;
    bad_crc[17] = static_cast<char>(bad_crc[17] ^ 0x01);
    std::string bad_byte = frame;
    bad_byte[8] = 'x';
    struct Case
    {
        const char* name;
        std::string bytes;
        ErrorID expected;
    };
    const Case cases[] = {
        {"wrong CRC", bad_crc, 3},
        {"damaged message", bad_byte, 3},
        {"length value 1", std::string("\xD3\x00\x01\x3E\xD0\x00\x00\x00\x00", 9), 57},
        {"length value 0", std::string("\xD3\x00\x00\x00\x00\x00\x00\x00", 8), 57},
        {"fewer bytes than the length", frame.substr(0, 17), 39},
        {"reserved bits set", std::string("\xD3\xFC\x0C", 3) + frame.substr(3), 39},
        {"seven bytes", frame.substr(0, 7), 235},
        {"no preamble", "x" + frame, 57},
        {"empty", "", 235},
    };
    for (const Case& c : cases)
    {
        ParsedMessage untouched(3ul);
        EXPECT_EQ(c.expected, Validate(description, c.bytes, untouched)) << c.name;
        EXPECT_EQ(0u, untouched.Size()) << c.name;
    }
}

TEST(MessageDescriptionRTCM3, FindValidMessageSkipsJunk)
{
    MessageDescription description = RTCM3();
    const std::string frame = RTCM3Frame(std::string("\x3E\xD0\x01\x02", 4));
    // A stray preamble inside the junk is tried and passed over.
    const ExactBytes bytes(std::string("\x01\xD3\x00\x00\x07", 5) + frame);
    ParsedMessage out;
    unsigned int skipped = 0;
    ASSERT_EQ(0, description.FindValidMessage(bytes.data(), bytes.size(), out, skipped));
    EXPECT_EQ(5u, skipped);
    EXPECT_EQ(frame, Text(out));

    const ExactBytes cut(std::string("ab\xD3\x00\x13", 5));
    skipped = 42;
    EXPECT_EQ(235, description.FindValidMessage(cut.data(), cut.size(), out, skipped));
    EXPECT_EQ(42u, skipped);
}

TEST(MessageDescriptionCaptures, EveryValidNMEASentenceIsFoundAndNothingElse)
{
    const char* logs[] = {"beidou-bd.log",      "bu353-glonass.log", "garmin25lp.log",      "quectel.log",
                          "sirfstarv-nmea.log", "skytraq-dgps.log",  "ublox-f9p-hpnmea.log"};
    MessageDescription description = NMEA();
    size_t total = 0;
    for (const char* name : logs)
    {
        const std::string log = ReadFile(kData + "/nmea/" + name);
        ASSERT_FALSE(log.empty()) << name;
        // As captured (some logs lost their CRs: those lines are not frames),
        // and with every line ending in CR LF as a receiver sends it.
        for (const bool crlf : {false, true})
        {
            const std::string stream = crlf ? WithCRLF(log) : log;
            const std::vector<std::string> expected = ReferenceSentences(stream, crlf);
            const std::vector<ParsedMessage> found = ScanAll(description, stream);
            std::vector<std::string> texts;
            for (const ParsedMessage& message : found)
            {
                texts.push_back(Text(message));
                const std::string text = Text(message);
                EXPECT_EQ(text.substr(1, text.find(',') - 1), Text(message.Id())) << name;
            }
            EXPECT_EQ(expected, texts) << name << (crlf ? " with CR LF" : " as captured");
            if (crlf)
            {
                EXPECT_GT(expected.size(), 50u) << name;
                total += expected.size();
            }
        }
    }
    EXPECT_GT(total, 2000u);
}

TEST(MessageDescriptionCaptures, EveryRTCM3FrameMatchesTheReferenceDecode)
{
    for (const char* name : {"rtcm3.log", "rtcm3.2.log"})
    {
        const std::string stream = ReadFile(kData + "/rtcm3/" + name);
        const std::string reference = ReadFile(kData + "/rtcm3/" + std::string(name) + ".chk");
        ASSERT_FALSE(stream.empty()) << name;
        // The message number and length of every frame in the reference
        // decode, one JSON object a line.
        std::vector<std::pair<int, int>> expected;
        size_t at = 0;
        while ((at = reference.find("\"type\":", at)) != std::string::npos)
        {
            const int type = std::atoi(reference.c_str() + at + 7);
            const size_t length_at = reference.find("\"length\":", at);
            ASSERT_NE(std::string::npos, length_at);
            expected.emplace_back(type, std::atoi(reference.c_str() + length_at + 9));
            at = length_at;
        }
        ASSERT_FALSE(expected.empty()) << name;

        MessageDescription description = RTCM3();
        std::vector<std::pair<int, int>> found;
        for (const ParsedMessage& message : ScanAll(description, stream))
        {
            const BinaryBuffer id = message.Id();
            ASSERT_EQ(2u, id.Size());
            const int type = id[0u] << 4 | id[1u] >> 4;
            EXPECT_EQ(message.Size() - 6, message.PayloadLength() + 2);
            found.emplace_back(type, static_cast<int>(message.Size()) - 6);
        }
        EXPECT_EQ(expected, found) << name;
    }
}

TEST(MessageDescriptionCaptures, RandomlyDamagedStreamsYieldOnlyValidFrames)
{
    // Real traffic cut, spliced, overwritten and padded with binary garbage:
    // every frame that comes out validates again on its own, its positions
    // lie inside it, and nothing reads out of bounds.
    struct Stream
    {
        MessageDescription description;
        std::string traffic;
    };
    std::mt19937 random(20240611u);
    // A binary layout with a 16-bit length and a Fletcher checksum, on
    // frames of random lengths.
    const unsigned char sync[] = {0xB5, 0x62};
    MessageDescription binary;
    binary.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, BinaryBuffer(sync, 2), PARSE_NONE),
                                 FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_U16_LE),
                                 FieldDescription(FIELD_LENGTH, BinaryBuffer(), PARSE_U16_LE),
                                 FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                 FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_U16_LE)},
                                0, ChecksumDescription(CHECKSUM_FLETCHER8, 2, 0, BinaryBuffer()),
                                BinaryBuffer());
    std::string binary_traffic;
    for (int i = 0; i < 200; ++i)
    {
        std::string payload(random() % 300, '\0');
        for (char& c : payload)
            c = static_cast<char>(random());
        binary_traffic +=
            Text(binary.CreateMessage(Bytes(std::string("\x01", 1) + static_cast<char>(i)), Bytes(payload)));
    }
    Stream streams[] = {
        {NMEA(), WithCRLF(ReadFile(kData + "/nmea/quectel.log"))},
        {RTCM3(), ReadFile(kData + "/rtcm3/rtcm3.2.log")},
        {binary, binary_traffic},
    };
    EXPECT_EQ(200u, ScanAll(binary, binary_traffic).size());
    for (Stream& stream : streams)
    {
        ASSERT_FALSE(stream.traffic.empty());
        for (int round = 0; round < 60; ++round)
        {
            std::string bytes = stream.traffic.substr(random() % stream.traffic.size(), 1 + random() % 3000);
            for (int change = random() % 12; change > 0; --change)
            {
                const size_t at = random() % (bytes.size() + 1);
                switch (random() % 4)
                {
                case 0:
                    bytes.resize(at);
                    break;
                case 1:
                    if (at < bytes.size())
                        bytes[at] = static_cast<char>(random());
                    break;
                case 2:
                {
                    std::string garbage(random() % 64, '\0');
                    for (char& c : garbage)
                        c = static_cast<char>(random());
                    bytes.insert(at, garbage);
                    break;
                }
                default:
                    bytes.insert(at, stream.traffic.substr(random() % stream.traffic.size(), random() % 200));
                    break;
                }
            }
            for (const unsigned int window : {64u, 2048u})
                for (const ParsedMessage& message : ScanAll(stream.description, bytes, window, window / 2))
                {
                    ParsedMessage again;
                    ASSERT_EQ(0, Validate(stream.description, Text(message), again));
                    EXPECT_EQ(message.Size(), again.Size());
                    EXPECT_LE(message.IdOffset() + message.IdLength(), message.Size());
                    EXPECT_LE(message.PayloadOffset() + message.PayloadLength(), message.Size());
                }
        }
    }
}

TEST(MessageDescriptionBinary, EveryChecksumKindIsWrittenAndVerified)
{
    // A binary layout of two sync bytes, a 2-byte identifier, a 16-bit
    // little-endian payload length and the checksum over identifier, length
    // and payload.
    const unsigned char sync[] = {0xB5, 0x62};
    for (int type = CHECKSUM_XOR; type <= CHECKSUM_CRC24Q; ++type)
    {
        const ChecksumType checksum = static_cast<ChecksumType>(type);
        const std::vector<FieldDescription> fields = {
            FieldDescription(FIELD_START_MARKER, BinaryBuffer(sync, 2), PARSE_U16_LE),
            FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_U16_LE),
            FieldDescription(FIELD_LENGTH, BinaryBuffer(), PARSE_U16_LE),
            FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
            FieldDescription(FIELD_CHECKSUM, BinaryBuffer(ChecksumWidth(checksum)), PARSE_NONE),
        };
        MessageDescription description;
        ASSERT_EQ(0, description.SetFieldDescriptions(
                         fields, 0, ChecksumDescription(checksum, 2, 0, BinaryBuffer()), BinaryBuffer()));
        const std::string payload("\x01\x00\xFF\x7F payload \x80", 13);
        const std::string frame = Text(description.CreateMessage(Bytes("\x06\x01"), Bytes(payload)));
        ASSERT_EQ(2 + 2 + 2 + payload.size() + ChecksumWidth(checksum), frame.size()) << type;
        EXPECT_EQ(std::string("\x0D\x00", 2), frame.substr(4, 2)) << type;

        ParsedMessage out;
        ASSERT_EQ(0, Validate(description, frame, out)) << type;
        EXPECT_EQ(payload, Text(out.Payload())) << type;
        EXPECT_EQ("\x06\x01", Text(out.Id())) << type;
        std::string damaged = frame;
        damaged[9] = static_cast<char>(damaged[9] ^ 0x10);
        EXPECT_EQ(3, Validate(description, damaged, out)) << type;
    }
}

TEST(MessageDescriptionBinary, LiteralIdentifierBecomesDefaultAndOnlyValidOne)
{
    const std::vector<FieldDescription> fields = {
        FieldDescription(FIELD_START_MARKER, Bytes("@@"), PARSE_NONE),
        FieldDescription(FIELD_ID, Bytes("Ea"), PARSE_NONE),
        FieldDescription(FIELD_LENGTH, BinaryBuffer(), PARSE_U8),
        FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
        FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_U8),
        FieldDescription(FIELD_END_MARKER, Bytes("\r\n"), PARSE_NONE),
    };
    MessageDescription description;
    description.SetFieldDescriptions(fields, 0, ChecksumDescription(CHECKSUM_XOR, 2, 0, BinaryBuffer()),
                                     BinaryBuffer());
    ASSERT_EQ(1u, description.GetValidIDs().size());
    EXPECT_EQ(Bytes("Ea"), description.GetValidIDs()[0]);

    // Built without an identifier, the frame carries the default one.
    const std::string frame = Text(description.CreateMessage(BinaryBuffer(), Bytes("xyz")));
    EXPECT_EQ("@@Ea\x03xyz", frame.substr(0, 8));
    ParsedMessage out;
    ASSERT_EQ(0, Validate(description, frame, out));
    EXPECT_EQ("xyz", Text(out.Payload()));
    EXPECT_EQ(33, Validate(description, Text(description.CreateMessage(Bytes("Eb"), Bytes("xyz"))), out));
    std::string no_end = frame;
    no_end[no_end.size() - 1] = 'x';
    EXPECT_EQ(56, Validate(description, no_end, out));

    // A text layout that checks identifiers.
    MessageDescription gga = NMEA();
    gga.AddValidID(Bytes("GPGGA"));
    EXPECT_EQ(0, Validate(gga, Sentence("GPGGA,1,2"), out));
    EXPECT_EQ(33, Validate(gga, Sentence("GPRMC,1,2"), out));
    gga.SetPayloadComparison(Bytes("2"));
    EXPECT_EQ(0, Validate(gga, Sentence("GPGGA,1,2"), out));
    EXPECT_EQ(50, Validate(gga, Sentence("GPGGA,1,3"), out));
}

TEST(MessageDescriptionBinary, EqualityIgnoresFieldContentsButNotMembers)
{
    auto make = [](const char* fixed)
    {
        MessageDescription description;
        description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Bytes("#"), PARSE_NONE),
                                          FieldDescription(FIELD_FIXED, Bytes(fixed), PARSE_NONE),
                                          FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE)},
                                         0, ChecksumDescription(), BinaryBuffer());
        return description;
    };
    MessageDescription a = make("AB");
    MessageDescription b = make("XY");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == make("ABC"));
    b.AddValidID(Bytes("1"));
    EXPECT_FALSE(a == b);
    MessageDescription copy(b);
    EXPECT_TRUE(copy == b);
    copy.SetNeedsDynamicSizing(true);
    EXPECT_FALSE(copy == b);
    EXPECT_FALSE(NMEA() == RTCM3());
    // Configuring again starts afresh.
    copy.SetFieldDescriptions({}, 0, ChecksumDescription(), BinaryBuffer());
    EXPECT_TRUE(copy == MessageDescription());
    EXPECT_EQ(0u, copy.CreateMessage(Bytes("x"), Bytes("y")).Size());
}

TEST(MessageDescriptionBySize, TakesRunsOfBytesAsMessages)
{
    const ExactBytes bytes("0123456789");
    struct Case
    {
        unsigned int size;
        unsigned int count;
        ErrorID expected;
        unsigned int length;
    };
    const Case cases[] = {{0, 10, 0, 10},   {6, 10, 0, 6}, {10, 10, 0, 10},
                          {11, 10, 235, 0}, {0, 0, 57, 0}, {6, 0, 57, 0}};
    for (const Case& c : cases)
    {
        MessageDescriptionBySize by_size(c.size);
        MessageDescriptionByTime by_time(c.size, 1000);
        for (MessageDescription* description :
             {static_cast<MessageDescription*>(&by_size), static_cast<MessageDescription*>(&by_time)})
        {
            ParsedMessage out(1ul);
            unsigned int skipped = 99;
            EXPECT_EQ(c.expected, description->FindValidMessage(bytes.data(), c.count, out, skipped))
                << c.size;
            EXPECT_EQ(0u, skipped);
            EXPECT_EQ(c.length, out.Size());
            if (c.expected == 0)
            {
                EXPECT_EQ(std::string("0123456789").substr(0, c.length), Text(out));
                EXPECT_EQ(0u, out.IdLength());
                EXPECT_EQ(0u, out.PayloadOffset());
                EXPECT_EQ(c.length, out.PayloadLength());
            }
        }
    }
    MessageDescriptionBySize six(6);
    MessageDescriptionBySize copy(six);
    EXPECT_EQ(6u, copy.MessageSize());
    EXPECT_EQ("headbody", Text(copy.CreateMessage(Bytes("head"), Bytes("body"))));
}
