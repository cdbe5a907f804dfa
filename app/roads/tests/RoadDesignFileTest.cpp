#include "roads/design/RoadDesignFile.h"

#include "RoadTestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
std::string U(const String& s)
{
    return String(s).c_utf8_str();
}
} // namespace

TEST(RoadDesignFile, ReadsKeysOfItsKindInsideItsFolder)
{
    TempRoadFolder dir;
    const std::string cl = dir.Write("Road1.cl", "x");
    dir.Write("road1.pro", "x");
    dir.Write("road1.sct", "x");
    std::filesystem::create_directories(dir.Path() + "/other");
    const std::string outside = dir.Write("other/secret.tpl", "x");
    const std::string rdf = dir.Write("road.rdf", "clfile=" + cl +
                                                      "\nPROFILE=ROAD1.PRO\nSCTFILE=road1.sct\n"
                                                      "TPLFILE=../road/x.tpl\nSUPFILE = road1.sup\n");
    DesignFileNames n;
    ASSERT_TRUE(ReadDesignFileKeys(ToString(rdf), 0, ToString(std::string("none")), n));
    EXPECT_EQ(U(n[0]), cl);                        // lower-case key, value as written
    EXPECT_EQ(U(n[1]), dir.Path() + "/road1.pro"); // relative, found case-blind, real spelling kept
    EXPECT_EQ(U(n[6]), "none");                    // not a key of kind 0
    EXPECT_EQ(U(n[3]), "none");                    // "SUPFILE " matches no key

    // A design file elsewhere cannot name files outside its own folder.
    const std::string sub =
        dir.Write("other/road.rdf", "CLFILE=" + cl + "\nTPLFILE=secret.tpl\nPROFILE=../road1.pro\n");
    ASSERT_TRUE(ReadDesignFileKeys(ToString(sub), 0, String(), n));
    EXPECT_TRUE(n[0].IsEmpty());
    EXPECT_TRUE(n[1].IsEmpty());
    EXPECT_EQ(U(n[2]), outside);
    EXPECT_FALSE(ReadDesignFileKeys(ToString(dir.Path() + "/none.rdf"), 0, String(), n));
}

TEST(RoadDesignFile, WriterKeepsForeignLinesAndDropsMissingFiles)
{
    TempRoadFolder dir;
    const std::string cl = dir.Write("r.cl", "x");
    const std::string pro = dir.Write("r.pro", "x");
    const std::string rdf = dir.Write("r.rdf", "SCTFILE=/x/y.sct\nCOMMENT=kept\nno equals\nCLFILE=old\n");
    WriteRoadDesignFile(0, ToString(cl), ToString(pro), ToString(dir.Path() + "/missing.tpl"), String(),
                        String(), String(), ToString(rdf));
    EXPECT_EQ(ReadAll(rdf), "SCTFILE=/x/y.sct\nCOMMENT=kept\nCLFILE=" + cl + "\nPROFILE=" + pro + "\n");
    const std::string xsm = dir.Write("r.xsm", "x");
    const std::string sct = dir.Write("r.sct", "x");
    WriteRoadDesignFile(3, ToString(cl), String(), ToString(xsm), ToString(sct), String(), String(),
                        ToString(rdf));
    EXPECT_EQ(ReadAll(rdf), "COMMENT=kept\nCLFILE=" + cl + "\nSCTFILE=" + sct + "\nXSMFILE=" + xsm + "\n");
}

TEST(RoadDesignFile, JobRoadFolder)
{
    TempRoadFolder dir;
    const std::string job = dir.Path() + "/Site.crd";
    const std::string f = dir.Path() + "/QXRNF/Site/";
    EXPECT_EQ(U(JobRoadFolder(ToString(job))), f);
    std::filesystem::create_directories(f);
    for (const char* name : {"ROAD1.cl", "ROAD1.pro", "ROAD1.tpl", "ROAD1.tsf", "ROAD1.tgt", "ROAD1.SCT",
                             "SUB1_ROAD1.SCT", "SUB12_ROAD1.SCT", "SUBA_ROAD1.SCT"})
        dir.Write(std::string("QXRNF/Site/") + name, "x");

    EXPECT_TRUE(WriteJobRoadDesignFile(nullptr, 0, ToString(std::string("ROAD1")), job.c_str(), 0));
    String cl, pro, third, fourth, fifth, tpc, tpp, sixth;
    ASSERT_TRUE(ReadJobRoadDesignFile(nullptr, job.c_str(), String(), cl, pro, third, fourth, fifth, tpc, tpp,
                                      sixth, 0));
    EXPECT_EQ(U(third), f + "ROAD1.tsf");
    EXPECT_EQ(U(sixth), f + "ROAD1.tgt");
    EXPECT_TRUE(tpc.IsEmpty());

    EXPECT_TRUE(WriteJobRoadDesignFile(nullptr, 1, ToString(std::string("ROAD1")), job.c_str(), 0));
    EXPECT_EQ(ReadAll(f + "$rdf$$.xsm"), "ROAD1," + f + "ROAD1.SCT\n");
    EXPECT_TRUE(WriteJobRoadDesignFile(nullptr, 1, ToString(std::string("ROAD1")), job.c_str(), 1));
    EXPECT_EQ(ReadAll(f + "$rdf$.xsm"), "ROAD1," + f + "ROAD1.SCT\nSUB1_ROAD1," + f + "SUB1_ROAD1.SCT\n");
    EXPECT_FALSE(WriteJobRoadDesignFile(nullptr, 1, ToString(std::string("road1")), job.c_str(), 1));
    // A road name cannot lead out of the folder.
    EXPECT_FALSE(WriteJobRoadDesignFile(nullptr, 0, ToString(std::string("../../x")), job.c_str(), 0));
}
