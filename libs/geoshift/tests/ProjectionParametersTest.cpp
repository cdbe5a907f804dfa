#include <cmath>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(ProjectionParametersTest, DefaultIsTransverseMercatorOnWGS84)
{
    ProjectionParameters p;
    EXPECT_EQ(p.m_ProjInt, Projections::Transverse_Mercator);
    EXPECT_STREQ(p.GetProjectionName(), "Transverse_Mercator");
    EXPECT_DOUBLE_EQ(p.m_dA, 6378137.0);
    EXPECT_DOUBLE_EQ(p.m_dF, 0.00335281066475);
    EXPECT_DOUBLE_EQ(p.m_projection_scale, 1.0);
    EXPECT_DOUBLE_EQ(p.m_zone_width, 6.0);
    EXPECT_EQ(p.m_EllipsInt, 15);
    EXPECT_EQ(p.m_bWGS84geoid, 1);
    EXPECT_EQ(p.m_trans_method, 1);
    EXPECT_EQ(p.m_epsg_code, -1);
    EXPECT_EQ(p.m_south_oriented, 0);
    EXPECT_EQ(p.m_system_id, 0);
    EXPECT_DOUBLE_EQ(p.m_dFalseEastings, 0.0);
    EXPECT_DOUBLE_EQ(p.m_T11, 0.0);
    EXPECT_DOUBLE_EQ(p.m_east_west_aov, 0.0);
    EXPECT_STREQ(p.m_szDatumName, "");
    EXPECT_STREQ(p.m_szEllipsoidName, "");
    EXPECT_STREQ(p.m_szVertDatumName, "");
    EXPECT_EQ(p.m_grid_params.m_gridKind, -1);
}

TEST(ProjectionParametersTest, InitKeepsGridAdjustment)
{
    ProjectionParameters p;
    p.m_dDX = 12.5;
    std::strcpy(p.m_szDatumName, "ETRS89");
    p.m_grid_params.m_gridKind = 1;
    p.m_grid_params.m_gridPoints[3][2] = 0.25;
    p.Init();
    EXPECT_DOUBLE_EQ(p.m_dDX, 0.0);
    EXPECT_STREQ(p.m_szDatumName, "");
    EXPECT_EQ(p.m_grid_params.m_gridKind, 1);
    EXPECT_DOUBLE_EQ(p.m_grid_params.m_gridPoints[3][2], 0.25);
}

TEST(ProjectionParametersTest, CopyIsFullAndIndependent)
{
    ProjectionParameters a;
    std::strcpy(a.m_szDatumName, "NAD83(CSRS)");
    std::strcpy(a.m_szEllipsoidName, "GRS 1980");
    std::strcpy(a.m_szVertDatumName, "CGVD2013");
    a.m_EllipsInt = 11;
    a.m_dRX = -0.0267;
    a.m_dRotPtZ = 4.5e6;
    a.m_ProjInt = Projections::Albers;
    a.m_T7 = 7.0;
    a.m_rectified_grid_angle = 12.0;
    a.m_trans_method = 3;
    a.m_east_west_aov = 2.5;
    a.m_epsg_code = 3979;
    a.m_grid_params.m_gridKind = 0;
    a.m_grid_params.m_gridPoints[15][1] = -0.125;

    ProjectionParameters b(a);
    ProjectionParameters c;
    c = a;
    for (const ProjectionParameters* copy : {&b, &c})
    {
        EXPECT_TRUE(*copy == a);
        EXPECT_STREQ(copy->m_szDatumName, "NAD83(CSRS)");
        EXPECT_STREQ(copy->m_szVertDatumName, "CGVD2013");
        EXPECT_DOUBLE_EQ(copy->m_dRotPtZ, 4.5e6);
        EXPECT_DOUBLE_EQ(copy->m_T7, 7.0);
        EXPECT_EQ(copy->m_epsg_code, 3979);
        EXPECT_DOUBLE_EQ(copy->m_grid_params.m_gridPoints[15][1], -0.125);
    }

    // Changing the original leaves the copies as they were.
    std::strcpy(a.m_szDatumName, "Other");
    a.m_grid_params.m_gridPoints[15][1] = 9.0;
    a.m_dRotPtZ = 0.0;
    EXPECT_STREQ(b.m_szDatumName, "NAD83(CSRS)");
    EXPECT_DOUBLE_EQ(b.m_grid_params.m_gridPoints[15][1], -0.125);
    EXPECT_DOUBLE_EQ(c.m_dRotPtZ, 4.5e6);

    c = c; // self-assignment keeps everything
    EXPECT_STREQ(c.m_szDatumName, "NAD83(CSRS)");
}

