#include <cstring>
#include <devcore/protocols/BinaryBuffer.h>
#include <devcore/protocols/IntegerFieldDescription.h>
#include <devcore/protocols/ParsedMessage.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
std::string Bytes(const BinaryBuffer& b)
{
    return std::string(b.c_char_str(), b.Size());
}
} // namespace

TEST(BinaryBuffer, ConstructionKeepsTerminatingZero)
{
    BinaryBuffer empty;
    EXPECT_EQ(0u, empty.Size());
    EXPECT_STREQ("", empty.c_char_str());
    EXPECT_NE(nullptr, empty.const_U08_ptr());

    BinaryBuffer zeros(static_cast<const unsigned char*>(nullptr), 5);
    EXPECT_EQ(std::string(5, '\0'), Bytes(zeros));
    EXPECT_EQ(0, zeros[5u]);

    EXPECT_EQ("abc", Bytes(BinaryBuffer("abc", 0)));
    EXPECT_EQ("ab", Bytes(BinaryBuffer("abc", 2)));
    EXPECT_EQ(std::string(3, '\0'), Bytes(BinaryBuffer(3u)));
    EXPECT_EQ("xy", Bytes(BinaryBuffer(std::vector<unsigned char>{'x', 'y'})));

    BinaryBuffer text;
    text = "hello";
    EXPECT_STREQ("hello", text.c_char_str());
    text = static_cast<const char*>(nullptr);
    EXPECT_EQ(0u, text.Size());
}

TEST(BinaryBuffer, ConcatenationResizeAndComparison)
{
    BinaryBuffer a("ab", 0), b("cd", 0);
    BinaryBuffer sum = a + b;
    EXPECT_EQ("abcd", Bytes(sum));
    EXPECT_EQ(0, *(sum + 4u));
    a += a; // appending itself
    EXPECT_EQ("abab", Bytes(a));

    sum.Resize(2);
    EXPECT_STREQ("ab", sum.c_char_str());
    sum.Resize(4);
    EXPECT_EQ(std::string("ab\0\0", 4), Bytes(sum));

    EXPECT_EQ(BinaryBuffer("ab", 0), BinaryBuffer("ab", 0));
    EXPECT_NE(BinaryBuffer("ab", 0), BinaryBuffer("abc", 0));
    EXPECT_NE(BinaryBuffer("abc", 0), BinaryBuffer("ab", 0));

    BinaryBuffer copy(sum);
    copy[0u] = 'z';
    EXPECT_EQ('a', sum[0u]);
    const std::vector<unsigned char> bytes = copy;
    EXPECT_EQ(4u, bytes.size());

    // Assigning from the buffer's own bytes.
    BinaryBuffer self("hello", 0);
    self.Assign(self + 1u, 3);
    EXPECT_EQ("ell", Bytes(self));
}

TEST(BinaryBuffer, IndexClampsInsteadOfReadingPastTheEnd)
{
    const BinaryBuffer three("xyz", 0);
    EXPECT_EQ('z', three[10u]);
    EXPECT_EQ('x', three[0u]);
    const BinaryBuffer empty;
    EXPECT_EQ(0, empty[0u]);
    EXPECT_EQ(0, empty[7u]);
}

TEST(BinaryBuffer, ReadableTextEscapesUnprintableBytes)
{
    const unsigned char bytes[] = {0x41, 0x0D, 0x0A};
    const String text = BinaryBuffer(bytes, 3);
    EXPECT_STREQ(L"A\\0D\\0A", text.c_str());
    const String empty = BinaryBuffer();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(BinaryBuffer, GetFieldSplitsAtSeparators)
{
    const BinaryBuffer line("A,BB,,C", 0);
    const char* expected[] = {"A", "BB", "", "C", "", ""};
    for (unsigned int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], Bytes(line.GetField(i, ','))) << "field " << i;
    EXPECT_EQ("", Bytes(BinaryBuffer("X,", 0).GetField(1, ',')));
    EXPECT_EQ("X", Bytes(BinaryBuffer("X,", 0).GetField(0, ',')));
    EXPECT_EQ("", Bytes(BinaryBuffer().GetField(0, ',')));
    EXPECT_EQ("", Bytes(BinaryBuffer().GetField(3, ',')));
}

TEST(IntegerField, EncodingsRoundTrip)
{
    struct Case
    {
        ParseMethod method;
        long value;
        std::string wire;
        unsigned int width;
    };
    const Case cases[] = {
        {PARSE_U8, 0xAB, "\xAB", 1},
        {PARSE_U16_LE, 0x1234, "\x34\x12", 2},
        {PARSE_U16_BE, 0x1234, "\x12\x34", 2},
        {PARSE_U24_LE, 0x123456, "\x56\x34\x12", 3},
        {PARSE_U24_BE, 0x123456, "\x12\x34\x56", 3},
        {PARSE_U32_LE, 0x12345678, "\x78\x56\x34\x12", 4},
        {PARSE_U32_BE, 0x12345678, "\x12\x34\x56\x78", 4},
        // The bit pattern of a 32-bit field lands in a signed 32-bit value.
        {PARSE_U32_LE, -1, "\xFF\xFF\xFF\xFF", 4},
        {PARSE_ASCII_DECIMAL, -42, "-42", 0},
        {PARSE_ASCII_DECIMAL, 1234, "1234", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.method));
        EXPECT_EQ(c.width, IntegerFieldWidth(c.method));
        unsigned char field[16];
        std::memset(field, 0x5A, sizeof field);
        const unsigned int n = WriteIntegerField(field, c.value, c.method);
        EXPECT_EQ(c.wire, std::string(reinterpret_cast<char*>(field), n));
        if (c.method == PARSE_ASCII_DECIMAL)
        {
            EXPECT_EQ(0, field[n]);
        }
        long parsed = 7;
        ParseIntegerField(field, parsed, c.method);
        EXPECT_EQ(c.value, parsed);
    }
}

