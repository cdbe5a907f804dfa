#include <cmath>
#include <cstring>
#include <geoshift/grids/COGCTGridFile.h>
#include <new>
#include <sys/types.h>

namespace
{
constexpr int32_t kWindowEdge = 5;
constexpr double kLongitudeLimit = 3.141592653589;

double DoubleAt(const unsigned char* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutDouble(unsigned char* p, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

uint16_t UInt16At(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

COGCTGridFile::COGCTGridFile() = default;

COGCTGridFile::~COGCTGridFile()
{
    Close();
}

bool COGCTGridFile::Open(const char* path, int32_t rows, int32_t columns, int32_t headerLength)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    Close();
    m_file = std::fopen(path, "r+b");
    if (m_file == nullptr)
        return false;
    m_rows = rows;
    m_columns = columns;
    m_headerLength = headerLength;
    return true;
}

void COGCTGridFile::Close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    m_cacheValid = false;
}

bool COGCTGridFile::IsInFile(int32_t row, int32_t column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

bool COGCTGridFile::IsInCache(int32_t row, int32_t column) const
{
    return row >= m_firstRow && row < m_firstRow + WindowExtent(m_rows) && column >= m_firstColumn &&
           column < m_firstColumn + WindowExtent(m_columns);
}

bool COGCTGridFile::GetRecord(int32_t row, int32_t column, void* destination, int32_t length)
{
    if (!IsInFile(row, column) || destination == nullptr || length < m_recordLength || m_recordLength <= 0)
        return false;
    if (!m_cacheValid || !IsInCache(row, column))
        if (!LoadCache(row, column))
            return false;
    const int64_t index = static_cast<int64_t>(m_cacheSize) * (row - m_firstRow) + (column - m_firstColumn);
    std::memcpy(destination, m_cache + index * m_recordLength, static_cast<size_t>(m_recordLength));
    return true;
}

bool COGCTGridFile::LoadCache(int32_t row, int32_t column)
{
    if (m_cache == nullptr || m_cacheSize <= 0 || m_recordLength <= 0)
        return false;
    m_cacheValid = false;
    const int32_t half = m_cacheSize / 2;
    const int32_t rowExtent = WindowExtent(m_rows);
    const int32_t columnExtent = WindowExtent(m_columns);

    int32_t firstRow = row - half;
    if (firstRow <= 0)
        firstRow = 0;
    else if (firstRow > m_rows - rowExtent)
        firstRow = m_rows - rowExtent;
    int32_t firstColumn = column - half;
    if (firstColumn <= 0)
        firstColumn = 0;
    else if (firstColumn > m_columns - columnExtent)
        firstColumn = m_columns - columnExtent;
    m_firstRow = firstRow;
    m_firstColumn = firstColumn;

    for (int32_t r = 0; r < rowExtent; ++r)
        for (int32_t c = 0; c < columnExtent; ++c)
        {
            const int64_t record = static_cast<int64_t>(firstRow + r) * m_columns + (firstColumn + c);
            const int64_t offset = m_headerLength + record * m_recordLength;
            unsigned char* place =
                m_cache + (static_cast<int64_t>(m_cacheSize) * r + c) * static_cast<int64_t>(m_recordLength);
            if (!ReadData(place, offset, m_recordLength))
                return false;
        }
    m_cacheValid = true;
    return true;
}

bool COGCTGridFile::ReadData(void* buffer, int64_t offset, int32_t length)
{
    if (m_file == nullptr || buffer == nullptr || offset < 0 || length < 0)
        return false;
    if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(buffer, 1, static_cast<size_t>(length), m_file) == static_cast<size_t>(length);
}

COGCTRD2000GridFile::COGCTRD2000GridFile()
{
    m_headerLength = kHeaderLength;
    m_recordLength = kRecordLength;
    m_cacheSize = kWindowEdge;
    m_rows = kRows;
    m_columns = kColumns;
    m_cache = new unsigned char[kWindowEdge * kWindowEdge * kRecordLength];
}

COGCTRD2000GridFile::~COGCTRD2000GridFile()
{
    Close();
    delete[] m_cache;
    m_cache = nullptr;
}

bool COGCTRD2000GridFile::Open(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    Close();
    m_file = std::fopen(path, "rb");
    return m_file != nullptr;
}

COGCTGR3DF97AGridFile::COGCTGR3DF97AGridFile()
{
    m_headerLength = WKSGridHeader::kSize;
    m_recordLength = kRecordLength;
    m_cacheSize = kWindowEdge;
    m_cache = new unsigned char[kWindowEdge * kWindowEdge * kRecordLength];
}

COGCTGR3DF97AGridFile::~COGCTGR3DF97AGridFile()
{
    Close();
    delete[] m_cache;
    m_cache = nullptr;
}

bool COGCTGR3DF97AGridFile::Initialize(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    Close();
    m_rows = m_columns = 0;
    m_file = std::fopen(path, "rb");
    if (m_file == nullptr)
        return false;

    WKSGridHeader header;
    bool accepted = false;
    if (fseeko(m_file, 0, SEEK_END) == 0)
    {
        const int64_t length = ftello(m_file);
        if (length >= WKSGridHeader::kSize && ReadData(header.bytes, 0, WKSGridHeader::kSize))
        {
            const unsigned char* b = header.bytes;
            header.format1 = b[0];
            header.format2 = b[1];
            header.south = DoubleAt(b + 79);
            header.north = DoubleAt(b + 87);
            header.latitudeNodes = UInt16At(b + 95);
            header.west = DoubleAt(b + 97);
            header.east = DoubleAt(b + 105);
            header.longitudeNodes = UInt16At(b + 113);
            if (header.west < -kLongitudeLimit)
            {
                header.west = -kLongitudeLimit;
                PutDouble(header.bytes + 97, header.west);
            }
            if (header.east > kLongitudeLimit)
            {
                header.east = kLongitudeLimit;
                PutDouble(header.bytes + 105, header.east);
            }
            const int64_t expected =
                120 + static_cast<int64_t>(kRecordLength) * header.latitudeNodes * header.longitudeNodes;
            // Limits that are not numbers or not in order would make every
            // cell size meaningless.
            const bool limitsUsable = std::isfinite(header.south) && std::isfinite(header.north) &&
                                      std::isfinite(header.west) && std::isfinite(header.east) &&
                                      header.south < header.north && header.west < header.east;
            accepted = length == expected && header.latitudeNodes >= 2 && header.longitudeNodes >= 2 &&
                       header.format1 == 1 && header.format2 == 100 && limitsUsable;
        }
    }
    if (!accepted)
    {
        Close();
        return false;
    }
    std::rewind(m_file);
    m_header = header;
    m_rows = header.latitudeNodes;
    m_columns = header.longitudeNodes;
    return true;
}
