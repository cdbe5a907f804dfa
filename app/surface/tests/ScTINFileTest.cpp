#include "surface/ScTIN.h"
#include "surface/ScUniBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/MessageBox.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace zyvant::surface;
namespace fs = std::filesystem;

namespace
{

class ScTINFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("zyvant_tinfile_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
    // Refusals are shown in message boxes; the script answers them.
    MessageBoxScript boxes;
};

// A small terrain: a grid of points on a sloping, bumpy surface with one
// breakline across it.
void BuildSurface(ScTIN& tin)
{
    tin.quiet = 1;
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 9; ++j)
        {
            const double x = 1000.0 + i * 5.0 + 0.37 * ((j * 7) % 3);
            const double y = 2000.0 + j * 5.0 + 0.29 * ((i * 5) % 4);
            tin.AddPoint({x, y, 50.0 + 0.1 * x - 0.05 * y + std::sin(i * 0.7) * 2.0});
        }
    const int32_t a = tin.AddPoint({1002.1, 2001.3, 40.0});
    const int32_t b = tin.AddPoint({1057.9, 2043.7, 45.0});
    tin.SetEdgeHard(tin.Edge(tin.AddEdge(a, b)));
    ASSERT_EQ(tin.Triangulate(1, 0, 0, 0, 0), 1);
}

using Corner = std::tuple<double, double, double>;
using TriangleKey = std::array<Corner, 3>;

// Triangles by their corner positions (rotated to start at the smallest),
// with their colours; and the hard edges by their end positions.
struct Picture
{
    std::set<std::pair<TriangleKey, int>> triangles;
    std::set<std::pair<Corner, Corner>> hard;
    size_t points = 0;
    bool operator==(const Picture&) const = default;
};

Picture Take(ScTIN& tin)
{
    Picture p;
    p.points = static_cast<size_t>(tin.PointCount());
    for (int32_t id = 1; id <= tin.faces.count; ++id)
    {
        ScTriangle* t = tin.Triangle(id);
        if (!t || !t->ResolveCorners(&tin))
            continue;
        TriangleKey k{Corner{t->corner1->x, t->corner1->y, t->corner1->z},
                      Corner{t->corner2->x, t->corner2->y, t->corner2->z},
                      Corner{t->corner3->x, t->corner3->y, t->corner3->z}};
        std::rotate(k.begin(), std::min_element(k.begin(), k.end()), k.end());
        p.triangles.insert({k, t->color});
    }
    for (int32_t id = 1; id <= tin.edges->count; ++id)
        if (const ScTinEdge* e = tin.Edge(id); e && e->IsHard())
        {
            const ScPoint* a = tin.Point(e->point1);
            const ScPoint* b = tin.Point(e->point2);
            p.hard.insert(std::minmax(Corner{a->x, a->y, a->z}, Corner{b->x, b->y, b->z}));
        }
    return p;
}

