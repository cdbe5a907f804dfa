#include <cstring>
#include <devcore/drivers/FileEntryList.h>
#include <new>

namespace
{
// An own copy of text; null stays null, and so does a copy that cannot be made.
char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

double LogRateToInterval(LogRate rate)
{
    switch (static_cast<int32_t>(rate))
    {
    case 1:
        return 0.02;
    case 2:
        return 0.04;
    case 4:
        return 0.05;
    case 8:
        return 0.1;
    case 16:
        return 0.2;
    case 32:
        return 0.5;
    case 128:
        return 2;
    case 256:
        return 3;
    case 512:
        return 4;
    case 1024:
        return 5;
    case 2048:
        return 6;
    case 4096:
        return 10;
    case 8192:
        return 12;
    case 16384:
        return 15;
    case 32768:
        return 20;
    case 65536:
        return 30;
    case 131072:
        return 60;
    case 262144:
        return -1;
    default:
        return 1.0;
    }
}

FileEntry::FileEntry(const char* name, const char* start_date, const char* start_time, const char* end_date,
                     const char* end_time, int32_t size)
    : m_name(CopyText(name)), m_start_date(CopyText(start_date)), m_start_time(CopyText(start_time)),
      m_end_date(CopyText(end_date)), m_end_time(CopyText(end_time)), m_size(size)
{
}

FileEntry::FileEntry(const FileEntry& other) : SimpleElement(other)
{
    Assign(other);
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    if (this != &other)
    {
        Free();
        Assign(other);
    }
    return *this;
}

FileEntry::~FileEntry()
{
    Free();
}

SimpleElement* FileEntry::NewCopy() const
{
    return new (std::nothrow) FileEntry(m_name, m_start_date, m_start_time, m_end_date, m_end_time, m_size);
}

void FileEntry::Assign(const FileEntry& other)
{
    m_name = CopyText(other.m_name);
    m_start_date = CopyText(other.m_start_date);
    m_start_time = CopyText(other.m_start_time);
    m_end_date = CopyText(other.m_end_date);
    m_end_time = CopyText(other.m_end_time);
    m_size = other.m_size;
}

void FileEntry::Free()
{
    for (char** text : {&m_name, &m_start_date, &m_start_time, &m_end_date, &m_end_time})
    {
        delete[] * text;
        *text = nullptr;
    }
}

FileEntryList::FileEntryList()
{
    m_log_antenna.m_offset_type = static_cast<AntennaOffsetType>(1);
    m_log_antenna.m_height = 0.0;
}

FileEntryList::FileEntryList(const FileEntryList& other) : SimpleList(other)
{
    CopyStatus(other);
}

FileEntryList& FileEntryList::operator=(const FileEntryList& other)
{
    if (this != &other)
    {
        SimpleList::operator=(other);
        CopyStatus(other);
    }
    return *this;
}

FileEntryList::~FileEntryList() = default;

bool FileEntryList::Add(const char* name, const char* start_date, const char* start_time,
                        const char* end_date, const char* end_time, int32_t size)
{
    auto* entry = new (std::nothrow) FileEntry(name, start_date, start_time, end_date, end_time, size);
    if (entry == nullptr)
        return false;
    if (!SimpleList::Add(entry))
    {
        delete entry;
        return false;
    }
    return true;
}

void FileEntryList::CopyStatus(const FileEntryList& other)
{
    m_total_space = other.m_total_space;
    m_free_space = other.m_free_space;
    m_open_file_size = other.m_open_file_size;
    m_logging = other.m_logging;
    m_second_flag = other.m_second_flag;
    std::memcpy(m_current_file, other.m_current_file, sizeof m_current_file);
    m_current_file[sizeof m_current_file - 1] = '\0';
    m_log_antenna = other.m_log_antenna;
    m_file_management = other.m_file_management;
    m_max_file_name_length = other.m_max_file_name_length;
}
