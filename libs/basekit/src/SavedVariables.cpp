#include <algorithm>
#include <basekit/BufferSearch.h>
#include <basekit/SavedVariables.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <platform/Files.h>
#include <string>

namespace
{

constexpr int kShortLine = 64;
constexpr int kLongLine = 512;
// ReadAll reads at most this many bytes of a line at a time.
constexpr int kReadBuffer = 512;

// Error codes of the saved-variable files.
constexpr ErrorID kErrFileSize = 23;
constexpr ErrorID kErrWriteFailed = 24;
constexpr ErrorID kErrOpenFailed = 25;

// Copies text into buf of size bytes, cut to fit and always terminated.
void CopyCut(char* buf, unsigned int size, const char* text)
{
    if (!buf || size == 0)
        return;
    size_t n = std::min<size_t>(std::strlen(text ? text : ""), size - 1);
    if (n)
        std::memcpy(buf, text, n);
    buf[n] = 0;
}

// The standard library's leading-integer parse, without its undefined result
// on overflow.
long LeadingLong(const char* text)
{
    errno = 0;
    return std::strtol(text ? text : "", nullptr, 10);
}

int LeadingInt(const char* text)
{
    long v = LeadingLong(text);
    return int(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

std::string SystemPath(const String& path)
{
    return Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()));
}

} // namespace

// ---------------------------------------------------------------------------
// SavedVariable

SavedVariable::SavedVariable(SavedVariables* owner, const char* name)
    : m_owner(owner), m_name(name ? name : "")
{
    if (m_owner)
        m_owner->Register(this);
}

SavedVariable::~SavedVariable() = default;

ErrorID SavedVariable::Write()
{
    if (!m_owner)
        return ErrorString(kErrOpenFailed, String(m_name));
    return m_owner->Write(nullptr, this, -1);
}

SavedShortVariable::SavedShortVariable(SavedVariables* owner, const char* name) : SavedVariable(owner, name)
{
    m_lineLength = kShortLine;
}

SavedLongVariable::SavedLongVariable(SavedVariables* owner, const char* name) : SavedVariable(owner, name)
{
    m_lineLength = kLongLine;
}

// ---------------------------------------------------------------------------
// Value kinds

SavedBool::SavedBool(SavedVariables* owner, const char* name, int initial)
    : SavedShortVariable(owner, name), m_value(initial == 1)
{
}

SavedBool::SavedBool(SavedVariables* owner, const char* name, bool initial)
    : SavedShortVariable(owner, name), m_value(initial)
{
}

SavedBool& SavedBool::operator=(const bool& value)
{
    if (value != m_value)
    {
        m_value = value;
        SetChanged();
    }
    return *this;
}

SavedBool& SavedBool::operator=(const int& value)
{
    return *this = (value == 1);
}

void SavedBool::GetValueText(char* buf, unsigned int size) const
{
    CopyCut(buf, size, m_value ? "1" : "0");
}

bool SavedBool::SetValueText(const char* text)
{
    m_value = LeadingLong(text) > 0;
    return true;
}

SavedInteger::SavedInteger(SavedVariables* owner, const char* name, int initial)
    : SavedShortVariable(owner, name), m_value(initial)
{
}

SavedInteger& SavedInteger::operator=(const int& value)
{
    if (value != m_value)
    {
        m_value = value;
        SetChanged();
    }
    return *this;
}

void SavedInteger::GetValueText(char* buf, unsigned int size) const
{
    if (buf && size)
        std::snprintf(buf, size, "%d", int(m_value));
}

bool SavedInteger::SetValueText(const char* text)
{
    m_value = LeadingInt(text);
    return true;
}

SavedLong::SavedLong(SavedVariables* owner, const char* name, long initial)
    : SavedShortVariable(owner, name), m_value(initial)
{
}

SavedLong& SavedLong::operator=(const long& value)
{
    if (value != m_value)
    {
        m_value = value;
        SetChanged();
    }
    return *this;
}

