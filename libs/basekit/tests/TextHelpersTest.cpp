#include <basekit/StringList.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <platform/CodePage.h>
#include <string>

TEST(TextHelpersTest, ReplaceSpecialAppliesEntitiesInOrder)
{
    EXPECT_STREQ(ReplaceSpecial(L"5&deg;&amp;&lt;").c_str(), L"5\x00B0&&<");
    EXPECT_STREQ(ReplaceSpecial(L"&amp;lt;").c_str(), L"&<");
    EXPECT_STREQ(ReplaceSpecial(L"&bell;&back;&form;&new;&ret;&tab;&vtab;").c_str(), L"\a\b\f\n\r\t\v");
    EXPECT_STREQ(ReplaceSpecial(L"&quote;&apos;&gt;&tilde;&per;&copy;&trade;&reg;").c_str(),
                 L"\"'>~%\x00A9\x2122\x00AE");
    EXPECT_STREQ(ReplaceSpecial(L"&unknown;").c_str(), L"&unknown;");
    EXPECT_STREQ(GetTranslation(L"&deg;").c_str(), L"\x00B0");
    EXPECT_STREQ(GetTranslation(L"&deg;", L"ignored", 3).c_str(), L"\x00B0");
}

TEST(TextHelpersTest, SmallTextTools)
{
    EXPECT_STREQ(MakeLegalFilename(String(L"a<b>:c")).c_str(), L"a_b__c");
    EXPECT_STREQ(MakeLegalFilename(String(L"\"/\\|?*ok")).c_str(), L"______ok");
    EXPECT_STREQ(libsymbol(L"InitDriver").c_str(), L"InitDriver");

    String cde(L"1.2.3");
    EncodeDecodeCde(cde, 1);
    EXPECT_STREQ(cde.c_str(), L"1^2^3");
    EncodeDecodeCde(cde, 0);
    EXPECT_STREQ(cde.c_str(), L"1.2.3");

    EXPECT_EQ(isCharacterFromStringNumeric(String(L"7")), 1);
    EXPECT_EQ(isCharacterFromStringNumeric(String(L"77")), 0);
    EXPECT_EQ(isCharacterFromStringNumeric(String(L"a")), 0);
    EXPECT_EQ(isCharacterFromStringNumeric(String()), 0);

    errno = ENOENT;
    String message;
    unsigned long code = 0;
    EXPECT_TRUE(GetLastOSErrorString(message, &code));
    EXPECT_EQ(code, static_cast<unsigned long>(ENOENT));
    EXPECT_FALSE(message.IsEmpty());
    errno = 99999;
    EXPECT_FALSE(GetLastOSErrorString(message, nullptr));
    EXPECT_TRUE(message.IsEmpty());
}

TEST(TextHelpersTest, FileNameTexts)
{
    EXPECT_STREQ(getNameFromFile(String(L"\\jobs\\site.crd")).c_str(), L"site");
    EXPECT_STREQ(getNameFromFile(String(L"\\a.b\\file")).c_str(), L"a");
    EXPECT_STREQ(getNameFromFile(String()).c_str(), L"");
    EXPECT_STREQ(getNameWithExtFromFile(String(L"\\jobs\\site.crd")).c_str(), L"site.crd");
    EXPECT_STREQ(getNameWithExtFromFile(String(L"site.crd")).c_str(), L"site.crd");
    EXPECT_STREQ(getDirFromFile(String(L"\\jobs\\site.crd")).c_str(), L"\\jobs\\");
    EXPECT_STREQ(getDirFromFile(String(L"site.crd")).c_str(), L"site.crd\\");
    EXPECT_STREQ(getDirFromFile(String()).c_str(), L"");
    EXPECT_STREQ(getExtFromFile(String(L"a.crdb")).c_str(), L".crdb");
    EXPECT_STREQ(getExtFromFile(String(L"a.backup")).c_str(), L"");
    EXPECT_STREQ(getExtFromFile(String(L"a.")).c_str(), L"");
    EXPECT_STREQ(getExtFromFile(String(L"noext")).c_str(), L"");

    String path(L"Job1.Crdb");
    EXPECT_EQ(RemCrdExtFileHelper(path), 2);
    EXPECT_STREQ(path.c_str(), L"Job1");
    path = L"Job1.crd";
    EXPECT_EQ(RemCrdExtFileHelper(path), 1);
    EXPECT_STREQ(path.c_str(), L"Job1");
    path = L"Job1.txt";
    EXPECT_EQ(RemCrdExtFileHelper(path), 0);
    EXPECT_STREQ(path.c_str(), L"Job1.txt");
    path = L"crd";
    EXPECT_EQ(RemCrdExtFileHelper(path), 0);

    String name(L"..");
    EXPECT_EQ(IsValidNameFindFile(name), 0);
    name = L".";
    EXPECT_EQ(IsValidNameFindFile(name), 0);
    name = L"";
    EXPECT_EQ(IsValidNameFindFile(name), 0);
    name = L"job";
    EXPECT_EQ(IsValidNameFindFile(name), 1);

    String row(L" a b \n");
    EXPECT_EQ(cleansRowFromTextFile(row, 0), 0);
    EXPECT_STREQ(row.c_str(), L"a b");
    row = L" a b \n";
    cleansRowFromTextFile(row, 2);
    EXPECT_STREQ(row.c_str(), L" a b");
    row = L" a b \n";
    cleansRowFromTextFile(row, 1);
    EXPECT_STREQ(row.c_str(), L"a b ");
    row = L" a\n\n";
    cleansRowFromTextFile(row, 7);
    EXPECT_STREQ(row.c_str(), L" a\n");
    row.Clear();
    EXPECT_EQ(cleansRowFromTextFile(row, 0), 1);
}

