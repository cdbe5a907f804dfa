#include <gps/viking/VikingMessages.h>
#include <string>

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

void AddAnswerIDs(MessageDescription& description, const BinaryBuffer& id)
{
    if (id.Size() == 0)
        return;
    description.AddValidID(Text("OK>\r\n") + id);
    description.AddValidID(Text("ERR>\r\n") + id);
}

void DescribeAnswer(MessageDescription& description, const char* start, const BinaryBuffer& id)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text(start), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_END_MARKER, Text("#"), PARSE_TEXT)},
                                     0, ChecksumDescription(), BinaryBuffer());
    AddAnswerIDs(description, id);
}

BinaryBuffer MakeCommand(const char* start, const BinaryBuffer& id, const BinaryBuffer& payload)
{
    if (!VikingGPS::IsCommandText(id) || !VikingGPS::IsCommandText(payload))
        return BinaryBuffer();
    MessageDescription description;
    DescribeCommand(description, start, id);
    return description.CreateMessage(id, payload);
}
} // namespace

namespace VikingGPS
{
void DescribeSetMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeCommand(description, "HSET ", id);
}

void DescribeLogMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeCommand(description, "HLOG ", id);
}

void DescribeSetAckNakMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeAnswer(description, "<SET ", id);
}

void DescribeLogAckNakMessage(MessageDescription& description, const BinaryBuffer& id)
{
    DescribeAnswer(description, "<LOG ", id);
}

void DescribeReceiveMessage(MessageDescription& description, const BinaryBuffer& id)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text("<LOG "), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_END_MARKER, Text("#\r\n"), PARSE_TEXT)},
                                     0, ChecksumDescription(), Text(" "));
    AddAnswerIDs(description, id);
}

BinaryBuffer MakeSetMessage(const BinaryBuffer& id, const BinaryBuffer& payload)
{
    return MakeCommand("HSET ", id, payload);
}

BinaryBuffer MakeLogMessage(const BinaryBuffer& id, const BinaryBuffer& payload)
{
    return MakeCommand("HLOG ", id, payload);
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
} // namespace VikingGPS
