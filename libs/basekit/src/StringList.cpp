#include <basekit/StringList.h>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <platform/DebugOutput.h>

// ---- StringList -------------------------------------------------------------------

StringList::StringList() {}

StringList::StringList(const String& text, wchar_t separator)
{
    // Fields between single separators: an empty text has one empty field and
    // a text ending in the separator an empty last field.
    unsigned start = 0;
    for (;;)
    {
        unsigned next = String::npos;
        push_back(text.Token(start, separator, next));
        if (next == String::npos)
            break;
        start = next + 1;
    }
}

StringList::StringList(const StringList& other) : std::list<String>(other) {}

StringList::StringList(const std::list<String>& other) : std::list<String>(other) {}

StringList::~StringList() {}

StringList& StringList::operator=(const StringList& other)
{
    if (this != &other)
        std::list<String>::operator=(other);
    return *this;
}

StringList& StringList::operator=(const std::list<String>& other)
{
    if (static_cast<const std::list<String>*>(this) != &other)
        std::list<String>::operator=(other);
    return *this;
}

String StringList::MakeString(wchar_t separator) const
{
    String result;
    bool first = true;
    for (const String& s : *this)
    {
        if (!first)
            result.Append(separator);
        result.Append(s);
        first = false;
    }
    return result;
}

unsigned StringList::FindIndex(const wchar_t* text) const
{
    if (!text)
        return npos;
    unsigned index = 0;
    for (const String& s : *this)
    {
        if (s.IsSame(text))
            return index;
        ++index;
    }
    return npos;
}

unsigned StringList::FindIndex(const String& text) const
{
    return FindIndex(text.c_str());
}

bool StringList::GetString(unsigned index, String& out) const
{
    if (index == npos || index >= size())
        return false;
    auto it = begin();
    std::advance(it, index);
    out = *it;
    return true;
}

bool StringList::Contains(const wchar_t* text) const
{
    return FindIndex(text) != npos;
}

bool StringList::Contains(const String& text) const
{
    return FindIndex(text) != npos;
}

void StringList::RemoveStrings(const StringList& other)
{
    // Removing a list from itself must not walk the elements being erased.
    const StringList* source = &other;
    StringList copy;
    if (source == this)
    {
        copy = other;
        source = &copy;
    }
    for (const String& s : *source)
    {
        if (empty())
            break;
        remove_if([&s](const String& e) { return e.IsSame(s); });
    }
}

// ---- InputByLine ------------------------------------------------------------------

InputByLine::InputByLine(wchar_t separator) : m_separator(separator) {}

InputByLine::InputByLine(const InputByLine& other) : String(other), m_separator(other.m_separator) {}

InputByLine& InputByLine::operator=(const InputByLine& other)
{
    if (this != &other)
    {
        String::operator=(other);
        m_separator = other.m_separator;
    }
    return *this;
}

InputByLine::~InputByLine() {}

// ---- Fields and texts ---------------------------------------------------------------

unsigned GetField(const String& text, wchar_t separator, unsigned index, String& field)
{
    field.Clear();
    unsigned start = 0;
    unsigned n = 0;
    for (;;)
    {
        unsigned pos = String::npos;
        field = text.Token(start, separator, pos);
        ++n;
        if (pos == String::npos)
            break;
        start = pos + 1;
        if (n > index)
            break;
    }
    if (n - 1 != index)
    {
        field.Clear();
        return String::npos;
    }
    if (index == 0 && text.Find(separator) == String::npos)
        return 0;
    return start;
}

String ReplaceSpecial(const wchar_t* text)
{
    static const struct
    {
        const wchar_t* entity;
        const wchar_t* replacement;
    } kEntities[] = {
        {L"&bell;", L"\x0007"},  {L"&back;", L"\x0008"}, {L"&form;", L"\x000C"}, {L"&new;", L"\x000A"},
        {L"&ret;", L"\x000D"},   {L"&tab;", L"\x0009"},  {L"&vtab;", L"\x000B"}, {L"&quote;", L"\""},
        {L"&amp;", L"&&"},       {L"&apos;", L"'"},      {L"&lt;", L"<"},        {L"&gt;", L">"},
        {L"&tilde;", L"~"},      {L"&per;", L"%"},       {L"&deg;", L"\x00B0"},  {L"&copy;", L"\x00A9"},
        {L"&trade;", L"\x2122"}, {L"&reg;", L"\x00AE"},
    };
    String result(text);
    for (const auto& e : kEntities)
        result.Replace(e.entity, e.replacement, true);
    return result;
}

String GetTranslation(const wchar_t* text)
{
    return ReplaceSpecial(text);
}

String GetTranslation(const wchar_t* text, const wchar_t*, unsigned)
{
    return ReplaceSpecial(text);
}

String MakeLegalFilename(const String& name)
{
    String result(name);
    for (wchar_t c : {L'<', L'>', L':', L'"', L'/', L'\\', L'|', L'?', L'*'})
        result.Replace(c, L'_');
    return result;
}

String libsymbol(const wchar_t* name)
{
    return String(name);
}

void LogDebug(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    String line = String::Formatv(format, args);
    va_end(args);
    line.TrimRight();
    line.Append(L'\n');
    OutputDebugText(line.c_str());
}

bool GetLastOSErrorString(String& text, unsigned long* code)
{
    int error = errno;
    if (code)
        *code = static_cast<unsigned long>(error);
    text.Clear();
    const char* message = strerrordesc_np(error);
    if (!message || !*message)
        return false;
    text.AssignUTF8(message);
    return !text.IsEmpty();
}

void EncodeDecodeCde(String& text, int encode)
{
    if (encode != 0)
    {
        if (text.Contains(L'.'))
            text.Replace(L'.', L'^');
    }
    else if (text.Contains(L'^'))
        text.Replace(L'^', L'.');
}