TEST(ProjectionParametersTest, CopyCutsAnUnterminatedNameAtItsLength)
{
    ProjectionParameters a;
    std::memset(a.m_szEllipsoidName, 'x', sizeof a.m_szEllipsoidName); // no terminator
    ProjectionParameters b(a);
    EXPECT_EQ(std::strlen(b.m_szEllipsoidName), size_t(ProjectionParameters::NAME_LENGTH));
}

TEST(ProjectionParametersTest, EqualityTolerance)
{
    struct Case
    {
        const char* what;
        void (*change)(ProjectionParameters&);
        bool equal;
    };
    const Case cases[] = {
        {"identical", [](ProjectionParameters&) {}, true},
        {"false easting +5e-9", [](ProjectionParameters& p) { p.m_dFalseEastings += 5e-9; }, true},
        {"false easting +2e-8", [](ProjectionParameters& p) { p.m_dFalseEastings += 2e-8; }, false},
        {"T11 +2e-8", [](ProjectionParameters& p) { p.m_T11 += 2e-8; }, false},
        {"area of validity +2e-8", [](ProjectionParameters& p) { p.m_east_west_aov += 2e-8; }, false},
        {"not a number", [](ProjectionParameters& p) { p.m_dK = std::numeric_limits<double>::quiet_NaN(); },
         false},
        {"epsg code", [](ProjectionParameters& p) { p.m_epsg_code = 32633; }, false},
        {"system id", [](ProjectionParameters& p) { p.m_system_id = 2; }, false},
        {"datum name case", [](ProjectionParameters& p) { std::strcpy(p.m_szDatumName, "wgs84"); }, false},
        {"vertical datum", [](ProjectionParameters& p) { std::strcpy(p.m_szVertDatumName, "NAVD88"); },
         false},
        {"grid kind", [](ProjectionParameters& p) { p.m_grid_params.m_gridKind = 0; }, false},
        // Two grids that differ only in a shift value are different adjustments.
        {"grid node", [](ProjectionParameters& p) { p.m_grid_params.m_gridPoints[0][0] = 1.0; }, false},
    };
    for (const Case& c : cases)
    {
        ProjectionParameters a;
        std::strcpy(a.m_szDatumName, "WGS84");
        a.m_dFalseEastings = 500000.0;
        ProjectionParameters b(a);
        c.change(b);
        EXPECT_EQ(a == b, c.equal) << c.what;
        EXPECT_EQ(b == a, c.equal) << c.what;
    }
}

