#include <basekit/Json.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{
struct JsonDeleter
{
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

JsonPtr Parse(std::string_view text, JsonParseResult* result = nullptr)
{
    return JsonPtr(ParseJson(text, result));
}
} // namespace

TEST(Json, ReadsTheExamplesOfTheStandard)
{
    // RFC 8259, section 13.
    const char* image = R"({
      "Image": {
          "Width":  800,
          "Height": 600,
          "Title":  "View from 15th Floor",
          "Thumbnail": {
              "Url":    "http://www.example.com/image/481989943",
              "Height": 125,
              "Width":  100
          },
          "Animated" : false,
          "IDs": [116, 943, 234, 38793]
        }
    })";
    JsonPtr root = Parse(image);
    ASSERT_TRUE(root);
    const cJSON* picture = cJSON_GetObjectItem(root.get(), "Image");
    EXPECT_EQ(cJSON_GetObjectItem(picture, "Width")->valuedouble, 800);
    EXPECT_STREQ(cJSON_GetObjectItem(picture, "Title")->valuestring, "View from 15th Floor");
    EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItem(picture, "Animated")));
    const cJSON* ids = cJSON_GetObjectItem(picture, "IDs");
    ASSERT_EQ(cJSON_GetArraySize(ids), 4);
    EXPECT_EQ(cJSON_GetArrayItem(ids, 3)->valueint, 38793);

    JsonPtr places = Parse(R"([{"precision": "zip", "Latitude": 37.7668, "Longitude": -122.3959,
                               "Address": "", "City": "SAN FRANCISCO", "Zip": "94107", "Country": "US"},
                              {"precision": "zip", "Latitude": 37.371991, "Longitude": -122.026020,
                               "City": "SUNNYVALE", "Zip": "94085", "Country": "US"}])");
    ASSERT_TRUE(places);
    EXPECT_DOUBLE_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(places.get(), 1), "Longitude")->valuedouble,
                     -122.026020);
    // Scalars alone are texts too; escapes and a surrogate pair decode to UTF-8.
    EXPECT_TRUE(Parse(" 3 "));
    JsonPtr text = Parse(R"("a\"b\\c\u00e9\ud834\udd1e")");
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->valuestring, "a\"b\\c\xc3\xa9\xf0\x9d\x84\x9e");
}

TEST(Json, BuildsAndPrintsCompactText)
{
    JsonPtr object(cJSON_CreateObject());
    cJSON_AddItemToObject(object.get(), "name", cJSON_CreateString("Job \"A\""));
    cJSON_AddItemToObject(object.get(), "height", cJSON_CreateNumber(12.5));
    EXPECT_EQ(PrintJson(object.get()), R"({"name":"Job \"A\"","height":12.5})");
    EXPECT_EQ(PrintJson(nullptr), "");
}

TEST(Json, RefusesBrokenHugeAndDeepTexts)
{
    struct Case
    {
        std::string text;
        JsonParseResult expected;
    } cases[] = {
        {"", JsonParseResult::Malformed},
        {"{\"a\":}", JsonParseResult::Malformed},
        {"[1,2", JsonParseResult::Malformed},
        {"{} trailing", JsonParseResult::Malformed},
        {std::string("[1]\0[2]", 7), JsonParseResult::Malformed},
        {std::string(10000, '[') + std::string(10000, ']'), JsonParseResult::TooDeep},
        {std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']'), JsonParseResult::Ok},
        // Brackets inside strings do not count as nesting.
        {"[\"" + std::string(10000, '[') + "\"]", JsonParseResult::Ok},
        {"\"" + std::string(100 * 1000 * 1000, 'x') + "\"", JsonParseResult::TooLarge},
    };
    for (const Case& c : cases)
    {
        JsonParseResult result = JsonParseResult::Ok;
        JsonPtr item = Parse(c.text, &result);
        EXPECT_EQ(result, c.expected) << c.text.substr(0, 20);
        EXPECT_EQ(item != nullptr, c.expected == JsonParseResult::Ok) << c.text.substr(0, 20);
    }
}
