#include "Lib3DSurfaceTestSupport.h"

#include <geoshift/lib3d/surface/GridFileType.h>
#include <gtest/gtest.h>
#include <string>

using namespace Korvane::Lib3D;
using namespace Korvane::Lib3D::Surface;
using Korvane::Lib3D::Utilities::FilePath;
using Korvane::Lib3D::Utilities::StatusLog;
using Lib3DTest::Narrow;
using Lib3DTest::ScratchFolder;
using Lib3DTest::Wide;
using Lib3DTest::WriteFile;

TEST(Lib3DGridFileTypeTest, TypesHandleTheirExtensionInAnyCase)
{
    GridFileType* grd = FindGridFileType(FilePath(Wide("x.grd")));
    ASSERT_NE(grd, nullptr);
    EXPECT_TRUE(grd->Handles(FilePath(Wide("\\Data\\geoid.GRD"))));
    EXPECT_FALSE(grd->Handles(FilePath(Wide("\\Data\\geoid.bgrd"))));
    EXPECT_FALSE(grd->Handles(FilePath(Wide("\\Data\\geoid"))));
    GridFileType* bgrd = FindGridFileType(FilePath(Wide("/data/GEOID.BGRD")));
    ASSERT_NE(bgrd, nullptr);
    EXPECT_NE(bgrd, grd);
    EXPECT_EQ(FindGridFileType(FilePath(Wide("geoid.gtx"))), nullptr);
}

TEST(Lib3DGridFileTypeTest, RegisteringAgainChangesNothing)
{
    const GridFileType* before = FindGridFileType(FilePath(Wide("a.grd")));
    EXPECT_EQ(RegisterGrdFileType(), 0);
    EXPECT_EQ(RegisterBgrdFileType(), 0);
    int grdEntries = 0;
    for (const auto& [extension, type] : GridFileTypeTable())
        if (extension.EqualsNoCase(Wide(".grd")))
            ++grdEntries;
    EXPECT_EQ(grdEntries, 1);
    EXPECT_EQ(GridFileTypeTable().size(), 2u);
    EXPECT_EQ(FindGridFileType(FilePath(Wide("a.grd"))), before);
}

// Both types are in place from the moment the library is loaded: no set-up
// call comes before this.
TEST(Lib3DGridFileTypeTest, GridFilesOpenThroughTheRegistry)
{
    ScratchFolder scratch;
    WriteFile(scratch / "small.grd", "10\n20\n11\n22\n2\n1\n1\n2\n3\n4\nN\n6\n");
    FilePath grdPath(Wide(scratch / "small.grd"));
    StatusLog log(0);
    GridFileType* grd = FindGridFileType(grdPath);
    ASSERT_NE(grd, nullptr);
    const auto grid = grd->Read(grdPath, log);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->cells->cellCounts[0], 3);

    FilePath bgrdPath(Wide(scratch / "copy.BGRD"));
    GridFileType* bgrd = FindGridFileType(bgrdPath);
    ASSERT_NE(bgrd, nullptr);
    EXPECT_EQ(bgrd->Write(bgrdPath, *grid, log), 1);
    const auto back = bgrd->Read(bgrdPath, log);
    EXPECT_EQ(back->CellAt(2, 0, 0), grid->CellAt(2, 0, 0));
    EXPECT_EQ(Narrow(back->fullName.Get()), "small");

    FilePath grdOut(Wide(scratch / "again.grd"));
    EXPECT_EQ(grd->Write(grdOut, *back, log), 1);
}
