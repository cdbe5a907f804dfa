#include <core/sidefiles/CodeRecord.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

TEST(CodeRecord, FillParseAndSpecialCodes)
{
    struct Case
    {
        const char* extra;
        int32_t number;
        const char* rest;
    } cases[] = {{"[007]Kerb", 7, "Kerb"},
                 {"[123]", 123, ""},
                 {"[012]x", 12, "x"},
                 {"[ab1]x", 0, "[ab1]x"},
                 {"plain", 0, "plain"}};
    for (const Case& c : cases)
    {
        CodeRecord* r = CodeRecord::Create(nullptr, 0, nullptr);
        ASSERT_EQ(CodeRecord::Fill(r, "12", "", c.extra, nullptr, nullptr, 1), 1);
        EXPECT_EQ(r->number, c.number) << c.extra;
        EXPECT_EQ(r->extra, c.rest) << c.extra;
        EXPECT_EQ(r->description, "12");
        r->MarkNumeric();
        EXPECT_EQ(r->numeric, 1);
        CodeRecord::Free(r, true);
    }

    std::string fields[5], layer;
    EXPECT_EQ(ParseCodeListLine(" Edge, of road \t eop 1 \tx\ty\tattr", fields, &layer), 5);
    EXPECT_EQ(fields[0], "Edge  of road");
    EXPECT_EQ(fields[1], "EOP_1");
    EXPECT_EQ(fields[4], "ATTR");
    EXPECT_EQ(ParseCodeListLine("desc only\t ", fields, &layer), 0);
    EXPECT_EQ(ParseCodeListLine("\tA/B", fields, &layer), 2);
    EXPECT_EQ(layer, "A_B");

    EXPECT_EQ(LineworkSpecialCode("mlw(1)", true), 3);
    EXPECT_EQ(LineworkSpecialCode("mlw(1)", false), 0);
    EXPECT_EQ(LineworkSpecialCode("+oh(2)", false), 2);
}

TEST(CodeRecord, DefaultNotesAndOffsetDescriptions)
{
    char tmpl[] = "/tmp/codes-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    std::ofstream(dir / "defnotes.dn", std::ios::binary) << "one\r\n\r\ntwo\nthree\n";
    std::string text;
    ASSERT_TRUE(DefaultNotesFile(dir.string(), false, text, 1023));
    EXPECT_EQ(text, "one\\r\\ntwo\\r\\nthree");
    ASSERT_TRUE(DefaultNotesFile(dir.string(), false, text, 12));
    EXPECT_EQ(text, "one\\r\\ntwo");

    ASSERT_TRUE(
        WriteOffsetStakeDescriptions(dir.string(), {{"CL", "centre"}, {"", "skipped"}, {"a,b", "x\ny"}}));
    std::ifstream in(dir / "offstkdsc.txt", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "CL,centre\na b,x y\n");
    fs::remove_all(dir);
}