TEST(TextHelpersTest, FileChecks)
{
    char folder[] = "/tmp/zyvant_texthelpers_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string dir = folder;
    std::string data = dir + "/data.crd";
    std::string empty = dir + "/empty.crd";
    std::string hidden = dir + "/.hidden";
    for (const std::string& p : {data, empty, hidden})
    {
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (p != empty)
            std::fputs("x", f);
        std::fclose(f);
    }
    auto wide = [](const std::string& s) { return String(s.c_str()); };

    EXPECT_EQ(FindFileHnd(wide(data)), 1);
    EXPECT_EQ(FindFileHnd(wide(dir + "/*.crd")), 1);
    EXPECT_EQ(FindFileHnd(wide(dir + "/none.crd")), 0);
    EXPECT_EQ(FindFileHnd(wide(dir)), 0);
    EXPECT_EQ(FindFileHnd(wide(hidden)), 0);
    // The program's own separator reaches the file system converted.
    String backslashed = wide(data);
    backslashed.Replace(L'/', L'\\');
    EXPECT_EQ(FindFileHnd(backslashed), 1);

    EXPECT_EQ(IsFileWithData(String()), 1);
    EXPECT_EQ(IsFileWithData(wide(dir + "/none.crd")), 2);
    EXPECT_EQ(IsFileWithData(wide(dir)), 2);
    EXPECT_EQ(IsFileWithData(wide(empty)), 3);
    EXPECT_EQ(IsFileWithData(wide(data)), 0);

    for (const std::string& p : {data, empty, hidden})
        std::remove(p.c_str());
    rmdir(folder);
}

