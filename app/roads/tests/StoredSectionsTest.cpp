#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// The seven standard codes with user codes "ditch-l", "curb-l", "eop-l", "cl", "eop-r", ...
struct Codes
{
    SectionCodeList nodes[7];
    char text[7][2][16];
    Codes()
    {
        const char* standard[7] = {"LDitch", "LCurb", "LEOP", "CL", "REOP", "RCurb", "RDitch"};
        const char* user[7] = {"ditch-l", "curb-l", "eop-l", "cl", "eop-r", "curb-r", "ditch-r"};
        for (int i = 0; i < 7; ++i)
        {
            std::strcpy(text[i][0], standard[i]);
            std::strcpy(text[i][1], user[i]);
            nodes[i].standard_code = text[i][0];
            nodes[i].user_code = text[i][1];
            nodes[i].next = i < 6 ? &nodes[i + 1] : nullptr;
        }
    }
};
} // namespace

TEST(StoredSections, ReadsNormalisesAndWritesStandardCodes)
{
    TempRoadFolder dir;
    Codes codes;
    const std::string path = dir.Write("road.sct", "200,-6,99.8,whatever\n100,0,100,CL\n100,-3.5,100,eop-l\n"
                                                   "100,-5,100.2,LDitch\n100,-7,99,third\n100,3.5,100,\n"
                                                   "100,3.5,100,REOP\n100.0004,0,101,CL\n100,5,99.5,mine\n");
    RoadDesign d;
    ASSERT_EQ(d.LoadSectionFile(ToString(path), &codes.nodes[0]), 0);
    ASSERT_NE(d.m_stored_sections, nullptr);
    const StoredSectionStation& s = *d.m_stored_sections;
    EXPECT_EQ(s.station, 100.0);
    ASSERT_NE(d.m_stored_sections->next, nullptr);
    EXPECT_EQ(d.m_stored_sections->next->station, 200.0);
    // Left: the point nearer the centreline is the edge, the other a curb (not lower).
    ASSERT_TRUE(s.points[0] && s.points[1]);
    EXPECT_EQ(s.points[1]->offset, -3.5);
    EXPECT_EQ(s.points[1]->kind, '2'); // coded with the user's own edge code
    EXPECT_EQ(s.points[0]->kind, '1');
    EXPECT_STREQ(s.points[0]->code, "curb-l");
    EXPECT_EQ(s.points[2]->elevation, 100.0); // the first centreline point wins
    // Right: an empty code is kind 7, an unknown code kind 8 and kept.
    ASSERT_TRUE(s.points[3] && s.points[4]);
    EXPECT_EQ(s.points[3]->kind, '7');
    EXPECT_EQ(s.points[4]->kind, '8');
    EXPECT_STREQ(s.points[4]->code, "mine");

    const std::string out = dir.Path() + "/out.sct";
    ASSERT_EQ(d.SaveSectionFile(ToString(out)), 0);
    EXPECT_EQ(ReadAll(out), "100.00000000,-5.00000000,100.20000000,LCurb\n"
                            "100.00000000,-3.50000000,100.00000000,LEOP\n"
                            "100.00000000,0.00000000,100.00000000,CL\n"
                            "100.00000000,3.50000000,100.00000000,\n"
                            "100.00000000,5.00000000,99.50000000,mine\n"
                            "200.00000000,-6.00000000,99.80000000,whatever\n");
    EXPECT_EQ(d.LoadSectionFile(ToString(dir.Path() + "/none.sct"), &codes.nodes[0]), 1);
    EXPECT_EQ(d.m_stored_sections, nullptr);
}

TEST(StoredSections, CodeLookups)
{
    Codes codes;
    int index = 0;
    EXPECT_EQ(FindSectionCode(&codes.nodes[0], "reop", &index), &codes.nodes[4]);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(FindSectionCode(&codes.nodes[0], "curb-r", &index), &codes.nodes[5]);
    EXPECT_EQ(index, -5);
    EXPECT_EQ(FindSectionCode(&codes.nodes[0], "", &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(FindSectionCode(&codes.nodes[0], "x", &index), nullptr);
    EXPECT_EQ(index, -2);
    std::string text;
    GetSectionSlotCode(4, 0, -1, text, 1, &codes.nodes[0], nullptr);
    EXPECT_EQ(text, "ditch-r");
}
