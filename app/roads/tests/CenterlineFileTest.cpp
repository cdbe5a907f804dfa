#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

std::vector<CenterlineElement*> Elements(CenterlineElement* head)
{
    std::vector<CenterlineElement*> out;
    for (; head; head = head->next)
        out.push_back(head);
    return out;
}

struct Loaded
{
    RoadDesign design;
    CenterlineElement* list = nullptr;
    int status = -1;
    ~Loaded() { RoadDesign::FreeCenterlineElements(list); }
};

void Load(Loaded& l, const std::string& path, int forEditing = 0)
{
    l.list = l.design.LoadCenterline(&l.status, ToString(path), forEditing);
}
} // namespace

TEST(CenterlineFile, ReadsSpiralRoadAndDropsTheTerminator)
{
    Loaded l;
    Load(l, std::string(ZYVANT_TEST_DATA) + "/spiral-road.cl");
    ASSERT_EQ(l.status, 0);
    auto e = Elements(l.list);
    ASSERT_EQ(e.size(), 6u); // the equation line and the terminator are no elements
    EXPECT_STREQ(e[0]->name.GetNameChars(), "P1");
    EXPECT_EQ(e[1]->kind, 1);
    EXPECT_NEAR(e[1]->curve_angle, 0.1, 1e-9);
    EXPECT_NEAR(e[1]->radius, 500.0, 1e-9);
    EXPECT_EQ(e[2]->kind, 1);
    EXPECT_NEAR(e[2]->curve_angle, kPi / 6.0 - 0.2, 1e-9);
    EXPECT_NEAR(e[2]->radius, 500.0, 1e-6);
    EXPECT_NEAR(e[4]->curve_angle, 0.1, 1e-9); // ST: the packed exit spiral angle
    EXPECT_STREQ(e[5]->name.GetNameChars(), "P2");
}

TEST(CenterlineFile, CurveFromItsRadiusLine)
{
    TempRoadFolder dir;
    Loaded l;
    Load(l, dir.Write("a.cl", "A,0,L,500,900\nB,100,PC,500,1000\nC,-15.3000,R,600,1000\nD,200,PT,600,1100\n"
                              "0,0,L,0,0\n"));
    ASSERT_EQ(l.status, 0);
    auto e = Elements(l.list);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_NEAR(e[1]->curve_angle, -15.5 * kPi / 180.0, 1e-12);
    EXPECT_NEAR(e[1]->radius, 100.0, 1e-12);
    EXPECT_STREQ(e[1]->center_name.GetNameChars(), "C");
}

TEST(CenterlineFile, AFileWithoutTerminatorKeepsItsLastPoint)
{
    TempRoadFolder dir;
    Loaded l;
    Load(l, dir.Write("a.cl", "A,0,L,0,0\nB,100,L,0,100\nC,200,L,0,200"));
    ASSERT_EQ(l.status, 0);
    auto e = Elements(l.list);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_STREQ(e[2]->name.GetNameChars(), "C");
}

