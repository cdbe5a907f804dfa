#include <algorithm>
#include <cctype>
#include <core/codes/FeatureCodeServices.h>
#include <core/sidefiles/FldCodeList.h>
#include <core/util/BufferedTextFile.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <platform/Files.h>
#include <strings.h>
#include <vector>

namespace
{
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Attribute names become file names later: no separators, wildcards or control characters.
std::string SafeNamePart(std::string s)
{
    for (char& c : s)
        if (std::strchr(".\\/:*?\"<>|,", c) || static_cast<unsigned char>(c) < 32)
            c = '_';
    return s;
}

// A text placed in a comma-separated code line must not add fields to it.
std::string NoCommas(std::string s, char with)
{
    std::replace(s.begin(), s.end(), ',', with);
    return s;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return fields;
        start = at + 1;
    }
}

// The code line of one record, or "" when the record has no code.
std::string CodeLine(const std::string& line, const std::string& category, std::string& layerOut,
                     std::string& codeOut)
{
    const char separator = line.find('|') != std::string::npos ? '|' : ',';
    const std::vector<std::string> f = Split(line, separator);
    auto field = [&](size_t n) { return n >= 1 && n <= f.size() ? f[n - 1] : std::string(); };
    const std::string code = NoCommas(field(1), '_');
    if (Trim(code).empty())
        return std::string();
    std::string description = NoCommas(Trim(field(2)), ' ');
    if (description.empty())
        description = code;
    const std::string layer = NoCommas(Trim(field(5)), '_');
    const long kind = std::strtol(field(6).c_str(), nullptr, 10);
    const long colour = std::strtol(field(18).c_str(), nullptr, 10);

    // After field 18: two blocks each ended by "|END", seven unused fields, then the attributes.
    std::string pointAttr, lineAttr12, lineAttr37;
    size_t pos = 0;
    size_t fieldsSeen = 0;
    for (; pos < line.size() && fieldsSeen < 18; ++pos)
        if (line[pos] == separator)
            ++fieldsSeen;
    if (fieldsSeen == 18)
    {
        size_t end = line.find("|END", pos);
        if (end != std::string::npos)
            end = line.find("|END", end + 4);
        if (end != std::string::npos)
        {
            std::vector<std::string> rest = Split(line.substr(end + 4), separator);
            // rest[0] is what follows "|END" before the next separator.
            auto after = [&](size_t n)
            { return n < rest.size() ? SafeNamePart(Trim(rest[n])) : std::string(); };
            pointAttr = after(8);
            lineAttr12 = after(9);
            lineAttr37 = after(10);
        }
    }
    std::string reference;
    auto lineReference = [&](const std::string& lineAttr)
    {
        if (!pointAttr.empty() && !lineAttr.empty())
            return "$" + pointAttr + "|" + lineAttr;
        if (!lineAttr.empty())
            return "$|" + lineAttr;
        if (!pointAttr.empty())
            return "$" + pointAttr + "|";
        return std::string();
    };
    const char* flags = nullptr;
    if (kind == 0)
    {
        flags = "N, N";
        if (!pointAttr.empty())
            reference = "$" + pointAttr + "|";
    }
    else if (kind == 1 || kind == 2)
    {
        flags = "Y, N";
        reference = lineReference(lineAttr12);
    }
    else if (kind == 3 || kind == 7)
    {
        flags = "Y, Y";
        reference = lineReference(lineAttr37);
    }
    else
        return std::string(); // a kind without a defined code line form
    std::string out;
    if (!category.empty())
        out += "$" + category + ", ";
    out += code + ", ";
    if (!reference.empty())
        out += reference + ", ";
    out += std::string(flags) + ", " + layer;
    if (colour >= 1 && colour <= 255)
        out += ", " + std::to_string(colour);
    out += ", " + description;
    layerOut = layer;
    codeOut = code;
    return out;
}
} // namespace

