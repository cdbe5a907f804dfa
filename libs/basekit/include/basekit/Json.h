#pragma once
// JSON texts (RFC 8259) through the cJSON library: the cJSON calls themselves
// (cJSON_Parse, cJSON_Print, cJSON_CreateObject, ...) come with this header,
// and ParseJson reads text from outside the program with limits, so that a
// hostile or broken answer cannot exhaust memory or the stack:
// - a text longer than kJsonMaxTextBytes is refused before it is read;
// - a text nested deeper than kJsonMaxDepth arrays and objects is refused
//   before cJSON sees it (cJSON's own recursion is bounded by that);
// - the whole text must be one value, white space around it allowed.
#include <cjson/cJSON.h>
#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kJsonMaxTextBytes = 64u * 1024u * 1024u;
constexpr int kJsonMaxDepth = 512;

enum class JsonParseResult
{
    Ok,
    TooLarge,
    TooDeep,
    Malformed
};

// The parsed value (the caller frees it with cJSON_Delete), or null with the
// reason in result.
cJSON* ParseJson(std::string_view text, JsonParseResult* result = nullptr);

// The compact text of a value; empty for null or when memory runs out.
std::string PrintJson(const cJSON* item);