TEST(CenterlineFile, MergesStartsAndInsertsBackTangent)
{
    TempRoadFolder dir;
    {
        // Two tangent points on one spot collapse into the second, which keeps the first's name.
        Loaded l;
        Load(l, dir.Write("a.cl", "A,0,L,0,0\n0,0,L,0,0.00001\nB,100,L,0,100\nC,200,L,0,200\n"));
        auto e = Elements(l.list);
        ASSERT_EQ(e.size(), 3u);
        EXPECT_STREQ(e[0]->name.GetNameChars(), "A");
    }
    {
        // A start-point line ends the elements and sets the alignment start.
        Loaded l;
        Load(l, dir.Write("b.cl", "A,0,L,0,0\nB,100,L,0,100\nS,50,STARTPT,7,8\nC,200,L,0,200\n"));
        EXPECT_EQ(Elements(l.list).size(), 2u);
        EXPECT_STREQ(l.design.m_edit_start_point.GetNameChars(), "S");
        EXPECT_DOUBLE_EQ(l.design.m_edit_start[0], 50.0);
        EXPECT_DOUBLE_EQ(l.design.m_edit_start[1], 7.0);
        EXPECT_DOUBLE_EQ(l.design.m_edit_start[2], 8.0);
    }
    {
        // A TS first in the file with its back direction gets a back-tangent point behind it.
        Loaded l;
        Load(l, dir.Write("c.cl", "T,100,TS,0,0,0.0\nR1,5.4346480625,R,500,0\nS,200,SC,3,99\n"
                                  "R2,10.0000,R,500,50\nC,300,CS,40,250\nE,400,ST,90,340,5.4346480625\n"
                                  "F,500,L,190,510\n"));
        auto e = Elements(l.list);
        ASSERT_EQ(e.size(), 6u);
        EXPECT_EQ(e[0]->kind, 0);
        EXPECT_NEAR(e[0]->station, 100.0 - 0.000001, 1e-12);
        EXPECT_NEAR(e[0]->east, -0.000001, 1e-12);
        EXPECT_EQ(e[1]->kind, 1);
    }
}

TEST(CenterlineFile, LineEndsAndStationLimits)
{
    TempRoadFolder dir;
    Loaded lf, crlf;
    Load(lf, dir.Write("lf.cl", "A,0,L,0,0\nB,100,L,0,100\n0,0,L,0,0\n"));
    Load(crlf, dir.Write("crlf.cl", "A,0,L,0,0\r\nB,100,L,0,100\r\n0,0,L,0,0\r\n"));
    ASSERT_EQ(Elements(lf.list).size(), 2u);
    ASSERT_EQ(Elements(crlf.list).size(), 2u);
    EXPECT_STREQ(Elements(crlf.list)[1]->name.GetNameChars(), "B");

    dir.Write("lim.cle", "START_STA=10.5\r\nEND_STA=90\r\nOTHER=1\n");
    Loaded lim;
    lim.design.m_station_limits_on = '1';
    Load(lim, dir.Write("lim.cl", "A,0,L,0,0\nB,100,L,0,100\n0,0,L,0,0\n"));
    EXPECT_DOUBLE_EQ(lim.design.m_station_limit_start, 10.5);
    EXPECT_DOUBLE_EQ(lim.design.m_station_limit_end, 90.0);
}

TEST(CenterlineFile, BadInputIsRefusedWithoutCrash)
{
    TempRoadFolder dir;
    const std::string longLine = "A,0,L,0," + std::string(100000, '1') + "\n";
    struct Case
    {
        const char* name;
        std::string content;
    } cases[] = {
        {"long", "A,0,L,0,0\n" + longLine + "0,0,L,0,0\n"},
        {"nan", "A,0,L,0,0\nB,100,L,nan,100\n0,0,L,0,0\n"},
        {"text", "A,0,L,0,0\nB,x100,L,0,100\n0,0,L,0,0\n"},
        {"radius", "A,0,L,0,0\nB,100,PC,0,100\nC,inf,R,50,100\n0,0,L,0,0\n"},
    };
    for (const Case& c : cases)
    {
        Loaded l;
        Load(l, dir.Write(std::string(c.name) + ".cl", c.content));
        EXPECT_EQ(l.status, 6) << c.name;
        EXPECT_EQ(l.list, nullptr) << c.name;
    }
    Loaded missing;
    Load(missing, dir.Path() + "/none.cl");
    EXPECT_EQ(missing.status, 6);

    // Every truncation of a real file reads or is refused; none crashes.
    const std::string whole = ReadAll(std::string(ZYVANT_TEST_DATA) + "/spiral-road.cl");
    for (std::size_t n = 0; n <= whole.size(); ++n)
    {
        Loaded l;
        Load(l, dir.Write("cut.cl", whole.substr(0, n)));
        EXPECT_TRUE(l.status == 0 || l.status == 6) << n;
    }
}
