#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include <zyvantaid/NADConverter.h>

namespace fs = std::filesystem;

namespace
{
// The header fields of a NADCON grid file (longitudes east-positive, degrees).
struct GridHeader
{
    int32_t nc = 24;
    int32_t nr = 4;
    int32_t nz = 1;
    float xmin = -100.0f;
    float dx = 0.25f;
    float ymin = 35.0f;
    float dy = 0.25f;
    float angle = 0.0f;
};

// Shift in arc seconds at node (column, row), both counted from 0, row 0 in the
// south.
using NodeValue = std::function<float(int, int)>;

void PutWord(std::string& out, uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
}

void PutFloat(std::string& out, float f)
{
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    PutWord(out, w);
}

// Writes a grid in NADCON's binary layout: records of 4 (nc + 1) bytes, record 0
// the header, then one record per row (a leading word and nc floats). The header
// written may differ from the layout of the rows, for malformed files; keep
// truncates the file to that many bytes.
void WriteGrid(const std::string& path, const GridHeader& header, const GridHeader& layout,
               const NodeValue& value, size_t keep = std::string::npos)
{
    std::string bytes;
    std::string ident = "NADCON EXTRACTED REGION";
    ident.resize(56, ' ');
    bytes += ident;
    bytes += "NADGRD  ";
    PutWord(bytes, static_cast<uint32_t>(header.nc));
    PutWord(bytes, static_cast<uint32_t>(header.nr));
    PutWord(bytes, static_cast<uint32_t>(header.nz));
    PutFloat(bytes, header.xmin);
    PutFloat(bytes, header.dx);
    PutFloat(bytes, header.ymin);
    PutFloat(bytes, header.dy);
    PutFloat(bytes, header.angle);
    const size_t record = 4 * static_cast<size_t>(layout.nc + 1);
    bytes.resize(std::max(record, bytes.size()), '\0');
    for (int row = 0; row < layout.nr; ++row)
    {
        PutWord(bytes, 0);
        for (int column = 0; column < layout.nc; ++column)
            PutFloat(bytes, value(column, row));
    }
    if (keep < bytes.size())
        bytes.resize(keep);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Node values that no bilinear surface reproduces, so that the interpolation is
// really exercised.
float LatitudeShift(int column, int row)
{
    return static_cast<float>(0.3 + 0.011 * column - 0.027 * row + 0.013 * ((column * 7 + row * 3) % 5));
}

float LongitudeShift(int column, int row)
{
    return static_cast<float>(-1.7 + 0.019 * column + 0.031 * row - 0.021 * ((column * 5 + row * 11) % 7));
}

// The shift at a point by the textbook bilinear form on the node table, in arc
// seconds; x is east-positive.
double Bilinear(const GridHeader& h, const NodeValue& value, double x, double y)
{
    const double fx = (x - h.xmin) / h.dx;
    const double fy = (y - h.ymin) / h.dy;
    const int i = static_cast<int>(std::floor(fx));
    const int j = static_cast<int>(std::floor(fy));
    const double u = fx - i;
    const double v = fy - j;
    return (1 - u) * (1 - v) * value(i, j) + u * (1 - v) * value(i + 1, j) + (1 - u) * v * value(i, j + 1) +
           u * v * value(i + 1, j + 1);
}

bool textAsIs(ErrorID, String& text)
{
    text = L"%ls";
    return true;
}

size_t OpenFileCount()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

class NADConverterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CloseNADConverter();
        m_savedText = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&textAsIs);
        g_errors->FlushErrors();
        std::string pattern = (fs::temp_directory_path() / "zyvant-nadcon-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_folder = MakeFolder("NADConv");
    }
    void TearDown() override
    {
        CloseNADConverter();
        g_errors->FlushErrors();
        g_errors->AssignGetStringFunction(m_savedText);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // A new folder under the test's root; the path ends in "/".
    std::string MakeFolder(const std::string& name)
    {
        const std::string folder = m_root + "/" + name;
        fs::create_directories(folder);
        return folder + "/";
    }

    void WriteArea(const std::string& folder, const std::string& area, const GridHeader& h = GridHeader(),
                   const NodeValue& las = LatitudeShift, const NodeValue& los = LongitudeShift)
    {
        WriteGrid(folder + area + ".las", h, h, las);
        WriteGrid(folder + area + ".los", h, h, los);
    }

    static String LastError() { return g_errors->GetLastErrorString(); }

    std::string m_root;
    std::string m_folder;
    GetErrorStringFunction m_savedText = nullptr;
};

constexpr double kSec = 1.0 / 3600.0;

TEST_F(NADConverterTest, ForwardInterpolatesTheFourNodes)
{
    const GridHeader h;
    WriteArea(m_folder, "conus", h);

    struct Case
    {
        double latitude;
        double longitudeWest;
    };
    const Case cases[] = {
        {35.1, 99.9},         // first cell
        {35.3, 98.1},         // inside
        {35.5, 97.0},         // exactly on an inner node
        {35.25, 96.6},        // on a row line between nodes
        {35.7499, 94.2501},   // just inside the north-east corner
        {35.0001, 99.9999},   // just inside the south-west corner
        {35.61234, 95.87654}, // anywhere
    };
    for (const auto& c : cases)
    {
        const double x = -c.longitudeWest;
        const double dlas = Bilinear(h, LatitudeShift, x, c.latitude);
        const double dlos = Bilinear(h, LongitudeShift, x, c.latitude);
        double lat = 0.0, lon = 0.0;
        ASSERT_EQ(ConvertNAD27ToNAD83(c.latitude, c.longitudeWest, &lat, &lon, m_folder.c_str()), 1)
            << c.latitude << " " << c.longitudeWest;
        EXPECT_NEAR(lat, c.latitude + dlas * kSec, 1e-12) << c.latitude << " " << c.longitudeWest;
        // Longitude shifts are positive west.
        EXPECT_NEAR(lon, c.longitudeWest + dlos * kSec, 1e-12) << c.latitude << " " << c.longitudeWest;
    }

    // A node gives exactly the node's values.
    double lat = 0.0, lon = 0.0;
    ASSERT_EQ(ConvertNAD27ToNAD83(35.5, 97.0, &lat, &lon, m_folder.c_str()), 1);
    EXPECT_NEAR(lat, 35.5 + LatitudeShift(12, 2) * kSec, 1e-12);
    EXPECT_NEAR(lon, 97.0 + LongitudeShift(12, 2) * kSec, 1e-12);
}

TEST_F(NADConverterTest, BordersAndPointsOutsideGiveZero)
{
    WriteArea(m_folder, "conus");
    // West, east, south and north borders (the grid spans 94.25 to 100 W, 35 to
    // 35.75 N), then points beyond them.
    const double points[][2] = {{35.3, 100.0}, {35.3, 94.25}, {35.0, 97.0}, {35.75, 97.0},
                                {36.0, 97.0},  {35.3, 101.0}, {35.3, 90.0}, {std::nan(""), 97.0}};
    for (const auto& p : points)
    {
        double lat = -1.0, lon = -2.0;
        EXPECT_EQ(ConvertNAD27ToNAD83(p[0], p[1], &lat, &lon, m_folder.c_str()), 0) << p[0] << " " << p[1];
        EXPECT_EQ(lat, -1.0);
        EXPECT_EQ(lon, -2.0);
    }
    double lat = 0.0, lon = 0.0;
    EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, nullptr, &lon, m_folder.c_str()), 0);
    EXPECT_EQ(ConvertNAD83ToNAD27(35.3, 97.0, &lat, nullptr, m_folder.c_str()), 0);
}

