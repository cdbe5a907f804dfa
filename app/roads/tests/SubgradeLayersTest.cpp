#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
TemplateStep* Step(const char* text, double width, double slope, TemplateStep* next = nullptr)
{
    TemplateStep* s = NewTemplateStep();
    if (text)
        SetHeapString(&s->text, text, false);
    s->width = width;
    s->slope = slope;
    s->next = next;
    return s;
}

// A pavement EP of 3.6 at -2 % and a shoulder SH of 1.0 at -4 % on both sides.
TemplateStep* Pavement()
{
    return Step(nullptr, 0.0, 0.0, Step("EP", 3.6, -2.0, Step("SH", 1.0, -4.0)));
}

Subgrade* Layer(const char* from, double depth, const char* extent, int moveDirection)
{
    Subgrade* s = NewSubgrade();
    std::strcpy(s->offset_name, from);
    std::strcpy(s->move_name, extent);
    s->offset_value = depth;
    s->move_kind = 1;
    s->direction = 1;
    s->move_direction = moveDirection;
    return s;
}

struct Pt
{
    double offset;
    double elevation;
    std::string code;
};

std::vector<Pt> Points(const RoadListNode* node)
{
    std::vector<Pt> out;
    for (const SectionPoint* p = node ? node->points : nullptr; p; p = p->next)
        out.push_back({p->offset, p->elevation, p->code});
    return out;
}

constexpr double kSurfaceAtStart = 100.0 - 0.072 - 0.001 * 0.04; // 0.001 beyond the pavement edge
} // namespace

TEST(SubgradeLayers, LayerUnderTheShoulderClosesUpward)
{
    RoadDesign d;
    d.m_left_surface = Pavement();
    d.m_right_surface = Pavement();
    d.m_surface_steps_owned = 3;
    d.m_right_subgrades = Layer("EP", -0.3, "0.8", 1);
    ASSERT_NE(d.BuildTemplateSection(0.0, 100.0, 1, nullptr, nullptr, nullptr, nullptr, 0.0, nullptr),
              nullptr);

    const double zs = kSurfaceAtStart - 0.3;
    const double end = zs - 0.04 * 0.8;
    const double surfaceAtEnd = 100.0 - 0.072 - 0.04 * 0.8;
    const std::vector<Pt> want = {{-4.6, 99.888, "SH"},
                                  {-3.6, 99.928, "EP"},
                                  {0.0, 100.0, "CENTER"},
                                  {3.6, 99.928, "EP"},
                                  {3.6, kSurfaceAtStart, "SUBGRADE1"},
                                  {3.6, zs, "SUBGRADE1"},
                                  {4.4, end, "SUBGRADE1"},
                                  {4.6, 99.888, "SH"},
                                  {4.4, surfaceAtEnd, "SUBGRADE1"}};
    const std::vector<Pt> got = Points(d.m_current_section);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_NEAR(got[i].offset, want[i].offset, 1e-9) << i;
        EXPECT_NEAR(got[i].elevation, want[i].elevation, 1e-9) << i;
        EXPECT_EQ(got[i].code, want[i].code) << i;
    }
    // The hinge moves to the layer's end; the layer's area is kept in the section record.
    EXPECT_NEAR(d.m_right_hinge[0], 4.4, 1e-12);
    EXPECT_NEAR(d.m_right_hinge[1], end, 1e-9);
    const MedianSpan* layer = d.m_current_section->right_layers;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->next, nullptr);
    EXPECT_NEAR(layer->values[0], 0.8 * 0.3, 0.002);
    EXPECT_NEAR(layer->start_offset, 3.6, 1e-12);
    EXPECT_NEAR(layer->end_offset, 4.4, 1e-12);
    EXPECT_EQ(d.m_current_section->left_layers, nullptr);
    EXPECT_EQ(d.m_current_side, 0);
}

TEST(SubgradeLayers, LeftSideMirrorsAndASecondLayerLiesBelowTheFirst)
{
    RoadDesign d;
    d.m_left_surface = Pavement();
    d.m_right_surface = Pavement();
    d.m_surface_steps_owned = 3;
    d.m_left_subgrades = Layer("EP", -0.3, "0.8", 1);
    d.m_left_subgrades->next = Layer("EP", -0.5, "0.8", 1);
    ASSERT_NE(d.BuildTemplateSection(0.0, 100.0, 1, nullptr, nullptr, nullptr, nullptr, 0.0, nullptr),
              nullptr);
    const std::vector<Pt> got = Points(d.m_current_section);
    // The closing points go to the front, the layer's own points in offset order.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front().code, "SUBGRADE2");
    EXPECT_NEAR(got.front().offset, -4.4, 1e-12);
    const MedianSpan* layers = d.m_current_section->left_layers;
    ASSERT_NE(layers, nullptr);
    ASSERT_NE(layers->next, nullptr);
    EXPECT_NEAR(layers->values[0], 0.24, 0.002);
    EXPECT_NEAR(layers->next->values[0], 0.8 * 0.2, 0.002); // measured from the first layer's line
    // The second layer starts 0.5 below the finished surface.
    bool found = false;
    for (const Pt& p : got)
        if (p.code == "SUBGRADE2" && std::fabs(p.offset + 3.6) < 1e-9 &&
            std::fabs(p.elevation - (kSurfaceAtStart - 0.5)) < 1e-6)
            found = true;
    EXPECT_TRUE(found);
    EXPECT_NEAR(d.m_left_hinge[0], -4.4, 1e-12);
}

TEST(SubgradeLayers, ExtentTermsAddAndSubtract)
{
    struct Case
    {
        const char* extent;
        double end;
    };
    // "0.2+SH-0.6" is 0.2 + 1.0 - 0.6; in "SH-0.6+0.2" the text before "+" is one name, which no
    // step bears.
    for (const Case& c : {Case{"0.2+SH-0.6", 4.2}, Case{"SH-0.6+0.2", 3.8}, Case{"SH", 4.6}})
    {
        RoadDesign d;
        d.m_left_surface = Pavement();
        d.m_right_surface = Pavement();
        d.m_surface_steps_owned = 3;
        d.m_right_subgrades = Layer("EP", -0.3, c.extent, 1);
        d.m_right_subgrades->move_kind = 2;
        d.m_right_subgrades->move_value = -2.0;
        ASSERT_NE(d.BuildTemplateSection(0.0, 100.0, 1, nullptr, nullptr, nullptr, nullptr, 0.0, nullptr),
                  nullptr);
        EXPECT_NEAR(d.m_right_hinge[0], c.end, 1e-9) << c.extent;
    }
}

TEST(SubgradeLayers, OrdinarySectionsRunNoLayers)
{
    RoadDesign d;
    d.m_left_surface = Pavement();
    d.m_right_surface = Pavement();
    d.m_surface_steps_owned = 3;
    d.m_right_subgrades = Layer("EP", -0.3, "0.8", 1);
    ASSERT_NE(d.BuildTemplateSection(0.0, 100.0, 0, nullptr, nullptr, nullptr, nullptr, 0.0, nullptr),
              nullptr);
    for (const Pt& p : Points(d.m_current_section))
        EXPECT_EQ(p.code.find("SUBGRADE"), std::string::npos);
    EXPECT_EQ(d.m_current_section->right_layers, nullptr);
}
