#include "surface/ScUniBuffer.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace zyvant::surface;

TEST(ScUniBuffer, AppendFieldsAndTexts)
{
    ScUniBuffer empty;
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_TRUE(empty.Append("", 0));
    ASSERT_NE(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetData()[0], 0);
    EXPECT_EQ(empty.GetLength(), 0u);

    ScUniBuffer b;
    ASSERT_TRUE(b.AppendField(5, "P1"));
    const unsigned char expected[] = {5, 2, 0, 0, 0, 'P', '1'};
    ASSERT_EQ(b.GetLength(), 7u);
    EXPECT_EQ(std::memcmp(b.GetData(), expected, 7), 0);
    EXPECT_TRUE(b.AppendField(9, nullptr));
    EXPECT_EQ(b.GetLength(), 7u);
    b.AppendTag(7);
    b.AppendString("abc");
    EXPECT_EQ(b.GetLength(), 15u);
    EXPECT_STREQ(b.GetData() + 12, "abc");
    qxString text;
    b.GetText(12, 3, text);
    EXPECT_STREQ(text.Get(), "abc");
    b.GetText(12, 4, text);
    EXPECT_STREQ(text.Get(), "");
    // Many small appends keep the terminator after the content.
    for (int i = 0; i < 1000; ++i)
        b.AppendString("x");
    EXPECT_EQ(b.GetLength(), 1015u);
    EXPECT_EQ(b.GetData()[1015], 0);
    b.Clear();
    EXPECT_EQ(b.GetLength(), 0u);
}

TEST(ScBufferedFile, WritesOnFlushAndReadsWholeItems)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        ScBufferedFile out(file);
        const int32_t values[3] = {1, 2, 3};
        EXPECT_EQ(out.Write(values, 4, 3), 3u);
        EXPECT_EQ(std::ftell(file), 0); // nothing written before a flush
        const char tail[] = {'a', 'b'};
        out.Write(tail, 1, 2);
        EXPECT_EQ(out.Flush(), 1);
        EXPECT_EQ(out.Flush(), 0); // nothing left to write
    }
    EXPECT_EQ(std::ftell(file), 14);
    std::rewind(file);
    {
        ScBufferedFile in(file);
        int32_t read[3] = {};
        EXPECT_EQ(in.Read(read, 4, 2), 2u);
        EXPECT_EQ(read[1], 2);
        // 6 bytes remain: one whole 4-byte item of the three asked for.
        EXPECT_EQ(in.Read(read, 4, 3), 1u);
        EXPECT_EQ(read[0], 3);
        EXPECT_FALSE(in.IsEof());
        char rest[2];
        EXPECT_EQ(in.Read(rest, 1, 2), 2u);
        EXPECT_TRUE(in.IsEof());
    }
    // Bytes read ahead are never written back when the reader goes away.
    std::fseek(file, 0, SEEK_END);
    EXPECT_EQ(std::ftell(file), 14);
    std::fclose(file);

    // A file that cannot take the bytes: the flush says so.
    FILE* full = std::fopen("/dev/full", "wb");
    if (full)
    {
        ScBufferedFile out(full);
        const char byte = 'x';
        out.Write(&byte, 1, 1);
        EXPECT_EQ(out.Flush(), 0);
        out.buffered = 0; // nothing left for the destructor to try
        std::fclose(full);
    }

    // Reading more than the read-ahead limit in small items.
    FILE* big = std::tmpfile();
    std::vector<int32_t> values(200000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = int32_t(i);
    ASSERT_EQ(std::fwrite(values.data(), 4, values.size(), big), values.size());
    std::rewind(big);
    size_t n = 0;
    {
        ScBufferedFile reader(big);
        int32_t v = -1;
        while (reader.Read(&v, 4, 1) == 1)
        {
            ASSERT_EQ(v, int32_t(n));
            ++n;
        }
    }
    EXPECT_EQ(n, values.size());
    std::fclose(big);
}