TEST(TextHelpersTest, NumberChecks)
{
    struct Case
    {
        const char* text;
        int result;
        double value;
    };
    const Case cases[] = {
        {"12", 2, 12},
        {"12.5", 1, 12.5},
        {"1e400", 0, 0},
        {"12a", 0, 0},
        {"", -1, 0},
        {" -3", 2, -3},
        {"12 ", 0, 0},
        {"nan", 0, 0},
        {"0x10", 0, 0},
        {"2147483647", 1, 2147483647},
        {"1.7e308", 1, 1.7e308},
        {"1.75e308", 0, 0},
        {"-.5", 1, -0.5},
    };
    for (const Case& c : cases)
    {
        double value = -1;
        EXPECT_EQ(IsStringNumerical(c.text, &value, 0), c.result) << c.text;
        if (c.result > 0)
        {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(IsStringNumerical(nullptr, nullptr, 0), -1);
}

TEST(TextHelpersTest, FixedDecimalsAndStations)
{
    char out[64];
    ads_rtos(1.0, 12, out);
    EXPECT_STREQ(out, "1.000000000");
    ads_rtos(3.14159, 2, out);
    EXPECT_STREQ(out, "3.14");
    ads_rtos(3.14159, -1, out);
    EXPECT_STREQ(out, "3");

    struct Case
    {
        double value;
        int mode;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1234.56, 0, 2, "12+34.56"},
        {1234.56, 1, 2, "1+234.56"},
        {1205.25, 0, 2, "12+05.25"},
        {1299.996, 0, 2, "13+00.00"},
        {-1234.56, 0, 2, "-12+34.56"},
        {-0.001, 0, 2, "0+00.00"},
        {1005.5, 1, 1, "1+005.5"},
        {5, 0, 0, "0+05"},
        {1234.5, 2, 1, "1234.5"},
        {1999.9999, 1, 3, "2+000.000"},
        {1050.25, 1, 4, "1+050.2500"},
        {200, 0, 7, "2+00.00"},
        {1e300, 0, 2, ""},
        {NAN, 0, 2, ""},
    };
    for (const Case& c : cases)
    {
        std::memset(out, 'x', sizeof out);
        dec_to_sta(out, c.value, c.mode, c.decimals);
        EXPECT_STREQ(out, c.text) << c.value << " mode " << c.mode << " decimals " << c.decimals;
    }

    char a[] = "12+34.56", b[] = "1+234.56", d[] = "1234.56", e[] = "-12+34.56", f[] = "abc", g[] = "+";
    EXPECT_DOUBLE_EQ(sta_to_dec(a), 1234.56);
    EXPECT_DOUBLE_EQ(sta_to_dec(b), 1234.56);
    EXPECT_DOUBLE_EQ(sta_to_dec(d), 1234.56);
    EXPECT_DOUBLE_EQ(sta_to_dec(e), -1234.56);
    EXPECT_EQ(sta_to_dec(f), 0.0);
    EXPECT_EQ(sta_to_dec(g), 0.0);
    EXPECT_EQ(sta_to_dec(nullptr), 0.0);
    std::string longText(400, '1');
    EXPECT_EQ(sta_to_dec(longText.data()), std::atof(std::string(255, '1').c_str()));
}

TEST(TextHelpersTest, DegreeSignInNarrowText)
{
    const String wide(L"N 45\x00BA"
                      L"12");
    char out[16];
    unsigned savedLoadTime = GetLoadTimeCodePage();
    for (unsigned loadTime : {1252u, 936u, 949u})
    {
        SetLoadTimeCodePage(loadTime);
        StringtoChar(wide, out, sizeof out);
        EXPECT_STREQ(out, "N 45\xB0"
                          "12");
        StringtoChar(wide, out, 5);
        EXPECT_STREQ(out, "N 45");
        StringtoChar(wide, out, 6);
        EXPECT_STREQ(out, "N 45\xB0");
    }
    SetLoadTimeCodePage(savedLoadTime);
    // Other characters keep their bytes: a DEL stays a DEL.
    StringtoChar(String(L"a\x007F\x20AC\x00B0"), out, sizeof out);
    EXPECT_STREQ(out, "a\x7F\x80\xB0");
    out[0] = 'x';
    StringtoChar(String(L"abc"), out, 1);
    EXPECT_EQ(out[0], '\0');

    char narrow[] = "N 45\xB0"
                    "12";
    String made;
    MakeStringSafe(made, narrow);
    EXPECT_STREQ(made.c_str(), L"N 45\x00BA"
                               L"12");
    EXPECT_STREQ(narrow, "N 45\xB0"
                         "12");
    // Read and written back, the narrow text keeps its degree byte.
    StringtoChar(made, out, sizeof out);
    EXPECT_STREQ(out, narrow);

    EXPECT_EQ(CheckSpecialSupportedCodePages(), 0);
    static Locale_info chineseEnglish{936, 1033};
    SetSharedLocaleInfo(&chineseEnglish);
    SetSharedLocaleInfo(nullptr); // keeps the stored record
    EXPECT_EQ(CheckSpecialSupportedCodePages(), 1);
    MakeStringSafe(made, narrow);
    EXPECT_STREQ(made.c_str(), L"N 45\x00B0"
                               L"12");

    // The caller's text is never changed, a DEL byte included.
    char withDel[] = "a\x7F"
                     "b\xB0";
    MakeStringSafe(made, withDel);
    EXPECT_STREQ(withDel, "a\x7F"
                          "b\xB0");
    MakeStringSafe(made, nullptr);
    EXPECT_STREQ(made.c_str(), L"a\x00B0"
                               L"b\x00B0");

    static Locale_info korean{949, 1042};
    SetSharedLocaleInfo(&korean);
    EXPECT_EQ(CheckSpecialSupportedCodePages(), 1);
    MakeStringSafe(made, narrow);
    EXPECT_STREQ(made.c_str(), L"N 45\x00BA"
                               L"12");
    static Locale_info western{1252, 1033};
    SetSharedLocaleInfo(&western);
    EXPECT_EQ(CheckSpecialSupportedCodePages(), 0);
}

TEST(TextHelpersTest, CountedConversions)
{
    EXPECT_STREQ(ConvertCharToChar("abc", 10).get(), "abc");
    EXPECT_STREQ(ConvertCharToChar(nullptr, 3).get(), "");
    EXPECT_STREQ(CovertWCharToChar(L"45\x00B0", 3).get(), "45\xB0");
    EXPECT_STREQ(CovertWCharToChar(L"abcdef", 2).get(), "ab");
    EXPECT_STREQ(ConvertCharToWChar("45\xB0", 3).get(), L"45\x00B0");
    EXPECT_STREQ(ConvertCharToWChar("abc", 10).get(), L"abc");
    EXPECT_STREQ(CovertWCharToWChar(L"abcdef", 4).get(), L"abcd");
    String s(L"x\x20AC");
    EXPECT_STREQ(StringToChar(s).get(), "x\x80");
    EXPECT_STREQ(StringToWChar(s).get(), L"x\x20AC");
}

TEST(TextHelpersTest, NarrowTokenisers)
{
    char out[32];
    EXPECT_EQ(library_NewEndStrtok("a,b,c,d", out, ',', sizeof out, 2), 1u);
    EXPECT_STREQ(out, "c,d");
    EXPECT_EQ(library_NewEndStrtok("a,b", out, ',', sizeof out, 5), StringList::npos);
    EXPECT_STREQ(out, "b");
    EXPECT_EQ(library_NewEndStrtok("a,b,c", out, ',', sizeof out, StringList::npos), 3u);
    EXPECT_STREQ(out, "c");
    EXPECT_EQ(library_NewEndStrtok("abc", out, ',', sizeof out, StringList::npos), StringList::npos);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(library_NewEndStrtok("a,b", out, ',', sizeof out, 0), StringList::npos);
    EXPECT_STREQ(out, "a,b");

    char field[32];
    EXPECT_EQ(library_NewFrontStrtok("c,d", field, ',', sizeof field), 1u);
    EXPECT_STREQ(field, "c");
    EXPECT_EQ(library_NewFrontStrtok("cd", field, ',', sizeof field), StringList::npos);
    EXPECT_STREQ(field, "cd");

    // The sixth field of a reply.
    library_NewEndStrtok("$GPGGA,1,2,3,4,fifth,6", out, ',', sizeof out, 5);
    library_NewFrontStrtok(out, field, ',', sizeof field);
    EXPECT_STREQ(field, "fifth");

    char small[3];
    std::memset(small, 'x', sizeof small);
    library_NewEndStrtok("a,long", small, ',', sizeof small, 1);
    EXPECT_EQ(std::string(small, 3), std::string("lo\0", 3));
    library_NewFrontStrtok("long,a", small, ',', sizeof small);
    EXPECT_EQ(std::string(small, 3), std::string("lo\0", 3));
    char one[1] = {'x'};
    library_NewFrontStrtok("abc", one, ',', 1);
    EXPECT_EQ(one[0], '\0');
}

TEST(TextHelpersTest, LoadTimeCodePageSetting)
{
    unsigned saved = GetLoadTimeCodePage();
    SetLoadTimeCodePage(949);
    EXPECT_EQ(GetLoadTimeCodePage(), 949u);
    SetLoadTimeCodePage(saved);
}

TEST(TextHelpersTest, LogDebugWritesOneTrimmedLine)
{
    testing::internal::CaptureStderr();
    LogDebug(L"%s %d  \t\n", L"Station", 12);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "Station 12\n");
}
