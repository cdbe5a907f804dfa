// The station table: order and duplicate checks, the file's lines, and a
// save that cannot write reporting so with the rows kept.
#include "ShellTestSupport.h"

#include <cmath>
#include <shell/StationTable.h>
#include <unistd.h>

namespace
{
StationTableRow Row(double station, double gradePercent)
{
    StationTableRow row;
    row.station = station;
    row.slope = std::atan(gradePercent / 100.0);
    row.slopeSet = true;
    return row;
}
} // namespace

using StationTable = ShellHome;

TEST_F(StationTable, SavesInStationOrderAndReadsBack)
{
    std::vector<StationTableRow> rows = {Row(200, 2), Row(100, -1.5), Row(100.0005, 3), StationTableRow{}};
    std::string path = home_ + "/slopes.txt";
    StationTableSaveResult result = SaveStationTable(path, rows);
    EXPECT_TRUE(result.written);
    EXPECT_TRUE(result.sorted);
    EXPECT_TRUE(result.duplicates);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ("100.00000000,-1.50000000\n100.00050000,3.00000000\n200.00000000,2.00000000\n", text);

    std::vector<StationTableRow> back;
    ASSERT_TRUE(ReadStationTable(path, back));
    ASSERT_EQ(3u, back.size());
    EXPECT_NEAR(2.0, std::tan(back[2].slope) * 100.0, 1e-9);

    std::vector<StationTableRow> ordered = {Row(1, 0), Row(2, 0)};
    result = SaveStationTable(path, ordered);
    EXPECT_FALSE(result.sorted);
    EXPECT_FALSE(result.duplicates);
}

TEST_F(StationTable, AFileThatCannotBeWrittenIsReportedAndTheOldFileStays)
{
    std::string path = home_ + "/no-such-folder/slopes.txt";
    std::vector<StationTableRow> rows = {Row(10, 1)};
    EXPECT_FALSE(SaveStationTable(path, rows).written);
    EXPECT_EQ(1u, rows.size()) << "the edits stay with the editor";

    std::string existing = home_ + "/kept.txt";
    WriteFile(existing, "5.00000000,1.00000000\n");
    std::filesystem::permissions(home_,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool written = SaveStationTable(existing, rows).written;
    std::filesystem::permissions(home_, std::filesystem::perms::owner_all);
    if (geteuid() != 0) // root writes anyway
    {
        EXPECT_FALSE(written);
        std::ifstream in(existing);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ("5.00000000,1.00000000\n", text);
    }
}