TEST_F(NADConverterTest, OverlapUsesTheEarlierArea)
{
    GridHeader hawaii;
    hawaii.xmin = -98.0f; // overlaps the east part of conus
    hawaii.nc = 30;
    const auto constant = [](float v) { return [v](int, int) { return v; }; };
    WriteArea(m_folder, "conus", GridHeader(), constant(1.0f), constant(2.0f));
    WriteArea(m_folder, "hawaii", hawaii, constant(5.0f), constant(6.0f));

    double lat = 0.0, lon = 0.0;
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 96.0, &lat, &lon, m_folder.c_str()), 1);
    EXPECT_NEAR(lat, 35.3 + 1.0 * kSec, 1e-12);
    EXPECT_NEAR(lon, 96.0 + 2.0 * kSec, 1e-12);
    // East of conus, only the second area holds the point.
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 93.0, &lat, &lon, m_folder.c_str()), 1);
    EXPECT_NEAR(lat, 35.3 + 5.0 * kSec, 1e-12);
    EXPECT_NEAR(lon, 93.0 + 6.0 * kSec, 1e-12);
}

TEST_F(NADConverterTest, ReverseInvertsForward)
{
    WriteArea(m_folder, "conus");
    const double points[][2] = {{35.1, 99.9}, {35.5, 97.0}, {35.61234, 95.87654}, {35.7, 94.3}};
    for (const auto& p : points)
    {
        double lat83 = 0.0, lon83 = 0.0, lat27 = 0.0, lon27 = 0.0;
        ASSERT_EQ(ConvertNAD27ToNAD83(p[0], p[1], &lat83, &lon83, m_folder.c_str()), 1);
        ASSERT_EQ(ConvertNAD83ToNAD27(lat83, lon83, &lat27, &lon27, m_folder.c_str()), 1);
        EXPECT_NEAR(lat27, p[0], 1e-9);
        EXPECT_NEAR(lon27, p[1], 1e-9);
    }
    // NAD 83 position outside every area.
    double lat = 0.0, lon = 0.0;
    EXPECT_EQ(ConvertNAD83ToNAD27(40.0, 97.0, &lat, &lon, m_folder.c_str()), 0);
}

