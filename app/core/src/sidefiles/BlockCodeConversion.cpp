#include <basekit/CStringHelpers.h>
#include <core/sidefiles/BlockCodeConversion.h>
#include <cstdio>

namespace
{
struct SpecialCode
{
    const char* search;
    long code;
    const char* replacement;
    int32_t mode;
    int flag;
};

// In the order of testing: longer codes come before the codes they contain.
constexpr SpecialCode kCodes[] = {
    {"+OH(1)", 21, "/+OH(1)", 0, 0}, {"-OH(1)", 19, "/-OH(1)", 0, 1}, {"BRW", 8, "BRW", 0, 2},
    {"BLW", 7, "BLW", 0, 3},         {"FRW", 18, "FRW", 0, 4},        {"FLW", 17, "FLW", 0, 5},
    {"-OH(2)", 20, "-OH(2)", 0, 6},  {"-OL(1)", 21, "-OL(1)", 0, 0},  {"-OL(2)", 22, "-OL(2)", 0, 7},
    {"+OH(2)", 27, "+OH(2)", 0, 8},  {"+OL(1)", 28, "+OL(1)", 0, 9},  {"+OL(2)", 29, "+OL(2)", 0, 10},
    {"-WP(1)", 23, "-BW", 0, 11},    {"-WP(2)", 24, "-FW", 0, 12},    {"OL(1)", 1, "OL(1)", 0, 13},
    {"OL(2)", 2, "OL(2)", 0, 14},    {"OW(1)", 3, "OW(1)", 0, 15},    {"OW(2)", 4, "OW(2)", 0, 16},
    {"OF(1)", 15, "OF(1)", 0, 17},   {"OF(2)", 16, "OF(2)", 0, 18},   {"-DR", 25, "-DR", 0, 19},
    {"DH(1)", 11, "LD", 0, 20},      {"DH(2)", 12, "RD", 0, 21},      {"DH(3)", 12, "RD", 0, 22},
    {"-TP", 27, "+OH(2)", 1, 23},    {"-LF", 26, "+OH(1)", 2, 24},
};
constexpr size_t kLineLimit = 1023;
} // namespace

int32_t RewriteCodeText(long number, std::string& text, const char* pattern, const char* replacement,
                        int32_t mode)
{
    const size_t at = text.find(pattern);
    if (at == std::string::npos)
        return 0;
    std::string tail;
    if (stricmp(pattern, replacement) == 0)
        tail = text;
    else
    {
        tail = text.substr(0, at);
        if (mode == 2)
            tail = "0,0,";
        else if (mode != 0)
            tail += ",";
        tail += replacement;
    }
    char head[32];
    std::snprintf(head, sizeof head, "%ld,", number);
    text = head + tail;
    return 1;
}

int32_t ConvertBlockSpecialCode(BlockSpecialCodeFlags& flags, std::string& line)
{
    if (line.size() > kLineLimit)
        line.resize(kLineLimit);
    for (const SpecialCode& c : kCodes)
    {
        if (flags.done[c.flag] || line.find(c.search) == std::string::npos)
            continue;
        RewriteCodeText(c.code, line, c.search, c.replacement, c.mode);
        flags.done[c.flag] = 1;
        return 1;
    }
    return 0;
}
