#include <basekit/CStringHelpers.h>
#include <basekit/StringList.h>
#include <cctype>
#include <core/sidefiles/CodeRecord.h>
#include <cstdio>
#include <fstream>
#include <new>
#include <platform/Files.h>

namespace
{
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string Folder(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}
} // namespace

CodeRecord* CodeRecord::Create(const double values[4], int32_t flagWord, void* pointer)
{
    auto* record = new (std::nothrow) CodeRecord;
    if (!record)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        record->values[i] = values ? values[i] : 0.0;
    record->flagWord = flagWord;
    if (flagWord)
        record->pointer = pointer;
    return record;
}

int32_t CodeRecord::Fill(CodeRecord*& record, const char* code, const char* description, const char* extra,
                         const char* text1, const char* text2, int32_t kind)
{
    if (!record)
        return 0;
    try
    {
        record->code = code ? code : "";
        record->description = description && *description ? description : record->code;
        record->text1 = text1 ? text1 : "";
        record->text2 = text2 ? text2 : "";
        std::string rest = extra ? extra : "";
        if (rest.size() > 3 && rest[0] == '[' && rest.size() >= 5 && rest[4] == ']')
        {
            // "[007]" is 7, "[012]" is 12, "[123]" is 123.
            const std::string digits = rest[1] == '0' && rest[2] == '0' ? rest.substr(3, 1)
                                       : rest[1] == '0'                 ? rest.substr(2, 2)
                                                                        : rest.substr(1, 3);
            double value = 0;
            if (IsStringNumerical(digits.c_str(), &value, 0) == 2)
            {
                record->number = static_cast<int32_t>(value);
                rest.erase(0, 5);
            }
        }
        record->extra = rest;
        record->kind = kind;
    }
    catch (const std::bad_alloc&)
    {
        Free(record, true);
        record = nullptr;
        return 0;
    }
    return 1;
}

void CodeRecord::Free(CodeRecord* record, bool freeSecondList)
{
    // The record owns copies of all its texts and lists, so the second list goes with it either way.
    (void)freeSecondList;
    delete record;
}

void CodeRecord::MarkNumeric()
{
    double value = 0;
    if (IsStringNumerical(code.c_str(), &value, 0) == 2)
        numeric = 1;
}

bool CodeRecord::IsActiveForMode(const CodeRecord* record, int32_t mode)
{
    if (!record || record->state == 0 || record->kind == 0)
        return false;
    if (record->flagWord && mode != 1)
        return (record->kind == 1 && mode != 0) || record->kind == 2 || record->kind == 3;
    return record->kind == 1 || record->kind == 3;
}

int32_t ParseCodeListLine(const std::string& line, std::string fields[5], std::string* layer)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 5)
    {
        const size_t tab = line.find('\t', start);
        parts.push_back(Trim(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    for (int i = 0; i < 5; ++i)
        fields[i] = i < static_cast<int>(parts.size()) ? parts[i] : std::string();
    if (fields[1].empty())
        return 0;
    for (char& c : fields[0])
        if (c == ',')
            c = ' ';
    for (char& c : fields[1])
        c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (fields[0].empty())
        fields[0] = fields[1];
    if (layer)
    {
        *layer = fields[1];
        ReplaceNonNameCharacters(*layer, layer->size(), '_');
    }
    for (char& c : fields[4])
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return static_cast<int32_t>(parts.size());
}

void ReplaceCharacters(uint32_t kinds, std::string& text, size_t count, char replacement)
{
    const std::pair<uint32_t, char> table[] = {
        {ReplaceMinus, '-'},  {ReplaceComma, ','}, {ReplaceBlank, ' '},     {ReplaceAt, '@'},
        {ReplaceDollar, '$'}, {ReplaceBar, '|'},   {ReplaceBackslash, '\\'}};
    for (size_t i = 0; i < count && i < text.size(); ++i)
        for (const auto& [kind, c] : table)
            if ((kinds & kind) && text[i] == c)
                text[i] = replacement;
}

void ReplaceNonNameCharacters(std::string& text, size_t count, char replacement)
{
    for (size_t i = 0; i < count && i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '$' && c != '_' && c != '-')
            text[i] = replacement;
    }
}

int32_t LineworkSpecialCode(const char* code, bool includeWalls)
{
    if (!code)
        return 0;
    if (stricmp(code, "+OH(1)") == 0)
        return 1;
    if (stricmp(code, "+OH(2)") == 0)
        return 2;
    if (includeWalls)
        for (const char* wall : {"BLW(1)", "BRW(1)", "FLW(1)", "FRW(1)", "MLW(1)", "MRW(1)"})
            if (stricmp(code, wall) == 0)
                return 3;
    return 0;
}

bool DefaultNotesFile(const std::string& folder, bool write, std::string& text, size_t size)
{
    const std::string path = Folder(folder) + "defnotes.dn";
    if (write)
    {
        if (text.empty())
            return true;
        return Files::ReplaceFileContents(path, text);
    }
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string piece = text.empty() ? line : "\\r\\n" + line;
        if (size > 0 && text.size() + piece.size() >= size)
            break;
        text += piece;
    }
    return true;
}

bool WriteOffsetStakeDescriptions(const std::string& folder,
                                  const std::vector<std::pair<std::string, std::string>>& descriptions)
{
    return Files::ReplaceFile(Folder(folder) + "offstkdsc.txt",
                              [&](FILE* f)
                              {
                                  for (const auto& [first, second] : descriptions)
                                  {
                                      // A description cannot split its line or add one: the first text holds
                                      // no comma.
                                      std::string a = first, b = second;
                                      for (char& c : a)
                                          if (c == ',' || c == '\n' || c == '\r')
                                              c = ' ';
                                      for (char& c : b)
                                          if (c == '\n' || c == '\r')
                                              c = ' ';
                                      if (!a.empty() && std::fprintf(f, "%s,%s\n", a.c_str(), b.c_str()) < 0)
                                          return false;
                                  }
                                  return true;
                              });
}
