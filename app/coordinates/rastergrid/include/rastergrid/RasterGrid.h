#pragma once

// A regular grid of height-like values (geoid separations, grid shifts,
// surface elevations) with a validity mark per node, and the routines that
// store, read, write and interpolate it.
//
// Node (col, row) lies at x = x0 + col * dx, y = y0 + row * dy, for col in
// 0..max_col and row in 0..max_row; node (0, 0) is the corner with the
// smallest x and y. Nodes are addressed by index = col + row * (max_col + 1),
// so cells are stored row by row from that corner.
//
// Cells are kept in one of three ways:
// - all in memory (one array per row);
// - paged: in a scratch file of 16-byte cell records, with a 1000-cell write
//   window and a 2000-cell read buffer centred on the cell in use; a paged
//   grid that misses its buffers too often moves itself to memory once;
// - direct: nothing is held and every read fetches the one record from the
//   binary grid file (only the binary reader sets this up).
//
// The interface is C-like: every operation takes the grid first and accepts
// a null grid, answering with the empty result given with each operation.
// Grids carry no lock; they are used from one thread at a time.

#include <basekit/qxString.h>
#include <cstdint>
#include <cstdio>

// The value of a node without data; the interpolation routines return it
// where they cannot give a value.
constexpr double RASTER_GRID_NO_DATA = -98765432.1;
// What the node-coordinate queries return when they cannot give a coordinate.
constexpr double RASTER_GRID_NO_COORDINATE = 98765432.1;

// One cell: 16 bytes in memory order and in the scratch file (little-endian).
struct GridCell
{
    double z = 0.0;
    // '1' a node with a value, '0' one without; users may keep other marks.
    char valid = '0';
    // '1' in cells written by the initialisation of RasterGrid::Create.
    char init_mark = '0';
    char reserved[2] = {0, 0};
    int32_t tag = 0;
};

// One line of the comments that travel with a grid.
struct GridCommentLine
{
    qxString text;
    GridCommentLine* next = nullptr;

    const char* Text() const { return text.Get(); }
};

// Reads single cells of a direct grid from its binary grid file.
struct GridFileCellReader
{
    qxString path;
    // 1 the 16-bit indexed form, 0 the precision form.
    int indexed = 0;
    // Decoding of indexed values: (u - 1) * scale + offset. Both are
    // RASTER_GRID_NO_DATA for the precision form.
    double offset = RASTER_GRID_NO_DATA;
    double scale = RASTER_GRID_NO_DATA;

    // Opens the file for each call; an empty cell when the record cannot be
    // read or holds no data.
    GridCell ReadCell(int index) const;
};

// Something a user hangs on a grid; released with the grid.
class GridAttachment
{
public:
    virtual ~GridAttachment() = default;
    // Called with 1 when the grid is released; disposes of the object.
    virtual void Dispose(int how) = 0;
};

// The progress callback of the file routines: one line of text.
typedef void (*GridProgressFunction)(const wchar_t* text);

struct RasterGrid
{
    double x0 = 0.0;
    double y0 = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    int max_col = 0;
    int max_row = 0;
    int in_memory = 0;
    char file_name[260] = {};
    int reserved1 = 0;
    GridCommentLine* comments = nullptr;
    GridCommentLine* comments_tail = nullptr;
    // The scratch file is opened and closed around each access (0).
    int keep_open = 0;
    FILE* scratch_file = nullptr;
    int reserved2 = 0;
    GridAttachment* attachment = nullptr;
    int direct = 0;
    GridFileCellReader* direct_reader = nullptr;
    char scratch_path[260] = {};
    // The paged grid's two buffers; a first index or count of -1 marks an
    // empty buffer.
    GridCell* window = nullptr;
    GridCell* read_buffer = nullptr;
    int window_first = -1;
    int read_capacity = 2000;
    int window_capacity = 1000;
    int read_first = -1;
    int window_count = -1;
    int read_count = -1;
    int accesses = 0;
    int misses = 0;
    int converted = 0;
    // In-memory grids: max_row + 1 rows of max_col + 1 cells.
    GridCell** rows = nullptr;

    // ---- life cycle
    // storage: -2 direct (cells read from the grid file; a request to
    // initialise makes it 0), 1 all in memory, anything else automatic (in
    // memory when max_col * max_row is below 50000, else paged). initialise 1
    // sets every cell to z 0, valid '0', init_mark '1'. Null on failure.
    static RasterGrid* Create(double x0, double y0, double dx, double dy, int max_col, int max_row,
                              int storage, int initialise);
    // A new grid with the same geometry, cells and comments.
    static RasterGrid* Clone(const RasterGrid* grid, int storage);
    // Frees the grid and sets *grid to null.
    static void Release(RasterGrid** grid);

    // ---- cells
    // Ignored for an index outside the grid and for a direct grid.
    static void SetCell(RasterGrid* grid, int index, double z, char valid, char init_mark, int32_t tag);
    // An empty cell when there is none to give.
    static GridCell GetCell(RasterGrid* grid, int index);
    // Writes the paged grid's window back to its scratch file.
    static void FlushWindow(RasterGrid* grid);

