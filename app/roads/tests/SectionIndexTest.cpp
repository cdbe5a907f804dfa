#include "RoadTestFiles.h"
#include "roads/design/RoadDesignFile.h"
#include "roads/design/RoadRecords.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
std::string U(const String& s)
{
    return String(s).c_utf8_str();
}
} // namespace

TEST(SectionIndex, IndexPathsOfJobsAndDesigns)
{
    EXPECT_EQ(U(SectionIndexPath(ToString(std::string("/d/ROAD1.RDF")))), "/d/ROAD1.XSM");
    EXPECT_EQ(U(SectionIndexPath(ToString(std::string("/d/JOB.CRD")))), "/d/JOB.XSM");
    EXPECT_EQ(U(SectionIndexPath(ToString(std::string("/d/JOB.CRDB")))), "/d/JOB.XSM");
    EXPECT_EQ(U(SectionIndexPath(ToString(std::string("/d/job.crd")))), "/d/job.xsm");
    EXPECT_EQ(U(SectionIndexPath(ToString(std::string("/d/a.xsm")))), "/d/a.xsm");
    EXPECT_TRUE(SectionIndexPath(ToString(std::string("/d/a.txt"))).IsEmpty());
    EXPECT_TRUE(SectionIndexPath(ToString(std::string(".rdf"))).IsEmpty());
}

TEST(SectionIndex, ReadsOnlyExistingSectionFilesInsideItsFolder)
{
    TempRoadFolder dir;
    const std::string a = dir.Write("Main.sct", "1,2,3,CL\n");
    dir.Write("sub1_main.sct", "1,2,3,CL\n");
    std::filesystem::create_directories(dir.Path() + "/x");
    dir.Write("x/far.sct", "1\n");
    const std::string job = dir.Path() + "/JOB.CRD";
    dir.Write("JOB.XSM", "  main , main.SCT \nSUB1,sub1_main.sct\nDUP,MAIN.sct\n,empty.sct\nFAR,../" +
                             dir.Path().substr(dir.Path().rfind('/') + 1) +
                             "/x/../../etc/passwd.sct\n"
                             "NOEXT,Main\n");
    SectionFileEntry* list = ReadSectionIndex(ToString(job));
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->name, "MAIN");
    EXPECT_EQ(std::string(list->path), a); // found case-blind, spelled as it exists
    ASSERT_NE(list->next, nullptr);
    EXPECT_STREQ(list->next->name, "SUB1");
    EXPECT_EQ(list->next->next, nullptr);
    EXPECT_EQ(CheckSectionFiles(list), 0);
    EXPECT_EQ(CheckSectionFiles(nullptr), 1);
    FreeSectionFileEntries(list);

    // The chosen section file moves to the first line.
    ASSERT_EQ(SetCurrentSectionFile(ToString(job), ToString(dir.Path() + "/sub1_main.sct")), 1);
    EXPECT_EQ(ReadAll(dir.Path() + "/JOB.XSM"), "SUB1," + dir.Path() + "/sub1_main.sct\nMAIN," + a + "\n");
    EXPECT_EQ(SetCurrentSectionFile(ToString(job), ToString(dir.Path() + "/x.txt")), 0);
}
