#include <basekit/Checksum.h>
#include <cstdlib>
#include <gps/satlab/SatlabMessages.h>

namespace SatlabGPS
{
namespace
{
BinaryBuffer Text(const char* text)
{
    return BinaryBuffer(text, 0);
}

void DescribeCommand(MessageDescription& description, const char* start, const BinaryBuffer& id)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text(start), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_END_MARKER, Text("\r\n"), PARSE_TEXT)},
                                     0, ChecksumDescription(), Text(" "));
    if (id.Size() > 0)
        description.AddValidID(id);
}

void DescribeAnswer(MessageDescription& description, const char* start, const char* end,
                    const BinaryBuffer& id, const char* ok, const char* refused)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text(start), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_END_MARKER, Text(end), PARSE_TEXT)},
                                     0, ChecksumDescription(), BinaryBuffer());
    if (id.Size() == 0)
        return;
    description.AddValidID(Text(ok) + id);
    description.AddValidID(Text(refused) + id);
}

BinaryBuffer MakeCommand(void (*describe)(MessageDescription&, const BinaryBuffer&), const BinaryBuffer& id,
                         const BinaryBuffer& arguments)
{
    if (!IsCommandText(id) || !IsCommandText(arguments) || id.Size() == 0)
        return BinaryBuffer();
    MessageDescription description;
    describe(description, id);
    return description.CreateMessage(id, arguments);
}

unsigned int Hex(const std::string& text)
{
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return 0xFFFFFFFFu;
    return static_cast<unsigned int>(std::strtoul(text.c_str(), nullptr, 16));
}
} // namespace

void DescribeSetMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeCommand(description, "HSET ", id);
}

void DescribeLogMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeCommand(description, "HLOG ", id);
}

void DescribeNovatelLogMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeCommand(description, "log ", id);
}

void DescribeSetAckNakMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeAnswer(description, "<SET ", "#", id, "OK>\r\n", "ERR>\r\n");
}

void DescribeLogAckNakMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeAnswer(description, "<LOG ", "#", id, "OK>\r\n", "ERR>\r\n");
}

void DescribeNovatelAckNakMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeAnswer(description, "\r\n<", "\r\n", id, "OK", "ERR");
}

void DescribeReceiveMessage(MessageDescription& description, const BinaryBuffer& id)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text("<LOG "), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_END_MARKER, Text("#\r\n"), PARSE_TEXT)},
                                     0, ChecksumDescription(), Text(" "));
    if (id.Size() == 0)
        return;
    description.AddValidID(Text("OK>\r\n") + id);
    description.AddValidID(Text("ERR>\r\n") + id);
}

void DescribeSourceTableMessage(MessageDescription& description, const BinaryBuffer&)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text("SOURCETABLE"), PARSE_TEXT),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_END_MARKER, Text("#\r\n"), PARSE_TEXT)},
                                     0, ChecksumDescription(), Text(" "));
    description.SetNeedsDynamicSizing(true);
}

BinaryBuffer MakeSetMessage(const BinaryBuffer& id, const BinaryBuffer& arguments)
{
    return MakeCommand(&DescribeSetMessage, id, arguments);
}

BinaryBuffer MakeLogMessage(const BinaryBuffer& id, const BinaryBuffer& arguments)
{
    return MakeCommand(&DescribeLogMessage, id, arguments);
}

BinaryBuffer MakeNovatelLogMessage(const BinaryBuffer& id, const BinaryBuffer& arguments)
{
    return MakeCommand(&DescribeNovatelLogMessage, id, arguments);
}

void DescribeLineLog(MessageDescription& description, const char* start, const char* id)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text(start), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, Text(id), PARSE_TEXT),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_END_MARKER, Text("\r\n"), PARSE_TEXT)},
                                     0, ChecksumDescription(), BinaryBuffer());
    description.SetValidIDs({Text(id)});
}

bool IsCommandText(const BinaryBuffer& text)
{
    for (unsigned int i = 0; i < text.Size(); ++i)
    {
        const unsigned char c = text[i];
        if (c < 0x20 || c > 0x7E || c == '#')
            return false;
    }
    return true;
}

bool IsRefusal(const BinaryBuffer& answer)
{
    const std::string text(answer.c_char_str(), answer.Size());
    const size_t first = text.find(' ');
    if (first == std::string::npos)
        return false;
    return text.compare(first + 1, 3, "ERR") == 0;
}

bool HasValidChecksum(const std::string& text)
{
    if (text.empty() || (text[0] != '#' && text[0] != '$'))
        return true;
    const size_t star = text.rfind('*');
    if (star == std::string::npos)
        return false;
    std::string digits = text.substr(star + 1);
    while (!digits.empty() && (digits.back() == '\r' || digits.back() == '\n'))
        digits.pop_back();
    const auto* body = reinterpret_cast<const unsigned char*>(text.data()) + 1;
    const unsigned int length = static_cast<unsigned int>(star - 1);
    if (text[0] == '#')
        return digits.size() == 8 && Hex(digits) == CRC32CharBuffer(body, length, 0);
    unsigned char sum = 0;
    for (unsigned int i = 0; i < length; ++i)
        sum ^= body[i];
    return digits.size() == 2 && Hex(digits) == sum;
}

std::vector<unsigned char> MakeHiTargetFrame(const char command[2], const unsigned char* data,
                                             unsigned int length)
{
    std::vector<unsigned char> frame = {'$', '$', static_cast<unsigned char>(command[0]),
                                        static_cast<unsigned char>(command[1])};
    if (data != nullptr)
        frame.insert(frame.end(), data, data + length);
    else
        frame.insert(frame.end(), length, 0);
    unsigned char sum = 0;
    for (unsigned char byte : frame)
        sum ^= byte;
    frame.push_back(sum);
    frame.push_back('\r');
    frame.push_back('\n');
    return frame;
}

std::vector<std::vector<unsigned char>> MakeCorrectionFrames(const unsigned char* data, unsigned int length)
{
    std::vector<std::vector<unsigned char>> frames;
    for (unsigned int offset = 0; offset < length; offset += 790)
    {
        const unsigned int k = length - offset < 790 ? length - offset : 790;
        std::vector<unsigned char> payload = {static_cast<unsigned char>((k + 1) & 0xFF),
                                              static_cast<unsigned char>((k + 1) >> 8), 0x02};
        payload.insert(payload.end(), data + offset, data + offset + k);
        frames.push_back(MakeHiTargetFrame("GI", payload.data(), static_cast<unsigned int>(payload.size())));
    }
    return frames;
}
} // namespace SatlabGPS
