#pragma once
// Integer fields of wire messages: their encodings (ParseMethod) and where a
// field lies in a message (IntegerFieldDescription), either at a byte offset
// or as the n-th separator-delimited field of a text message.

#include <cstdint>
#include <devcore/protocols/BinaryBuffer.h>

// The encoding of an integer field. Decoded values are held in a signed
// 32-bit integer; values outside this list behave as PARSE_NONE.
enum ParseMethod : int32_t
{
    PARSE_NONE = 0,
    // Optionally signed decimal text after optional white space.
    PARSE_ASCII_DECIMAL = 1,
    PARSE_U8 = 2,
    PARSE_U16_LE = 3,
    PARSE_U16_BE = 4,
    PARSE_U24_LE = 5,
    PARSE_U24_BE = 6,
    // 32-bit; the bit pattern is stored.
    PARSE_U32_LE = 7,
    PARSE_U32_BE = 8,
    // A text field, no integer.
    PARSE_TEXT = 12
};

// Bytes of the encoding: 1 to 4 for the binary methods, 0 for the others
// (decimal text has a variable width).
unsigned int IntegerFieldWidth(ParseMethod method);

// Decodes the field; value is left unchanged for methods without an integer.
// The field must hold the encoding's width (decimal text: be zero-terminated).
void ParseIntegerField(const unsigned char* field, long& value, ParseMethod method);

// Writes value in the method's encoding and returns the bytes written (a value
// wider than the encoding is cut to its low bytes). Decimal text is followed
// by an uncounted zero byte, so the field must hold one byte more; methods
// without an integer write nothing and return 0.
unsigned int WriteIntegerField(unsigned char* field, long value, ParseMethod method);

class IntegerFieldDescription
{
public:
    IntegerFieldDescription();
    // A field found by position.
    IntegerFieldDescription(unsigned int offset, ParseMethod method);
    IntegerFieldDescription(const IntegerFieldDescription& other) = default;
    IntegerFieldDescription& operator=(const IntegerFieldDescription& other) = default;

    // Makes the field positional: field number 0, no separator.
    void Assign(unsigned int offset, ParseMethod method);
    // Makes it the n-th (from 0) field separated by separator's first byte.
    void AssignNthField(unsigned int n, const BinaryBuffer& separator, ParseMethod method);

    bool IsValid() const { return m_parseMethod != PARSE_NONE; }
    unsigned int Offset() const { return m_offset; }
    unsigned int FieldNumber() const { return m_fieldNumber; }
    const BinaryBuffer& Separator() const { return m_separator; }
    ParseMethod Method() const { return m_parseMethod; }
    unsigned int Width() const { return IntegerFieldWidth(m_parseMethod); }

    // Offset and parse method equal (field number and separator are not
    // compared).
    bool operator==(const IntegerFieldDescription& other) const;
    bool operator!=(const IntegerFieldDescription& other) const { return !(*this == other); }

    // Reads the field from message: at the offset (the message must hold the
    // encoding there), or, with a separator, from the zero-terminated text.
    void Parse(const unsigned char* message, long& value) const;

    // The value in the field's encoding.
    BinaryBuffer MakeField(unsigned int value) const;

private:
    unsigned int m_offset = 0;
    unsigned int m_fieldNumber = 0;
    BinaryBuffer m_separator;
    ParseMethod m_parseMethod = PARSE_NONE;
};
