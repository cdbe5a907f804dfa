#include <basekit/BufferSearch.h>
#include <basekit/CircularQueue.h>
#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const unsigned char* Bytes(const char* s)
{
    return reinterpret_cast<const unsigned char*>(s);
}

std::vector<unsigned char> Seq(unsigned from, unsigned count)
{
    std::vector<unsigned char> v;
    for (unsigned i = 0; i < count; ++i)
        v.push_back(static_cast<unsigned char>(from + i));
    return v;
}

std::vector<unsigned char> Drain(CircularQueue& q)
{
    std::vector<unsigned char> out(64);
    out.resize(q.Read(out.data(), static_cast<unsigned>(out.size())));
    return out;
}

class ByteQueue : public ::testing::Test
{
protected:
    unsigned char buffer[8] = {};
};
} // namespace

TEST_F(ByteQueue, HoldsOneByteLessThanItsSize)
{
    CircularQueue q(buffer, 8, false);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.GetAvailableMemory(), 7u);
    const auto data = Seq(1, 10);
    EXPECT_EQ(q.Write(data.data(), 10), 7u);
    EXPECT_TRUE(q.IsFull());
    EXPECT_EQ(q.GetAvailableMemory(), 0u);
    EXPECT_EQ(q.GetAvailableData(), 7u);
    EXPECT_EQ(Drain(q), Seq(1, 7));
}

TEST_F(ByteQueue, ReplaceOldestKeepsNewestBytes)
{
    CircularQueue q(buffer, 8, true);
    const auto data = Seq(1, 10);
    EXPECT_EQ(q.Write(data.data(), 10), 8u);
    EXPECT_EQ(q.GetAvailableData(), 7u);
    EXPECT_EQ(Drain(q), Seq(2, 7)); // the last 7 of the first 8

    // Partly full, wrapping: the oldest bytes give way.
    const auto five = Seq(1, 5);
    q.Write(five.data(), 5);
    const auto four = Seq(10, 4);
    EXPECT_EQ(q.Write(four.data(), 4), 4u);
    EXPECT_EQ(Drain(q), (std::vector<unsigned char>{3, 4, 5, 10, 11, 12, 13}));
}

