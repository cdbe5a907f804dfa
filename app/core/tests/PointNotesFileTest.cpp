#include <core/sidefiles/PointNotesFile.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

TEST(PointNotesFile, ReadsAndDeletesBlocks)
{
    EXPECT_EQ(PointNotesFile::PathFor("/data/Road1.crd"), "/data/Road1.not");
    char tmpl[] = "/tmp/notes-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path notes = dir / "Road1.not";
    const std::string longNote(2000, 'n');
    std::ofstream(notes, std::ios::binary)
        << "PT_ID:101 extra\nNOTE3,Fence corner\nNOTE,none\nNOTEa,none\nNOTE5,\n"
        << "ATTR:kerb\nPT_ID:7\nNOTE1,seven\nPT_ID:101\nNOTE1,last block\nNOTE2," << longNote
        << "\nPT_ID:9\nNOTE1,nine";
    PointId p101;
    p101.SetNameChars("101");
    int opened = 0;
    auto notes101 = PointNotesFile::Read(notes.string(), p101, 0, &opened);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(notes101);
    EXPECT_EQ(notes101->texts, (std::vector<std::string>{"last block", longNote}));

    PointId p7;
    p7.SetNameChars("7");
    // The block that starts "PT_ID:101 extra" is found for 101 too; its other lines read with kind 1.
    auto first = PointNotesFile::Read(notes.string(), p7, 0, nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->texts, std::vector<std::string>{"seven"});

    ASSERT_TRUE(PointNotesFile::Delete(notes.string(), p101));
    std::ifstream in(notes, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
              "PT_ID:101 extra\nNOTE3,Fence "
              "corner\nNOTE,none\nNOTEa,none\nNOTE5,\nATTR:kerb\nPT_ID:7\nNOTE1,seven\n"
              "PT_ID:9\nNOTE1,nine");
    auto remaining = PointNotesFile::Read(notes.string(), p101, 1, nullptr);
    ASSERT_TRUE(remaining);
    EXPECT_EQ(remaining->texts, std::vector<std::string>{"ATTR:kerb"});
    auto notesOfFirst = PointNotesFile::Read(notes.string(), p101, 0, nullptr);
    EXPECT_EQ(notesOfFirst->texts, std::vector<std::string>{"Fence corner"});

    PointId none;
    none.SetNameChars("55");
    EXPECT_FALSE(PointNotesFile::Delete(notes.string(), none));
    EXPECT_FALSE(PointNotesFile::Read((dir / "missing.not").string(), none, 0, &opened));
    EXPECT_EQ(opened, 0);
    fs::remove_all(dir);
}

TEST(PointNotesFile, WritesNotesAndSummaries)
{
    char tmpl[] = "/tmp/notes-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path notes = dir / "Job.not";
    PointId p1, p2;
    p1.SetNameChars("1");
    p2.SetNameChars("2");
    // A note with a bare line feed cannot start a block of its own.
    ASSERT_EQ(PointNotesFile::Write(notes.string(), p1, "a\r\nb\nPT_ID:99\r\nc"), 1);
    std::ofstream(notes, std::ios::app) << "ATTR:x\n";
    ASSERT_EQ(PointNotesFile::Write(notes.string(), p2, std::string(70, 's') + "\r\n" + std::string(20, 't')),
              1);
    ASSERT_EQ(PointNotesFile::Write(notes.string(), p1, ""), 1);
    std::ifstream in(notes, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "PT_ID:1\nATTR:x\nPT_ID:2\nNOTE1," +
                                                                         std::string(70, 's') + "\nNOTE2," +
                                                                         std::string(20, 't') + "\n");

    ASSERT_EQ(PointNotesFile::Write(notes.string(), p1, "a\r\nb\r\nc"), 1);
    std::vector<std::string> summaries(3, "unchanged");
    PointId p3;
    p3.SetNameChars("3");
    EXPECT_EQ(PointNotesFile::Summaries(notes.string(), {p1, p2, p3}, summaries), 1);
    EXPECT_EQ(summaries[0], "a | b | c");
    EXPECT_EQ(summaries[1], std::string(70, 's') + " | " + std::string(6, 't'));
    EXPECT_EQ(summaries[2], "unchanged");
    fs::remove_all(dir);
}
