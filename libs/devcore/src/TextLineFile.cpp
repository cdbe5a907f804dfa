#include "TextLineFile.h"

#include <cwchar>
#include <platform/Files.h>
#include <string_view>

bool TextLineFile::ReadLine(FILE* file, String& line)
{
    line.Clear();
    if (file == nullptr)
        return false;
    std::string bytes;
    unsigned characters = 0;
    bool any = false;
    for (;;)
    {
        int c = std::fgetc(file);
        if (c == EOF)
            break;
        // A byte that starts a character; continuation bytes of UTF-8 do not.
        bool const starts = (c & 0xC0) != 0x80;
        if (starts && characters == kMaxLineCharacters)
        {
            std::ungetc(c, file);
            break;
        }
        any = true;
        if (starts)
            ++characters;
        bytes.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    if (!any)
        return false;
    // A UTF-8 byte order mark at the start of a file is not part of the text.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    // A zero byte would end the text early; it cannot be part of a valid line.
    for (char& b : bytes)
        if (b == '\0')
            b = ' ';
    line = FromFileText(bytes.c_str());
    return true;
}

void TextLineFile::WriteLine(FILE* file, const String& text)
{
    if (file == nullptr)
        return;
    std::fputs(text.c_utf8_str(), file);
    std::fputc('\n', file);
}

bool TextLineFile::ValueAfterKey(const String& line, const wchar_t* key, String& value)
{
    unsigned const at = line.Find(key);
    if (at == String::npos)
        return false;
    value = line.Mid(at + static_cast<unsigned>(std::wcslen(key)));
    value.Trim();
    return true;
}

String TextLineFile::WithoutLineEnd(const String& line)
{
    String text(line);
    while (!text.IsEmpty() && (text[text.Length() - 1] == L'\n' || text[text.Length() - 1] == L'\r'))
        text.TruncateAt(text.Length() - 1);
    return text;
}

String TextLineFile::FromFileText(const char* text)
{
    String result;
    if (text == nullptr)
        return result;
    if (!result.AssignUTF8(text))
        result.Assign(text);
    return result;
}

std::string TextLineFile::SystemPath(const String& path)
{
    return Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()));
}

ReplacingFile::ReplacingFile(const String& target) : m_target(TextLineFile::SystemPath(target)) {}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

FILE* ReplacingFile::Open()
{
    Discard();
    if (!Files::CreateTempBeside(m_target, m_temp))
    {
        m_temp.clear();
        return nullptr;
    }
    m_file = Files::Open(m_temp, "wb");
    if (m_file == nullptr)
        Discard();
    return m_file;
}

bool ReplacingFile::Commit()
{
    if (m_file == nullptr)
        return false;
    bool ok = std::ferror(m_file) == 0 && Files::Flush(m_file);
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    if (ok)
        ok = Files::CommitReplace(m_temp, m_target);
    if (ok)
        m_temp.clear();
    else
        Discard();
    return ok;
}

void ReplacingFile::Discard()
{
    if (m_file != nullptr)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty())
    {
        Files::RemoveFile(m_temp);
        m_temp.clear();
    }
}

ErrorID TextLineFile::ReadBracketedLine(FILE* file, const wchar_t* what, String& inside, String& after)
{
    String line;
    if (!ReadLine(file, line))
        return ErrorString(482);
    unsigned const open = line.Find(L'[');
    if (open == String::npos)
    {
        ErrorString(127, WithoutLineEnd(line));
        return ErrorString(484, L"[");
    }
    unsigned const close = line.Find(L']', open + 1);
    if (close == String::npos)
    {
        ErrorString(127, what);
        return ErrorString(484, L"]");
    }
    inside = line.Mid(open + 1, close - open - 1);
    after = line.Mid(close + 1);
    return 0;
}

ErrorID TextLineFile::ReadKeyedLine(FILE* file, const wchar_t* key, String& value)
{
    String line;
    if (!ReadLine(file, line))
        ErrorString(482);
    else if (ValueAfterKey(line, key, value))
        return 0;
    else
        ErrorString(127, WithoutLineEnd(line));
    return ErrorString(484, key);
}