// Text coordinates carry eight decimals: compare to that.
Picture Rounded(Picture p)
{
    auto r = [](Corner c)
    {
        auto f = [](double v) { return std::round(v * 1e6) / 1e6; };
        return Corner{f(std::get<0>(c)), f(std::get<1>(c)), f(std::get<2>(c))};
    };
    Picture out;
    out.points = p.points;
    for (auto [k, colour] : p.triangles)
        out.triangles.insert({{r(k[0]), r(k[1]), r(k[2])}, colour});
    for (auto [a, b] : p.hard)
        out.hard.insert({r(a), r(b)});
    return out;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

TEST_F(ScTINFile, EachFormReadsBackTheSameSurface)
{
    ScTIN tin;
    BuildSurface(tin);
    tin.Triangle(1)->color = 3;
    tin.Triangle(2)->color = 300; // needs the extended colour record
    const Picture original = Take(tin);
    ASSERT_GT(original.triangles.size(), 150u);
    ASSERT_FALSE(original.hard.empty());

    struct Form
    {
        const char* name;
        int format;
        bool exact;
    };
    for (const Form& f :
         {Form{"text.tin", 1, false}, Form{"edges.tin", 3, true}, Form{"corners.tin", 2, true}})
    {
        const std::string path = Path(f.name);
        ASSERT_EQ(tin.SaveFiltered(path, 1, 0, 0, 0, f.format), 1) << f.name;
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        ScTIN back;
        back.quiet = 1;
        ASSERT_EQ(back.Load(path, 0), 1) << f.name;
        EXPECT_EQ(back.fileName, path);
        if (f.exact)
            EXPECT_EQ(Take(back), original) << f.name;
        else
        {
            // The text form has no breakline flag and eight decimals.
            const Picture a = Rounded(Take(back)), b = Rounded(original);
            EXPECT_EQ(a.points, b.points);
            EXPECT_TRUE(a.triangles == b.triangles);
        }
        if (f.format != 1)
            EXPECT_EQ(back.tolerance, tin.tolerance);
    }
}

TEST_F(ScTINFile, SelectionKeepsActiveTrianglesOnly)
{
    ScTIN tin;
    BuildSurface(tin);
    int inactive = 0;
    for (int32_t id = 1; id <= tin.faces.count; id += 3)
        if (ScTriangle* t = tin.Triangle(id))
        {
            t->active = 0;
            ++inactive;
        }
    const std::string path = Path("active.tin");
    ASSERT_EQ(tin.SaveFiltered(path, 1, 0, 0, 0, 3), 1);
    ScTIN back;
    ASSERT_EQ(back.Load(path, 0), 1);
    EXPECT_EQ(back.TriangleCount(), tin.TriangleCount() - inactive);
}

TEST_F(ScTINFile, FaultFileHoldsTheChosenEdges)
{
    ScTIN tin;
    BuildSurface(tin);
    const std::string path = Path("lines.flt");
    ASSERT_EQ(tin.SaveFiltered(path, 1, 0, 0, 0, 2), 1); // the extension decides
    const std::string text = ReadAll(path);
    EXPECT_EQ(text.rfind("#Varnoke DTM 12.00 User defined fault file.\nS", 0), 0u);
    ScTIN back;
    ASSERT_EQ(back.Load(path, 0), 1);
    EXPECT_EQ(back.EdgeCount(), tin.EdgeCount());
    EXPECT_EQ(back.TriangleCount(), 0);
    EXPECT_DOUBLE_EQ(back.tolerance, 1e-4);
}

TEST_F(ScTINFile, RefusedExtensionsAndFoldersLeaveNoFile)
{
    ScTIN tin;
    BuildSurface(tin);
    EXPECT_EQ(tin.SaveFiltered(Path("a.txt"), 1, 0, 0, 0, 2), 0);
    EXPECT_EQ(tin.SaveFiltered(Path("a.tin"), 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(tin.SaveFiltered(Path("missing/a.tin"), 1, 0, 0, 0, 2), 0);
    EXPECT_TRUE(fs::is_empty(dir));
    ASSERT_EQ(boxes.Calls().size(), 3u);
    const std::string txt = Path("a.txt");
    EXPECT_EQ(boxes.Calls()[0].text,
              L"Invalid extension for TIN format: " + std::wstring(txt.begin(), txt.end()));
    EXPECT_EQ(boxes.Calls()[1].text.rfind(L"Invalid extension for FLT format: ", 0), 0u);
    EXPECT_EQ(boxes.Calls()[2].text.rfind(L"Unable to save TIN file \"", 0), 0u);
}

TEST_F(ScTINFile, AFullDiskIsReportedAndKeepsTheOldFile)
{
    ScTIN tin;
    BuildSurface(tin);
    const std::string path = Path("kept.tin");
    WriteAll(path, "old");
    // Writes beyond the limit fail as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 600;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int text = tin.SaveFiltered(path, 1, 0, 0, 0, 1);
    const int binary = tin.SaveFiltered(path, 1, 0, 0, 0, 3);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_EQ(text, 0);
    EXPECT_EQ(binary, 0);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(ScTINFile, ShortTextFilesAreRead)
{
    const std::string path = Path("small.tin");
    WriteAll(path, "#Korvane DTM\nPNT,1,0,0,1\nPNT,2,10,0,2\nPNT,3,0,10,3\nEDG,1,1,2,0\nEDG,2,2,3,0\n"
                   "EDG,3,3,1,0\nTRI,1,2,3,5\n");
    ASSERT_LT(fs::file_size(path), 257u);
    ScTIN tin;
    ASSERT_EQ(tin.Load(path, 0), 1);
    EXPECT_EQ(tin.PointCount(), 3);
    EXPECT_EQ(tin.TriangleCount(), 1);
    EXPECT_EQ(tin.Triangle(1)->color, 5);
    EXPECT_NEAR(tin.ElevationAtPoint({2, 2, 0}), 1.0 + 0.2 + 0.4, 1e-9);
}

TEST_F(ScTINFile, BadNumbersAndCoordinatesMakeNothing)
{
    const std::string path = Path("bad.tin");
    WriteAll(path, "#Korvane DTM\nPNT,1,nan,0,1\nPNT,2,10,0,2\nPNT,3,0,10,3\nEDG,1,1,2,0\nEDG,2,2,3,0\n"
                   "EDG,3,3,99,0\nEDG,4,-5,2,0\nTRI,1,2,3,0\nTRI,2,-2,2147483647,0\n");
    ScTIN tin;
    ASSERT_EQ(tin.Load(path, 0), 1);
    EXPECT_EQ(tin.PointCount(), 2);
    EXPECT_EQ(tin.EdgeCount(), 1);
    EXPECT_EQ(tin.TriangleCount(), 0);
}

TEST_F(ScTINFile, TruncatedBinaryFilesKeepWhatWasRead)
{
    ScTIN tin;
    tin.quiet = 1;
    ASSERT_GT(tin.AddTriangleFromCoordinates({0, 0, 1}, {10, 0, 2}, {0, 10, 3}, 0), 0);
    ASSERT_GT(tin.AddTriangleFromCoordinates({10, 0, 2}, {10, 10, 4}, {0, 10, 3}, 0), 0);
    tin.Triangle(2)->color = 1000;
    const std::string path = Path("whole.tin");
    ASSERT_EQ(tin.SaveFiltered(path, 1, 0, 0, 1, 3), 1);
    const std::string bytes = ReadAll(path);
    const std::string cut = Path("cut.tin");
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        WriteAll(cut, bytes.substr(0, n));
        ScTIN back;
        std::vector<std::wstring> said;
        back.progress = [&](const wchar_t* t) { said.emplace_back(t); };
        const int r = back.Load(cut, 0);
        if (n < 257)
            EXPECT_EQ(r, 0) << n;
        EXPECT_LE(back.PointCount(), 4) << n;
        EXPECT_LE(back.TriangleCount(), 2) << n;
    }
    ScTIN back;
    ASSERT_EQ(back.Load(path, 0), 1);
    EXPECT_EQ(back.Triangle(2)->color, 1000);
}

TEST_F(ScTINFile, DeepChildNestingIsCut)
{
    std::string bytes(1, '\0');
    bytes += static_cast<char>(255);
    std::string header = "#Korvane DTM $Revision: 20717 $\n";
    header.resize(255, '\0');
    bytes += header;
    for (int i = 0; i < 10000; ++i)
        bytes += std::string{'\x07', '\x0d'};
    const std::string path = Path("deep.tin");
    WriteAll(path, bytes);
    ScTIN tin;
    EXPECT_EQ(tin.Load(path, 0), 1);
    EXPECT_TRUE(tin.IsLoadIncomplete());
    size_t depth = 0;
    for (const ScTIN* t = &tin; !t->children.empty(); t = t->children.front().get())
        ++depth;
    EXPECT_EQ(depth, static_cast<size_t>(ScTIN::kMaxChildDepth));
}

TEST_F(ScTINFile, ChildSurfacesAndTheirAttributesRoundTrip)
{
    ScTIN tin;
    BuildSurface(tin);
    auto child = std::make_unique<ScTIN>();
    ASSERT_GT(child->AddTriangleFromCoordinates({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, 0), 0);
    child->attributes["revision"] = "2";
    child->attributes["mark"] = "survey=a";
    tin.children.push_back(std::move(child));
    const std::string path = Path("family.tin");
    ASSERT_EQ(tin.SaveFiltered(path, 1, 0, 0, 0, 3), 1);
    ScTIN back;
    ASSERT_EQ(back.Load(path, 0), 1);
    ASSERT_EQ(back.children.size(), 1u);
    EXPECT_EQ(back.children[0]->TriangleCount(), 1);
    EXPECT_EQ(back.children[0]->attributes, tin.children[0]->attributes);
    EXPECT_EQ(back.TriangleCount(), tin.TriangleCount());

    // A text too long for its record refuses the save instead of losing it.
    WriteAll(path, "old");
    tin.children[0]->attributes["note"] = std::string(300, 'x');
    EXPECT_EQ(tin.SaveFiltered(path, 1, 0, 0, 0, 3), 0);
    EXPECT_EQ(ReadAll(path), "old");
}

// Stored binary files: a whole surface read from one and saved again gives the
// same bytes, and each selection of a surface gives the bytes kept beside it.
TEST_F(ScTINFile, SavedBytesMatchTheStoredLayout)
{
    const std::string data = ZYVANT_TEST_DATA;
    const std::string whole = ReadAll(data + "/layout_active.tin");
    ASSERT_GT(whole.size(), 10000u);
    {
        ScTIN tin;
        tin.quiet = 1;
        ASSERT_EQ(tin.Load(data + "/layout_active.tin", 0), 1);
        ASSERT_EQ(tin.SaveFiltered(Path("again.tin"), 1, 0, 0, 0, 3), 1);
        EXPECT_TRUE(ReadAll(Path("again.tin")) == whole);
    }
    ScTIN tin;
    tin.quiet = 1;
    ASSERT_EQ(tin.Load(data + "/layout_base.tin", 0), 1);

    for (int32_t id = 1; id <= tin.faces.count; id += 5)
        if (ScTriangle* t = tin.Triangle(id))
            t->active = 0;
    struct Selection
    {
        const char* name;
        int keepBorder;
        int format;
    };
    for (const Selection& s : {Selection{"layout_active.tin", 0, 3}, Selection{"layout_border.tin", 1, 3},
                               Selection{"layout_corners.tin", 0, 2}})
    {
        ASSERT_EQ(tin.SaveFiltered(Path(s.name), 1, 0, s.keepBorder, 0, s.format), 1) << s.name;
        EXPECT_TRUE(ReadAll(Path(s.name)) == ReadAll(data + "/" + s.name)) << s.name;
    }
}

// A file larger than the read and write buffers: saving what was read gives
// the same bytes.
TEST_F(ScTINFile, LargeBinaryFilesRoundTripByteForByte)
{
    ScTIN tin;
    tin.quiet = 1;
    for (int i = 0; i < 110; ++i)
        for (int j = 0; j < 110; ++j)
            tin.AddPoint({5000.0 + i * 2.0 + 0.3 * ((j * 7) % 5), 8000.0 + j * 2.0 + 0.2 * ((i * 3) % 7),
                          20.0 + std::sin(i * 0.3) + std::cos(j * 0.2)});
    ASSERT_EQ(tin.Triangulate(1, 0, 0, 0, 0), 1);
    for (const int format : {3, 2})
    {
        ASSERT_EQ(tin.SaveFiltered(Path("first.tin"), 1, 0, 0, 0, format), 1);
        const std::string first = ReadAll(Path("first.tin"));
        ASSERT_GT(first.size(), 2u * ScBufferedFile::kLimit) << format;
        ScTIN back;
        back.quiet = 1;
        ASSERT_EQ(back.Load(Path("first.tin"), 0), 1);
        EXPECT_EQ(back.TriangleCount(), tin.TriangleCount());
        ASSERT_EQ(back.SaveFiltered(Path("second.tin"), 1, 0, 0, 0, format), 1);
        EXPECT_TRUE(ReadAll(Path("second.tin")) == first) << format;
    }
}