TEST_F(NADConverterTest, ReverseConvergesOnASteepGrid)
{
    // A longitude shift that changes by 0.12 degree per degree: s(x) = a + g (x -
    // x0) in degrees, with x east-positive. The forward conversion gives x - s(x),
    // so the NAD 27 longitude of a NAD 83 longitude X is (X + a - g x0) / (1 - g).
    const double a = 10.0 * kSec;
    const double g = 0.12;
    const double x0 = -97.0;
    const GridHeader h;
    const NodeValue los = [&](int column, int)
    {
        const double x = h.xmin + column * static_cast<double>(h.dx);
        return static_cast<float>((a + g * (x - x0)) * 3600.0);
    };
    WriteArea(
        m_folder, "conus", h, [](int, int) { return 0.0f; }, los);

    const double X = -97.0;
    double lat = 0.0, lon = 0.0;
    ASSERT_EQ(ConvertNAD83ToNAD27(35.3, -X, &lat, &lon, m_folder.c_str()), 1);
    const double expected = (X + a - g * x0) / (1.0 - g);
    // Node values are single precision; the tolerance covers their rounding.
    EXPECT_NEAR(-lon, expected, 1e-6);
    EXPECT_NEAR(lat, 35.3, 1e-12);
    double back = 0.0;
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, lon, &lat, &back, m_folder.c_str()), 1);
    EXPECT_NEAR(back, -X, 1e-9);
}

TEST_F(NADConverterTest, OnlyInstalledAreasAreUsed)
{
    WriteArea(m_folder, "conus");
    double lat = 0.0, lon = 0.0;
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, m_folder.c_str()), 1);
    // Hawaii is not installed.
    EXPECT_EQ(ConvertNAD27ToNAD83(20.5, 157.0, &lat, &lon, m_folder.c_str()), 0);
}

TEST_F(NADConverterTest, FolderIsKeptOnceLoaded)
{
    const std::string empty = MakeFolder("empty");
    double lat = 0.0, lon = 0.0;
    EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, empty.c_str()), 0);
    EXPECT_TRUE(LastError().Contains(L"no NADCON grid")) << LastError().c_char_str();
    EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, nullptr), 0);

    // A later call with a good folder loads.
    WriteArea(m_folder, "conus");
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, m_folder.c_str()), 1);
    const double first = lat;

    // Once loaded, another folder is not looked at.
    const std::string other = MakeFolder("other");
    WriteArea(
        other, "conus", GridHeader(), [](int, int) { return 50.0f; }, [](int, int) { return 50.0f; });
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, other.c_str()), 1);
    EXPECT_EQ(lat, first);
    EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, empty.c_str()), 1);

    // After closing, the next folder given is loaded.
    CloseNADConverter();
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, other.c_str()), 1);
    EXPECT_NEAR(lat, 35.3 + 50.0 * kSec, 1e-12);
}

TEST_F(NADConverterTest, FolderWithBackslashesReachesTheFiles)
{
    WriteArea(m_folder, "conus");
    std::string folder = m_folder;
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    double lat = 0.0, lon = 0.0;
    EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, folder.c_str()), 1);
}

TEST_F(NADConverterTest, OverlongFolderIsRefused)
{
    // The folder, "stgeorge.las" and the terminator must fit in 200 bytes.
    std::string folder = m_folder;
    while (folder.size() < 188)
        folder += "d/";
    folder.resize(188);
    if (folder.back() != '/')
        folder.back() = '/';
    fs::create_directories(folder);
    WriteArea(folder, "conus");
    double lat = 0.0, lon = 0.0;
    EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, folder.c_str()), 0);
    EXPECT_TRUE(LastError().Contains(L"too long")) << LastError().c_char_str();

    std::string huge(5000, 'a');
    EXPECT_EQ(ConvertNAD83ToNAD27(35.3, 97.0, &lat, &lon, huge.c_str()), 0);

    // One byte shorter fits.
    folder.pop_back();
    folder.back() = '/';
    fs::create_directories(folder);
    WriteArea(folder, "conus");
    EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, folder.c_str()), 1);
}

