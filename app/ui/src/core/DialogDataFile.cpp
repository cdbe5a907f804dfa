#include <algorithm>
#include <basekit/DebugLog.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <platform/Folders.h>
#include <sys/stat.h>
#include <ui/core/DialogDataFile.h>
#include <unistd.h>

namespace
{
uint32_t Get32(const std::vector<uint8_t>& b, std::size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Section
{
    int32_t key;
    uint32_t offset;
    uint32_t end;
};

// The sections of a file whose header and version are sound; entries whose
// offset lies outside the file are dropped (their data cannot be found).
bool ParseSections(const std::vector<uint8_t>& bytes, std::vector<Section>& sections, int32_t* version)
{
    sections.clear();
    if (bytes.size() < static_cast<std::size_t>(DialogDataFile::kHeaderSize))
        return false;
    if (version)
        *version = static_cast<int32_t>(Get32(bytes, 0));
    for (int i = 0; i < DialogDataFile::kDirectoryEntries; ++i)
    {
        const auto key = static_cast<int32_t>(Get32(bytes, 4 + 8 * i));
        const uint32_t offset = Get32(bytes, 8 + 8 * i);
        if (key == 0)
            break;
        bool duplicate = false;
        for (const auto& s : sections)
            duplicate = duplicate || s.key == key;
        if (duplicate || offset < static_cast<uint32_t>(DialogDataFile::kHeaderSize) || offset > bytes.size())
            continue;
        sections.push_back({key, offset, static_cast<uint32_t>(bytes.size())});
    }
    // A section runs to the next section's start.
    // Of two sections at one offset, the earlier entry is empty.
    for (std::size_t i = 0; i < sections.size(); ++i)
        for (std::size_t j = 0; j < sections.size(); ++j)
        {
            const auto& other = sections[j];
            auto& s = sections[i];
            if ((other.offset > s.offset || (other.offset == s.offset && j > i)) && other.offset < s.end)
                s.end = other.offset;
        }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
        {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
} // namespace

std::string GetDialogDataFolder()
{
    return Folders::DataRoot() + "/";
}

DialogDataFile::DialogDataFile(const char* folder, int fileNumber, int sectionKey, int layoutVersion,
                               bool readMode)
    : m_nKey(sectionKey), m_nVersion(layoutVersion < 0 ? 0 : layoutVersion), m_bRead(readMode)
{
    char name[64];
    std::snprintf(name, sizeof(name), "dlgdat%ld.dat", static_cast<long>(fileNumber < 0 ? 0 : fileNumber));
    std::string base = folder ? folder : "";
    std::replace(base.begin(), base.end(), '\\', '/');
    if (!base.empty() && base.back() != '/')
        base += '/';
    m_path = base + name;

    if (!m_bRead)
        return;
    std::vector<uint8_t> bytes;
    std::vector<Section> sections;
    int32_t version = 0;
    if (!LoadExisting(bytes) || !ParseSections(bytes, sections, &version) || version != m_nVersion)
        return;
    for (const auto& s : sections)
        if (s.key == m_nKey)
        {
            m_section.assign(bytes.begin() + s.offset, bytes.begin() + s.end);
            m_bHaveSection = true;
        }
}

DialogDataFile::~DialogDataFile()
{
    Close();
}

bool DialogDataFile::LoadExisting(std::vector<uint8_t>& bytes) const
{
    struct stat st
    {
    };
    if (::stat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FILE* f = std::fopen(m_path.c_str(), "rb");
    if (f == nullptr)
        return false;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(got);
    return true;
}

int DialogDataFile::Read(void* buffer, int size, int count, int kind)
{
    if (m_bFailed || !m_bRead || !m_bHaveSection || buffer == nullptr || size <= 0 || count <= 0)
    {
        m_bFailed = true;
        return 0;
    }
    const std::size_t length = static_cast<std::size_t>(size) * static_cast<std::size_t>(count);
    if (length > m_section.size() - m_nPosition)
    {
        m_bFailed = true;
        return 0;
    }
    std::memcpy(buffer, m_section.data() + m_nPosition, length);
    m_nPosition += length;

    bool plausible = true;
    if (kind == 1)
    {
        auto* text = static_cast<unsigned char*>(buffer);
        const std::size_t limit = static_cast<std::size_t>(count);
        bool terminated = limit == 1;
        for (std::size_t i = 0; i < limit; ++i)
        {
            if (text[i] == 0)
            {
                terminated = true;
                break;
            }
            if (text[i] >= 128)
                plausible = false;
        }
        // A text that fills its buffer without an end is damaged.
        if (!plausible || !terminated)
        {
            text[0] = 0;
            plausible = false;
        }
    }
    else if ((kind == 2 || kind == 3) && size == 4)
    {
        int32_t value;
        std::memcpy(&value, buffer, 4);
        if (value < -98765432 || value > 98765432)
        {
            value = 0;
            std::memcpy(buffer, &value, 4);
            plausible = false;
        }
    }
    else if (kind == 4 && size == 8)
    {
        double value;
        std::memcpy(&value, buffer, 8);
        if (!(value == 9999999999.0 || (value >= -98765432.1 && value <= 98765432.1)))
        {
            value = 0.0;
            std::memcpy(buffer, &value, 8);
            plausible = false;
        }
    }
    if (!plausible)
    {
        m_bFailed = true;
        return 0;
    }
    return count;
}

int DialogDataFile::Write(const void* data, int size, int count)
{
    if (m_bFailed || m_bRead || m_bClosed || data == nullptr || size <= 0 || count <= 0)
    {
        m_bFailed = true;
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_section.insert(m_section.end(), bytes,
                     bytes + static_cast<std::size_t>(size) * static_cast<std::size_t>(count));
    return count;
}

bool DialogDataFile::Close()
{
    if (m_bClosed)
        return !m_bFailed;
    m_bClosed = true;
    if (m_bRead)
        return true;
    if (m_bFailed)
        return false;

    struct stat st
    {
    };
    if (::stat(m_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    {
        m_bFailed = true;
        return false;
    }
    std::vector<uint8_t> old;
    std::vector<Section> sections;
    if (LoadExisting(old))
        ParseSections(old, sections, nullptr);

    // An old file whose only section is 150 at exactly 2164 bytes is of a
    // layout no screen reads any more: it is started anew.
    if (sections.size() == 1 && sections[0].key == 150 && old.size() == 2164 && m_nKey != 150)
        sections.clear();

    bool present = false;
    for (const auto& s : sections)
        present = present || s.key == m_nKey;
    if (!present && sections.size() >= static_cast<std::size_t>(kDirectoryEntries))
    {
        if (g_debug->IsDebugLoggingOn(DIALOG))
            g_debug->WriteDebugComment(DIALOG, "DialogDataFile::Close: no free section in %s",
                                       m_path.c_str());
        m_bFailed = true;
        return false;
    }

    // Rebuild: directory in the old order with this section added last, the
    // data laid out one section after the other.
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> data;
    for (const auto& s : sections)
        data.emplace_back(s.key, s.key == m_nKey
                                     ? m_section
                                     : std::vector<uint8_t>(old.begin() + s.offset, old.begin() + s.end));
    if (!present)
        data.emplace_back(m_nKey, m_section);

    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(m_nVersion));
    uint32_t offset = kHeaderSize;
    for (int i = 0; i < kDirectoryEntries; ++i)
    {
        if (static_cast<std::size_t>(i) < data.size())
        {
            Put32(out, static_cast<uint32_t>(data[static_cast<std::size_t>(i)].first));
            Put32(out, offset);
            offset += static_cast<uint32_t>(data[static_cast<std::size_t>(i)].second.size());
        }
        else
        {
            Put32(out, 0);
            Put32(out, 0);
        }
    }
    for (const auto& [key, bytes] : data)
        out.insert(out.end(), bytes.begin(), bytes.end());

    if (!WriteWholeFile(m_path, out))
    {
        if (g_debug->IsDebugLoggingOn(ERRORS))
            g_debug->WriteDebugComment(ERRORS, "DialogDataFile::Close: cannot write %s", m_path.c_str());
        m_bFailed = true;
        return false;
    }
    return true;
}
