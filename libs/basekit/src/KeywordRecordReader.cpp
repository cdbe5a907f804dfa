#include <basekit/KeywordRecordReader.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

KeywordRecordReader::KeywordRecordReader(char separator, char comment)
    : m_separator(separator), m_comment(comment)
{
}

KeywordRecordReader::~KeywordRecordReader() = default;

void KeywordRecordReader::AddKeyword(const char* keyword, int kind, void* target)
{
    m_entries.emplace_back(keyword, kind, target);
}

void KeywordRecordReader::ClearFoundFlags()
{
    for (AlmanacField& entry : m_entries)
        entry.found = false;
}

const char* KeywordRecordReader::FirstMissingKeyword() const
{
    for (const AlmanacField& entry : m_entries)
        if (!entry.found)
            return entry.key;
    return nullptr;
}

// One line of at most kLineSize - 1 characters; the rest of a longer line is
// read and dropped, so that it never passes for a line of its own.
bool KeywordRecordReader::nextLine(FILE* stream, std::string& line)
{
    if (m_heldLine)
    {
        line = m_held;
        m_heldLine = false;
        return true;
    }
    if (m_atEnd || stream == nullptr)
        return false;
    char buffer[kLineSize];
    if (std::fgets(buffer, sizeof buffer, stream) == nullptr)
    {
        m_atEnd = true;
        return false;
    }
    ++m_lineNumber;
    line.assign(buffer);
    const size_t length = std::strlen(buffer);
    if (length == sizeof buffer - 1 && buffer[length - 1] != '\n')
    {
        int c;
        while ((c = std::fgetc(stream)) != EOF && c != '\n')
        {
        }
    }
    return true;
}

bool KeywordRecordReader::parseValue(AlmanacField& entry, const std::string& value) const
{
    const char* text = value.c_str();
    char* end = nullptr;
    switch (entry.type)
    {
    case AlmanacField::Integer:
    case AlmanacField::Integer2:
    {
        errno = 0;
        long v = std::strtol(text, &end, 10);
        bool ok = end != text && errno != ERANGE && v >= INT32_MIN && v <= INT32_MAX;
        if (!ok)
            v = 0;
        *static_cast<int32_t*>(entry.target) = static_cast<int32_t>(v);
        return ok;
    }
    case AlmanacField::Float:
    case AlmanacField::Double:
    {
        double v = std::strtod(text, &end);
        const bool ok = end != text;
        if (!ok)
            v = 0.0;
        if (entry.type == AlmanacField::Float)
            *static_cast<float*>(entry.target) = static_cast<float>(v);
        else
            *static_cast<double*>(entry.target) = v;
        return ok;
    }
    case AlmanacField::Character:
        *static_cast<char*>(entry.target) = text[0];
        return text[0] != '\0';
    default:
        return false;
    }
}

int KeywordRecordReader::ReadRecord(FILE* stream)
{
    int found = 0;
    m_recordLine = 0;
    const int wanted = KeywordCount();
    std::vector<bool> seen(m_entries.size(), false);
    std::string line, key, value;
    while (found < wanted && nextLine(stream, line))
    {
        if (!SplitKeyValue(line, key, value, m_separator, m_comment))
            continue;
        bool repeated = false;
        for (size_t k = 0; k < m_entries.size(); ++k)
            if (seen[k] && key == m_entries[k].key)
                repeated = true;
        if (repeated)
        {
            // The next record has begun before this one was complete.
            m_held = line;
            m_heldLine = true;
            break;
        }
        for (size_t k = 0; k < m_entries.size(); ++k)
        {
            AlmanacField& entry = m_entries[k];
            if (key != entry.key)
                continue;
            seen[k] = true;
            if (m_recordLine == 0)
                m_recordLine = m_lineNumber;
            if (parseValue(entry, value) && !entry.found)
            {
                entry.found = true;
                ++found;
            }
        }
    }
    return found;
}