TEST_F(NADConverterTest, CloseForgetsTheLastCell)
{
    const GridHeader h;
    WriteArea(m_folder, "conus", h);
    double lat = 0.0, lon = 0.0;
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 97.1, &lat, &lon, m_folder.c_str()), 1);
    EXPECT_NEAR(lat, 35.3 + Bilinear(h, LatitudeShift, -97.1, 35.3) * kSec, 1e-12);

    // Another folder with a grid of the same layout: after closing, the same cell
    // must come from the new files, not from what was read before.
    CloseNADConverter();
    const std::string other = MakeFolder("other");
    WriteArea(
        other, "conus", h, [](int, int) { return 20.0f; }, [](int, int) { return 30.0f; });
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 97.1, &lat, &lon, other.c_str()), 1);
    EXPECT_NEAR(lat, 35.3 + 20.0 * kSec, 1e-12);
    EXPECT_NEAR(lon, 97.1 + 30.0 * kSec, 1e-12);
}

TEST_F(NADConverterTest, CloseReleasesTheFiles)
{
    WriteArea(m_folder, "conus");
    WriteArea(m_folder, "alaska",
              []
              {
                  GridHeader h;
                  h.ymin = 60.0f;
                  return h;
              }());
    const size_t before = OpenFileCount();
    double lat = 0.0, lon = 0.0;
    ASSERT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, m_folder.c_str()), 1);
    EXPECT_EQ(OpenFileCount(), before + 4);
    CloseNADConverter();
    EXPECT_EQ(OpenFileCount(), before);
}

// A malformed area: how its two files are written.
struct MalformedCase
{
    const char* what;
    std::function<void(GridHeader& las, GridHeader& los)> header; // changes what the headers say
    size_t keepLas = std::string::npos;
    size_t keepLos = std::string::npos;
    bool writeLos = true;
};

TEST_F(NADConverterTest, MalformedGridsAreRefusedWithText)
{
    const size_t record = 4 * 25;
    const MalformedCase cases[] = {
        {"latitude header cut short", nullptr, 50},
        {"longitude header cut short", nullptr, std::string::npos, 50},
        {"latitude rows cut short", nullptr, record * 3},
        {"longitude file one value short", nullptr, std::string::npos, record * 5 - 4},
        {"longitude file missing", nullptr, std::string::npos, std::string::npos, false},
        {"nc differs", [](GridHeader&, GridHeader& o) { o.nc = 23; }},
        {"nr differs", [](GridHeader&, GridHeader& o) { o.nr = 3; }},
        {"nz differs", [](GridHeader&, GridHeader& o) { o.nz = 2; }},
        {"xmin differs", [](GridHeader&, GridHeader& o) { o.xmin = -100.5f; }},
        {"dx differs", [](GridHeader&, GridHeader& o) { o.dx = 0.5f; }},
        {"ymin differs", [](GridHeader&, GridHeader& o) { o.ymin = 34.0f; }},
        {"dy differs", [](GridHeader&, GridHeader& o) { o.dy = 0.125f; }},
        {"angle differs", [](GridHeader&, GridHeader& o) { o.angle = 1.0f; }},
        {"601 columns", [](GridHeader& l, GridHeader& o) { l.nc = o.nc = 601; }},
        {"huge column count", [](GridHeader& l, GridHeader& o) { l.nc = o.nc = 100000000; }},
        {"negative column count", [](GridHeader& l, GridHeader& o) { l.nc = o.nc = -5; }},
        {"no columns", [](GridHeader& l, GridHeader& o) { l.nc = o.nc = 0; }},
        {"records shorter than the header", [](GridHeader& l, GridHeader& o) { l.nc = o.nc = 10; }},
        {"one row", [](GridHeader& l, GridHeader& o) { l.nr = o.nr = 1; }},
        {"huge row count", [](GridHeader& l, GridHeader& o) { l.nr = o.nr = 2147483647; }},
        {"negative row count", [](GridHeader& l, GridHeader& o) { l.nr = o.nr = -3; }},
        {"zero column spacing", [](GridHeader& l, GridHeader& o) { l.dx = o.dx = 0.0f; }},
        {"zero row spacing", [](GridHeader& l, GridHeader& o) { l.dy = o.dy = 0.0f; }},
        {"spacing not a number",
         [](GridHeader& l, GridHeader& o) { l.dx = o.dx = std::numeric_limits<float>::quiet_NaN(); }},
        {"infinite bound",
         [](GridHeader& l, GridHeader& o) { l.xmin = o.xmin = -std::numeric_limits<float>::infinity(); }},
    };
    const GridHeader layout;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CloseNADConverter();
        g_errors->FlushErrors();
        const std::string folder = MakeFolder(std::string("bad") + std::to_string(&c - cases));
        GridHeader las = layout, los = layout;
        if (c.header)
            c.header(las, los);
        WriteGrid(folder + "conus.las", las, layout, LatitudeShift, c.keepLas);
        if (c.writeLos)
            WriteGrid(folder + "conus.los", los, layout, LongitudeShift, c.keepLos);

        const size_t before = OpenFileCount();
        double lat = -1.0, lon = -2.0;
        EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, folder.c_str()), 0);
        EXPECT_EQ(ConvertNAD83ToNAD27(35.3, 97.0, &lat, &lon, folder.c_str()), 0);
        EXPECT_EQ(lat, -1.0);
        EXPECT_EQ(lon, -2.0);
        // The reason names the file, and no file of the refused area stays open.
        StringList errors;
        g_errors->PeekErrors(errors);
        bool named = false;
        for (const String& e : errors)
            named = named || e.Contains(L"conus");
        EXPECT_TRUE(named) << LastError().c_char_str();
        EXPECT_EQ(OpenFileCount(), before);
    }
}

