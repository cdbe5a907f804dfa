#include <gps/leica/LeicaMessages.h>

namespace LeicaGPS
{
namespace
{
BinaryBuffer Text(const char* text)
{
    return BinaryBuffer(text, 0);
}

ChecksumDescription NMEAChecksum()
{
    return ChecksumDescription(CHECKSUM_XOR_HEX_UPPER, 1, 1, Text("*"));
}
} // namespace

void ConfigureOWIMessage(MessageDescription& description, const BinaryBuffer& head, const BinaryBuffer& id)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, head, PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_END_MARKER, Text("\r\n"), PARSE_TEXT)},
                                     0, NMEAChecksum(), Text(","));
    if (id.Size() > 0)
        description.AddValidID(id);
}

void ConfigureOWIQueryMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureOWIMessage(description, Text("$PLEIQ,"), id);
}

void ConfigureOWISetMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureOWIMessage(description, Text("$PLEIS,"), id);
}

void ConfigureOWIReplyMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureOWIMessage(description, Text("$PLEIR,"), id);
    description.SetNeedsDynamicSizing(true);
}

void ConfigureOWIAckMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureOWIMessage(description, Text("$PLEIR,ACK,"), id);
}

void ConfigureFileDownloadMessage(MessageDescription& description)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text("$PLEIR"), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, Text("DLF"), PARSE_TEXT),
                                      FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_LENGTH, BinaryBuffer(), PARSE_ASCII_DECIMAL),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_END_MARKER, Text("\r\n"), PARSE_TEXT)},
                                     0, NMEAChecksum(), Text(","));
    description.SetValidIDs({Text("DLF")});
}

BinaryBuffer MakeOWIQueryMessage(const BinaryBuffer& id, const BinaryBuffer& payload)
{
    MessageDescription description;
    ConfigureOWIQueryMessage(description, BinaryBuffer());
    return description.CreateMessage(id, payload);
}

BinaryBuffer MakeOWISetMessage(const BinaryBuffer& id, const BinaryBuffer& payload)
{
    MessageDescription description;
    ConfigureOWISetMessage(description, BinaryBuffer());
    return description.CreateMessage(id, payload);
}

bool IsOWIText(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E || c == ',' || c == '*' || c == '$')
            return false;
    return true;
}
} // namespace LeicaGPS
