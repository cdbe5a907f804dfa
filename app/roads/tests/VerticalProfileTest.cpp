#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Builds a profile list from (station, elevation, before, after, radius) rows.
template <typename P> P* Profile(const std::vector<std::vector<double>>& rows)
{
    P* head = nullptr;
    P** link = &head;
    for (const auto& r : rows)
    {
        P* p = new P{};
        p->station = r[0];
        p->elevation = r[1];
        p->length_before = r.size() > 2 ? r[2] : 0.0;
        p->length_after = r.size() > 3 ? r[3] : 0.0;
        p->radius = r.size() > 4 ? r[4] : 0.0;
        *link = p;
        link = &p->next;
    }
    return head;
}
} // namespace

TEST(VerticalProfile, GradesAndExtrapolation)
{
    RoadDesign design;
    design.m_profile = Profile<ProfilePoint>({{0, 100}, {100, 110}});
    struct Case
    {
        double station, addend, elevation;
        int code;
    } cases[] = {{50, 0, 105, 1}, {-50, 0, 95, 0}, {150, 0, 115, 4}, {50, 2.5, 107.5, 1}};
    for (const Case& c : cases)
    {
        int code = -1;
        EXPECT_DOUBLE_EQ(design.GetProfileElevation(c.station, design.m_profile, c.addend, &code),
                         c.elevation);
        EXPECT_EQ(code, c.code);
    }
    ProfilePoint* one = Profile<ProfilePoint>({{10, 42}});
    EXPECT_DOUBLE_EQ(design.GetProfileElevation(99, one, 5.0), 42.0); // one point: no addend
    EXPECT_DOUBLE_EQ(design.GetProfileElevation(99, nullptr, 5.0), 0.0);
    RoadDesign::FreeProfilePoints(one);
}

TEST(VerticalProfile, SymmetricalParabola)
{
    // VPI at 100 (elev. 100) between grades of +10 % and -10 %, curve 100 long: the middle ordinate
    // is e = L (g2 - g1) / 800 = -2.5 (AASHTO Green Book, vertical curve elements).
    RoadDesign design;
    design.m_profile = Profile<ProfilePoint>({{0, 90}, {100, 100, 50, 50}, {200, 90}});
    int code = 0;
    EXPECT_NEAR(design.GetProfileElevation(100, design.m_profile, 0, &code), 97.5, 1e-12);
    EXPECT_EQ(code, 3);
    EXPECT_NEAR(design.GetProfileElevation(50, design.m_profile, 0), 95.0, 1e-12);
    EXPECT_NEAR(design.GetProfileElevation(150, design.m_profile, 0), 95.0, 1e-12);
    // y = y_BVC + g1 x + (g2 - g1) x^2 / (2 L), x from the BVC.
    for (double s : {60.0, 75.0, 90.0, 120.0, 140.0})
    {
        const double x = s - 50.0;
        EXPECT_NEAR(design.GetProfileElevation(s, design.m_profile, 0), 95.0 + 0.1 * x - 0.2 * x * x / 200.0,
                    1e-9)
            << s;
    }
}

TEST(VerticalProfile, UnsymmetricalParabola)
{
    // Unsymmetrical curve (Wolf and Ghilani, Elementary Surveying, unequal-tangent vertical curve):
    // l1 = 60, l2 = 140, g1 = -4 %, g2 = +2 %; middle offset e = l1 l2 (g2 - g1) / (2 (l1 + l2));
    // offsets e (x / l1)^2 from the BVC and e (x' / l2)^2 from the EVC above the tangents.
    RoadDesign design;
    design.m_profile = Profile<ProfilePoint>({{0, 104}, {100, 100, 60, 140}, {300, 104}});
    const double g1 = -0.04, g2 = 0.02, l1 = 60.0, l2 = 140.0;
    const double e = l1 * l2 * (g2 - g1) / (2.0 * (l1 + l2));
    for (double s : {45.0, 70.0, 100.0, 130.0, 200.0, 235.0})
    {
        double expected = 0.0;
        if (s <= 100.0)
            expected = 100.0 + g1 * (s - 100.0) + e * std::pow((s - 40.0) / l1, 2);
        else
            expected = 100.0 + g2 * (s - 100.0) + e * std::pow((240.0 - s) / l2, 2);
        int code = 0;
        EXPECT_NEAR(design.GetProfileElevation(s, design.m_profile, 0, &code), expected, 1e-9) << s;
        EXPECT_EQ(code, 3);
    }
}

TEST(VerticalProfile, CircularCrestAndSag)
{
    // Circle of radius 2000 tangent to +3 % and -3 % grades at a VPI (1000, 50): the centre lies
    // R / cos(a) below the VPI (a the grade angle) and the curve passes the VPI station at the
    // external distance E = R (1 / cos(a) - 1) below it.
    const double r = 2000.0;
    const double a = std::atan(0.03);
    const double below = r / std::cos(a);
    RoadDesign design;
    design.m_profile = Profile<ProfilePoint>({{0, 20}, {1000, 50, 1000, 50 - below, r}, {2000, 20}});
    int code = 0;
    EXPECT_NEAR(design.GetProfileElevation(1000, design.m_profile, 0, &code),
                50.0 - r * (1.0 / std::cos(a) - 1.0), 1e-9);
    EXPECT_EQ(code, 2);
    // The tangent point lies R sin(a) before the VPI; beyond it the grade line holds.
    const double t = r * std::sin(a);
    EXPECT_NEAR(design.GetProfileElevation(1000 - t - 1, design.m_profile, 0, &code), 50 - 0.03 * (t + 1),
                1e-9);
    EXPECT_EQ(code, 1);

    // The mirrored sag lies above its centre.
    ProfilePoint* sag = Profile<ProfilePoint>({{0, 80}, {1000, 50, 1000, 50 + below, r}, {2000, 80}});
    EXPECT_NEAR(design.GetProfileElevation(1000, sag, 0), 50.0 + r * (1.0 / std::cos(a) - 1.0), 1e-9);
    RoadDesign::FreeProfilePoints(sag);
}

TEST(VerticalProfile, CoincidentStationsGiveNoFalseElevation)
{
    RoadDesign design;
    design.m_profile = Profile<ProfilePoint>({{0, 100}, {0, 110}, {100, 120}});
    const double z = design.GetProfileElevation(-10, design.m_profile, 0);
    EXPECT_TRUE(std::isfinite(z));

    ProfileEditPoint* edit = Profile<ProfileEditPoint>({{0, 100}, {0, 110}, {100, 120}});
    int success = 1;
    EXPECT_EQ(design.GetEditProfileElevation(-10, edit, 0, &success), 0.0);
    EXPECT_EQ(success, 0);
    ProfileEditPoint* good = Profile<ProfileEditPoint>({{0, 90}, {100, 100, 50, 50}, {200, 90}});
    EXPECT_NEAR(design.GetEditProfileElevation(100, good, 0, &success), 97.5, 1e-12);
    EXPECT_EQ(success, 1);
    FreeProfileEditPoints(edit);
    FreeProfileEditPoints(good);
}
