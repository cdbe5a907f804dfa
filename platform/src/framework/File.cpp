#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <platform/Files.h>
#include <platform/framework/File.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string SystemPath(LPCWSTR name)
{
    return Files::ToSystemPath(std::wstring_view(name ? name : L""));
}
} // namespace

CFile::CFile(LPCWSTR fileName, UINT openFlags)
{
    Open(fileName, openFlags);
}

CFile::~CFile()
{
    Close();
}

BOOL CFile::Open(LPCWSTR fileName, UINT openFlags)
{
    Close();
    if (!fileName || !*fileName)
        return FALSE;
    int flags = O_CLOEXEC;
    UINT access = openFlags & 0x3;
    flags |= access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY;
    if (openFlags & modeCreate)
    {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    std::string path = SystemPath(fileName);
    int fd;
    do
        fd = ::open(path.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FALSE;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        ::close(fd);
        return FALSE;
    }
    fd_ = fd;
    path_ = fileName;
    return TRUE;
}

void CFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (fd_ < 0 || !buffer)
        return 0;
    UINT total = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (total < count)
    {
        ssize_t n = ::read(fd_, out + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += static_cast<UINT>(n);
    }
    return total;
}

BOOL CFile::Write(const void* buffer, UINT count)
{
    if (fd_ < 0 || (!buffer && count))
        return FALSE;
    UINT total = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (total < count)
    {
        ssize_t n = ::write(fd_, in + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FALSE;
        total += static_cast<UINT>(n);
    }
    return TRUE;
}

BOOL CFile::Flush()
{
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

int64_t CFile::Seek(int64_t offset, UINT from)
{
    if (fd_ < 0)
        return -1;
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
    return at < 0 ? -1 : static_cast<int64_t>(at);
}

int64_t CFile::GetPosition() const
{
    if (fd_ < 0)
        return -1;
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    return at < 0 ? -1 : static_cast<int64_t>(at);
}

int64_t CFile::GetLength() const
{
    struct stat st
    {
    };
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

BOOL CFile::SetLength(int64_t newLength)
{
    return fd_ >= 0 && newLength >= 0 && ::ftruncate(fd_, static_cast<off_t>(newLength)) == 0;
}

CString CFile::GetFileName() const
{
    int slash = std::max(path_.ReverseFind(L'/'), path_.ReverseFind(L'\\'));
    return path_.Mid(slash + 1);
}

BOOL CFile::Remove(LPCWSTR fileName)
{
    return fileName && ::unlink(SystemPath(fileName).c_str()) == 0;
}

BOOL CFile::Rename(LPCWSTR oldName, LPCWSTR newName)
{
    return oldName && newName && ::rename(SystemPath(oldName).c_str(), SystemPath(newName).c_str()) == 0;
}

// ---- CArchive -------------------------------------------------------------------

CArchive::CArchive(CFile* file, UINT mode) : file_(file), mode_(mode == load ? load : store) {}

CArchive::~CArchive()
{
    // A destructor cannot report; a caller that wants to know calls Close.
    if (IsStoring() && file_ && !pending_.empty())
        file_->Write(pending_.data(), static_cast<UINT>(pending_.size()));
}

void CArchive::Flush()
{
    if (!IsStoring() || pending_.empty())
        return;
    bool ok = file_ && file_->Write(pending_.data(), static_cast<UINT>(pending_.size()));
    pending_.clear();
    if (!ok)
        throw CArchiveException(CArchiveException::genericException);
}

void CArchive::Close()
{
    Flush();
    file_ = nullptr;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (!IsStoring())
        throw CArchiveException(CArchiveException::readOnly);
    const auto* in = static_cast<const uint8_t*>(buffer);
    pending_.insert(pending_.end(), in, in + count);
    if (pending_.size() >= 4096)
        Flush();
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!IsLoading())
        throw CArchiveException(CArchiveException::writeOnly);
    return file_ ? file_->Read(buffer, count) : 0;
}

void CArchive::Need(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        throw CArchiveException(CArchiveException::endOfFile);
}

namespace
{
template <class T> void PutLE(CArchive& ar, T value)
{
    uint8_t bytes[sizeof(T)];
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    ar.Write(bytes, sizeof(T));
}

template <class T> T FromLE(const uint8_t* bytes)
{
    uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}
} // namespace

#define ZYV_ARCHIVE_SCALAR(T)                                                                                \
    CArchive& CArchive::operator<<(T v)                                                                      \
    {                                                                                                        \
        PutLE<T>(*this, v);                                                                                  \
        return *this;                                                                                        \
    }                                                                                                        \
    CArchive& CArchive::operator>>(T& v)                                                                     \
    {                                                                                                        \
        uint8_t bytes[sizeof(T)];                                                                            \
        Need(bytes, sizeof(T));                                                                              \
        v = FromLE<T>(bytes);                                                                                \
        return *this;                                                                                        \
    }

ZYV_ARCHIVE_SCALAR(uint8_t)
ZYV_ARCHIVE_SCALAR(uint16_t)
ZYV_ARCHIVE_SCALAR(int16_t)
ZYV_ARCHIVE_SCALAR(int32_t)
ZYV_ARCHIVE_SCALAR(uint32_t)
ZYV_ARCHIVE_SCALAR(int64_t)
ZYV_ARCHIVE_SCALAR(uint64_t)
ZYV_ARCHIVE_SCALAR(float)
ZYV_ARCHIVE_SCALAR(double)
#undef ZYV_ARCHIVE_SCALAR

// A text: 0xFF, the Unicode marker 0xFFFE, then the length in UTF-16 units as
// one byte (below 0xFF), else 0xFF and a word (below 0xFFFE), else 0xFFFF
// and a double word; then the units.
CArchive& CArchive::operator<<(const CString& v)
{
    std::vector<uint16_t> units;
    units.reserve(static_cast<std::size_t>(v.GetLength()));
    for (int i = 0; i < v.GetLength(); ++i)
    {
        uint32_t c = static_cast<uint32_t>(v.GetAt(i));
        if (c >= 0x10000 && c <= 0x10FFFF)
        {
            c -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        }
        else
            units.push_back(c > 0x10FFFF ? uint16_t{0xFFFD} : static_cast<uint16_t>(c));
    }
    *this << uint8_t{0xFF} << uint16_t{0xFFFE};
    std::size_t n = units.size();
    if (n < 0xFF)
        *this << static_cast<uint8_t>(n);
    else
    {
        *this << uint8_t{0xFF};
        if (n < 0xFFFE)
            *this << static_cast<uint16_t>(n);
        else
            *this << uint16_t{0xFFFF} << static_cast<uint32_t>(n);
    }
    for (uint16_t u : units)
        *this << u;
    return *this;
}

CArchive& CArchive::operator>>(CString& v)
{
    // The length prefix; 0xFFFE in the word means the Unicode marker comes
    // first and the real prefix follows.
    bool wide = false;
    uint64_t length = 0;
    for (int round = 0; round < 2; ++round)
    {
        uint8_t b = 0;
        *this >> b;
        if (b < 0xFF)
        {
            length = b;
            break;
        }
        uint16_t w = 0;
        *this >> w;
        if (w == 0xFFFE)
        {
            if (wide)
                throw CArchiveException(CArchiveException::genericException);
            wide = true;
            continue;
        }
        if (w < 0xFFFE)
        {
            length = w;
            break;
        }
        uint32_t d = 0;
        *this >> d;
        length = d;
        break;
    }
    // A damaged length must not make us allocate more than the file holds.
    uint64_t bytes = length * (wide ? 2 : 1);
    if (!file_)
        throw CArchiveException(CArchiveException::endOfFile);
    int64_t left = file_->GetLength() - file_->GetPosition();
    if (left < 0 || bytes > static_cast<uint64_t>(left))
        throw CArchiveException(CArchiveException::endOfFile);
    std::vector<uint8_t> raw(static_cast<std::size_t>(bytes));
    if (bytes)
        Need(raw.data(), static_cast<UINT>(bytes));
    std::wstring text;
    if (wide)
    {
        for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
        {
            uint32_t u = raw[i] | (static_cast<uint32_t>(raw[i + 1]) << 8);
            if (u >= 0xD800 && u < 0xDC00 && i + 3 < raw.size())
            {
                uint32_t low = raw[i + 2] | (static_cast<uint32_t>(raw[i + 3]) << 8);
                if (low >= 0xDC00 && low < 0xE000)
                {
                    text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            text += static_cast<wchar_t>(u);
        }
        v = CString(text);
    }
    else
    {
        std::string narrow(raw.begin(), raw.end());
        v = narrow.c_str();
    }
    return *this;
}
