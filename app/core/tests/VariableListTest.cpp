#include <basekit/SettingsDB.h>
#include <core/instruments/VariableList.h>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using SettingsManagement::SettingsDB;

namespace
{
std::string WrittenLines(const VariableList& list)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    EXPECT_TRUE(list.SaveToFile(f));
    std::fclose(f);
    std::string text(data, size);
    std::free(data);
    return text;
}

class TempFolder
{
public:
    TempFolder()
    {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zyvant-varlist-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
} // namespace

TEST(VariableList, TextFormsOfTheKinds)
{
    bool flag = false;
    boolVariable b("flag", &flag);
    struct
    {
        const char* text;
        bool value;
    } bools[] = {{"true", true}, {"True", true}, {"TRUE", true},   {"t", true}, {"1", true},
                 {"yes", false}, {"0", false},   {"false", false}, {"", false}};
    for (auto& c : bools)
    {
        flag = !c.value;
        b.FromString(c.text);
        EXPECT_EQ(flag, c.value) << c.text;
    }
    flag = true;
    EXPECT_EQ(b.ToString(), "true");

    double d = 0.1;
    doubleVariable dv("d", &d);
    EXPECT_EQ(dv.ToString(), "0.100000000000000");
    dv.FromString("0,5");
    EXPECT_DOUBLE_EQ(d, 0.5);
    dv.FromString("1,234,5");
    EXPECT_DOUBLE_EQ(d, 1.234);
    dv.FromString("junk");
    EXPECT_DOUBLE_EQ(d, 0.0);

    char buffer[6] = "abc";
    charArrayVariable cv("c", buffer, sizeof(buffer));
    cv.FromString(std::string(10000, 'x').c_str());
    EXPECT_STREQ(buffer, "xxxxx");
    wchar_t wide[4] = L"ab";
    wcharArrayVariable wv("w", wide, 8); // 8 bytes: 3 characters and the terminator
    wv.FromString("abcdefgh");
    EXPECT_STREQ(wide, L"abc");
    EXPECT_EQ(wv.ToString(), "abc");

    uint32_t u = 0;
    unsignedVariable uv("u", &u);
    uv.FromString("  42xyz");
    EXPECT_EQ(u, 42u);
    int32_t i = 5;
    intVariable iv("i", &i);
    iv.FromString("nothing");
    EXPECT_EQ(i, 0);
}

TEST(VariableList, EnumerationMapsAndRateArrays)
{
    RadioType radio = RADIO_INTERNAL;
    RadioTypeVariable rv("radio", &radio);
    std::string text = rv.ToString();
    ASSERT_FALSE(text.empty());
    radio = RADIO_SATEL_3AS;
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    rv.FromString(upper.c_str());
    EXPECT_EQ(radio, RADIO_INTERNAL);
    rv.FromString("no such radio");
    EXPECT_EQ(static_cast<int32_t>(radio), 1);

    NMEAOutputRate rates[4] = {NMEA_RATE_OFF, NMEA_RATE_OFF, NMEA_RATE_5HZ, NMEA_RATE_5HZ};
    NMEAOutputRateArrayVariable av("rates", rates, 4);
    NMEAOutputRate source[5] = {NMEA_RATE_1HZ, NMEA_RATE_2HZ, NMEA_RATE_10HZ, NMEA_RATE_20HZ, NMEA_RATE_3SEC};
    NMEAOutputRateArrayVariable five("src", source, 5);
    std::string all = five.ToString();
    ASSERT_EQ(all.front(), '{');

    NMEAOutputRateArrayVariable two("src", source, 2);
    av.FromString(two.ToString().c_str());
    EXPECT_EQ(rates[0], NMEA_RATE_1HZ);
    EXPECT_EQ(rates[1], NMEA_RATE_2HZ);
    EXPECT_EQ(rates[2], NMEA_RATE_5HZ);
    EXPECT_EQ(rates[3], NMEA_RATE_5HZ);

    std::string square = "[" + all.substr(1, all.size() - 2) + "]";
    av.FromString(square.c_str());
    EXPECT_EQ(rates[2], NMEA_RATE_10HZ);
    EXPECT_EQ(rates[3], NMEA_RATE_20HZ);

    NMEAOutputRate none[1] = {NMEA_RATE_OFF};
    EXPECT_EQ(NMEAOutputRateArrayVariable("n", none, 0).ToString(), "{}");
}

TEST(VariableList, FileLinesGoToTheFirstElementOfAKey)
{
    int32_t first = 1, second = 2;
    String name(L"base one");
    VariableList list;
    ASSERT_TRUE(list.Add(new intVariable("count", &first)));
    ASSERT_TRUE(list.Add(new intVariable("count", &second)));
    ASSERT_TRUE(list.Add(new StringVariable("name", &name)));
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(WrittenLines(list), "count=1\ncount=2\nname=base one\n");

    EXPECT_TRUE(list.ParseLine("count", "7"));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(list.ParseLine("Count", "9")); // keys are case-sensitive
    EXPECT_FALSE(list.ParseLine("other", "9"));
    EXPECT_EQ(first, 7);
    EXPECT_FALSE(list.SaveToFile(nullptr));

    // A copy binds the same members.
    VariableList copy(list);
    EXPECT_TRUE(copy.ParseLine("name", "moved"));
    EXPECT_STREQ(name.c_str(), L"moved");
}

TEST(VariableList, SettingsDatabaseGroups)
{
    TempFolder folder;
    SettingsDB db(String(folder.File("settings.sqlite3").c_str()));
    ASSERT_TRUE(db.InitializeDatabase());

    double height = 1.5;
    bool on = true;
    char text[8] = "abc";
    VariableList list;
    list.Add(new doubleVariable("height", &height));
    list.Add(new boolVariable("on", &on));
    list.Add(new charArrayVariable("text", text, sizeof(text)));

    EXPECT_FALSE(list.Write(db, String()));
    EXPECT_FALSE(list.Read(db, String()));

    // A group without the keys gives every member its own value back.
    ASSERT_TRUE(list.Read(db, String(L"simulationgpslib_rover")));
    EXPECT_DOUBLE_EQ(height, 1.5);
    EXPECT_TRUE(on);
    EXPECT_STREQ(text, "abc");

    ASSERT_TRUE(list.Write(db, String(L"simulationgpslib_rover")));
    EXPECT_STREQ(db.GetSetting(SettingsDB::INSTRUMENT, String(L"simulationgpslib_rover"),
                               SettingsDB::USER_ID_ALL, String(L"height"), String())
                     .c_str(),
                 L"1.500000000000000");
    height = 0;
    on = false;
    text[0] = 0;
    ASSERT_TRUE(list.Read(db, String(L"simulationgpslib_rover")));
    EXPECT_DOUBLE_EQ(height, 1.5);
    EXPECT_TRUE(on);
    EXPECT_STREQ(text, "abc");
}
