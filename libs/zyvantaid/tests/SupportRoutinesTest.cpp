#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <zyvantaid/SupportRoutines.h>

namespace
{
TEST(SupportRoutinesTest, MakeUpper)
{
    char text[] = "Cl.edge 12-b \xe9";
    make_upper(text);
    EXPECT_STREQ(text, "CL.EDGE 12-B \xe9");
    make_upper(nullptr);
}

struct PrepareCase
{
    const char* code;
    const char* separator;
    const char* suffix;
    const char* description;
    int length; // -1: the description's length
    bool matched;
    const char* out;
};

TEST(SupportRoutinesTest, PrepareDescription)
{
    const PrepareCase cases[] = {
        {"CL", ".", nullptr, "cl.edge", -1, true, "CL/edge"},
        {"CL", ".", nullptr, "CL..edge", -1, true, "CL/edge"}, // a second separator is dropped
        {"CL", ".", nullptr, "CL.", -1, true, "CL"},           // nothing after the key
        {"CL", ".", nullptr, "CL..", -1, true, "CL"},          // only a separator after it
        {"CL", ".", "B", "cl.bx", -1, true, "CL/B/x"},         // with a suffix
        {"CL", ".", "B", "cl.b", -1, true, "CL/B"},
        {"CL", ".", nullptr, "cl.edge", 5, true, "CL/ed"}, // the caller's length counts
        {"CL", ".", nullptr, "cl.edge", 3, true, "CL"},
        {"CL", ".", nullptr, "cl.edge", 40, true, "CL/edge"}, // longer than the text: the text ends it
        {"CL", ".", nullptr, "CX.edge", -1, false, ""},
        {"CL", ".", nullptr, "CL", -1, false, ""}, // shorter than the key
        {"CL", ".", "B", "CL.A", -1, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        char out[600] = "";
        int matched = 0;
        const int length = c.length < 0 ? static_cast<int>(std::strlen(c.description)) : c.length;
        prepare_description_imp_pts(c.code, c.separator, c.suffix, c.description, out, "/", length, &matched);
        EXPECT_EQ(matched != 0, c.matched);
        EXPECT_STREQ(out, c.out);
    }
}

TEST(SupportRoutinesTest, PrepareDescriptionBoundsItsParts)
{
    // The rest is cut at 255 characters; an over-long key matches nothing.
    const std::string description = "CL." + std::string(400, 'x');
    char out[600] = "";
    int matched = 0;
    prepare_description_imp_pts("CL", ".", nullptr, description.c_str(), out, "/", 403, &matched);
    EXPECT_EQ(matched, 1);
    EXPECT_EQ(std::string(out), "CL/" + std::string(255, 'x'));

    const std::string code(300, 'C');
    matched = 0;
    out[0] = '\0';
    prepare_description_imp_pts(code.c_str(), ".", nullptr, (code + ".x").c_str(), out, "/", 302, &matched);
    EXPECT_EQ(matched, 0);
    EXPECT_STREQ(out, "");
}

TEST(SupportRoutinesTest, AddPrefixOnlyWhenItFits)
{
    struct Case
    {
        const char* text;
        int size;
        const char* prefix;
        const char* result;
    };
    const Case cases[] = {
        {"edge", 12, "CL ", "CL edge"},
        {"edge", 8, "CL ", "CL edge"}, // 7 < 8
        {"edge", 7, "CL ", "edge"},    // 7 would reach the size
        {"", 1, "", ""},
        {"edge", 0, "CL ", "edge"},
    };
    for (const auto& c : cases)
    {
        char text[32];
        std::strcpy(text, c.text);
        addon_description_imp_pts(text, c.size, c.prefix);
        EXPECT_STREQ(text, c.result) << c.text << " " << c.size;
    }
}

TEST(SupportRoutinesTest, RemoveFirstCharacter)
{
    char text[] = "Xedge";
    reduce_description_imp_pts_first_chars(text, 2);
    EXPECT_STREQ(text, "Xedge");
    reduce_description_imp_pts_first_chars(text, 1);
    EXPECT_STREQ(text, "edge");
    char one[] = "X";
    reduce_description_imp_pts_first_chars(one, 1);
    EXPECT_STREQ(one, "");
    reduce_description_imp_pts_first_chars(one, 1);
    EXPECT_STREQ(one, "");
}

TEST(SupportRoutinesTest, ReduceDescription)
{
    struct Case
    {
        const char* text;
        int normalize;
        const char* result;
    };
    const Case cases[] = {
        {"  a,,b\t", 1, "a b"},
        {"  a  b", 0, " a b"},
        {"\r\n a , b \r\n", 1, "a b"},
        {"a,b\tc", 0, "a,b\tc"},
        {"   ", 1, ""},
        {"   ", 0, " "},
        {"", 1, ""},
    };
    for (const auto& c : cases)
    {
        char text[32];
        std::strcpy(text, c.text);
        EXPECT_EQ(reduce_description_imp_pts(text, c.normalize), text);
        EXPECT_STREQ(text, c.result) << "[" << c.text << "]";
    }
    EXPECT_EQ(reduce_description_imp_pts(nullptr, 1), nullptr);
}

TEST(SupportRoutinesTest, AtmosphericCorrection)
{
    EXPECT_NEAR(CalculatePPM_Lib(15.0, 1013.25, 0.0), -0.41, 0.005);
    EXPECT_NEAR(CalculatePPM_Lib(20.0, 1013.25, 60.0), 4.95, 0.005);
    // The formula written out once more: at 30 degrees, 900 hPa, 80 %.
    const double e = 0.8 * 6.11 * std::pow(10.0, 7.5 * 30.0 / 267.3);
    const double k = 1.0 + 0.003661 * 30.0;
    EXPECT_NEAR(CalculatePPM_Lib(30.0, 900.0, 80.0), 282.324 - 0.294362 * 900.0 / k + 0.04127 * e / k, 1e-12);
}

TEST(SupportRoutinesTest, SensorIsNotPresent)
{
    EXPECT_EQ(Do_JSSensor_Init(nullptr, 1, 2, 3), 0);
    Do_JSSensor_Deinit();
    double angle = 7.0;
    EXPECT_EQ(Do_JSSensor_GetDeclinationAngle(&angle), 0);
    EXPECT_EQ(Do_JSSensor_SetDeclinationAngle(3.0), 0);
}
} // namespace