TEST(ProjectionParametersTest, ProjectionNamesBothWays)
{
    for (int t = 0; t <= 24; ++t)
    {
        const auto type = static_cast<Projections::ProjectionType>(t);
        const char* name = GetProjectionName(type);
        ASSERT_NE(name[0], '\0') << t;
        Projections::ProjectionType back = Projections::NoProjection;
        EXPECT_TRUE(GetProjectionType(name, back)) << name;
        EXPECT_EQ(back, type) << name;
    }
    EXPECT_STREQ(GetProjectionName(Projections::Lambert_Conformal_Conic_2SP), "Lambert_Conformal_Conic_2SP");
    EXPECT_STREQ(GetProjectionName(Projections::Hotine_Oblique_Mercator_Azimuth_Center),
                 "Hotine_Oblique_Mercator_Azimuth_Center");
    EXPECT_STREQ(GetProjectionName(static_cast<Projections::ProjectionType>(25)), "");
    EXPECT_STREQ(GetProjectionName(Projections::NoProjection), "");

    struct Case
    {
        const char* name;
        int type;
        bool found;
    };
    const Case cases[] = {
        {"Double_Stereographic", 2, true},
        {"Oblique_Stereographic (Double)", 2, true},
        {"Oblique_Stereographic", 2, true},
        {"Krovak_Oblique_Conic_Conformal", 19, true},
        {"transverse_mercator", -1, false},
        {"Transverse_Mercator ", -1, false},
        {"", -1, false},
        {nullptr, -1, false},
    };
    for (const Case& c : cases)
    {
        Projections::ProjectionType type = Projections::Albers;
        EXPECT_EQ(GetProjectionType(c.name, type), c.found) << (c.name ? c.name : "null");
        EXPECT_EQ(type, c.type) << (c.name ? c.name : "null");
    }

    ProjectionParameters p;
    EXPECT_TRUE(p.SetProjectionType("Cassini_Soldner"));
    EXPECT_EQ(p.m_ProjInt, Projections::Cassini_Soldner);
    EXPECT_FALSE(p.SetProjectionType("Mercator"));
    EXPECT_EQ(p.m_ProjInt, Projections::NoProjection);
    EXPECT_STREQ(p.GetProjectionName(), "");
}

TEST(ProjectionParametersTest, SetTransverseMercatorWritesOnlyChanges)
{
    ProjectionParameters p;
    p.m_dScaleOrRefLatitude = 0.0;
    // Same values on a type-1 set: nothing to do.
    EXPECT_FALSE(p.SetProjection_TransverseMercator(0.0, 0.0, 1.0, 6.0, 0.0, 0.0));
    EXPECT_TRUE(p == ProjectionParameters());

    // A change of 1e-7 is below the threshold and is not written.
    EXPECT_FALSE(p.SetProjection_TransverseMercator(0.0, 1e-7, 1.0, 6.0, 0.0, 0.0));
    EXPECT_DOUBLE_EQ(p.m_dCentralMeridian, 0.0);

    EXPECT_TRUE(p.SetProjection_TransverseMercator(49.0, -2.0, 0.9996012717, 6.0, -100000.0, 400000.0));
    EXPECT_DOUBLE_EQ(p.m_dScaleOrRefLatitude, 49.0);
    EXPECT_DOUBLE_EQ(p.m_dCentralMeridian, -2.0);
    EXPECT_DOUBLE_EQ(p.m_projection_scale, 0.9996012717);
    EXPECT_DOUBLE_EQ(p.m_dFalseNorthings, -100000.0);
    EXPECT_DOUBLE_EQ(p.m_dFalseEastings, 400000.0);

    // A different type becomes Transverse Mercator even with the same values.
    p.m_ProjInt = Projections::Albers;
    EXPECT_TRUE(p.SetProjection_TransverseMercator(49.0, -2.0, 0.9996012717, 6.0, -100000.0, 400000.0));
    EXPECT_EQ(p.m_ProjInt, Projections::Transverse_Mercator);
}

