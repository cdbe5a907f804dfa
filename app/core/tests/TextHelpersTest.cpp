#include "core/util/TextHelpers.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

TEST(TextHelpers, DecimalTextAddSubCarriesAndBorrows)
{
    struct Case
    {
        const char* digits;
        const char* value;
        bool add;
        bool ok;
        const char* result;
    } cases[] = {
        {"99", "1", true, true, "100"}, // the carry out of the front is kept
        {"0123", "9", true, true, "0132"}, {"100", "1", false, true, "099"},
        {"5", "7", false, false, "5"}, // below zero
        {"12", "123", true, false, "12"},  {"1a", "1", true, false, "1a"},
    };
    for (const Case& c : cases)
    {
        char buffer[8];
        std::strcpy(buffer, c.digits);
        EXPECT_EQ(DecimalTextAddSub(buffer, sizeof buffer, c.value, c.add), c.ok) << c.digits;
        EXPECT_STREQ(buffer, c.result) << c.digits;
    }
    char tight[3] = "99";
    EXPECT_FALSE(DecimalTextAddSub(tight, sizeof tight, "1", true));
    EXPECT_STREQ(tight, "99");
}

TEST(TextHelpers, PadStringStaysWithinCapacity)
{
    char text[16] = "3.5";
    PadString(text, sizeof text, 3, '0', true, true, false);
    EXPECT_STREQ(text, "003.5");
    char small[6] = "7";
    PadString(small, sizeof small, 40, '*', false, false, false);
    EXPECT_STREQ(small, "7****");
    char longText[8] = "abcdef";
    EXPECT_EQ(PadString(longText, sizeof longText, 3, ' ', true, false, false), 6u);
    EXPECT_STREQ(longText, "abcdef");
}

TEST(TextHelpers, Paths)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* base;
        const wchar_t* extension;
        const wchar_t* folder;
    } cases[] = {
        {L"\\a\\b.jpeg", L"b", L".jpeg", L"\\a\\"},
        {L"\\a\\b.backup", L"b", L"", L"\\a\\"},
        {L"\\a\\b", L"b", L"", L"\\a\\"},
        {L"\\a.b\\c", L"c", L"", L"\\a.b\\"}, // a point in a folder name is no extension
        {L"/data/job.crd", L"job", L".crd", L"/data/"},
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(GetFileBaseName(c.path) == String(c.base)) << c.path;
        EXPECT_TRUE(GetFileExtension(c.path) == String(c.extension)) << c.path;
        EXPECT_TRUE(GetFolderOfPath(c.path) == String(c.folder)) << c.path;
    }
    char out[16];
    EXPECT_TRUE(ReplaceFileExtension("\\a\\b.txt", "crd", out, sizeof out, false));
    EXPECT_STREQ(out, "\\a\\b.crd");
    EXPECT_FALSE(ReplaceFileExtension("\\a\\b", "crd", out, sizeof out, false));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(ReplaceFileExtension("\\a.x\\b", "crd", out, sizeof out, false));
    EXPECT_TRUE(ReplaceFileExtension("\\a\\b.txt", "c.d", out, sizeof out, true));
    EXPECT_STREQ(out, "\\a\\c.d");
    EXPECT_FALSE(ReplaceFileExtension("\\a\\b.txt", "a-much-longer-extension", out, sizeof out, false));
    EXPECT_STREQ(out, "");
    char folder[8];
    EXPECT_EQ(GetFolderPart("\\ab\\c.txt", folder, sizeof folder), 1);
    EXPECT_STREQ(folder, "\\ab\\");
    EXPECT_EQ(GetFolderPart("\\abcdefgh\\c.txt", folder, sizeof folder), 0);
}

TEST(TextHelpers, FilesOnDisk)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("zyvant-core-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string empty = (dir / "empty.txt").string();
    const std::string ten = (dir / "ten.txt").string();
    std::ofstream(empty).close();
    std::ofstream(ten) << "0123456789";
    bool isEmpty = false;
    EXPECT_EQ(GetFileLength(empty.c_str(), &isEmpty), 10);
    EXPECT_TRUE(isEmpty);
    EXPECT_EQ(GetFileLength(ten.c_str(), &isEmpty), 10);
    EXPECT_FALSE(isEmpty);
    EXPECT_EQ(GetFileLength((dir / "none").string().c_str(), &isEmpty), 0);
    EXPECT_TRUE(FileExists(String(ten.c_str())));
    EXPECT_FALSE(FileExists(String(dir.string().c_str())));
    EXPECT_TRUE(IsFolder(dir.string().c_str()));
    EXPECT_FALSE(IsFolder(""));
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = (dir / L"*.txt").wstring();
    const HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindData::IsNotDirectory(found));
    EXPECT_TRUE(FindData::LacksAttributes(found, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    FindClose(find);
    EXPECT_TRUE(DeleteFileAnsi(ten.c_str()));
    EXPECT_FALSE(FileExists(String(ten.c_str())));
    std::filesystem::remove_all(dir);
}

TEST(TextHelpers, QuotedUtf8RoundTrip)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* encoded;
    } cases[] = {{L"a=b", L"a=3Db"}, {L"\u00e9", L"=C3=A9"}, {L"\u20ac", L"=E2=82=AC"}, {L"plain", L"plain"}};
    for (const Case& c : cases)
    {
        String encoded, decoded;
        EncodeQuotedUtf8(encoded, c.text);
        EXPECT_TRUE(encoded == String(c.encoded)) << c.text;
        DecodeQuotedUtf8(decoded, encoded.c_str());
        EXPECT_TRUE(decoded == String(c.text)) << c.text;
    }
    String decoded;
    DecodeQuotedUtf8(decoded, L"x=c3");
    EXPECT_TRUE(decoded == String(L"x\x03")); // lower-case digits count 0
    DecodeQuotedUtf8(decoded, L"ab=4");
    EXPECT_TRUE(decoded == String(L"ab"));
    DecodeQuotedUtf8(decoded, L"=C3"); // a lead byte without its continuation ends the text
    EXPECT_TRUE(decoded == String(L""));
}