void SavedLong::GetValueText(char* buf, unsigned int size) const
{
    if (buf && size)
        std::snprintf(buf, size, "%li", m_value);
}

bool SavedLong::SetValueText(const char* text)
{
    m_value = LeadingLong(text);
    return true;
}

SavedDouble::SavedDouble(SavedVariables* owner, const char* name, double initial)
    : SavedShortVariable(owner, name), m_value(initial)
{
}

SavedDouble& SavedDouble::operator=(const double& value)
{
    if (!(value == m_value))
    {
        m_value = value;
        SetChanged();
    }
    return *this;
}

void SavedDouble::GetValueText(char* buf, unsigned int size) const
{
    if (!buf || !size)
        return;
    int n = std::snprintf(buf, size, "%.15lf", m_value);
    // A value too large for its fixed-point text would come back with digits
    // missing; the exponent form keeps it whole where that fits.
    if (n < 0 || unsigned(n) >= size)
    {
        char exact[40];
        int m = std::snprintf(exact, sizeof exact, "%.17g", m_value);
        if (m > 0 && unsigned(m) < size)
            std::memcpy(buf, exact, size_t(m) + 1);
    }
}

bool SavedDouble::SetValueText(const char* text)
{
    m_value = std::strtod(text ? text : "", nullptr);
    return true;
}

SavedText::SavedText(const char* initial)
{
    Set(initial);
}

SavedText::~SavedText()
{
    delete[] m_text;
}

bool SavedText::Set(const char* text)
{
    if (!text)
        text = "";
    if (m_text && std::strcmp(m_text, text) == 0)
        return false;
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    delete[] m_text;
    m_text = copy;
    return true;
}

void SavedText::Value(char* buf, unsigned int size) const
{
    CopyCut(buf, size, m_text);
}

SavedShortString::SavedShortString(SavedVariables* owner, const char* name, const char* initial)
    : SavedShortVariable(owner, name), m_text(initial)
{
}

SavedShortString& SavedShortString::operator=(const char* value)
{
    if (m_text.Set(value))
        SetChanged();
    return *this;
}

SavedShortString& SavedShortString::operator=(const String& value)
{
    return *this = value.c_char_str();
}

void SavedShortString::GetValueText(char* buf, unsigned int size) const
{
    m_text.Value(buf, size);
}

bool SavedShortString::SetValueText(const char* text)
{
    m_text.Set(text);
    return true;
}

SavedLongString::SavedLongString(SavedVariables* owner, const char* name, const char* initial)
    : SavedLongVariable(owner, name), m_text(initial)
{
}

SavedLongString& SavedLongString::operator=(const char* value)
{
    if (m_text.Set(value))
        SetChanged();
    return *this;
}

SavedLongString& SavedLongString::operator=(const String& value)
{
    return *this = value.c_char_str();
}

void SavedLongString::GetValueText(char* buf, unsigned int size) const
{
    m_text.Value(buf, size);
}

bool SavedLongString::SetValueText(const char* text)
{
    m_text.Set(text);
    return true;
}

SavedLongTString::SavedLongTString(SavedVariables* owner, const char* name, const wchar_t* initial)
    : SavedLongVariable(owner, name)
{
    Set(initial);
}

SavedLongTString::~SavedLongTString()
{
    delete[] m_text;
}

bool SavedLongTString::Set(const wchar_t* text)
{
    if (!text)
        text = L"";
    if (m_text && std::wcscmp(m_text, text) == 0)
        return false;
    size_t n = std::wcslen(text);
    wchar_t* copy = new wchar_t[n + 1];
    std::wmemcpy(copy, text, n + 1);
    delete[] m_text;
    m_text = copy;
    return true;
}

SavedLongTString& SavedLongTString::operator=(const wchar_t* value)
{
    if (Set(value))
        SetChanged();
    return *this;
}

