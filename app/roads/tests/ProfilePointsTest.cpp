#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<double> Stations(AlignmentPoint* chain)
{
    std::vector<double> out;
    for (AlignmentPoint* p = chain; p; p = p->next)
        out.push_back(p->east);
    FreeAlignmentPoints(chain);
    return out;
}
} // namespace

TEST(ProfilePoints, KeyStationsAndEvenSteps)
{
    RoadDesign d;
    d.m_section_profile = new ProfilePoint{0, 10, 0, 0, 0, new ProfilePoint{100, 12, 0, 0, 0, nullptr}};
    int status = -1;
    auto key = Stations(d.BuildProfilePoints(&status, 1));
    ASSERT_EQ(key.size(), 51u);
    EXPECT_DOUBLE_EQ(key[1], 2.0);
    EXPECT_DOUBLE_EQ(key.back(), 100.0);
    auto even = Stations(d.BuildProfilePoints(&status, 0));
    ASSERT_EQ(even.size(), 51u);
    EXPECT_DOUBLE_EQ(even.front(), 100.0);
    EXPECT_DOUBLE_EQ(even.back(), 0.0);

    // A parabola ending 42 after the first point puts its end between the samples around it.
    RoadDesign::FreeProfilePoints(d.m_section_profile);
    d.m_section_profile = new ProfilePoint{100, 10, 0, 42, 0, new ProfilePoint{300, 12, 0, 0, 0, nullptr}};
    key = Stations(d.BuildProfilePoints(&status, 1));
    const std::vector<double> around(key.begin() + 10, key.begin() + 13);
    EXPECT_EQ(around, (std::vector<double>{140, 142, 144}));
    EXPECT_DOUBLE_EQ(key.back(), 300.0);
    EXPECT_EQ(key.size(), 52u);

    RoadDesign::FreeProfilePoints(d.m_section_profile->next);
    d.m_section_profile->next = nullptr;
    EXPECT_EQ(d.BuildProfilePoints(&status, 1), nullptr);
    EXPECT_EQ(Stations(d.BuildProfilePoints(&status, 0)).size(), 1u);
}
