#include "RasterGridTestSupport.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <vector>

namespace
{
TEST(RasterGridStoreTest, StorageFollowsTheProductOfTheLargestIndices)
{
    TempFolder folder;
    struct Case
    {
        int max_col, max_row, storage, in_memory;
    };
    const Case cases[] = {
        {49999, 1, 0, 1}, // 49999: in memory
        {50000, 1, 0, 0}, // 50000: paged
        {50000, 1, 1, 1}, // memory asked for
        {10, 10, -2, 0},  // direct
    };
    for (const Case& c : cases)
    {
        GridHolder g(RasterGrid::Create(0, 0, 1, 1, c.max_col, c.max_row, c.storage, 0));
        ASSERT_NE(g.grid, nullptr);
        EXPECT_EQ(g.grid->in_memory, c.in_memory) << c.max_col << " " << c.storage;
        EXPECT_EQ(g.grid->direct, c.storage == -2 ? 1 : 0);
    }
    // A direct request with initialisation is an automatic one.
    GridHolder g(RasterGrid::Create(0, 0, 1, 1, 3, 3, -2, 1));
    EXPECT_EQ(g.grid->direct, 0);
    EXPECT_EQ(RasterGrid::GetCell(g.grid, 5).init_mark, '1');
    // Counts that cannot be addressed are refused.
    EXPECT_EQ(RasterGrid::Create(0, 0, 1, 1, -1, 3, 0, 0), nullptr);
    EXPECT_EQ(RasterGrid::Create(0, 0, 1, 1, 70000, 70000, 0, 0), nullptr);
}

TEST(RasterGridStoreTest, PagedWindowMovesAndFillsGapsWithEmptyCells)
{
    TempFolder folder;
    GridHolder g(RasterGrid::Create(0, 0, 1, 1, 999, 99, 0, 0)); // 100000 nodes, paged
    ASSERT_EQ(g.grid->in_memory, 0);
    RasterGrid::SetCell(g.grid, 0, 7.5, '1', '0', 3);
    EXPECT_EQ(g.grid->window_first, 0);
    EXPECT_EQ(g.grid->window_count, 1);
    RasterGrid::SetCell(g.grid, 1500, 2.25, '1', '0', 4);
    EXPECT_EQ(g.grid->window_first, 1000);
    EXPECT_EQ(g.grid->window_count, 501);
    for (int i : {1000, 1250, 1499})
    {
        const GridCell cell = RasterGrid::GetCell(g.grid, i);
        EXPECT_EQ(cell.valid, '0');
        EXPECT_EQ(cell.z, 0.0);
    }
    const GridCell first = RasterGrid::GetCell(g.grid, 0); // from the flushed file
    EXPECT_EQ(first.z, 7.5);
    EXPECT_EQ(first.tag, 3);
    const GridCell other = RasterGrid::GetCell(g.grid, 1500); // from the window
    EXPECT_EQ(other.z, 2.25);
    EXPECT_EQ(other.tag, 4);
}

// Interleaved writes and reads at scattered places must always give back
// the last value written, whether it sits in the window, the read buffer or
// the scratch file.
TEST(RasterGridStoreTest, PagedCellsReadBackWhatWasWritten)
{
    TempFolder folder;
    const int cols = 400, rows = 200;
    GridHolder g(RasterGrid::Create(0, 0, 1, 1, cols - 1, rows - 1, 0, 1));
    ASSERT_EQ(g.grid->in_memory, 0);
    std::vector<double> expected(size_t(cols) * rows, 0.0);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> index(0, cols * rows - 1);
    for (int k = 0; k < 20000; ++k)
    {
        const int i = index(random);
        if (k % 3 == 0)
        {
            expected[i] = k * 0.5;
            RasterGrid::SetCell(g.grid, i, expected[i], '1', '0', 0);
        }
        else
        {
            ASSERT_EQ(RasterGrid::GetCell(g.grid, i).z, expected[i]) << "cell " << i << " step " << k;
        }
    }
    // Ranges written next to each other, then read in order.
    for (int i = 30000; i < 33000; ++i)
    {
        expected[i] = -i;
        RasterGrid::SetCell(g.grid, i, expected[i], '1', '0', 0);
    }
    for (int i = 29000; i < 34000; ++i)
        ASSERT_EQ(RasterGrid::GetCell(g.grid, i).z, expected[i]) << i;
    // Outside the grid: ignored, and empty.
    RasterGrid::SetCell(g.grid, cols * rows, 1.0, '1', '0', 0);
    EXPECT_EQ(RasterGrid::GetCell(g.grid, -1).valid, '0');
}

TEST(RasterGridStoreTest, PagedGridThatMissesTooOftenMovesToMemory)
{
    TempFolder folder;
    const int count = 60000;
    GridHolder g(RasterGrid::Create(0, 0, 1, 1, 599, 99, 0, 0));
    ASSERT_EQ(g.grid->in_memory, 0);
    for (int i = 0; i < count; ++i)
        RasterGrid::SetCell(g.grid, i, i * 0.25, '1', '0', 0);
    // Mostly neighbouring reads, with a jump across the grid every 100.
    int index = 0;
    for (int k = 0; k < 520000 && !g.grid->in_memory; ++k)
    {
        index = (k % 100 == 0) ? (index + 17000) % count : (index + 1) % count;
        ASSERT_EQ(RasterGrid::GetCell(g.grid, index).z, index * 0.25);
    }
    EXPECT_EQ(g.grid->in_memory, 1);
    EXPECT_EQ(g.grid->converted, 1);
    EXPECT_EQ(folder.Count(), 0u); // the scratch file is gone
    for (int i : {0, 1, 29999, 59999})
        EXPECT_EQ(RasterGrid::GetCell(g.grid, i).z, i * 0.25);
}

TEST(RasterGridStoreTest, CloneCopiesCellsAndCommentsAndReleaseCleansUp)
{
    TempFolder folder;
    RasterGrid* paged = RasterGrid::Create(1, 2, 0.5, 0.25, 299, 199, 0, 0);
    ASSERT_EQ(paged->in_memory, 0);
    EXPECT_EQ(folder.Count(), 1u);
    for (int i = 0; i < RasterGrid::NodeCount(paged); i += 7)
        RasterGrid::SetCell(paged, i, i, '1', 'x', i);
    RasterGrid::AddComment(paged, "first");
    RasterGrid::AddComment(paged, "second");

    RasterGrid* copy = RasterGrid::Clone(paged, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->in_memory, 1);
    EXPECT_EQ(copy->x0, 1);
    EXPECT_EQ(copy->dy, 0.25);
    for (int i = 0; i < RasterGrid::NodeCount(paged); i += 7)
    {
        const GridCell cell = RasterGrid::GetCell(copy, i);
        ASSERT_EQ(cell.z, i);
        ASSERT_EQ(cell.init_mark, 'x');
        ASSERT_EQ(cell.tag, i);
    }
    ASSERT_NE(copy->comments, nullptr);
    EXPECT_STREQ(copy->comments->Text(), "first");
    EXPECT_STREQ(copy->comments->next->Text(), "second");

    RasterGrid* copyOfCopy = RasterGrid::Clone(copy, 1);
    EXPECT_EQ(RasterGrid::GetCell(copyOfCopy, 14).z, 14);
    RasterGrid::Release(&copyOfCopy);
    RasterGrid::Release(&paged);
    EXPECT_EQ(paged, nullptr);
    EXPECT_EQ(folder.Count(), 0u);
    RasterGrid::Release(&copy);
    RasterGrid::Release(&copy); // a null grid is accepted
    EXPECT_EQ(RasterGrid::Clone(nullptr, 0), nullptr);
}

TEST(RasterGridStoreTest, NodeGeometryAndNeighbours)
{
    GridHolder g(RasterGrid::Create(10, 20, 2, 3, 4, 2, 1, 1)); // 5 x 3 nodes
    EXPECT_EQ(RasterGrid::NodeCount(g.grid), 15);
    EXPECT_EQ(RasterGrid::NodeIndex(g.grid, 3, 2), 13);
    EXPECT_EQ(RasterGrid::NodeX(g.grid, 13), 16);
    EXPECT_EQ(RasterGrid::NodeY(g.grid, 13), 26);
    EXPECT_EQ(RasterGrid::RightNode(g.grid, 4), -1);
    EXPECT_EQ(RasterGrid::RightNode(g.grid, 3), 4);
    EXPECT_EQ(RasterGrid::LeftNode(g.grid, 5), -1);
    EXPECT_EQ(RasterGrid::LeftNode(g.grid, 6), 5);
    EXPECT_EQ(RasterGrid::UpperNode(g.grid, 11), -1);
    EXPECT_EQ(RasterGrid::UpperNode(g.grid, 6), 11);
    EXPECT_EQ(RasterGrid::LowerNode(g.grid, 3), -1);
    EXPECT_EQ(RasterGrid::LowerNode(g.grid, 8), 3);

    GridHolder column(RasterGrid::Create(0, 0, 1, 1, 0, 5, 1, 1));
    EXPECT_EQ(RasterGrid::NodeX(column.grid, 0), RASTER_GRID_NO_COORDINATE);
    GridHolder flat(RasterGrid::Create(0, 0, 0, 1, 3, 3, 1, 1));
    EXPECT_EQ(RasterGrid::NodeX(flat.grid, 1), RASTER_GRID_NO_COORDINATE);
    EXPECT_EQ(RasterGrid::NodeY(flat.grid, 4), 1.0);

    EXPECT_EQ(RasterGrid::NodeIndex(nullptr, 1, 1), -1);
    EXPECT_EQ(RasterGrid::NodeX(nullptr, 1), RASTER_GRID_NO_COORDINATE);
    EXPECT_EQ(RasterGrid::RightNode(nullptr, 1), -1);
    EXPECT_EQ(RasterGrid::NodeCount(nullptr), -1);
    EXPECT_EQ(RasterGrid::GetCell(nullptr, 0).valid, '0');
}

std::vector<std::string> CommentTexts(const RasterGrid* grid)
{
    std::vector<std::string> out;
    for (const GridCommentLine* line = grid->comments; line != nullptr; line = line->next)
        out.push_back(line->Text());
    return out;
}

TEST(RasterGridStoreTest, RepeatedCommentBlocksAreRemoved)
{
    struct Case
    {
        int block;
        size_t kept;
        bool removed;
    };
    // A repetition longer than the run length loses all but its last line;
    // one no longer than it stays.
    for (const Case& c : {Case{12, 13, true}, Case{11, 22, false}})
    {
        GridHolder g(RasterGrid::Create(0, 0, 1, 1, 1, 1, 1, 1));
        for (int copy = 0; copy < 2; ++copy)
            for (int i = 0; i < c.block; ++i)
            {
                char text[32];
                std::snprintf(text, sizeof(text), copy == 0 ? "line %d" : "LINE %d", i);
                RasterGrid::AddComment(g.grid, text);
            }
        EXPECT_EQ(RasterGrid::RemoveRepeatedComments(g.grid, 10), c.removed);
        const auto texts = CommentTexts(g.grid);
        ASSERT_EQ(texts.size(), c.kept);
        EXPECT_EQ(texts.back(), "LINE " + std::to_string(c.block - 1));
        if (c.removed)
            EXPECT_EQ(texts[c.block - 1], "line " + std::to_string(c.block - 1));
        // The tail stays right: a line added now comes last.
        RasterGrid::AddComment(g.grid, "end");
        EXPECT_EQ(CommentTexts(g.grid).back(), "end");
    }
}

TEST(RasterGridStoreTest, TempFileNamesSkipExistingFiles)
{
    TempFolder folder;
    std::ofstream(folder.File("grd1.tmp")) << "x";
    EXPECT_EQ(std::string(MakeTempFileName(folder.path.c_str(), "grd")), folder.File("grd2.tmp"));
    const std::string withSlash = folder.path.string() + "/";
    EXPECT_EQ(std::string(MakeTempFileName(withSlash.c_str(), "grd")), folder.File("grd2.tmp"));
}

TEST(RasterGridStoreTest, MoveFileCopiesAndDeletesOrKeepsTheSource)
{
    TempFolder folder;
    const std::string source = folder.File("a.txt");
    const std::string target = folder.File("b.txt");
    std::ofstream(source) << "content";
    std::filesystem::permissions(source, std::filesystem::perms::owner_read);
    EXPECT_EQ(MoveFileAnsi(source.c_str(), target.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(source));
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "content");
    EXPECT_EQ(MoveFileAnsi(source.c_str(), folder.File("c.txt").c_str()), 1);
}
} // namespace