SavedLongTString& SavedLongTString::operator=(const String& value)
{
    return *this = value.c_str();
}

void SavedLongTString::GetValueText(char* buf, unsigned int size) const
{
    String text(m_text);
    CopyCut(buf, size, text.c_char_str());
}

bool SavedLongTString::SetValueText(const char* text)
{
    String wide(text ? text : "");
    Set(wide.c_str());
    return true;
}

// ---------------------------------------------------------------------------
// SavedVariables

SavedVariables::SavedVariables() = default;

SavedVariables::~SavedVariables() = default;

void SavedVariables::Initialize()
{
    m_numShort = 0;
    m_numLong = 0;
    for (SavedVariable* v : m_variables)
        (v->IsShort() ? m_numShort : m_numLong)++;
}

void SavedVariables::Add(SavedVariable* v)
{
    if (!v)
        return;
    (v->IsShort() ? m_numShort : m_numLong)++;
    m_variables.push_back(v);
}

int SavedVariables::FindIndex(SavedVariable* v) const
{
    auto it = std::find(m_variables.begin(), m_variables.end(), v);
    return it == m_variables.end() ? -1 : int(it - m_variables.begin());
}

SavedVariable* SavedVariables::Find(const char* name) const
{
    if (!name)
        return nullptr;
    for (SavedVariable* v : m_variables)
        if (std::strcmp(v->GetName(), name) == 0)
            return v;
    return nullptr;
}

long SavedVariables::FileOffsetFromIndex(int index) const
{
    if (index < 0)
        return -1;
    if (index <= m_numShort)
        return long(index) * kShortLine;
    return long(m_numShort) * kShortLine + long(index - m_numShort) * kLongLine;
}

long SavedVariables::ExpectedFileSize() const
{
    return long(m_numShort) * kShortLine + long(m_numLong) * kLongLine;
}

bool SavedVariables::VerifyFileIntegrity(FILE* file) const
{
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        return false;
    return std::ftell(file) == ExpectedFileSize();
}

bool SavedVariables::VerifyFileIntegrity(const char* path) const
{
    if (!path)
        return false;
    FILE* file = Files::Open(path, "rb");
    if (!file)
        return false;
    bool ok = VerifyFileIntegrity(file);
    std::fclose(file);
    return ok;
}

