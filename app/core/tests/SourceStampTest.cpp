#include <core/sidefiles/SourceStamp.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/time.h>

namespace fs = std::filesystem;

namespace
{
void SetTime(const fs::path& p, time_t t)
{
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    utimes(p.c_str(), tv);
}
} // namespace

TEST(SourceStamp, TracksSizeAndTimeOfTheSource)
{
    char tmpl[] = "/tmp/stamp-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path codes = dir / "codes.fcl";
    std::ofstream(codes) << "A, N, N, A\n";
    SetTime(codes, 1700000000);

    EXPECT_EQ(IsSourceStampStale(codes, 0, ""), 1);
    ASSERT_EQ(WriteSourceStamp(codes, 0, ""), 1);
    EXPECT_EQ(fs::file_size(dir / "codes.flk"), 1028u);
    EXPECT_EQ(IsSourceStampStale(codes, 0, ""), 0);
    // Touched to the same second: unchanged; a new time or size: stale.
    SetTime(codes, 1700000000);
    EXPECT_EQ(IsSourceStampStale(codes, 0, ""), 0);
    SetTime(codes, 1700000100);
    EXPECT_EQ(IsSourceStampStale(codes, 0, ""), 1);

    // A short stamp is stale; a missing path of kinds 0 and 2 never is.
    fs::resize_file(dir / "codes.flk", 100);
    EXPECT_EQ(IsSourceStampStale(codes, 0, ""), 1);
    EXPECT_EQ(IsSourceStampStale(dir / "none.fcl", 2, ""), 0);
    EXPECT_EQ(WriteSourceStamp(dir / "none.fcl", 2, ""), 0);

    // Kinds 1 and 3 stamp the second path; a stamp of a missing source holds until it appears.
    const fs::path road = dir / "road.rd5";
    ASSERT_EQ(WriteSourceStamp(dir / "derived.dat", 3, road), 1);
    EXPECT_EQ(IsSourceStampStale(dir / "derived.dat", 3, road), 0);
    std::ofstream(road) << "x";
    EXPECT_EQ(IsSourceStampStale(dir / "derived.dat", 3, road), 1);
    fs::remove_all(dir);
}