int32_t ConvertFldCodeList(const String& source, const String& output,
                           std::map<std::string, std::string>* layerIndex, bool noWrite)
{
    BufferedTextFile in;
    if (in.Open(source.c_utf8_str(), true, 1, false) != 1)
        return 1;
    std::vector<std::string> lines;
    std::string category;
    char buffer[1024];
    for (;;)
    {
        char* holder = nullptr;
        int holderSize = 0;
        const int r = in.ReadLine(buffer, sizeof buffer, true, &holder, &holderSize);
        std::string line = r == -2 ? (holder ? std::string(holder) : std::string()) : std::string(buffer);
        std::free(holder);
        if (r == -1 && line.empty())
            break;
        if (r == -2 && line.empty())
        {
            in.Close();
            return 3;
        }
        if (!line.empty() && line[0] == '@')
        {
            const char separator = line.find('|') != std::string::npos ? '|' : ',';
            const std::vector<std::string> f = Split(line, separator);
            if (f.size() >= 3)
                category = NoCommas(Trim(f[1]), '_');
        }
        else if (!line.empty() && line[0] != '#')
        {
            std::string layer, code;
            const std::string out = CodeLine(line, category, layer, code);
            if (!out.empty())
            {
                if (layerIndex)
                {
                    if (!layer.empty())
                        (*layerIndex)[Upper(layer)] = Upper(code);
                }
                else
                    lines.push_back(out);
            }
        }
        if (r == -1)
            break;
    }
    in.Close();
    if (layerIndex || noWrite)
        return 0;
    bool writeFailed = false;
    const bool ok =
        Files::ReplaceFile(output.c_utf8_str(),
                           [&](FILE* f)
                           {
                               for (const std::string& l : lines)
                                   if (std::fputs(l.c_str(), f) == EOF || std::fputc('\n', f) == EOF)
                                   {
                                       writeFailed = true;
                                       return false;
                                   }
                               return true;
                           });
    if (ok)
        return 0;
    return writeFailed ? 4 : 2;
}

namespace
{
bool EqualsNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The five trimmed fields of a tab-separated line; false when it has fewer.
bool TabFields(const std::string& line, std::string fields[5])
{
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 5)
        return false;
    for (int i = 0; i < 5; ++i)
        fields[i] = Trim(f[static_cast<size_t>(i)]);
    return true;
}
} // namespace

int32_t ConvertTextCodeList(const String& source, const String& output,
                            std::map<std::string, std::string>* attributeIndex, int32_t codeMode)
{
    BufferedTextFile in;
    if (in.Open(source.c_utf8_str(), true, 1, false) != 1)
        return 1;
    std::vector<std::string> lines;
    std::map<std::string, std::string> index;
    bool headerSeen = false;
    char buffer[1024];
    for (;;)
    {
        char* holder = nullptr;
        int holderSize = 0;
        const int r = in.ReadLine(buffer, sizeof buffer, true, &holder, &holderSize);
        std::string line = r == -2 ? (holder ? std::string(holder) : std::string()) : std::string(buffer);
        std::free(holder);
        if (r == -1 && line.empty())
            break;
        if (r == -2 && line.empty())
        {
            in.Close();
            return 3;
        }
        std::string f[5];
        if (TabFields(line, f))
        {
            if (!headerSeen)
            {
                headerSeen = EqualsNoCase(f[0], "DESCRIPTION") && EqualsNoCase(f[1], "CODE") &&
                             EqualsNoCase(f[2], "PLOT") && EqualsNoCase(f[3], "DNC") &&
                             EqualsNoCase(f[4], "ATTRIBUTE");
            }
            else if (!f[1].empty())
            {
                // Texts placed in the comma-separated code line must not add fields to it.
                std::string description = NoCommas(f[0], ' ');
                std::string code = NoCommas(Upper(f[1]), '_');
                std::string layer = code;
                for (char& c : layer)
                    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '$' && c != '_' && c != '-')
                        c = '_';
                std::replace(code.begin(), code.end(), ' ', '_');
                const std::string attribute = SafeNamePart(Upper(f[4]));
                int32_t check = CheckFeatureCode(code, codeMode);
                if (check != 0 && check != kFeatureCodeCheckUnavailable)
                {
                    RepairFeatureCode(code);
                    check = CheckFeatureCode(code, codeMode);
                }
                if (check == kFeatureCodeCheckUnavailable)
                {
                    in.Close();
                    return kCodeListNotChecked;
                }
                if (check == 0)
                {
                    const bool lineCode = EqualsNoCase(f[2], "Line");
                    const char second = lineCode && EqualsNoCase(f[3], "DNC") ? 'N' : 'Y';
                    std::string out;
                    if (!attribute.empty())
                        out = code +
                              (lineCode ? ", $\\|" + attribute + ", Y, " : ", $" + attribute + "|\\, N, ") +
                              second + ", " + layer;
                    else
                        out = code + ", " + (lineCode ? 'Y' : 'N') + ", " + second + ", " + layer;
                    if (!description.empty())
                        out += ", " + description;
                    lines.push_back(out);
                    if (!attribute.empty() && index.find(attribute) == index.end())
                        index[attribute] = (lineCode ? "1" : "0") + layer;
                }
            }
        }
        if (r == -1)
            break;
    }
    in.Close();
    bool writeFailed = false;
    const bool ok =
        Files::ReplaceFile(output.c_utf8_str(),
                           [&](FILE* f)
                           {
                               for (const std::string& l : lines)
                                   if (std::fputs(l.c_str(), f) == EOF || std::fputc('\n', f) == EOF)
                                   {
                                       writeFailed = true;
                                       return false;
                                   }
                               return true;
                           });
    if (!ok)
        return writeFailed ? 4 : 2;
    if (attributeIndex != nullptr)
        attributeIndex->insert(index.begin(), index.end());
    return 0;
}