ErrorID SavedVariables::Write(FILE* file, SavedVariable* v, long offset)
{
    if (offset < 0)
        offset = FindFileOffset(v);
    if (offset < 0)
        return ErrorString(kErrOpenFailed, String(v ? v->GetName() : ""));

    const int length = v->LineLength();
    const size_t nameLength = std::strlen(v->GetName());
    // A name that leaves no room for "=", a blank and the line end cannot be
    // written without breaking the fixed line layout.
    if (nameLength + 4 > size_t(length))
        return ErrorString(kErrWriteFailed, String(v->GetName()));

    bool opened = false;
    if (!file)
    {
        file = Files::Open(SystemPath(m_pathName), "r+b");
        if (!file)
            return WriteAll();
        opened = true;
    }
    if (std::fseek(file, offset, SEEK_SET) != 0)
    {
        if (opened)
            std::fclose(file);
        return WriteAll();
    }

    char line[kLongLine];
    std::memset(line, ' ', size_t(length));
    std::memcpy(line, v->GetName(), nameLength);
    line[nameLength] = '=';
    // The value text is made apart and copied without its terminator, so the
    // blanks behind it stay.
    const unsigned room = unsigned(length) - unsigned(nameLength) - 3;
    char value[kLongLine] = {};
    v->GetValueText(value, room);
    value[room - 1] = 0;
    const size_t valueLength = std::strlen(value);
    // A line break inside a value would split the line when read back and let
    // the rest pass for another variable's line.
    std::replace_if(
        value, value + valueLength, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::memcpy(line + nameLength + 1, value, valueLength);
    line[length - 2] = '\r';
    line[length - 1] = '\n';

    size_t written = std::fwrite(line, 1, size_t(length), file);
    // A single line is changed in place; it is forced to the disk before the
    // change counts as saved.
    if (opened && !Files::Flush(file))
        written = 0;
    if (opened && std::fclose(file) != 0)
        written = 0;
    if (written < size_t(length))
        return ErrorString(kErrWriteFailed, m_pathName);
    v->ClearChanged();
    return 0;
}

ErrorID SavedVariables::WriteAll()
{
    // The new content goes to a file beside the old one and replaces it in one
    // step, so a failed or interrupted write leaves the old file whole.
    const std::string path = SystemPath(m_pathName);
    std::string tempPath;
    if (!Files::CreateTempBeside(path, tempPath))
        return ErrorString(kErrOpenFailed, m_pathName);
    FILE* file = Files::Open(tempPath, "wb");
    if (!file)
    {
        Files::RemoveFile(tempPath);
        return ErrorString(kErrOpenFailed, m_pathName);
    }

    std::vector<SavedVariable*> wasChanged;
    for (SavedVariable* v : m_variables)
        if (v->IsChanged())
            wasChanged.push_back(v);

    ErrorID result = 0;
    int line = 0;
    for (bool shortPass : {true, false})
    {
        for (SavedVariable* v : m_variables)
        {
            if (result != 0)
                break;
            if (v->IsShort() != shortPass)
                continue;
            result = Write(file, v, FileOffsetFromIndex(line++));
        }
    }
    bool flushed = Files::Flush(file);
    bool closed = std::fclose(file) == 0;
    if (result == 0 && (!flushed || !closed))
        result = ErrorString(kErrWriteFailed, m_pathName);
    if (result == 0 && !Files::CommitReplace(tempPath, path))
        result = ErrorString(kErrWriteFailed, m_pathName);
    if (result != 0)
    {
        Files::RemoveFile(tempPath);
        // Nothing reached the file, so the values still wait to be written.
        for (SavedVariable* v : wasChanged)
            v->SetChanged();
    }
    return result;
}

ErrorID SavedVariables::WriteChanged()
{
    if (m_variables.empty())
        return 0;
    ErrorID result = 0;
    FILE* file = nullptr;
    std::vector<SavedVariable*> written;
    for (SavedVariable* v : m_variables)
    {
        if (result != 0)
            break;
        if (!v->IsChanged())
            continue;
        if (!file)
        {
            file = Files::Open(SystemPath(m_pathName), "r+b");
            if (!file)
                return ErrorString(kErrOpenFailed, m_pathName);
            if (!VerifyFileIntegrity(file))
            {
                std::fclose(file);
                return WriteAll();
            }
        }
        result = Write(file, v, -1);
        if (result == 0)
            written.push_back(v);
    }
    if (file && std::fclose(file) != 0 && result == 0)
    {
        result = ErrorString(kErrWriteFailed, m_pathName);
        for (SavedVariable* v : written)
            v->SetChanged();
    }
    return result;
}

ErrorID SavedVariables::ReadAll()
{
    FILE* file = Files::Open(SystemPath(m_pathName), "rb");
    if (!file)
        return ErrorString(kErrOpenFailed, m_pathName);

    char line[kReadBuffer];
    while (std::fgets(line, sizeof line, file))
    {
        char* equals = std::strchr(line, '=');
        if (!equals)
            continue;
        *equals = 0;
        char* value = equals + 1;
        TrimTrailingWhitespace(value);
        if (SavedVariable* v = Find(line))
        {
            if (v->SetValueText(value))
                v->ClearChanged();
        }
    }
    bool ok = !std::ferror(file) && VerifyFileIntegrity(file);
    std::fclose(file);
    if (!ok)
        return ErrorString(kErrFileSize, m_pathName);
    return 0;
}
