#include "CellRecord.h"

#include <basekit/FileHelpers.h>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <platform/Files.h>
#include <platform/Folders.h>
#include <rastergrid/RasterGrid.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Grids whose largest indices multiply to this or more are paged unless
// memory is asked for.
constexpr long long kInMemoryLimit = 50000;
constexpr int kWindowHalf = 500;
constexpr int kReadHalf = 1000;

char g_scratchFolder[260] = {};
char g_tempName[600] = {};

GridCell EmptyCell()
{
    return GridCell{};
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The library's file names may carry backslashes; the file system takes '/'.
std::string NativePath(const char* path)
{
    std::string out(path != nullptr ? path : "");
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

void DeleteFileNarrow(const char* path)
{
    if (path != nullptr && path[0] != 0)
        ::unlink(NativePath(path).c_str());
}

// Opens the grid's own scratch file, never through a symbolic link: "rb",
// "r+b", or "w+b", which only makes the file anew when it is gone (an
// existing file is not taken over and truncated by name).
FILE* OpenScratch(RasterGrid* grid, const char* mode)
{
    if (grid->scratch_path[0] == 0)
        return nullptr;
    int flags = O_CLOEXEC | O_NOFOLLOW;
    if (std::strcmp(mode, "rb") == 0)
        flags |= O_RDONLY;
    else if (std::strcmp(mode, "r+b") == 0)
        flags |= O_RDWR;
    else
        flags |= O_RDWR | O_CREAT | O_EXCL;
    const int fd = ::open(NativePath(grid->scratch_path).c_str(), flags, 0600);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, (flags & O_RDWR) != 0 ? "r+b" : "rb");
    if (file == nullptr)
        ::close(fd);
    return file;
}

// Creates a new scratch file with a name nobody can guess, only for this
// user (0600), failing rather than following or reusing anything that is
// already there; its name goes to path.
bool CreateScratchFile(const char* folder, const char* prefix, char* path, size_t size)
{
    if (folder == nullptr || folder[0] == 0)
        return false;
    std::string name = NativePath(folder);
    if (!IsSeparator(name.back()))
        name += '/';
    name += prefix;
    name += "XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(0);
    // mkstemp opens with O_CREAT | O_EXCL (which never follows a link) and mode 0600.
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    if (std::strlen(buffer.data()) >= size)
    {
        ::unlink(buffer.data());
        return false;
    }
    std::strcpy(path, buffer.data());
    return true;
}

// Reads up to count cells from the scratch file at index first; the number
// read.
int ReadCells(FILE* file, int first, GridCell* out, int count)
{
    if (std::fseek(file, long(first) * kCellRecordSize, SEEK_SET) != 0)
        return 0;
    unsigned char bytes[kCellRecordSize * 100];
    int done = 0;
    while (done < count)
    {
        const int want = count - done < 100 ? count - done : 100;
        const size_t got = std::fread(bytes, kCellRecordSize, size_t(want), file);
        for (size_t k = 0; k < got; ++k)
            out[done + int(k)] = DecodeCell(bytes + k * kCellRecordSize);
        done += int(got);
        if (int(got) < want)
            break;
    }
    return done;
}

bool WriteCells(FILE* file, int first, const GridCell* cells, int count)
{
    if (std::fseek(file, long(first) * kCellRecordSize, SEEK_SET) != 0)
        return false;
    unsigned char bytes[kCellRecordSize * 100];
    for (int done = 0; done < count;)
    {
        const int n = count - done < 100 ? count - done : 100;
        for (int k = 0; k < n; ++k)
            EncodeCell(cells[done + k], bytes + k * kCellRecordSize);
        if (std::fwrite(bytes, kCellRecordSize, size_t(n), file) != size_t(n))
            return false;
        done += n;
    }
    return true;
}

void FreeRows(GridCell** rows, int count)
{
    if (rows == nullptr)
        return;
    for (int r = 0; r < count; ++r)
        delete[] rows[r];
    delete[] rows;
}

// All rows, or null when any of them cannot be had.
GridCell** AllocateRows(int max_col, int max_row)
{
    GridCell** rows = new (std::nothrow) GridCell*[size_t(max_row) + 1]();
    if (rows == nullptr)
        return nullptr;
    for (int r = 0; r <= max_row; ++r)
    {
        rows[r] = new (std::nothrow) GridCell[size_t(max_col) + 1];
        if (rows[r] == nullptr)
        {
            FreeRows(rows, r);
            return nullptr;
        }
    }
    return rows;
}

void FreeComments(RasterGrid* grid)
{
    for (GridCommentLine* line = grid->comments; line != nullptr;)
    {
        GridCommentLine* next = line->next;
        delete line;
        line = next;
    }
    grid->comments = nullptr;
    grid->comments_tail = nullptr;
}

void DropScratch(RasterGrid* grid)
{
    if (grid->keep_open && grid->scratch_file != nullptr)
    {
        std::fclose(grid->scratch_file);
        grid->scratch_file = nullptr;
    }
    DeleteFileNarrow(grid->scratch_path);
    grid->scratch_path[0] = 0;
    delete[] grid->window;
    delete[] grid->read_buffer;
    grid->window = nullptr;
    grid->read_buffer = nullptr;
    grid->window_first = grid->read_first = -1;
    grid->window_count = grid->read_count = -1;
}

bool ReadBufferHolds(const RasterGrid* grid, int index)
{
    return grid->read_first != -1 && grid->read_count > 0 && index >= grid->read_first &&
           index < grid->read_first + grid->read_count;
}

bool WindowHolds(const RasterGrid* grid, int index)
{
    return grid->window_first != -1 && grid->window_count > 0 && index >= grid->window_first &&
           index < grid->window_first + grid->window_count;
}

void LoadWindow(RasterGrid* grid, int index)
{
    int first = index - kWindowHalf;
    if (first < 0)
        first = 0;
    grid->window_first = first;
    const int last = first + grid->window_capacity - 1;
    if (grid->read_first != -1 && grid->read_count > 0 && first >= grid->read_first &&
        last < grid->read_first + grid->read_count)
    {
        std::memcpy(static_cast<void*>(grid->window), grid->read_buffer + (first - grid->read_first),
                    sizeof(GridCell) * size_t(grid->window_capacity));
        grid->window_count = grid->window_capacity;
        return;
    }
    FILE* file = OpenScratch(grid, "rb");
    if (file == nullptr)
    {
        grid->window_count = 0;
        return;
    }
    ++grid->misses;
    grid->window_count = ReadCells(file, first, grid->window, grid->window_capacity);
    std::fclose(file);
}

void StoreInWindow(RasterGrid* grid, int k, const GridCell& cell)
{
    for (int i = grid->window_count < 0 ? 0 : grid->window_count; i < k; ++i)
        grid->window[i] = EmptyCell();
    grid->window[k] = cell;
    if (k + 1 > grid->window_count)
        grid->window_count = k + 1;
}

void PagedSetCell(RasterGrid* grid, int index, const GridCell& cell)
{
    ++grid->accesses;
    if (ReadBufferHolds(grid, index))
        grid->read_buffer[index - grid->read_first] = cell;
    if (grid->window_count != -1)
    {
        const int k = index - grid->window_first;
        if (k >= 0 && k < grid->window_count)
        {
            grid->window[k] = cell;
            return;
        }
        if (k >= grid->window_count && k < grid->window_capacity)
        {
            StoreInWindow(grid, k, cell);
            return;
        }
        RasterGrid::FlushWindow(grid);
    }
    LoadWindow(grid, index);
    StoreInWindow(grid, index - grid->window_first, cell);
}

// Moves a paged grid to memory once it misses its buffers too often. True
// when the grid is now in memory.
bool ConvertToMemory(RasterGrid* grid)
{
    grid->converted = 1;
    RasterGrid* copy = RasterGrid::Clone(grid, 1);
    if (copy == nullptr)
        return false;
    if (!copy->in_memory)
    {
        RasterGrid::Release(&copy);
        return false;
    }
    GridTrace("Converting grid to all-in-memory to improve performance\n");
    DropScratch(grid);
    grid->rows = copy->rows;
    grid->in_memory = 1;
    copy->rows = nullptr;
    copy->in_memory = 0;
    RasterGrid::Release(&copy);
    return true;
}

GridCell MemoryGetCell(const RasterGrid* grid, int index)
{
    const int columns = grid->max_col + 1;
    const int row = index / columns;
    const int col = index % columns;
    if (row > grid->max_row)
    {
        GridTrace("Internal Error: Invalid row range: %d,%d\n", row, grid->max_row);
        return EmptyCell();
    }
    return grid->rows[row][col];
}

GridCell PagedGetCell(RasterGrid* grid, int index)
{
    ++grid->accesses;
    if (ReadBufferHolds(grid, index))
        return grid->read_buffer[index - grid->read_first];
    if (WindowHolds(grid, index))
        return grid->window[index - grid->window_first];
    if (!grid->converted)
    {
        if (grid->misses > 0 && grid->misses % 1000 == 0)
            std::printf("Cache %d miss %d %f\n", grid->accesses, grid->misses,
                        double(grid->accesses) / double(grid->misses));
        if (grid->accesses > 500000 && (long long)grid->misses * 2000 / grid->accesses > 10)
        {
            if (ConvertToMemory(grid))
                return MemoryGetCell(grid, index);
        }
    }
    FILE* file = OpenScratch(grid, "rb");
    if (file == nullptr)
        return EmptyCell();
    ++grid->misses;
    int first = index - kReadHalf;
    if (first < 1)
        first = 0;
    grid->read_first = first;
    grid->read_count = ReadCells(file, first, grid->read_buffer, grid->read_capacity);
    std::fclose(file);

    // Cells written but not yet flushed win over what the file holds.
    if (grid->window_first != -1 && grid->window_count > 0)
    {
        const int from = grid->window_first > first ? grid->window_first : first;
        const int windowEnd = grid->window_first + grid->window_count;
        const int readEnd = first + grid->read_count;
        const int to = windowEnd < readEnd ? windowEnd : readEnd;
        for (int i = from; i < to; ++i)
            grid->read_buffer[i - first] = grid->window[i - grid->window_first];
    }
    const int k = index - first;
    if (k < 0 || k >= grid->read_count)
        return EmptyCell();
    return grid->read_buffer[k];
}

bool SameText(const GridCommentLine* a, const GridCommentLine* b)
{
    return strcasecmp(a->Text(), b->Text()) == 0;
}
} // namespace