TEST(TextHelpers, WideAndNarrowTexts)
{
    char buffer[11];
    CStringToChars(String(L"0123456789ABC"), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "0123456789");
    CStringToChars(String(L"12\u00b030"), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "12\xB0"
                         "30");
    char one[1] = {'x'};
    CStringToChars(String(L"abc"), one, 1);
    EXPECT_EQ(one[0], '\0');
    String expanded;
    ExpandResourceKeys(expanded, "a IDS_QX0SC_SDI b");
    EXPECT_TRUE(expanded == String(L"a  b"));
    ExpandResourceKeys(expanded, "SC_SDI 5 IDS_QX");
    EXPECT_TRUE(expanded == String(L"SC_SDI 5 IDS_QX"));
}

TEST(TextHelpers, ComparisonsAndSmallTexts)
{
    EXPECT_EQ(StrCmpNoCase("abc", "ABC"), 0);
    EXPECT_LT(StrCmpNoCase(nullptr, ""), 0);
    EXPECT_EQ(StrCmpNoCase(nullptr, nullptr), 0);
    EXPECT_EQ(StrNCmpNoCase("abcX", "ABCy", 3), 0);
    EXPECT_LT(CompareNatural("pt9", "PT10"), 0);
    EXPECT_GT(CompareNatural("pt10", "pt9"), 0);
    EXPECT_STREQ(StrStrNoCase("Control POINT", "point"), "POINT");
    std::string blanks(300, ' ');
    blanks += 'x';
    EXPECT_EQ(IsBlankString(blanks.c_str(), 1), 1);
    EXPECT_EQ(IsBlankString(nullptr, 0), 0);
    EXPECT_EQ(IsBlankString(" a", 1), 0);
    char controls[] = "ab\t\r\n\xA0";
    StripTrailingControlChars(controls);
    EXPECT_STREQ(controls, "ab");
    char trimmed[] = " \tx y \r\n";
    TrimCharString(trimmed, true, true, false, 0);
    EXPECT_STREQ(trimmed, "x y");
    EXPECT_EQ(HexPairToByte(L'C', L'3'), 0xC3);
    EXPECT_EQ(HexPairToByte(L'c', L'3'), 3);
    EXPECT_EQ(JoinNumbers(1, 20, 3), 1203);
    EXPECT_EQ(DigitOfNumber(1, 7, 9), 0);
    EXPECT_EQ(DigitOfNumber(2, 7, 9), 7);
    EXPECT_EQ(DigitOfNumber(2, 7, 5), 0);
    char seps[] = "a-b,c";
    ReplaceSeparatorsWithUnderscore(seps);
    EXPECT_STREQ(seps, "a_b_c");
    String rest(L"first  second third"), first;
    EXPECT_EQ(SplitFirstWord(rest, first), 1);
    EXPECT_TRUE(first == String(L"first"));
    EXPECT_TRUE(rest == String(L"second third"));
    EXPECT_TRUE(IsPointListText(String(L"1-5")));
    EXPECT_TRUE(IsAllPointsText(String(L"all"), 0, 0));
    EXPECT_FALSE(IsAllPointsText(String(L""), 0, 0));
    EXPECT_FALSE(IsAllowedFileNameChar(String(L"?")));
    EXPECT_TRUE(IsAllowedFileNameChar(String(L"a")));

    char* holder = nullptr;
    std::string longName(300, 'n');
    SetHeapStringLimited(&holder, longName.c_str());
    EXPECT_EQ(std::strlen(holder), 255u);
    EXPECT_TRUE(NameEqualsOrDefault(&holder, longName.substr(0, 255).c_str()));
    FreeHeapString(&holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_STREQ(TextOrEmpty(&holder), "");
}