TEST(RasterGridStoreTest, ScratchFilesArePrivateUnguessableAndGoneAfterRelease)
{
    TempFolder folder;
    // Dangling links planted at the names a counter would give lead to a file
    // the grid must never create.
    const std::string victim = folder.File("victim");
    const std::string planted = folder.File("planted");
    std::ofstream(victim) << "keep";
    for (int n = 1; n <= 5; ++n)
        std::filesystem::create_symlink(planted, folder.File("grd" + std::to_string(n) + ".tmp"));

    GridHolder g(RasterGrid::Create(0, 0, 1, 1, 999, 99, 0, 0));
    ASSERT_NE(g.grid, nullptr);
    ASSERT_EQ(g.grid->in_memory, 0);
    for (int i = 0; i < 100000; i += 7)
        RasterGrid::SetCell(g.grid, i, i * 0.5, '1', '0', 0);
    EXPECT_EQ(RasterGrid::GetCell(g.grid, 7 * 1000).z, 3500.0);

    const std::string scratch = g.grid->scratch_path;
    EXPECT_EQ(std::filesystem::path(scratch).parent_path(), folder.path);
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(scratch.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(planted));

    // A link put in place of the scratch file is not written through.
    std::filesystem::remove(scratch);
    std::filesystem::create_symlink(victim, scratch);
    RasterGrid::SetCell(g.grid, 50000, 1.0, '1', '0', 0);
    RasterGrid::FlushWindow(g.grid);
    EXPECT_EQ(std::filesystem::file_size(victim), 4u);

    std::filesystem::remove(scratch);
    RasterGrid::Release(&g.grid);
    EXPECT_EQ(folder.Count(), 6u); // the victim and the planted links only
}

TEST(RasterGridStoreTest, ScratchFilesGoToThePrivateStateFolderByDefault)
{
    TempFolder folder;
    const char* old = std::getenv("ZYVANT_HOME");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("ZYVANT_HOME", folder.path.c_str(), 1);
    SetGridScratchFolder("");
    GridHolder g(RasterGrid::Create(0, 0, 1, 1, 999, 99, 0, 0));
    ASSERT_NE(g.grid, nullptr);
    const std::string scratch = g.grid->scratch_path;
    RasterGrid::Release(&g.grid);
    if (old != nullptr)
        ::setenv("ZYVANT_HOME", saved.c_str(), 1);
    else
        ::unsetenv("ZYVANT_HOME");
    SetGridScratchFolder(folder.path.c_str());

    EXPECT_EQ(std::filesystem::path(scratch).parent_path(), folder.path / "state");
    struct stat st
    {
    };
    ASSERT_EQ(::lstat((folder.path / "state").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(scratch));
}
