// The binary grid file (magic "VQGR") and the ASCII grid file.
//
// Binary: a 168-byte header (magic, identification text, x0, y0, dx, dy,
// max_col, max_row, header length, record size, comment position, comment
// record length), 16 more bytes (offset and scale) for the indexed form, the
// node records in index order (precision: a double and 4 zero bytes;
// indexed: a 16-bit index, 0 for no data) and 528-byte comment records to
// the end of the file. All numbers little-endian.
//
// ASCII: six header lines (smallest y, smallest x, largest y, largest x,
// column intervals, row intervals), one line per node ("N..." or
// -98765432.1 for no data), then comment lines.

#include "CellRecord.h"

#include <basekit/CStringHelpers.h>
#include <basekit/qxString.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <platform/Files.h>
#include <rastergrid/RasterGrid.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kHeaderSize = 168;
constexpr int kIndexedHeaderSize = 184;
constexpr int kPrecisionRecord = 12;
constexpr int kIndexedRecord = 2;
constexpr int kCommentRecord = 528;
constexpr int kBlock = 100;
constexpr const char* kIdentification = "#Korvane binary grid %s\n";
constexpr const char* kRevision = "$Revision: 20972 $";

std::string NativePath(const char* path)
{
    std::string out(path != nullptr ? path : "");
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

FILE* OpenFile(const char* path, const char* mode)
{
    return std::fopen(NativePath(path).c_str(), mode);
}

long long FileSize(FILE* file)
{
    struct stat status;
    if (::fstat(::fileno(file), &status) != 0)
        return -1;
    return (long long)status.st_size;
}

void Progress(GridProgressFunction progress, const char* format, const char* label, long count)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, 13, label, count);
    wchar_t wide[128];
    size_t i = 0;
    for (; text[i] != 0 && i + 1 < 128; ++i)
        wide[i] = wchar_t(static_cast<unsigned char>(text[i]));
    wide[i] = 0;
    progress(wide);
}

void ProgressText(GridProgressFunction progress, const char* text)
{
    std::wstring wide;
    for (const char* p = text; *p != 0; ++p)
        wide += wchar_t(static_cast<unsigned char>(*p));
    progress(wide.c_str());
}

struct BinaryHeader
{
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    int max_col = 0, max_row = 0;
    int header_length = 0;
    int record_size = 0;
    int indexed = 0;
    double offset = RASTER_GRID_NO_DATA;
    double scale = RASTER_GRID_NO_DATA;
};

// Reads and checks the header at the start of the file. With scaling set the
// indexed form's 16 scaling bytes must be readable too.
bool ReadBinaryHeader(FILE* file, BinaryHeader& header, bool scaling)
{
    unsigned char bytes[kHeaderSize];
    if (std::fread(bytes, 1, kHeaderSize, file) != size_t(kHeaderSize))
        return false;
    if (std::memcmp(bytes, "VQGR", 4) != 0)
        return false;
    header.x0 = GetDouble(bytes + 84);
    header.y0 = GetDouble(bytes + 92);
    header.dx = GetDouble(bytes + 100);
    header.dy = GetDouble(bytes + 108);
    if (!std::isfinite(header.x0) || !std::isfinite(header.y0) || !std::isfinite(header.dx) ||
        !std::isfinite(header.dy))
        return false;
    header.max_col = int32_t(GetU32(bytes + 116));
    header.max_row = int32_t(GetU32(bytes + 120));
    header.header_length = int32_t(GetU32(bytes + 124));
    const uint32_t reserved = GetU32(bytes + 128);
    header.record_size = int16_t(GetU16(bytes + 132));
    const int commentLength = int16_t(GetU16(bytes + 142));
    if (reserved != 0 || commentLength != kCommentRecord)
        return false;
    if (header.header_length == kHeaderSize && header.record_size == kPrecisionRecord)
    {
        header.indexed = 0;
        return true;
    }
    if (header.header_length != kIndexedHeaderSize || header.record_size != kIndexedRecord)
        return false;
    header.indexed = 1;
    if (!scaling)
        return true;
    unsigned char scaleBytes[16];
    if (std::fread(scaleBytes, 1, 16, file) != 16)
        return false;
    header.offset = GetDouble(scaleBytes);
    header.scale = GetDouble(scaleBytes + 8);
    return true;
}