// ---------------------------------------------------------------- life cycle

RasterGrid* RasterGrid::Create(double x0, double y0, double dx, double dy, int max_col, int max_row,
                               int storage, int initialise)
{
    if (max_col < 0 || max_row < 0)
        return nullptr;
    const long long nodes = (long long)(max_col + 1LL) * (max_row + 1LL);
    // Indexes are ints; a larger grid cannot be addressed.
    if (nodes > 0x7FFFFFFFLL)
        return nullptr;
    RasterGrid* grid = new (std::nothrow) RasterGrid;
    if (grid == nullptr)
        return nullptr;
    grid->x0 = x0;
    grid->y0 = y0;
    grid->dx = dx;
    grid->dy = dy;
    grid->max_col = max_col;
    grid->max_row = max_row;
    if (storage == -2 && initialise)
        storage = 0;

    if (storage == -2)
    {
        grid->direct = 1;
        return grid;
    }
    if (storage == 1 || (long long)max_col * max_row < kInMemoryLimit)
    {
        grid->rows = AllocateRows(max_col, max_row);
        grid->in_memory = grid->rows != nullptr ? 1 : 0;
    }
    if (!grid->in_memory)
    {
        if (!CreateScratchFile(GetGridScratchFolder(), "grd", grid->scratch_path, sizeof(grid->scratch_path)))
        {
            grid->scratch_path[0] = 0;
            Release(&grid);
            return nullptr;
        }
        grid->window = new (std::nothrow) GridCell[size_t(grid->window_capacity)];
        grid->read_buffer = new (std::nothrow) GridCell[size_t(grid->read_capacity)];
        if (grid->window == nullptr || grid->read_buffer == nullptr)
        {
            Release(&grid);
            return nullptr;
        }
    }
    if (initialise)
    {
        const int count = NodeCount(grid);
        for (int i = 0; i < count; ++i)
            SetCell(grid, i, 0.0, '0', '1', 0);
    }
    return grid;
}

