#pragma once

// Readers of the fixed-record correction grids of the Dutch RD and the French
// NTF-RGF93 transformations: a header followed by records of one length in
// row-major order, every number little-endian. Record (row, column) begins at
// header length + record length x (row x column count + column).
//
// A reader keeps a square window of records around the last one asked for,
// read in one block, so that the neighbours of one interpolation (4 x 4 for
// the cubic RD correction, 2 x 2 for the bilinear NTF shift) and the points
// that follow close by cost no further file access. Grids smaller than the
// window are read whole.
//
// Failures are false results and nothing else: the callers turn them into
// their own results.

#include <cstdint>
#include <cstdio>

class COGCTGridFile
{
public:
    COGCTGridFile();
    virtual ~COGCTGridFile();
    COGCTGridFile(const COGCTGridFile&) = delete;
    COGCTGridFile& operator=(const COGCTGridFile&) = delete;

    // Opens the file for untranslated reading and writing and takes the
    // grid's size. False for an empty path or a file that cannot be opened.
    virtual bool Open(const char* path, int32_t rows, int32_t columns, int32_t headerLength);
    virtual void Close();
    // Copies the record at (row, column) into destination, which holds
    // length bytes. False outside the grid, when the records cannot be read,
    // or when length is shorter than a record.
    virtual bool GetRecord(int32_t row, int32_t column, void* destination, int32_t length);
    virtual int32_t GetHeaderLength() const { return m_headerLength; }
    virtual int32_t GetRecordLength() const { return m_recordLength; }
    virtual int32_t GetRowCount() const { return m_rows; }
    virtual int32_t GetColumnCount() const { return m_columns; }
    virtual int64_t GetRecordCount() const { return static_cast<int64_t>(m_rows) * m_columns; }

    // The window's edge in records.
    int32_t GetCacheSize() const { return m_cacheSize; }
    bool IsInFile(int32_t row, int32_t column) const;
    // Whether (row, column) lies inside the window last loaded, valid or not.
    bool IsInCache(int32_t row, int32_t column) const;
    void InitGrid() {}

protected:
    // Fills the window around (row, column), moved inwards at the grid's
    // edges. False, with the window invalid, when a record cannot be read.
    bool LoadCache(int32_t row, int32_t column);
    // Reads length bytes at offset from the file's start; true when all came.
    bool ReadData(void* buffer, int64_t offset, int32_t length);

    FILE* m_file = nullptr;
    int32_t m_recordLength = 0;
    unsigned char* m_cache = nullptr;
    int32_t m_cacheSize = 0;
    int32_t m_firstColumn = 0;
    int32_t m_firstRow = 0;
    int32_t m_headerLength = 0;
    bool m_cacheValid = false;
    int32_t m_rows = 0;
    int32_t m_columns = 0;

private:
    // The window's extent along an axis of count records.
    int32_t WindowExtent(int32_t count) const { return count < m_cacheSize ? count : m_cacheSize; }
};

// An RD correction grid: a 56-byte header that is not read, then 343 rows of
// 310 single-precision values. Row r lies at RD y = 288000 + 1000 r metres,
// column c at RD x = -8000 + 1000 c metres; a value above 1e38 marks a node
// without data.
class COGCTRD2000GridFile : public COGCTGridFile
{
public:
    static constexpr int32_t kRows = 343;
    static constexpr int32_t kColumns = 310;
    static constexpr int32_t kHeaderLength = 56;
    static constexpr int32_t kRecordLength = 4;

    COGCTRD2000GridFile();
    ~COGCTRD2000GridFile() override;

    // Opens the grid for untranslated reading; false for an empty path or a
    // file that cannot be opened.
    bool Open(const char* path);
    // The header carries nothing the reader needs.
    bool ReadHeader() { return true; }

private:
    using COGCTGridFile::Open;
};

// The header of the gr3df97a grid, 119 bytes, kept as read. Limits are
// radians; row 0 is the northern limit and rows go south, column 0 the
// western limit and columns go east.
struct WKSGridHeader
{
    static constexpr int kSize = 119;

    // The header as it stands in the file, uninterpreted bytes included.
    unsigned char bytes[kSize] = {};
    // Read from the bytes above.
    unsigned char format1 = 0; // must be 1
    unsigned char format2 = 0; // must be 100
    double south = 0.0;
    double north = 0.0;
    uint16_t latitudeNodes = 0;
    double west = 0.0;
    double east = 0.0;
    uint16_t longitudeNodes = 0;
};

// The gr3df97a grid of geocentric translations between NTF and RGF93:
// records of three signed 32-bit translations tX, tY, tZ in millimetres.
class COGCTGR3DF97AGridFile : public COGCTGridFile
{
public:
    static constexpr int32_t kRecordLength = 12;

    COGCTGR3DF97AGridFile();
    ~COGCTGR3DF97AGridFile() override;

    // Opens the grid and reads its header. Accepted only when the file is
    // exactly 120 + 12 x rows x columns bytes long, both node counts are at
    // least 2, the format bytes are 1 and 100 and the limits are finite and
    // ordered. Longitude limits beyond +-3.141592653589 are held at it.
    bool Initialize(const char* path);
    const WKSGridHeader* GetHeader() const { return &m_header; }

private:
    WKSGridHeader m_header;
};
