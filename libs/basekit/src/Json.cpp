#include <basekit/Json.h>
#include <cstdlib>

namespace
{
// The deepest nesting of arrays and objects, looking past string contents;
// stops counting once past the limit.
int NestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > deepest)
            {
                deepest = depth;
                if (deepest > kJsonMaxDepth)
                    return deepest;
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}
} // namespace

cJSON* ParseJson(std::string_view text, JsonParseResult* result)
{
    auto report = [result](JsonParseResult value)
    {
        if (result != nullptr)
            *result = value;
    };
    if (text.size() > kJsonMaxTextBytes)
    {
        report(JsonParseResult::TooLarge);
        return nullptr;
    }
    if (NestingDepth(text) > kJsonMaxDepth)
    {
        report(JsonParseResult::TooDeep);
        return nullptr;
    }
    // A copy ends with a zero, which cJSON needs to see that nothing follows
    // the value; an embedded zero ends the value early and is refused.
    const std::string copy(text);
    const char* end = nullptr;
    cJSON* item = cJSON_ParseWithLengthOpts(copy.c_str(), copy.size() + 1, &end, 1);
    if (item == nullptr || end != copy.c_str() + copy.size())
    {
        cJSON_Delete(item);
        report(JsonParseResult::Malformed);
        return nullptr;
    }
    report(JsonParseResult::Ok);
    return item;
}

std::string PrintJson(const cJSON* item)
{
    if (item == nullptr)
        return std::string();
    char* printed = cJSON_PrintUnformatted(item);
    if (printed == nullptr)
        return std::string();
    std::string text(printed);
    cJSON_free(printed);
    return text;
}