TEST(IntegerField, NarrowEncodingsKeepLowBytesAndOthersWriteNothing)
{
    unsigned char field[8] = {};
    EXPECT_EQ(1u, WriteIntegerField(field, 0x1FF, PARSE_U8));
    EXPECT_EQ(0xFF, field[0]);
    for (ParseMethod m : {PARSE_NONE, PARSE_TEXT, static_cast<ParseMethod>(9), static_cast<ParseMethod>(99)})
    {
        std::memset(field, 0x5A, sizeof field);
        EXPECT_EQ(0u, WriteIntegerField(field, 5, m));
        EXPECT_EQ(0x5A, field[0]);
        EXPECT_EQ(0u, IntegerFieldWidth(m));
        long value = 77;
        ParseIntegerField(field, value, m);
        EXPECT_EQ(77, value);
    }
    long value = 1;
    ParseIntegerField(reinterpret_cast<const unsigned char*>("  +17x"), value, PARSE_ASCII_DECIMAL);
    EXPECT_EQ(17, value);
    ParseIntegerField(reinterpret_cast<const unsigned char*>("abc"), value, PARSE_ASCII_DECIMAL);
    EXPECT_EQ(0, value);
}

TEST(IntegerField, DescriptionByPositionAndBySeparator)
{
    IntegerFieldDescription invalid;
    EXPECT_FALSE(invalid.IsValid());

    const unsigned char frame[] = {0xD3, 0x00, 0x13, 0x3E};
    IntegerFieldDescription length(1, PARSE_U16_BE);
    EXPECT_TRUE(length.IsValid());
    EXPECT_EQ(2u, length.Width());
    long value = 0;
    length.Parse(frame, value);
    EXPECT_EQ(0x13, value);

    IntegerFieldDescription third;
    third.AssignNthField(2, BinaryBuffer(",", 0), PARSE_ASCII_DECIMAL);
    third.Parse(reinterpret_cast<const unsigned char*>("10,20,30"), value);
    EXPECT_EQ(30, value);
    third.Parse(reinterpret_cast<const unsigned char*>("10,20"), value);
    EXPECT_EQ(0, value);
    // A separated field longer than the 64-byte scratch is cut, not overrun.
    const std::string long_field = "1," + std::string(200, '9');
    third.AssignNthField(1, BinaryBuffer(",", 0), PARSE_ASCII_DECIMAL);
    third.Parse(reinterpret_cast<const unsigned char*>(long_field.c_str()), value);

    // Equality compares offset and method only.
    IntegerFieldDescription a(4, PARSE_U8), b;
    b.AssignNthField(3, BinaryBuffer(";", 0), PARSE_U8);
    b.Assign(4, PARSE_U8);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(0u, b.Separator().Size());
    EXPECT_FALSE(a == IntegerFieldDescription(4, PARSE_U16_LE));

    EXPECT_EQ("513",
              std::string(IntegerFieldDescription(0, PARSE_ASCII_DECIMAL).MakeField(513).c_char_str()));
    EXPECT_EQ(std::string("\x01\x02", 2),
              std::string(IntegerFieldDescription(0, PARSE_U16_BE).MakeField(0x0102).c_char_str(), 2));
    EXPECT_EQ(0u, IntegerFieldDescription(0, PARSE_TEXT).MakeField(3).Size());
}

TEST(ParsedMessage, PositionsAndCopies)
{
    const unsigned char bytes[] = "$GPGGA,1*00";
    ParsedMessage message(bytes, 11, 1, 5, 7, 4, 1234);
    EXPECT_EQ(11u, message.Size());
    EXPECT_EQ(1234u, message.Received());
    EXPECT_EQ("GPGGA", std::string(message.Id().c_char_str()));
    EXPECT_EQ("1*00", std::string(message.Payload().c_char_str()));

    ParsedMessage copy(message);
    EXPECT_TRUE(copy == message);
    copy.Assign(bytes, 10, 1, 5, 7, 12);
    EXPECT_EQ(0u, copy.PayloadLength());
    EXPECT_EQ(1234u, copy.Received());
    EXPECT_FALSE(copy == message);

    // Positions from the wire that reach past the message are cut at its end.
    ParsedMessage outside(BinaryBuffer("abc", 0), 2, 50, 9, 4, 1);
    EXPECT_EQ("c", std::string(outside.Id().c_char_str()));
    EXPECT_EQ("c", std::string(outside.Payload().c_char_str()));
    ParsedMessage empty(5ul);
    EXPECT_EQ(0u, empty.Id().Size());
}
