#include <basekit/BufferSearch.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <devcore/protocols/IntegerFieldDescription.h>

unsigned int IntegerFieldWidth(ParseMethod method)
{
    switch (method)
    {
    case PARSE_U8:
        return 1;
    case PARSE_U16_LE:
    case PARSE_U16_BE:
        return 2;
    case PARSE_U24_LE:
    case PARSE_U24_BE:
        return 3;
    case PARSE_U32_LE:
    case PARSE_U32_BE:
        return 4;
    default:
        return 0;
    }
}

namespace
{
// The decimal number at text, as strtol would read it but into 32 bits and
// without its errno: white space, an optional sign, digits. No digits give 0.
int32_t ParseDecimal(const unsigned char* text)
{
    while (*text != 0 && std::isspace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    uint32_t magnitude = 0;
    while (*text >= '0' && *text <= '9')
    {
        magnitude = magnitude * 10u + static_cast<uint32_t>(*text - '0');
        ++text;
    }
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}
} // namespace

void ParseIntegerField(const unsigned char* field, long& value, ParseMethod method)
{
    if (field == nullptr)
        return;
    const auto b = [field](unsigned int i) { return static_cast<uint32_t>(field[i]); };
    switch (method)
    {
    case PARSE_ASCII_DECIMAL:
        value = ParseDecimal(field);
        break;
    case PARSE_U8:
        value = static_cast<long>(b(0));
        break;
    case PARSE_U16_LE:
        value = static_cast<long>(b(0) | b(1) << 8);
        break;
    case PARSE_U16_BE:
        value = static_cast<long>(b(1) | b(0) << 8);
        break;
    case PARSE_U24_LE:
        value = static_cast<long>(b(0) | b(1) << 8 | b(2) << 16);
        break;
    case PARSE_U24_BE:
        value = static_cast<long>(b(2) | b(1) << 8 | b(0) << 16);
        break;
    case PARSE_U32_LE:
        value = static_cast<int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
        break;
    case PARSE_U32_BE:
        value = static_cast<int32_t>(b(3) | b(2) << 8 | b(1) << 16 | b(0) << 24);
        break;
    default:
        break;
    }
}

unsigned int WriteIntegerField(unsigned char* field, long value, ParseMethod method)
{
    if (field == nullptr)
        return 0;
    const uint32_t v = static_cast<uint32_t>(value);
    const auto byte = [v](unsigned int shift) { return static_cast<unsigned char>((v >> shift) & 0xFF); };
    switch (method)
    {
    case PARSE_ASCII_DECIMAL:
    {
        // The decimal text of the 32-bit value, at most 11 characters.
        char text[16];
        const int n = std::snprintf(text, sizeof text, "%ld", static_cast<long>(static_cast<int32_t>(v)));
        std::memcpy(field, text, static_cast<size_t>(n) + 1);
        return static_cast<unsigned int>(n);
    }
    case PARSE_U8:
        field[0] = byte(0);
        return 1;
    case PARSE_U16_LE:
        field[0] = byte(0);
        field[1] = byte(8);
        return 2;
    case PARSE_U16_BE:
        field[0] = byte(8);
        field[1] = byte(0);
        return 2;
    case PARSE_U24_LE:
        field[0] = byte(0);
        field[1] = byte(8);
        field[2] = byte(16);
        return 3;
    case PARSE_U24_BE:
        field[0] = byte(16);
        field[1] = byte(8);
        field[2] = byte(0);
        return 3;
    case PARSE_U32_LE:
        field[0] = byte(0);
        field[1] = byte(8);
        field[2] = byte(16);
        field[3] = byte(24);
        return 4;
    case PARSE_U32_BE:
        field[0] = byte(24);
        field[1] = byte(16);
        field[2] = byte(8);
        field[3] = byte(0);
        return 4;
    default:
        return 0;
    }
}

IntegerFieldDescription::IntegerFieldDescription() = default;

IntegerFieldDescription::IntegerFieldDescription(unsigned int offset, ParseMethod method)
    : m_offset(offset), m_parseMethod(method)
{
}

void IntegerFieldDescription::Assign(unsigned int offset, ParseMethod method)
{
    m_offset = offset;
    m_fieldNumber = 0;
    m_separator.Clear();
    m_parseMethod = method;
}

void IntegerFieldDescription::AssignNthField(unsigned int n, const BinaryBuffer& separator,
                                             ParseMethod method)
{
    m_offset = 0;
    m_fieldNumber = n;
    m_separator = separator;
    m_parseMethod = method;
}

bool IntegerFieldDescription::operator==(const IntegerFieldDescription& other) const
{
    return m_offset == other.m_offset && m_parseMethod == other.m_parseMethod;
}

void IntegerFieldDescription::Parse(const unsigned char* message, long& value) const
{
    if (message == nullptr)
        return;
    if (m_separator.Size() == 0)
    {
        ParseIntegerField(message + m_offset, value, m_parseMethod);
        return;
    }
    // A separated field is at most 63 characters; the scratch stays
    // zero-terminated so that the decimal reader stops inside it. A binary
    // method reads at most 4 of its bytes.
    unsigned char field[64] = {};
    const char* cursor = reinterpret_cast<const char*>(message);
    GetNthField(reinterpret_cast<char*>(field), cursor, static_cast<int>(sizeof field),
                static_cast<char>(m_separator[0]), static_cast<int>(m_fieldNumber));
    ParseIntegerField(field, value, m_parseMethod);
}

BinaryBuffer IntegerFieldDescription::MakeField(unsigned int value) const
{
    unsigned char scratch[128] = {};
    const unsigned int n =
        WriteIntegerField(scratch, static_cast<long>(static_cast<int32_t>(value)), m_parseMethod);
    return BinaryBuffer(scratch, n);
}
