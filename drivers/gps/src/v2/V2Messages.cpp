#include <gps/v2/V2Messages.h>

namespace V2GPS
{
namespace
{
BinaryBuffer Text(const char* text)
{
    return BinaryBuffer(text, 0);
}

void Configure(MessageDescription& description, const BinaryBuffer& head, const BinaryBuffer& id,
               const ChecksumDescription& checksum)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, head, PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_END_MARKER, Text("\r\n"), PARSE_TEXT)},
                                     0, checksum, Text(","));
    if (id.Size() > 0)
        description.AddValidID(id);
}

BinaryBuffer Make(void (*configure)(MessageDescription&, const BinaryBuffer&), const BinaryBuffer& id,
                  const BinaryBuffer& payload)
{
    MessageDescription description;
    configure(description, BinaryBuffer());
    return description.CreateMessage(id, payload);
}
} // namespace

void ConfigureCCIMessageToReceiver(MessageDescription& description, const BinaryBuffer& head,
                                   const BinaryBuffer& id)
{
    Configure(description, head, id, ChecksumDescription());
}

void ConfigureCCIMessageFromReceiver(MessageDescription& description, const BinaryBuffer& head,
                                     const BinaryBuffer& id)
{
    Configure(description, head, id, ChecksumDescription(CHECKSUM_XOR_HEX_UPPER, 1, 1, Text("*")));
}

void ConfigureCCIQueryMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureCCIMessageToReceiver(description, Text("$CCIQ,"), id);
}

void ConfigureCCIStreamMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureCCIMessageToReceiver(description, Text("$CCIS,"), id);
}

void ConfigureCCIUpdateMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureCCIMessageToReceiver(description, Text("$CCIU,"), id);
}

void ConfigureCCIReplyMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureCCIMessageFromReceiver(description, Text("$CCIR,"), id);
}

void ConfigureCCIACKMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureCCIMessageFromReceiver(description, Text("$CCIA,"), id);
}

BinaryBuffer MakeCCIQueryMessage(const BinaryBuffer& id, const BinaryBuffer& payload)
{
    return Make(&ConfigureCCIQueryMessage, id, payload);
}

BinaryBuffer MakeCCIStreamMessage(const BinaryBuffer& id, const BinaryBuffer& payload)
{
    return Make(&ConfigureCCIStreamMessage, id, payload);
}

BinaryBuffer MakeCCIUpdateMessage(const BinaryBuffer& id, const BinaryBuffer& payload)
{
    return Make(&ConfigureCCIUpdateMessage, id, payload);
}

void DescribeSourceTableMessage(MessageDescription& description)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Text("$CCIR,NTRIP"), PARSE_TEXT),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_END_MARKER, Text("ENDSOURCETABLE"), PARSE_TEXT)},
                                     0, ChecksumDescription(), Text(","));
    description.SetNeedsDynamicSizing(true);
}

bool IsCCIText(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E || c == ',' || c == '*' || c == '$')
            return false;
    return true;
}

std::string Base64(const unsigned char* data, size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3)
    {
        const uint32_t b0 = data[i];
        const uint32_t b1 = i + 1 < length ? data[i + 1] : 0;
        const uint32_t b2 = i + 2 < length ? data[i + 2] : 0;
        const uint32_t word = (b0 << 16) | (b1 << 8) | b2;
        out += alphabet[(word >> 18) & 63];
        out += alphabet[(word >> 12) & 63];
        out += i + 1 < length ? alphabet[(word >> 6) & 63] : '=';
        out += i + 2 < length ? alphabet[word & 63] : '=';
    }
    return out;
}
} // namespace V2GPS