TEST_F(NADConverterTest, ColumnCountMustFitTheRowBuffer)
{
    // Complete, consistent grids: 600 columns are read, 601 are refused.
    for (const int32_t columns : {600, 601})
    {
        SCOPED_TRACE(columns);
        CloseNADConverter();
        g_errors->FlushErrors();
        GridHeader h;
        h.nc = columns;
        h.dx = 0.01f;
        const std::string folder = MakeFolder("wide" + std::to_string(columns));
        WriteArea(folder, "conus", h);
        double lat = 0.0, lon = 0.0;
        const int result = ConvertNAD27ToNAD83(35.3, 95.0, &lat, &lon, folder.c_str());
        if (columns == 600)
        {
            ASSERT_EQ(result, 1);
            EXPECT_NEAR(lat, 35.3 + Bilinear(h, LatitudeShift, -95.0, 35.3) * kSec, 1e-12);
        }
        else
        {
            EXPECT_EQ(result, 0);
            StringList errors;
            g_errors->PeekErrors(errors);
            bool named = false;
            for (const String& e : errors)
                named = named || e.Contains(L"column count");
            EXPECT_TRUE(named);
        }
    }
}

TEST_F(NADConverterTest, InvalidNodeValueGivesZero)
{
    const GridHeader h;
    const NodeValue las = [](int column, int row) {
        return column == 12 && row == 2 ? std::numeric_limits<float>::quiet_NaN()
                                        : LatitudeShift(column, row);
    };
    WriteArea(m_folder, "conus", h, las, LongitudeShift);
    double lat = -1.0, lon = -2.0;
    // The cell west of the node (97.0 W, 35.5 N) uses it; one further west does not.
    EXPECT_EQ(ConvertNAD27ToNAD83(35.6, 97.1, &lat, &lon, m_folder.c_str()), 0);
    EXPECT_EQ(lat, -1.0);
    EXPECT_TRUE(LastError().Contains(L"conus")) << LastError().c_char_str();
    EXPECT_EQ(ConvertNAD27ToNAD83(35.6, 97.4, &lat, &lon, m_folder.c_str()), 1);
    // The failed cell is not kept: asking again reads it again and fails again.
    g_errors->FlushErrors();
    EXPECT_EQ(ConvertNAD27ToNAD83(35.6, 97.1, &lat, &lon, m_folder.c_str()), 0);
    EXPECT_TRUE(LastError().Contains(L"conus"));
}

TEST_F(NADConverterTest, MalformedAreaLeavesTheOthersUsable)
{
    GridHeader hawaii;
    hawaii.ymin = 20.0f;
    hawaii.xmin = -160.0f;
    WriteArea(m_folder, "conus");
    GridHeader other = hawaii;
    other.angle = 3.0f;
    WriteGrid(m_folder + "hawaii.las", hawaii, hawaii, LatitudeShift);
    WriteGrid(m_folder + "hawaii.los", other, hawaii, LongitudeShift);

    double lat = 0.0, lon = 0.0;
    EXPECT_EQ(ConvertNAD27ToNAD83(35.3, 97.0, &lat, &lon, m_folder.c_str()), 1);
    EXPECT_TRUE(LastError().Contains(L"hawaii.los")) << LastError().c_char_str();
    EXPECT_EQ(ConvertNAD27ToNAD83(20.3, 157.0, &lat, &lon, m_folder.c_str()), 0);
}
} // namespace