// A header whose counts are negative or promise more node records than the
// file holds cannot be read.
bool HeaderFitsFile(const BinaryHeader& header, long long fileSize)
{
    if (header.max_col < 0 || header.max_row < 0)
        return false;
    const long long nodes = (header.max_col + 1LL) * (header.max_row + 1LL);
    if (nodes > 0x7FFFFFFFLL)
        return false;
    return header.header_length + nodes * header.record_size <= fileSize;
}

double DecodeRecord(const BinaryHeader& header, const unsigned char* p)
{
    if (header.indexed)
    {
        const uint16_t u = GetU16(p);
        return u == 0 ? RASTER_GRID_NO_DATA : (u - 1) * header.scale + header.offset;
    }
    return GetDouble(p);
}

void ReadComments(FILE* file, RasterGrid* grid)
{
    char record[kCommentRecord + 1];
    while (std::fread(record, 1, kCommentRecord, file) == size_t(kCommentRecord))
    {
        record[kCommentRecord] = 0;
        RasterGrid::AddComment(grid, record);
    }
    RasterGrid::CompactComments(grid);
}

// The six header lines of an ASCII grid: false when one is missing or is
// not a finite number (an extent or count of infinity is no grid).
bool ReadAsciiHeader(FILE* file, double values[6])
{
    char line[128];
    for (int i = 0; i < 6; ++i)
    {
        if (std::fgets(line, 122, file) == nullptr)
            return false;
        values[i] = std::atof(line);
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

// An interval count from a header line; -1 for one that is not a count.
int IntervalCount(double value)
{
    if (!(value >= 0.0) || value > 2147483646.0)
        return -1;
    return int(value);
}

bool WriteAll(FILE* file, const void* data, size_t size)
{
    return std::fwrite(data, 1, size, file) == size;
}
} // namespace

// ---------------------------------------------------------------- reading

GridCell GridFileCellReader::ReadCell(int index) const
{
    GridCell cell;
    if (index < 0)
        return cell;
    FILE* file = OpenFile(path.Get(), "rb");
    if (file == nullptr)
        return cell;
    if (indexed)
    {
        unsigned char bytes[2];
        if (std::fseek(file, kIndexedHeaderSize + 2L * index, SEEK_SET) == 0 &&
            std::fread(bytes, 1, 2, file) == 2)
        {
            const uint16_t u = GetU16(bytes);
            if (u != 0)
            {
                cell.z = (u - 1) * scale + offset;
                cell.valid = '1';
            }
        }
    }
    else
    {
        unsigned char bytes[kPrecisionRecord];
        if (std::fseek(file, kHeaderSize + long(kPrecisionRecord) * index, SEEK_SET) == 0 &&
            std::fread(bytes, 1, kPrecisionRecord, file) == size_t(kPrecisionRecord))
        {
            const double value = GetDouble(bytes);
            if (std::fabs(value - RASTER_GRID_NO_DATA) >= 0.000001)
            {
                cell.z = value;
                cell.valid = '1';
            }
        }
    }
    std::fclose(file);
    return cell;
}

RasterGrid* ReadBinaryGrid(const char* path, GridProgressFunction progress, int storage, int* nodata_count,
                           int read_comments)
{
    if (path == nullptr || path[0] == 0)
        return nullptr;
    FILE* file = OpenFile(path, "rb");
    if (file == nullptr)
        return nullptr;
    BinaryHeader header;
    if (!ReadBinaryHeader(file, header, true) || !HeaderFitsFile(header, FileSize(file)))
    {
        std::fclose(file);
        return nullptr;
    }
    RasterGrid* grid = RasterGrid::Create(header.x0, header.y0, header.dx, header.dy, header.max_col,
                                          header.max_row, storage, 0);
    if (grid == nullptr)
    {
        std::fclose(file);
        return nullptr;
    }
    const int count = RasterGrid::NodeCount(grid);
    int nodata = 0;
    bool failed = false;
    if (grid->direct)
    {
        GridFileCellReader* reader = new GridFileCellReader;
        reader->path = path;
        reader->indexed = header.indexed;
        reader->offset = header.offset;
        reader->scale = header.scale;
        grid->direct_reader = reader;
        std::fseek(file, header.header_length + long(count) * header.record_size, SEEK_SET);
    }
    else
    {
        if (progress != nullptr)
            ProgressText(progress, "\nReading Cell ...    ");
        unsigned char block[kBlock * kPrecisionRecord];
        for (int first = 0; first < count && !failed; first += kBlock)
        {
            const int n = count - first < kBlock ? count - first : kBlock;
            if (std::fread(block, size_t(header.record_size), size_t(n), file) != size_t(n))
            {
                failed = true;
                break;
            }
            for (int k = 0; k < n; ++k)
            {
                const double value = DecodeRecord(header, block + k * header.record_size);
                if (value == RASTER_GRID_NO_DATA)
                {
                    RasterGrid::SetCell(grid, first + k, 0.0, '0', '0', 0);
                    ++nodata;
                }
                else
                {
                    RasterGrid::SetCell(grid, first + k, value, '1', '0', 0);
                }
                const int reached = first + k + 1;
                if (progress != nullptr && reached % 500000 == 0)
                    Progress(progress, "%c%s> %ld    ", "Reading cell", reached);
            }
        }
        if (progress != nullptr && !failed)
            Progress(progress, "%c%s> %ld    \n", "Reading cell", count);
    }
    if (!failed && read_comments == 1)
        ReadComments(file, grid);
    if (nodata_count != nullptr)
        *nodata_count = nodata;
    std::fclose(file);
    if (failed)
    {
        GridTrace("\n%s '%s'.", "Error: unable to open file", path);
        RasterGrid::Release(&grid);
        return nullptr;
    }
    return grid;
}

RasterGrid* ReadAsciiGridCells(FILE* file, int max_col, int max_row, double x0, double y0, double dx,
                               double dy, GridProgressFunction progress, int storage, int* nodata_count,
                               int read_comments)
{
    if (file == nullptr)
        return nullptr;
    RasterGrid* grid = RasterGrid::Create(x0, y0, dx, dy, max_col, max_row, storage == -2 ? 0 : storage, 0);
    if (grid == nullptr)
    {
        std::fclose(file);
        return nullptr;
    }
    const int count = RasterGrid::NodeCount(grid);
    int nodata = 0;
    bool failed = false;
    char line[130];
    if (progress != nullptr)
        ProgressText(progress, "\nReading Cell ...    ");
    for (int i = 0; i < count; ++i)
    {
        if (progress != nullptr && i % 50000 == 0)
            Progress(progress, "%c%s> %ld    ", "Reading cell", i);
        if (std::feof(file) || std::fgets(line, 128, file) == nullptr)
        {
            failed = true;
            break;
        }
        if (line[0] == 'N')
        {
            RasterGrid::SetCell(grid, i, 0.0, '0', '0', 0);
            ++nodata;
            continue;
        }
        const double value = std::atof(line);
        if (value == RASTER_GRID_NO_DATA)
        {
            RasterGrid::SetCell(grid, i, value, '0', '0', 0);
            ++nodata;
        }
        else
        {
            RasterGrid::SetCell(grid, i, value, '1', '0', 0);
        }
    }
    if (progress != nullptr && !failed)
        Progress(progress, "%c%s> %ld    \n", "Reading cell", count);
    if (!failed && read_comments == 1)
    {
        char comment[520];
        while (std::fgets(comment, 512, file) != nullptr)
        {
            StripXtras(comment, 0);
            if (comment[0] != 0)
                RasterGrid::AddComment(grid, comment);
        }
        RasterGrid::CompactComments(grid);
    }
    std::fclose(file);
    if (nodata_count != nullptr)
        *nodata_count = nodata;
    if (failed)
    {
        RasterGrid::Release(&grid);
        return nullptr;
    }
    return grid;
}

RasterGrid* ReadGridFile(const char* path, GridProgressFunction progress, int storage, int* nodata_count,
                         int read_comments)
{
    RasterGrid* grid = ReadBinaryGrid(path, progress, storage, nodata_count, 1);
    if (grid != nullptr)
        return grid;
    if (path == nullptr || path[0] == 0)
        return nullptr;
    FILE* file = OpenFile(path, "r");
    if (file == nullptr)
    {
        GridTrace("\n%s '%s'.", "Error: unable to open file", path);
        return nullptr;
    }
    double values[6];
    const long long size = FileSize(file);
    int max_col = -1;
    int max_row = -1;
    if (ReadAsciiHeader(file, values))
    {
        max_col = IntervalCount(values[4]);
        max_row = IntervalCount(values[5]);
    }
    // Every node takes a line of at least one character, so a header that
    // promises more nodes than the file has bytes is refused before any
    // storage is set up for it.
    if (max_col <= 0 || max_row <= 0 || (max_col + 1LL) * (max_row + 1LL) > size)
    {
        std::fclose(file);
        GridTrace("\n%s '%s'.", "Error: unable to open file", path);
        return nullptr;
    }
    const double dx = (values[3] - values[1]) / max_col;
    const double dy = (values[2] - values[0]) / max_row;
    grid = ReadAsciiGridCells(file, max_col, max_row, values[1], values[0], dx, dy, progress, storage,
                              nodata_count, read_comments);
    if (grid == nullptr)
    {
        GridTrace("\n%s '%s'.", "Error: unable to open file", path);
        return nullptr;
    }
    std::strncpy(grid->file_name, path, sizeof(grid->file_name) - 1);
    grid->file_name[sizeof(grid->file_name) - 1] = 0;
    return grid;
}

int ReadGridFileHeader(const char* path, int* max_col, int* max_row, double* x0, double* y0, double* dx,
                       double* dy)
{
    int mc = 0, mr = 0;
    double gx0 = 0, gy0 = 0, gdx = 0, gdy = 0;
    int result = 0;
    FILE* file = (path != nullptr && path[0] != 0) ? OpenFile(path, "rb") : nullptr;
    if (file != nullptr)
    {
        BinaryHeader header;
        if (ReadBinaryHeader(file, header, false))
        {
            mc = header.max_col;
            mr = header.max_row;
            gx0 = header.x0;
            gy0 = header.y0;
            gdx = header.dx;
            gdy = header.dy;
            result = 1;
        }
        else
        {
            std::rewind(file);
            double values[6];
            // Counts are checked before they become ints: a header may say anything.
            if (ReadAsciiHeader(file, values) && IntervalCount(values[4]) >= 0 &&
                IntervalCount(values[5]) >= 0)
            {
                mc = IntervalCount(values[4]);
                mr = IntervalCount(values[5]);
                gx0 = values[1];
                gy0 = values[0];
                // A header without intervals has no spacing to give.
                gdx = mc != 0 ? (values[3] - values[1]) / mc : 0.0;
                gdy = mr != 0 ? (values[2] - values[0]) / mr : 0.0;
                result = 1;
            }
        }
        std::fclose(file);
    }
    if (!result)
    {
        mc = mr = 0;
        gx0 = gy0 = gdx = gdy = 0;
    }
    if (max_col != nullptr)
        *max_col = mc;
    if (max_row != nullptr)
        *max_row = mr;
    if (x0 != nullptr)
        *x0 = gx0;
    if (y0 != nullptr)
        *y0 = gy0;
    if (dx != nullptr)
        *dx = gdx;
    if (dy != nullptr)
        *dy = gdy;
    return result;
}

// ---------------------------------------------------------------- writing

int WriteBinaryGrid(RasterGrid* grid, const char* path, GridProgressFunction progress, int form, int verbose)
{
    if (grid == nullptr || path == nullptr || path[0] == 0)
        return 0;
    // The grid is written beside its target and put in its place only when
    // whole, so a failed write never loses an earlier file of that name.
    const std::string target = NativePath(path);
    std::string temporary;
    if (!Files::CreateTempBeside(target, temporary))
        return 0;
    FILE* file = Files::Open(temporary, "wb");
    if (file == nullptr)
    {
        Files::RemoveFile(temporary);
        return 0;
    }

    const int count = RasterGrid::NodeCount(grid);
    int indexed = (form == 2) ? 1 : 0;
    double smallest = 0.0;
    double largest = 0.0;
    if (form == 0 || form == 2)
    {
        bool any = false;
        for (int i = 0; i < count; ++i)
        {
            const GridCell cell = RasterGrid::GetCell(grid, i);
            if (cell.valid != '1' || cell.z == RASTER_GRID_NO_DATA)
                continue;
            if (!any || cell.z < smallest)
                smallest = cell.z;
            if (!any || cell.z > largest)
                largest = cell.z;
            any = true;
        }
        if (form == 0)
            indexed = (largest - smallest) / 65534.0 < std::pow(10.0, -GridPrecisionDigits()) ? 1 : 0;
    }
    if (verbose)
        GridTrace("\n%s> %s\n", indexed ? "Writing indexed binary grid" : "Writing precision binary grid",
                  path);

    const int headerLength = indexed ? kIndexedHeaderSize : kHeaderSize;
    const int recordSize = indexed ? kIndexedRecord : kPrecisionRecord;
    unsigned char header[kHeaderSize] = {};
    std::memcpy(header, "VQGR", 4);
    std::snprintf(reinterpret_cast<char*>(header + 4), 80, kIdentification, kRevision);
    PutDouble(header + 84, grid->x0);
    PutDouble(header + 92, grid->y0);
    PutDouble(header + 100, grid->dx);
    PutDouble(header + 108, grid->dy);
    PutU32(header + 116, uint32_t(grid->max_col));
    PutU32(header + 120, uint32_t(grid->max_row));
    PutU32(header + 124, uint32_t(headerLength));
    PutU16(header + 132, uint16_t(recordSize));
    PutU32(header + 134, uint32_t(headerLength + (long long)count * recordSize));
    PutU16(header + 142, uint16_t(kCommentRecord));

    bool ok = WriteAll(file, header, kHeaderSize);
    double offset = 0.0;
    double scale = 0.0;
    if (ok && indexed)
    {
        offset = smallest;
        scale = (largest - smallest) / 65534.0;
        if (scale < 0.000001)
            scale = 0.000001;
        unsigned char scaling[16];
        PutDouble(scaling, offset);
        PutDouble(scaling + 8, scale);
        ok = WriteAll(file, scaling, 16);
    }
    unsigned char block[kBlock * kPrecisionRecord];
    char text[128];
    for (int first = 0; ok && first < count; first += kBlock)
    {
        const int n = count - first < kBlock ? count - first : kBlock;
        std::memset(block, 0, sizeof(block));
        for (int k = 0; k < n; ++k)
        {
            const GridCell cell = RasterGrid::GetCell(grid, first + k);
            const bool valid = cell.valid == '1' && cell.z != RASTER_GRID_NO_DATA;
            unsigned char* p = block + k * recordSize;
            if (indexed)
            {
                double u = valid ? (cell.z - offset) / scale + 1.0 : 0.0;
                if (u > 65535.0)
                    u = 65535.0;
                if (!(u >= 0.0))
                    u = 0.0;
                PutU16(p, uint16_t(u));
            }
            else
            {
                PutDouble(p, valid ? cell.z : RASTER_GRID_NO_DATA);
            }
            const int reached = first + k + 1;
            if (reached % 500000 == 0)
            {
                std::snprintf(text, sizeof(text), "%c%s> %ld", 13, "Writing cell", long(reached));
                if (verbose)
                    GridTrace("%s", text);
                if (progress != nullptr)
                    Progress(progress, "%c%s> %ld", "Writing cell", reached);
            }
        }
        ok = WriteAll(file, block, size_t(n) * recordSize);
    }
    if (ok)
    {
        std::snprintf(text, sizeof(text), "%c%s> %ld", 13, "Writing cell", long(count));
        if (count > 500000)
            GridTrace("%s", text);
        if (progress != nullptr)
            Progress(progress, "%c%s> %ld", "Writing cell", count);
    }
    for (const GridCommentLine* line = grid->comments; ok && line != nullptr; line = line->next)
    {
        char record[kCommentRecord] = {};
        std::strncpy(record, line->Text(), kCommentRecord - 1);
        ok = WriteAll(file, record, kCommentRecord);
    }
    if (!ok)
    {
        std::fclose(file);
        GridTrace("\n%s %s\n", "ERROR writing grid file: ", path);
        ::unlink(temporary.c_str());
        return 0;
    }
    const bool flushed = Files::Flush(file);
    if (std::fclose(file) != 0 || !flushed)
    {
        ::unlink(temporary.c_str());
        return 0;
    }
    return Files::CommitReplace(temporary, target) ? 1 : 0;
}

RasterGrid* OpenGridSurface(const char* path, GridProgressFunction progress, int storage, int* nodata_count,
                            int read_comments)
{
    return ReadGridFile(path, progress, storage, nodata_count, read_comments);
}
