#include <core/sidefiles/PointLinkFile.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
} // namespace

TEST(PointLinkFile, PrunesRecordsOfDeletedPoints)
{
    EXPECT_EQ(PointLinkFilePath("/data/Jobs/site.crd"), "/data/Jobs/SITE.VTT");
    EXPECT_EQ(PointLinkFilePath("/data/Jobs/Site.CRDB"), "/data/Jobs/SITE.VTT");

    char tmpl[] = "/tmp/vtt-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path vtt = dir / "SITE.VTT";
    const std::string content = "PT_ID:5 a\r\nline5\r\nPT_ID:7 b\r\nline7\r\nPT_ID:RANGEPTS 1-3\r\n"
                                "PT_ID:8 c\r\nline8\r\nPT_ID:7 again\r\nline7b\r\nPT_ID:1234567890 long\r\n";
    std::ofstream(vtt, std::ios::binary) << content;
    CrdFile crd;
    crd.SetNewFileKind(0);
    crd.SetPath(String((dir / "SITE.crd").c_str()));

    // A single name: only its first record goes, with the lines under it (a range line is not a
    // record of its own).
    std::vector<std::string> shown;
    EXPECT_TRUE(RemovePointLinkRecords(vtt.string(), "7", true, crd,
                                       [&](const String& s) { shown.push_back(s.c_char_str()); }));
    EXPECT_EQ(ReadText(vtt), "PT_ID:5 a\r\nline5\r\nPT_ID:8 c\r\nline8\r\n"
                             "PT_ID:7 again\r\nline7b\r\nPT_ID:1234567890 long\r\n");
    EXPECT_EQ(shown, std::vector<std::string>{"7"});

    // A list: every covered record goes; a name of ten characters never does.
    EXPECT_TRUE(RemovePointLinkRecords(vtt.string(), "5-8,1234567890", false, crd, nullptr));
    EXPECT_EQ(ReadText(vtt), "PT_ID:1234567890 long\r\n");

    // Nothing to remove: the file is left untouched and no copy remains.
    EXPECT_FALSE(RemovePointLinkRecords(vtt.string(), "99", true, crd, nullptr));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}
