#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
constexpr double kPi = 3.14159265358979323846;

AlignmentEditElement* Tangent(double azimuth, double length)
{
    AlignmentEditElement* e = NewAlignmentEditElement();
    e->kind = 1;
    e->lines[0] = NewEditLine();
    e->lines[0]->azimuth = azimuth;
    e->lines[0]->length = length;
    return e;
}

AlignmentEditElement* Curve(double radius, double angle)
{
    AlignmentEditElement* e = NewAlignmentEditElement();
    e->kind = 2;
    e->arcs = NewEditArc();
    e->arcs->radius = radius;
    e->arcs->central_angle = angle;
    return e;
}
} // namespace

TEST(CenterlineWriter, WrittenAlignmentReadsBack)
{
    TempRoadFolder dir;
    RoadDesign design;
    design.m_edit_start[0] = 1000.0;
    design.m_edit_start_point.SetNameChars("1");
    AlignmentEditElement* t = Tangent(0.0, 100.0);
    AlignmentEditElement* c = Curve(100.0, -kPi / 2.0); // turning right, to the south
    AlignmentEditElement* u = Tangent(3.0 * kPi / 2.0, 50.0);
    c->arcs->centre->id.SetNameChars("9");
    t->next = c;
    c->next = u;
    design.m_edit_elements = t;
    design.m_edit_flag = 1;
    StationEquation eq{1200.0, 1300.0, nullptr};
    const std::string path = dir.Path() + "/road.cl";
    ASSERT_EQ(design.WriteCenterline(ToString(path), &eq), 0);
    EXPECT_EQ(design.m_edit_flag, 0);
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("1,1000.00000000,L,0.0000000000,0.0000000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",R,-100.0000000000,100.0000000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0,0,L,0,0\nEQ,   1200.000000000000,   1300.000000000000\n"), std::string::npos)
        << text;

    int status = -1;
    CenterlineElement* read = design.LoadCenterline(&status, ToString(path), 0);
    ASSERT_EQ(status, 0);
    ASSERT_NE(read, nullptr);
    const CenterlineElement* pc = read->next;
    ASSERT_NE(pc, nullptr);
    EXPECT_NEAR(pc->station, 1100.0, 1e-6);
    EXPECT_NEAR(pc->east, 100.0, 1e-6);
    EXPECT_NEAR(pc->radius, 100.0, 1e-6);
    EXPECT_NEAR(pc->curve_angle, -kPi / 2.0, 1e-6);
    const CenterlineElement* pt = pc->next;
    ASSERT_NE(pt, nullptr);
    EXPECT_NEAR(pt->east, 200.0, 1e-6);
    EXPECT_NEAR(pt->north, -100.0, 1e-6);
    EXPECT_NEAR(pt->station, 1100.0 + 50.0 * kPi, 1e-6);
    ASSERT_NE(pt->next, nullptr);
    EXPECT_NEAR(pt->next->north, -150.0, 1e-6);
    RoadDesign::FreeCenterlineElements(read);
}

TEST(CenterlineWriter, CurveOnlyEmptyAndUnwritable)
{
    TempRoadFolder dir;
    RoadDesign design;
    design.m_edit_elements = Curve(50.0, kPi / 4.0);
    const std::string path = dir.Path() + "/curve.cl";
    ASSERT_EQ(design.WriteCenterline(ToString(path), nullptr), 0);
    const std::string text = ReadAll(path);
    EXPECT_EQ(text.rfind("0,0.00000000,PC,", 0), 0u) << text;
    EXPECT_NE(text.find(",PT,"), std::string::npos);
    EXPECT_EQ(text.find(",L,0.0"), std::string::npos); // no leading tangent point
    EXPECT_NE(text.find("0,0,L,0,0\n"), std::string::npos);

    RoadDesign empty;
    EXPECT_EQ(empty.WriteCenterline(ToString(dir.Path() + "/empty.cl"), nullptr), 2);
    EXPECT_EQ(ReadAll(dir.Path() + "/empty.cl"), "");
    EXPECT_EQ(design.WriteCenterline(ToString(dir.Path() + "/no/such/folder.cl"), nullptr), 1);
}