TEST_F(ByteQueue, ReadingEverythingResetsIndices)
{
    CircularQueue q(buffer, 8, false);
    const auto data = Seq(1, 5);
    q.Write(data.data(), 5);
    unsigned char out[8];
    EXPECT_EQ(q.Read(out, 3), 3u);
    EXPECT_EQ(q.Write(data.data(), 5), 5u); // wraps round the end
    EXPECT_EQ(q.GetAvailableData(), 7u);
    EXPECT_EQ(q.Read(out, 20), 7u); // asks for more than is there
    EXPECT_EQ(std::vector<unsigned char>(out, out + 7), (std::vector<unsigned char>{4, 5, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.GetAvailableMemory(), 7u);
    // After the reset a full-size write goes in without wrapping.
    EXPECT_EQ(q.Write(data.data(), 5), 5u);
    EXPECT_EQ(buffer[0], 1);
}

TEST_F(ByteQueue, PeekLeavesBytesQueued)
{
    CircularQueue q(buffer, 8, false);
    const auto first = Seq(1, 6);
    q.Write(first.data(), 6);
    unsigned char out[8];
    q.Read(out, 4);
    const auto more = Seq(7, 4);
    q.Write(more.data(), 4); // queued: 5 6 7 8 9 10, wrapped
    unsigned char a[8], b[8];
    EXPECT_EQ(q.Peek(a, 6), 6u);
    EXPECT_EQ(q.Peek(b, 6), 6u);
    EXPECT_EQ(0, memcmp(a, b, 6));
    EXPECT_EQ(q.GetAvailableData(), 6u);
    EXPECT_EQ(q.Read(b, 6), 6u);
    EXPECT_EQ(0, memcmp(a, b, 6));
    EXPECT_EQ(std::vector<unsigned char>(a, a + 6), Seq(5, 6));
    EXPECT_TRUE(q.IsEmpty());
}

TEST_F(ByteQueue, FlushClearsQueueAndBuffer)
{
    CircularQueue q(buffer, 8, false);
    const auto data = Seq(1, 5);
    q.Write(data.data(), 5);
    q.Flush();
    EXPECT_TRUE(q.IsEmpty());
    for (unsigned char c : buffer)
        EXPECT_EQ(c, 0);
}

TEST_F(ByteQueue, ReadExactlyTakesBytesFromTheMiddle)
{
    CircularQueue q(buffer, 8, false);
    const auto data = Seq(1, 6);
    q.Write(data.data(), 6);
    unsigned char out[2];
    EXPECT_TRUE(q.ReadExactly(out, 2, 3, true));
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(Drain(q), (std::vector<unsigned char>{1, 2, 3, 6}));

    q.Write(data.data(), 6);
    EXPECT_FALSE(q.ReadExactly(out, 2, 5, false)); // only 6 queued
    EXPECT_TRUE(q.ReadExactly(out, 0, 50, true));
    EXPECT_TRUE(q.ReadExactly(out, 2, 4, false));
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(q.GetAvailableData(), 6u);
}

TEST_F(ByteQueue, ReadExactlyAcrossTheEnd)
{
    CircularQueue q(buffer, 8, false);
    const auto data = Seq(1, 6);
    q.Write(data.data(), 6);
    unsigned char out[8];
    q.Read(out, 5);
    const auto more = Seq(7, 6);
    q.Write(more.data(), 6); // queued 6 to 12, from index 5 round to 3
    EXPECT_TRUE(q.ReadExactly(out, 3, 2, true));
    EXPECT_EQ(std::vector<unsigned char>(out, out + 3), (std::vector<unsigned char>{8, 9, 10}));
    EXPECT_EQ(Drain(q), (std::vector<unsigned char>{6, 7, 11, 12}));
}

TEST_F(ByteQueue, FindSearchesQueuedBytesEvenWhenWrapped)
{
    CircularQueue q(buffer, 8, false);
    const auto data = Seq(1, 6);
    q.Write(data.data(), 6);
    unsigned char out[8];
    q.Read(out, 5);
    const unsigned char more[] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    q.Write(more, 6); // queued: 06 AA BB | CC DD EE FF with the wrap after BB
    unsigned char straddle[] = {0xBB, 0xCC};
    EXPECT_EQ(q.Find(0, straddle, 2), 2);
    unsigned char tail[] = {0xEE, 0xFF};
    EXPECT_EQ(q.Find(2, tail, 2), 3); // counted from the third queued byte
    unsigned char head[] = {0x06};
    EXPECT_EQ(q.Find(1, head, 1), -1);
    EXPECT_EQ(q.Find(6, tail, 2), -1); // fewer than offset + m queued
    unsigned char absent[] = {0xFF, 0xAA};
    EXPECT_EQ(q.Find(0, absent, 2), -1);
    EXPECT_EQ(q.GetAvailableData(), 7u);
}

TEST_F(ByteQueue, CopiesShareTheCallersBuffer)
{
    CircularQueue q(buffer, 8, false);
    const auto data = Seq(1, 3);
    q.Write(data.data(), 3);
    CircularQueue copy(q);
    EXPECT_EQ(copy.GetAvailableData(), 3u);
    EXPECT_EQ(Drain(copy), Seq(1, 3));
    EXPECT_EQ(q.GetAvailableData(), 3u);
}

TEST(ByteQueueWithoutBuffer, TakesNothing)
{
    CircularQueue q(nullptr, 8, false);
    const unsigned char data[] = {1, 2};
    unsigned char out[2];
    EXPECT_EQ(q.Write(data, 2), 0u);
    EXPECT_EQ(q.GetAvailableMemory(), 0u);
    EXPECT_TRUE(q.IsFull());
    EXPECT_EQ(q.Read(out, 2), 0u);
    unsigned char pattern[] = {1};
    EXPECT_EQ(q.Find(0, pattern, 1), -1);
    q.Flush();
}

TEST_F(ByteQueue, OverflowIsLoggedAsRawPortTraffic)
{
    const std::string path =
        std::string(testing::TempDir()) + "queue_log" + std::to_string(getpid()) + ".txt";
    const std::wstring widePath(path.begin(), path.end());
    ASSERT_EQ(g_debug->TurnDebugLoggingOn(String(widePath.c_str()), true, true, false, false, false,
                                          0xFFFFFFFF, false),
              0);
    CircularQueue q(buffer, 8, false);
    const auto data = Seq(1, 10);
    q.Write(data.data(), 10);
    q.Flush();
    g_debug->TurnDebugLoggingOff();

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("CircularQueue::Write discarding newest data: 1 bytes!!"), std::string::npos);
    EXPECT_NE(text.str().find("CircularQueue::Wrote 7 of 10 bytes!!"), std::string::npos);
    EXPECT_NE(text.str().find("CircularQueue::Flush dumping 7 bytes"), std::string::npos);
    remove(path.c_str());
}

TEST(BufferSearch, FindSequenceFamily)
{
    const unsigned char* data = Bytes("xabyab");
    EXPECT_EQ(FindSequence(data, 6, Bytes("ab"), 2), data + 1);
    EXPECT_EQ(FindSequenceReverse(data, 6, Bytes("ab"), 2), data + 4);
    EXPECT_EQ(FindSequence(data, 6, Bytes("abz"), 3), nullptr);
    EXPECT_EQ(FindSequence(data, 1, Bytes("ab"), 2), nullptr);
    EXPECT_EQ(FindSequence(data, 6, Bytes("ab"), 0), nullptr);
    EXPECT_EQ(FindSequence(nullptr, 6, Bytes("ab"), 2), nullptr);
    EXPECT_EQ(FindSequenceReverse(data, 6, nullptr, 2), nullptr);

    const unsigned char* aaaa = Bytes("aaaa");
    EXPECT_EQ(FindNthSequence(aaaa, 4, Bytes("aa"), 2, 2), aaaa + 2);
    EXPECT_EQ(FindNthSequence(aaaa, 4, Bytes("aa"), 2, 3), nullptr);
    EXPECT_EQ(FindNthSequence(aaaa, 4, Bytes("aa"), 2, 0), aaaa);
    EXPECT_EQ(FindNthSequence(nullptr, 4, Bytes("aa"), 2, 0), nullptr);

    const char text[] = "$GPGGA,1*5A\r\n";
    EXPECT_EQ(findmem(text, sizeof text - 1, "*"), text + 8);
    EXPECT_EQ(findmem(text, sizeof text - 1, nullptr), nullptr);
}

TEST(BufferSearch, GetToNextCharWalksFields)
{
    const char* p = "ab;cd";
    char field[8];
    GetToNextSemi(field, p, sizeof field);
    EXPECT_STREQ(field, "ab");
    EXPECT_STREQ(p, "cd");
    GetToNextSemi(field, p, sizeof field);
    EXPECT_STREQ(field, "cd");
    EXPECT_EQ(p, nullptr);
    GetToNextSemi(field, p, sizeof field);
    EXPECT_STREQ(field, "");

    // The last field loses its line end; long fields are cut to the buffer.
    p = "verylongfield,x\r\n";
    char small[5];
    GetToNextChar(small, p, sizeof small, ',');
    EXPECT_STREQ(small, "very");
    GetToNextChar(small, p, sizeof small, ',');
    EXPECT_STREQ(small, "x");
    EXPECT_EQ(p, nullptr);
}

TEST(BufferSearch, NthFields)
{
    const char* text = "a,b,c";
    EXPECT_EQ(FindNthField(text, ',', 0), text);
    EXPECT_STREQ(FindNthField(text, ',', 2), "c");
    EXPECT_EQ(FindNthField(text, ',', 3), nullptr);
    EXPECT_EQ(FindNthField(nullptr, ',', 0), nullptr);

    const char* p = text;
    char field[4];
    GetNthField(field, p, sizeof field, ',', 1);
    EXPECT_STREQ(field, "b");
    EXPECT_STREQ(p, "c");
}

TEST(BufferSearch, NthFieldFromEnd)
{
    char field[8];
    EXPECT_EQ(GetNthFieldFromEnd(field, sizeof field, "a,b,c", 5, ',', 0), 4);
    EXPECT_STREQ(field, "c");
    EXPECT_EQ(GetNthFieldFromEnd(field, sizeof field, "a,b,c", 5, ',', 2), 0);
    EXPECT_STREQ(field, "a");
    EXPECT_EQ(GetNthFieldFromEnd(field, sizeof field, "a,b,c", 5, ',', 3), -1);
    EXPECT_STREQ(field, "");
    // Only n bytes are looked at, and the first byte never separates.
    EXPECT_EQ(GetNthFieldFromEnd(field, sizeof field, ",ab,cd,ef", 6, ',', 0), 4);
    EXPECT_STREQ(field, "cd");
    EXPECT_EQ(GetNthFieldFromEnd(field, sizeof field, ",ab", 3, ',', 0), 0);
    EXPECT_STREQ(field, ",ab");
    EXPECT_EQ(GetNthFieldFromEnd(field, 3, "x,abcdef", 8, ',', 0), 2);
    EXPECT_STREQ(field, "ab");
    EXPECT_EQ(GetNthFieldFromEnd(field, 0, "a", 1, ',', 0), -1);
    EXPECT_EQ(GetNthFieldFromEnd(field, sizeof field, nullptr, 1, ',', 0), -1);
}

TEST(BufferSearch, TrimTrailingWhitespace)
{
    char text[] = "abc \t\r\n";
    TrimTrailingWhitespace(text);
    EXPECT_STREQ(text, "abc");
    TrimTrailingWhitespace(nullptr);
}

TEST(SafeCopy, NeverOverrunsAndReportsCuts)
{
    char dest[4];
    EXPECT_FALSE(safe_strcpy(dest, "abcdef", sizeof dest));
    EXPECT_STREQ(dest, "abc");
    EXPECT_TRUE(safe_strcpy(dest, "abc", sizeof dest));
    EXPECT_STREQ(dest, "abc");

    // A source shorter than its stated length is read only to its end.
    char* shortSource = static_cast<char*>(malloc(3));
    memcpy(shortSource, "ab", 3);
    EXPECT_TRUE(safe_strncpy(dest, sizeof dest, shortSource, 100));
    EXPECT_STREQ(dest, "ab");
    free(shortSource);

    EXPECT_TRUE(safe_strncpy(dest, sizeof dest, "abcdef", 2)); // a part of a text
    EXPECT_STREQ(dest, "ab");
    EXPECT_FALSE(safe_strncpy(dest, sizeof dest, nullptr, 3));
    EXPECT_STREQ(dest, "");
    EXPECT_FALSE(safe_strncpy(nullptr, 4, "a", 1));
    EXPECT_FALSE(safe_strncpy(dest, 0, "a", 1));

    strcpy(dest, "xy");
    EXPECT_FALSE(safe_strcpy(dest, nullptr, sizeof dest));
    EXPECT_STREQ(dest, "xy");

    // Overlapping ranges are refused without writing; neighbours are not.
    char overlap[16] = "abcdefgh";
    EXPECT_FALSE(safe_strncpy(overlap + 2, 10, overlap, 8));
    EXPECT_STREQ(overlap, "abcdefgh");
    EXPECT_FALSE(safe_strcpy(overlap, overlap + 4, 16));
    EXPECT_STREQ(overlap, "abcdefgh");
    char pair[8] = "ab\0xyz";
    EXPECT_TRUE(safe_strcpy(pair + 3, pair, 5));
    EXPECT_STREQ(pair + 3, "ab");

    // The copy is padded with zeros up to the stated length.
    char padded[8];
    memset(padded, 'x', sizeof padded);
    EXPECT_TRUE(safe_strncpy(padded, sizeof padded, "ab", 5));
    EXPECT_EQ(std::string(padded, 7), std::string("ab\0\0\0\0x", 7));
}

TEST(SafeCopy, Concatenation)
{
    char dest[6] = "ab";
    EXPECT_TRUE(safe_strcat(dest, sizeof dest, "cd"));
    EXPECT_STREQ(dest, "abcd");
    EXPECT_FALSE(safe_strcat(dest, sizeof dest, "efg"));
    EXPECT_STREQ(dest, "abcde");
    EXPECT_FALSE(safe_strcat(dest, sizeof dest, "x"));
    EXPECT_STREQ(dest, "abcde");
    EXPECT_FALSE(safe_strcat(dest, sizeof dest, nullptr));

    char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_FALSE(safe_strcat(unterminated, sizeof unterminated, "d"));
    EXPECT_EQ(unterminated[2], 'c');
}

TEST(SafeCopy, WideForms)
{
    wchar_t dest[4];
    EXPECT_FALSE(safe_wstrcpy(dest, L"abcdef", 4));
    EXPECT_STREQ(dest, L"abc");
    EXPECT_TRUE(safe_tstrcpy(dest, L"ab", 4));
    EXPECT_TRUE(safe_tstrcat(dest, 4, L"c"));
    EXPECT_STREQ(dest, L"abc");
    EXPECT_FALSE(safe_wstrcat(dest, 4, L"d"));
    EXPECT_TRUE(safe_tstrncpy(dest, 4, L"xyz", 3));
    EXPECT_STREQ(dest, L"xyz");
    EXPECT_FALSE(safe_wstrncpy(dest, 3, L"xyz", 3));
    EXPECT_STREQ(dest, L"xy");
}

TEST(SafeCopy, HeapHolder)
{
    wchar_t* holder = nullptr;
    EXPECT_TRUE(safe_tstrcpy(&holder, L"first", false));
    EXPECT_STREQ(holder, L"first");
    EXPECT_TRUE(safe_tstrcpy(&holder, L"second", true));
    EXPECT_STREQ(holder, L"second");
    EXPECT_FALSE(safe_tstrcpy(&holder, nullptr, true));
    ASSERT_NE(holder, nullptr);
    EXPECT_STREQ(holder, L"");
    safe_tstrclear(&holder);
    EXPECT_EQ(holder, nullptr);
    safe_tstrclear(&holder);
}

TEST(BufferSearch, ParseIP)
{
    char out[16];
    EXPECT_TRUE(ParseIP("IP=192.168.001.010 port", out, sizeof out));
    EXPECT_STREQ(out, "192.168.1.10");
    EXPECT_TRUE(ParseIP("10.0.0.1", out, sizeof out));
    EXPECT_STREQ(out, "10.0.0.1");
    EXPECT_FALSE(ParseIP("1234.5.6.7", out, sizeof out));
    EXPECT_FALSE(ParseIP(".1.2.3", out, sizeof out));
    EXPECT_FALSE(ParseIP("1.2.3", out, sizeof out));
    EXPECT_FALSE(ParseIP("no address", out, sizeof out));
    EXPECT_FALSE(ParseIP("1.2.3.4", out, 15));
    EXPECT_FALSE(ParseIP(nullptr, out, sizeof out));
    // Numbers too long for the output are refused, never written past it.
    EXPECT_FALSE(ParseIP("999.2147483647.2147483647.2147483647", out, sizeof out));
    EXPECT_FALSE(ParseIP("1.99999999999999999999.3.4", out, sizeof out));
}

TEST(BufferSearch, Strnicmp)
{
    EXPECT_EQ(strnicmp("GPGGA,1", "gpgga,2", 5), 0);
    EXPECT_LT(strnicmp("abc", "abd", 3), 0);
    EXPECT_GT(strnicmp("abd", "ABC", 3), 0);
    EXPECT_EQ(strnicmp("ab", "AB", 10), 0);
    EXPECT_LT(strnicmp("ab", "abc", 10), 0);
}