RasterGrid* RasterGrid::Clone(const RasterGrid* grid, int storage)
{
    if (grid == nullptr)
        return nullptr;
    RasterGrid* copy =
        Create(grid->x0, grid->y0, grid->dx, grid->dy, grid->max_col, grid->max_row, storage, 0);
    if (copy == nullptr)
        return nullptr;
    if (grid->in_memory && copy->in_memory)
    {
        for (int r = 0; r <= grid->max_row; ++r)
            std::memcpy(static_cast<void*>(copy->rows[r]), grid->rows[r],
                        sizeof(GridCell) * (grid->max_col + 1));
    }
    else
    {
        // Reading a paged grid moves its buffers, so the source is read
        // through a non-const pointer.
        RasterGrid* source = const_cast<RasterGrid*>(grid);
        const int count = NodeCount(grid);
        for (int i = 0; i < count; ++i)
        {
            const GridCell cell = GetCell(source, i);
            SetCell(copy, i, cell.z, cell.valid, cell.init_mark, cell.tag);
        }
    }
    CopyComments(grid, copy);
    return copy;
}

void RasterGrid::Release(RasterGrid** slot)
{
    if (slot == nullptr || *slot == nullptr)
        return;
    RasterGrid* grid = *slot;
    *slot = nullptr;
    if (grid->direct)
    {
        delete grid->direct_reader;
        grid->direct_reader = nullptr;
    }
    else if (!grid->in_memory)
    {
        if (grid->window != nullptr)
            FlushWindow(grid);
        DropScratch(grid);
    }
    else
    {
        FreeRows(grid->rows, grid->max_row + 1);
        grid->rows = nullptr;
    }
    FreeComments(grid);
    if (grid->attachment != nullptr)
        grid->attachment->Dispose(1);
    delete grid;
}