    // ---- node geometry (-1 for a null grid unless said otherwise)
    static int NodeIndex(const RasterGrid* grid, int col, int row);
    // RASTER_GRID_NO_COORDINATE for a null grid, a one-column grid or a zero
    // spacing.
    static double NodeX(const RasterGrid* grid, int index);
    static double NodeY(const RasterGrid* grid, int index);
    // The neighbouring node, or -1 beyond the grid's edge.
    static int RightNode(const RasterGrid* grid, int index);
    static int LeftNode(const RasterGrid* grid, int index);
    static int UpperNode(const RasterGrid* grid, int index);
    static int LowerNode(const RasterGrid* grid, int index);
    static int NodeCount(const RasterGrid* grid);

    // ---- comments
    static void AddComment(RasterGrid* grid, const char* text);
    // Appends every line of from to to, then compacts to.
    static void CopyComments(const RasterGrid* from, RasterGrid* to);
    // Removes repeated blocks of lines (runs of 1000, 100, then 10).
    static void CompactComments(RasterGrid* grid);
    // One pass; true when lines were removed.
    static bool RemoveRepeatedComments(RasterGrid* grid, int run_length);

    // ---- interpolation at point[0] = x, point[1] = y; RASTER_GRID_NO_DATA
    // where there is no value.
    // Bilinear within a cell, with points within (dx + dy) / 1000 of a grid
    // line or the border taken onto it, and inverse-distance weighting on the
    // last row and column.
    static double InterpolateBilinear(const double* point, RasterGrid* grid);
    // Cubic Lagrange polynomials through the 4 x 4 surrounding nodes; the
    // bilinear value where that block is incomplete.
    static double InterpolateCubicLagrange(const double* point, RasterGrid* grid);
    // Bicubic patch (Numerical Recipes' bcuint) with central-difference
    // derivatives; the bilinear value where the 4 x 4 block leaves the grid.
    static double InterpolateBicubic(const double* point, RasterGrid* grid);
};

// ---- file utilities

// folder + "/" (unless the folder ends in a separator) + prefix + the first
// number from 1 up whose file does not exist + ".tmp". The text lives in a
// process-wide buffer until the next call.
const char* MakeTempFileName(const char* folder, const char* prefix);
// The folder that paged grids keep their scratch files in; the program's
// private state folder until set (an empty text goes back to that). Scratch
// files are made there with an unguessable name, mode 0600, never through a
// link, and deleted when their grid is released.
void SetGridScratchFolder(const char* folder);
const char* GetGridScratchFolder();
// Copies source to target and deletes the source: 0, or 1 when the copy
// failed (the source is then kept).
int MoveFileAnsi(const char* source, const char* target);
// The library's diagnostic hook; shows nothing and returns 1.
int GridTrace(const char* format, ...);
// The number of decimals that the binary writer's automatic form keeps.
int GridPrecisionDigits();

// ---- bicubic helpers

// From a 4 x 4 block of node values (block[c + 4 * r], c and r from the
// column and row before the centre cell) the value and the derivatives at the
// centre cell's corners, in bcuint's corner order. 0 when an argument is
// missing, else 1.
int BicubicCornerDerivatives(const RasterGrid* grid, const double* block, double* z, double* z_x, double* z_y,
                             double* z_xy);
// Bicubic interpolation in a rectangle from the values and derivatives at its
// corners, ordered counter-clockwise from (x_low, y_low); gives the value and
// its two first derivatives at (x, y).
void bcuint(const double* z, const double* z_x, const double* z_y, const double* z_xy, double x_low,
            double x_high, double y_low, double y_high, double x, double y, double* value, double* value_x,
            double* value_y);

// ---- grid files

// Reads a binary grid file (with its comments) or, failing that, an ASCII
// grid file. storage as RasterGrid::Create (an ASCII grid cannot be direct).
// nodata_count (may be null) receives the number of nodes without data. Only
// a grid read from the ASCII form gets file_name set. Null on failure.
RasterGrid* ReadGridFile(const char* path, GridProgressFunction progress, int storage, int* nodata_count,
                         int read_comments);
RasterGrid* ReadBinaryGrid(const char* path, GridProgressFunction progress, int storage, int* nodata_count,
                           int read_comments);
// Reads the node and comment lines of an ASCII grid whose six header lines
// were read; always closes the file.
RasterGrid* ReadAsciiGridCells(FILE* file, int max_col, int max_row, double x0, double y0, double dx,
                               double dy, GridProgressFunction progress, int storage, int* nodata_count,
                               int read_comments);
// The geometry of a binary or ASCII grid file without its nodes: 1, or 0 with
// every output 0.
int ReadGridFileHeader(const char* path, int* max_col, int* max_row, double* x0, double* y0, double* dx,
                       double* dy);
// A grid surface file (binary or ASCII) opened for elevation look-ups: as
// ReadGridFile. Null when it cannot be read.
RasterGrid* OpenGridSurface(const char* path, GridProgressFunction progress, int storage, int* nodata_count,
                            int read_comments);
// The elevation interpolated (bilinear) in the grid at (x, y);
// RASTER_GRID_NO_DATA outside the grid, where it has no value, or for no grid.
double GridElevationAt(double x, double y, RasterGrid* grid);
// form: 1 precision (doubles), 2 indexed (16-bit), 0 indexed when the valid
// values span less than 65534 steps of 10^-GridPrecisionDigits, any other
// value precision. 1 on success; on failure 0, with an earlier file of that
// name left as it was.
int WriteBinaryGrid(RasterGrid* grid, const char* path, GridProgressFunction progress, int form, int verbose);
