#include <algorithm>
#include <basekit/Errors.h>
#include <basekit/FileHelpers.h>
#include <basekit/String.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/types.h>
#include <zyvantaid/NADConverter.h>

namespace
{
// The error of a grid folder or grid file that cannot be used, with its reason.
constexpr ErrorID kErrGridFile = 30;

constexpr int kAreaCount = 7;
// A grid row is read into a buffer of this many values.
constexpr int kMaxColumns = 600;
// The folder, the area name, the extension and the terminator must fit in it.
constexpr size_t kPathSize = 200;
// Bytes of the header record that are read.
constexpr size_t kHeaderSize = 96;
constexpr double kSecondsToDegrees = 0.0002777777777777778;
constexpr double kConverged = 1e-9;
constexpr int kMaxPasses = 10;

struct GridHeader
{
    int32_t nc = 0;
    int32_t nr = 0;
    int32_t nz = 0;
    float xmin = 0.0f;
    float dx = 0.0f;
    float ymin = 0.0f;
    float dy = 0.0f;
    float angle = 0.0f;
};

struct Area
{
    char name[16];
    FILE* las = nullptr;
    FILE* los = nullptr;
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    int32_t nc = 0;
    int32_t nr = 0;
};

// The last grid cell read and its bilinear coefficients (a, b, c, d) for the
// latitude and the longitude file.
struct CellCache
{
    int area = -1;
    int row = 0;
    int column = 0;
    double las[4] = {};
    double los[4] = {};
};

Area g_areas[kAreaCount] = {{"conus"},    {"hawaii"}, {"prvi"},  {"stlrnc"},
                            {"stgeorge"}, {"stpaul"}, {"alaska"}};
char g_folder[kPathSize] = {};
int g_loaded = 0;
CellCache g_cache;

uint32_t Word(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t Int32At(const unsigned char* p)
{
    return static_cast<int32_t>(Word(p));
}

float FloatAt(const unsigned char* p)
{
    const uint32_t bits = Word(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ReadHeader(FILE* file, GridHeader& header)
{
    unsigned char bytes[kHeaderSize];
    if (std::fread(bytes, 1, kHeaderSize, file) != kHeaderSize)
        return false;
    header.nc = Int32At(bytes + 64);
    header.nr = Int32At(bytes + 68);
    header.nz = Int32At(bytes + 72);
    header.xmin = FloatAt(bytes + 76);
    header.dx = FloatAt(bytes + 80);
    header.ymin = FloatAt(bytes + 84);
    header.dy = FloatAt(bytes + 88);
    header.angle = FloatAt(bytes + 92);
    return true;
}

bool SameHeader(const GridHeader& a, const GridHeader& b)
{
    return a.nc == b.nc && a.nr == b.nr && a.nz == b.nz && a.xmin == b.xmin && a.dx == b.dx &&
           a.ymin == b.ymin && a.dy == b.dy && a.angle == b.angle;
}

int64_t FileSize(FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ftello(file);
    return static_cast<int64_t>(size);
}

void Fail(const char* caller, const char* path, const wchar_t* reason)
{
    ErrorString(kErrGridFile,
                String::Format(L"%hs: NADCON grid %ls %ls", caller, String(path).c_str(), reason));
}

void CloseArea(Area& area)
{
    if (area.las != nullptr)
        std::fclose(area.las);
    if (area.los != nullptr)
        std::fclose(area.los);
    area.las = nullptr;
    area.los = nullptr;
    area.xmin = area.ymin = area.xmax = area.ymax = area.dx = area.dy = 0.0;
    area.nc = area.nr = 0;
}

// Checks a header on its own: a column count that fits the row buffer and makes a
// record long enough for the header, at least two rows, usable spacings and
// bounds. Returns the reason of a refusal, or null.
const wchar_t* CheckHeader(const GridHeader& h)
{
    if (h.nc < 2 || h.nc > kMaxColumns)
        return L"has a column count outside 2 to 600";
    if (static_cast<size_t>(h.nc + 1) * 4 < kHeaderSize)
        return L"has records shorter than its header";
    if (h.nr < 2)
        return L"has fewer than two rows";
    if (!std::isfinite(h.dx) || !std::isfinite(h.dy) || h.dx == 0.0f || h.dy == 0.0f)
        return L"has a zero or invalid spacing";
    if (!std::isfinite(h.xmin) || !std::isfinite(h.ymin))
        return L"has invalid bounds";
    return nullptr;
}

bool BuildPath(int index, const char* extension, char* path)
{
    const int n = std::snprintf(path, kPathSize, "%s%s%s", g_folder, g_areas[index].name, extension);
    return n >= 0 && static_cast<size_t>(n) < kPathSize;
}

// Opens the two grid files of one area and reads its bounds. A missing latitude
// file is no error (the area is simply not installed); anything else that makes
// the area unusable is recorded, and the area's files are closed again.
void OpenArea(int index, const char* caller)
{
    Area& area = g_areas[index];
    char lasPath[kPathSize];
    char losPath[kPathSize];
    if (!BuildPath(index, ".las", lasPath) || !BuildPath(index, ".los", losPath))
    {
        ErrorString(kErrGridFile, String::Format(L"%hs: NADCON folder %ls is too long for the grid %hs",
                                                 caller, String(g_folder).c_str(), area.name));
        return;
    }

    area.las = repository_fopen(lasPath, "rb", nullptr);
    if (area.las == nullptr)
        return;
    GridHeader lasHeader;
    if (!ReadHeader(area.las, lasHeader))
    {
        Fail(caller, lasPath, L"has no complete header");
        CloseArea(area);
        return;
    }
    area.los = repository_fopen(losPath, "rb", nullptr);
    if (area.los == nullptr)
    {
        Fail(caller, losPath, L"cannot be opened");
        CloseArea(area);
        return;
    }
    GridHeader losHeader;
    if (!ReadHeader(area.los, losHeader))
    {
        Fail(caller, losPath, L"has no complete header");
        CloseArea(area);
        return;
    }
    if (!SameHeader(lasHeader, losHeader))
    {
        Fail(caller, losPath, L"does not match the header of its latitude grid");
        CloseArea(area);
        return;
    }
    if (const wchar_t* reason = CheckHeader(lasHeader))
    {
        Fail(caller, lasPath, reason);
        CloseArea(area);
        return;
    }
    const int64_t needed =
        (static_cast<int64_t>(lasHeader.nr) + 1) * (static_cast<int64_t>(lasHeader.nc) + 1) * 4;
    if (FileSize(area.las) < needed)
    {
        Fail(caller, lasPath, L"is shorter than its header says");
        CloseArea(area);
        return;
    }
    if (FileSize(area.los) < needed)
    {
        Fail(caller, losPath, L"is shorter than its header says");
        CloseArea(area);
        return;
    }

    area.xmin = lasHeader.xmin;
    area.ymin = lasHeader.ymin;
    area.xmax = (lasHeader.nc - 1) * static_cast<double>(lasHeader.dx) + area.xmin;
    area.ymax = (lasHeader.nr - 1) * static_cast<double>(lasHeader.dy) + area.ymin;
    area.dx = std::fabs(static_cast<double>(lasHeader.dx));
    area.dy = std::fabs(static_cast<double>(lasHeader.dy));
    area.nc = lasHeader.nc;
    area.nr = lasHeader.nr;
}

bool AreaOpen(const Area& area)
{
    return area.las != nullptr && area.los != nullptr;
}

bool Load(const char* folder, const char* caller)
{
    if (g_loaded != 0)
        return true;
    if (folder == nullptr)
    {
        ErrorString(kErrGridFile, String::Format(L"%hs: no NADCON folder given", caller));
        return false;
    }
    // Every grid name must fit behind the folder, so that a long folder is refused
    // as a whole rather than losing some areas without a word.
    size_t longestName = 0;
    for (const Area& area : g_areas)
        longestName = std::max(longestName, std::strlen(area.name));
    const size_t length = strnlen(folder, kPathSize);
    if (length + longestName + std::strlen(".las") + 1 > kPathSize)
    {
        ErrorString(kErrGridFile, String::Format(L"%hs: NADCON folder path is too long", caller));
        return false;
    }
    std::memcpy(g_folder, folder, length + 1);

    for (int i = 0; i < kAreaCount; ++i)
        if (g_areas[i].las == nullptr && g_areas[i].los == nullptr)
            OpenArea(i, caller);
    for (const Area& area : g_areas)
        if (AreaOpen(area))
            g_loaded = 1;
    if (g_loaded == 0)
        ErrorString(kErrGridFile, String::Format(L"%hs: no NADCON grid can be loaded from %ls", caller,
                                                 String(folder).c_str()));
    return g_loaded != 0;
}

// Reads the values at column and column + 1 (columns count from 1) of grid row
// row (rows count from 1, record row of the file).
bool ReadPair(FILE* file, const Area& area, int row, int column, double& left, double& right)
{
    float values[kMaxColumns];
    unsigned char bytes[kMaxColumns * 4];
    const int64_t offset = static_cast<int64_t>(row) * (area.nc + 1) * 4 + 4;
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    const size_t count = static_cast<size_t>(area.nc);
    if (std::fread(bytes, 4, count, file) != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        values[i] = FloatAt(bytes + 4 * i);
    left = values[column - 1];
    right = values[column];
    return std::isfinite(left) && std::isfinite(right);
}

bool ReadCoefficients(FILE* file, const Area& area, int row, int column, double coefficients[4])
{
    double t1, t2, t3, t4;
    if (!ReadPair(file, area, row, column, t1, t3) || !ReadPair(file, area, row + 1, column, t2, t4))
        return false;
    coefficients[0] = t1;
    coefficients[1] = t3 - t1;
    coefficients[2] = t2 - t1;
    coefficients[3] = t4 - t3 - t2 + t1;
    return true;
}

enum class Lookup
{
    Outside,
    Found,
    Failed
};

// The shift at internal (east-positive) longitude x and latitude y from the first
// area that holds the point: new latitude, new internal longitude and the two
// shifts in arc seconds.
Lookup Shift(double x, double y, const char* caller, double& newY, double& newX, double& dlas, double& dlos)
{
    for (int index = 0; index < kAreaCount; ++index)
    {
        const Area& area = g_areas[index];
        if (!AreaOpen(area))
            continue;
        if (!(x < area.xmax && x > area.xmin && y < area.ymax && y > area.ymin))
            continue;

        const double xgrid = (x - area.xmin) / area.dx + 1.0;
        const double ygrid = (y - area.ymin) / area.dy + 1.0;
        int row = static_cast<int>(ygrid);
        int column = static_cast<int>(xgrid);
        // Rounding may put a point just inside the east or north border on the last
        // node; its cell is still the last one.
        if (row > area.nr - 1)
            row = area.nr - 1;
        if (column > area.nc - 1)
            column = area.nc - 1;
        if (row < 1)
            row = 1;
        if (column < 1)
            column = 1;

        if (g_cache.area != index || g_cache.row != row || g_cache.column != column)
        {
            g_cache.area = -1;
            CellCache cell;
            if (!ReadCoefficients(area.las, area, row, column, cell.las) ||
                !ReadCoefficients(area.los, area, row, column, cell.los))
            {
                ErrorString(kErrGridFile, String::Format(L"%hs: NADCON grid %hs cannot be read at row %d",
                                                         caller, area.name, row));
                return Lookup::Failed;
            }
            cell.area = index;
            cell.row = row;
            cell.column = column;
            g_cache = cell;
        }

        const double u = xgrid - column;
        const double v = ygrid - row;
        const double* a = g_cache.las;
        const double* o = g_cache.los;
        dlas = a[3] * v * u + a[2] * v + a[1] * u + a[0];
        dlos = o[3] * v * u + o[2] * v + o[1] * u + o[0];
        newY = y + dlas * kSecondsToDegrees;
        newX = x - dlos * kSecondsToDegrees;
        return Lookup::Found;
    }
    return Lookup::Outside;
}
} // namespace

extern "C"
{
    int ConvertNAD27ToNAD83(double latitude, double longitude, double* outLatitude, double* outLongitude,
                            const char* folder)
    {
        static constexpr char kCaller[] = "ConvertNAD27ToNAD83";
        if (outLatitude == nullptr || outLongitude == nullptr)
            return 0;
        if (!Load(folder, kCaller))
            return 0;
        double newY, newX, dlas, dlos;
        if (Shift(-longitude, latitude, kCaller, newY, newX, dlas, dlos) != Lookup::Found)
            return 0;
        *outLatitude = newY;
        *outLongitude = -newX;
        return 1;
    }

    int ConvertNAD83ToNAD27(double latitude, double longitude, double* outLatitude, double* outLongitude,
                            const char* folder)
    {
        static constexpr char kCaller[] = "ConvertNAD83ToNAD27";
        if (outLatitude == nullptr || outLongitude == nullptr)
            return 0;
        if (!Load(folder, kCaller))
            return 0;

        const double X = -longitude;
        const double Y = latitude;
        double gx = X;
        double gy = Y;
        int result = 0;
        for (int pass = 0; pass < kMaxPasses; ++pass)
        {
            double dlas, dlos;
            if (Shift(gx, gy, kCaller, *outLatitude, *outLongitude, dlas, dlos) != Lookup::Found)
                break;
            const double ex = X - *outLongitude;
            const double ey = Y - *outLatitude;
            if (pass == 1)
            {
                // The forward conversion subtracts the longitude shift from the
                // internal longitude, so its inverse adds it.
                if (std::fabs(ex) > kConverged)
                    gx = X + dlos * kSecondsToDegrees;
                if (std::fabs(ey) > kConverged)
                    gy = Y - dlas * kSecondsToDegrees;
            }
            else
            {
                if (std::fabs(ex) > kConverged)
                    gx = gx - (*outLongitude - X);
                if (std::fabs(ey) > kConverged)
                    gy = gy - (*outLatitude - Y);
            }
            if (std::fabs(ey) <= kConverged && std::fabs(ex) <= kConverged)
            {
                *outLongitude = gx;
                *outLatitude = gy;
                result = 1;
                break;
            }
        }
        *outLongitude = -*outLongitude;
        return result;
    }

    int CloseNADConverter(void)
    {
        for (Area& area : g_areas)
            CloseArea(area);
        g_loaded = 0;
        g_folder[0] = '\0';
        g_cache = CellCache();
        return 0;
    }
}