// ---------------------------------------------------------------- cells

void RasterGrid::SetCell(RasterGrid* grid, int index, double z, char valid, char init_mark, int32_t tag)
{
    if (grid == nullptr || grid->direct || index < 0 || index >= NodeCount(grid))
        return;
    GridCell cell;
    cell.z = z;
    cell.valid = valid;
    cell.init_mark = init_mark;
    cell.tag = tag;
    if (grid->in_memory)
    {
        const int columns = grid->max_col + 1;
        grid->rows[index / columns][index % columns] = cell;
        return;
    }
    PagedSetCell(grid, index, cell);
}

GridCell RasterGrid::GetCell(RasterGrid* grid, int index)
{
    if (grid == nullptr || index < 0)
        return EmptyCell();
    if (grid->direct)
        return grid->direct_reader != nullptr ? grid->direct_reader->ReadCell(index) : EmptyCell();
    if (grid->in_memory)
        return MemoryGetCell(grid, index);
    return PagedGetCell(grid, index);
}

void RasterGrid::FlushWindow(RasterGrid* grid)
{
    if (grid == nullptr || grid->window_count <= 0)
        return;
    FILE* file = OpenScratch(grid, "r+b");
    if (file == nullptr)
        file = OpenScratch(grid, "w+b");
    if (file == nullptr)
        return;
    ++grid->misses;
    WriteCells(file, grid->window_first, grid->window, grid->window_count);
    grid->window_count = -1;
    std::fclose(file);
}

// ---------------------------------------------------------------- geometry

int RasterGrid::NodeIndex(const RasterGrid* grid, int col, int row)
{
    if (grid == nullptr)
        return -1;
    return col + row * (grid->max_col + 1);
}

double RasterGrid::NodeX(const RasterGrid* grid, int index)
{
    if (grid == nullptr || grid->max_col == 0 || grid->dx == 0.0)
        return RASTER_GRID_NO_COORDINATE;
    return grid->x0 + (index % (grid->max_col + 1)) * grid->dx;
}

double RasterGrid::NodeY(const RasterGrid* grid, int index)
{
    if (grid == nullptr || grid->max_col == 0 || grid->dy == 0.0)
        return RASTER_GRID_NO_COORDINATE;
    return grid->y0 + (index / (grid->max_col + 1)) * grid->dy;
}

int RasterGrid::RightNode(const RasterGrid* grid, int index)
{
    if (grid == nullptr)
        return -1;
    return index % (grid->max_col + 1) == grid->max_col ? -1 : index + 1;
}

int RasterGrid::LeftNode(const RasterGrid* grid, int index)
{
    if (grid == nullptr)
        return -1;
    return index % (grid->max_col + 1) == 0 ? -1 : index - 1;
}

int RasterGrid::UpperNode(const RasterGrid* grid, int index)
{
    if (grid == nullptr)
        return -1;
    return index / (grid->max_col + 1) >= grid->max_row ? -1 : index + grid->max_col + 1;
}

int RasterGrid::LowerNode(const RasterGrid* grid, int index)
{
    if (grid == nullptr)
        return -1;
    return index / (grid->max_col + 1) == 0 ? -1 : index - grid->max_col - 1;
}

int RasterGrid::NodeCount(const RasterGrid* grid)
{
    if (grid == nullptr)
        return -1;
    return (grid->max_row + 1) * (grid->max_col + 1);
}

// ---------------------------------------------------------------- comments

void RasterGrid::AddComment(RasterGrid* grid, const char* text)
{
    if (grid == nullptr)
        return;
    GridCommentLine* line = new GridCommentLine;
    line->text = text != nullptr ? text : "";
    if (grid->comments == nullptr)
    {
        grid->comments = grid->comments_tail = line;
        return;
    }
    if (grid->comments_tail == nullptr)
    {
        grid->comments_tail = grid->comments;
        while (grid->comments_tail->next != nullptr)
            grid->comments_tail = grid->comments_tail->next;
    }
    grid->comments_tail->next = line;
    grid->comments_tail = line;
}