TEST(ProjectionParametersTest, SetLambertTwoParallels)
{
    ProjectionParameters p;
    EXPECT_TRUE(p.SetProjection_LambertConformalConic2SP(0.0, 0.0, 0.0, 0.0, 0.0, 0.0)); // type changes
    EXPECT_EQ(p.m_ProjInt, Projections::Lambert_Conformal_Conic_2SP);
    EXPECT_FALSE(p.SetProjection_LambertConformalConic2SP(0.0, 0.0, 0.0, 0.0, 0.0, 0.0));

    EXPECT_TRUE(p.SetProjection_LambertConformalConic2SP(46.5, 3.0, 49.0, 44.0, 6600000.0, 700000.0));
    EXPECT_DOUBLE_EQ(p.m_dScaleOrRefLatitude, 46.5);
    EXPECT_DOUBLE_EQ(p.m_dCentralMeridian, 3.0);
    EXPECT_DOUBLE_EQ(p.m_dCentralOrNorthLatitude, 49.0);
    EXPECT_DOUBLE_EQ(p.m_dSkewOrSouthLatitude, 44.0);
    EXPECT_DOUBLE_EQ(p.m_dFalseNorthings, 6600000.0);
    EXPECT_DOUBLE_EQ(p.m_dFalseEastings, 700000.0);
    EXPECT_DOUBLE_EQ(p.m_projection_scale, 1.0); // not a parameter of this form
}

TEST(GridParametersTest, DefaultsAndUse)
{
    GridParameters g;
    EXPECT_EQ(g.m_gridKind, -1);
    EXPECT_EQ(g.m_countX, 3);
    EXPECT_EQ(g.m_countY, 3);
    EXPECT_EQ(g.m_horizontalMethod, -1);
    EXPECT_EQ(g.m_verticalMethod, -1);
    for (auto e : {GridParameters::GRID_NORTH_SHIFT, GridParameters::GRID_EAST_SHIFT,
                   GridParameters::GRID_HEIGHT_SHIFT})
        EXPECT_FALSE(g.GridUsed(e));

    g.m_gridPoints[9][GridParameters::GRID_HEIGHT_SHIFT] = -0.003;
    EXPECT_TRUE(g.GridUsed(GridParameters::GRID_HEIGHT_SHIFT));
    EXPECT_FALSE(g.GridUsed(GridParameters::GRID_NORTH_SHIFT));
    EXPECT_FALSE(g.GridUsed(static_cast<GridParameters::GridPointElement>(3)));
}

TEST(GridParametersTest, ExtentsAndContainment)
{
    GridParameters g;
    g.SetExtentsFromCorner(100.0, 200.0, 10.0, 20.0, 3, 3);
    EXPECT_DOUBLE_EQ(g.m_dCenterX, 115.0);
    EXPECT_DOUBLE_EQ(g.m_dCenterY, 230.0);

    EXPECT_TRUE(g.Contains(115.0, 230.0, 10.0, 20.0, 3, 3));
    EXPECT_FALSE(g.Contains(115.0 + 1e-10, 230.0, 10.0, 20.0, 3, 3));
    EXPECT_FALSE(g.Contains(115.0, 230.0 - 1e-10, 10.0, 20.0, 3, 3));
    EXPECT_TRUE(g.Contains(110.0, 220.0, 5.0, 10.0, 2, 2)); // a smaller grid inside
    EXPECT_FALSE(g.Contains(115.0, 230.0, 10.0, 20.0, 4, 3));
}

TEST(GridParametersTest, CopyAndCompare)
{
    GridParameters a;
    a.m_gridKind = 0;
    a.m_horizontalMethod = GIM_BILINEAR;
    a.m_gridPoints[5][1] = 0.5;
    GridParameters b(a);
    EXPECT_TRUE(b == a);
    EXPECT_DOUBLE_EQ(b.m_gridPoints[5][1], 0.5);
    b.m_gridPoints[5][1] = 0.0;
    EXPECT_FALSE(b == a); // a different shift is a different grid
    b.m_gridPoints[5][1] = 0.5;
    b.m_gridPoints[15][2] = -1e-15;
    EXPECT_FALSE(b == a);
    b.m_gridPoints[15][2] = 0.0;
    EXPECT_TRUE(b == a);
    b.m_dSpacingX = 1e-12;
    EXPECT_FALSE(b == a); // the description is compared exactly
}