void RasterGrid::CopyComments(const RasterGrid* from, RasterGrid* to)
{
    if (from == nullptr || to == nullptr)
        return;
    for (const GridCommentLine* line = from->comments; line != nullptr; line = line->next)
        AddComment(to, line->Text());
    CompactComments(to);
}

void RasterGrid::CompactComments(RasterGrid* grid)
{
    RemoveRepeatedComments(grid, 1000);
    if (RemoveRepeatedComments(grid, 100))
        RemoveRepeatedComments(grid, 10);
}

// Looks for blocks of more than run_length lines that repeat a block starting
// at an anchor line and drops the repetition; the anchor then moves on by half
// the run length.
bool RasterGrid::RemoveRepeatedComments(RasterGrid* grid, int run_length)
{
    if (grid == nullptr || run_length < 1)
        return false;
    bool removed = false;
    const int step = run_length / 2 > 0 ? run_length / 2 : 1;
    for (GridCommentLine* anchor = grid->comments; anchor != nullptr;)
    {
        GridCommentLine* previous = anchor;
        for (int k = 1; k < run_length && previous != nullptr; ++k)
            previous = previous->next;
        GridCommentLine* current = previous != nullptr ? previous->next : nullptr;
        int distance = run_length;
        while (current != nullptr)
        {
            if (!SameText(current, anchor))
            {
                ++distance;
            }
            else
            {
                int j = 1;
                const GridCommentLine* a = anchor;
                const GridCommentLine* c = current;
                bool matched = false;
                for (;;)
                {
                    if (c->next == nullptr || j >= distance)
                        break;
                    a = a->next;
                    c = c->next;
                    if (!SameText(a, c) || j + 1 == distance)
                    {
                        matched = true;
                        break;
                    }
                    ++j;
                }
                if (matched && j > run_length)
                {
                    GridCommentLine* after = current;
                    for (int k = 0; k < j; ++k)
                    {
                        GridCommentLine* next = after->next;
                        delete after;
                        after = next;
                    }
                    previous->next = after;
                    removed = true;
                    current = after;
                    continue;
                }
            }
            previous = current;
            current = current->next;
        }
        for (int k = 0; k < step && anchor != nullptr; ++k)
            anchor = anchor->next;
    }
    if (removed)
    {
        grid->comments_tail = grid->comments;
        while (grid->comments_tail != nullptr && grid->comments_tail->next != nullptr)
            grid->comments_tail = grid->comments_tail->next;
    }
    return removed;
}

// ---------------------------------------------------------------- utilities

const char* MakeTempFileName(const char* folder, const char* prefix)
{
    std::string base(folder != nullptr ? folder : "");
    if (!base.empty() && !IsSeparator(base.back()))
        base += '/';
    base += prefix != nullptr ? prefix : "";
    for (unsigned number = 1;; ++number)
    {
        std::snprintf(g_tempName, sizeof(g_tempName), "%s%u.tmp", base.c_str(), number);
        struct stat status;
        if (::stat(NativePath(g_tempName).c_str(), &status) != 0)
            break;
    }
    return g_tempName;
}

void SetGridScratchFolder(const char* folder)
{
    std::strncpy(g_scratchFolder, folder != nullptr ? folder : "", sizeof(g_scratchFolder) - 1);
    g_scratchFolder[sizeof(g_scratchFolder) - 1] = 0;
}

const char* GetGridScratchFolder()
{
    // Not the shared temporary folder: grid data stays in the program's private
    // state folder. When that cannot be had the text stays empty and paged
    // grids cannot be made.
    if (g_scratchFolder[0] == 0)
        SetGridScratchFolder(Folders::PrivateStateFolder().c_str());
    return g_scratchFolder;
}

int MoveFileAnsi(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr)
        return 1;
    const std::string from = NativePath(source);
    // A read-only source could not be deleted after the copy.
    struct stat status;
    if (::stat(from.c_str(), &status) == 0)
        ::chmod(from.c_str(), status.st_mode | S_IWUSR);
    if (copy_file(source, target) == 0)
        return 1;
    ::unlink(from.c_str());
    return 0;
}

int GridTrace(const char* format, ...)
{
    (void)format;
    return 1;
}

int GridPrecisionDigits()
{
    return 4;
}
