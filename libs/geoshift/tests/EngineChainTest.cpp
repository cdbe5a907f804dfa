#include <basekit/Errors.h>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/Datum.h>
#include <geoshift/engine/GeoshiftService.h>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/legacy/LegacyRecords.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace Geoshift;

namespace
{
// Counts live fake steps so that tests can see what a service deleted.
int g_live = 0;

// A geodetic step that adds a fixed amount to the latitude (subtracts it in
// the inverse), optionally fails with a code and optionally marks heights as
// orthometric; it records the flag it was given.
class FakeGeodeticStep : public GeodeticToGeodeticTransformer
{
public:
    FakeGeodeticStep(TransformationStep step, double delta, ErrorID fail = 0, bool setsFlag = false)
        : GeodeticToGeodeticTransformer(step), m_delta(delta), m_fail(fail), m_setsFlag(setsFlag)
    {
        ++g_live;
    }
    FakeGeodeticStep(const FakeGeodeticStep& other) : GeodeticToGeodeticTransformer(other)
    {
        m_delta = other.m_delta;
        m_fail = other.m_fail;
        m_setsFlag = other.m_setsFlag;
        ++g_live;
    }
    ~FakeGeodeticStep() override { --g_live; }

    ErrorID Transform(double lat, double lon, double h, bool& orthometric, double& oLat, double& oLon,
                      double& oH, IntermediateValues*) override
    {
        m_seenFlag = orthometric;
        if (m_setsFlag)
            orthometric = true;
        PassThrough(lat + m_delta, lon, h, oLat, oLon, oH);
        return m_fail;
    }
    ErrorID InverseTransform(double lat, double lon, double h, bool& orthometric, double& oLat, double& oLon,
                             double& oH, IntermediateValues*) override
    {
        m_seenFlag = orthometric;
        if (m_setsFlag)
            orthometric = true;
        PassThrough(lat - m_delta, lon, h, oLat, oLon, oH);
        return m_fail;
    }
    GeodeticToGeodeticTransformer* Clone() const override { return new FakeGeodeticStep(*this); }

    double m_delta;
    ErrorID m_fail;
    bool m_setsFlag;
    bool m_seenFlag = false;
};

// A projection x = 1000 * longitude, y = 1000 * latitude, z = height, with
// point scale 0.5, that can fail and can raise grid error flags.
class FakeProjection : public ProjectionTransformer
{
public:
    FakeProjection() { ++g_live; }
    FakeProjection(const FakeProjection& other) : ProjectionTransformer(other)
    {
        m_fail = other.m_fail;
        ++g_live;
    }
    ~FakeProjection() override { --g_live; }

    ErrorID TransformGeodeticToGrid(double lat, double lon, double h, bool orthometric, double& x, double& y,
                                    double& z, double* scale) override
    {
        m_seenFlag = orthometric;
        x = lon * 1000.0;
        y = lat * 1000.0;
        z = h;
        if (scale != nullptr)
            *scale = 0.5;
        return m_fail;
    }
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& lat, double& lon,
                                    double& h) override
    {
        m_seenFlag = orthometric;
        lat = y / 1000.0;
        lon = x / 1000.0;
        h = z;
        return m_fail;
    }
    ProjectionTransformer* Clone() const override { return new FakeProjection(*this); }
    String GetGridName() const override { return String(L"fake grid"); }

    void RaiseErrors(bool lat, bool lon, bool x, bool y)
    {
        m_lat_grid_error = lat;
        m_lon_grid_error = lon;
        m_x_grid_error = x;
        m_y_grid_error = y;
    }
    void Clear() { ClearGridErrors(); }

    ErrorID m_fail = 0;
    bool m_seenFlag = false;
};

// A projection that keeps every default of its base.
class PlainProjection : public ProjectionTransformer
{
public:
    ErrorID TransformGeodeticToGrid(double, double, double, bool, double&, double&, double&, double*) override
    {
        return 0;
    }
    ErrorID TransformGridToGeodetic(double, double, double, bool, double&, double&, double&) override
    {
        return 0;
    }
    ProjectionTransformer* Clone() const override { return new PlainProjection(*this); }
};

// A grid step that adds to x (subtracts in the inverse) and can fail.
class FakeGridStep : public GridToGridTransformer
{
public:
    FakeGridStep(TransformationStep step, double delta, ErrorID fail = 0)
        : GridToGridTransformer(step), m_delta(delta), m_fail(fail)
    {
        ++g_live;
    }
    FakeGridStep(const FakeGridStep& other) : GridToGridTransformer(other)
    {
        m_delta = other.m_delta;
        m_fail = other.m_fail;
        ++g_live;
    }
    ~FakeGridStep() override { --g_live; }

    GridToGridTransformer* Clone() const override { return new FakeGridStep(*this); }
    ErrorID Transform(double x, double y, double z, bool, double& ox, double& oy, double& oz,
                      IntermediateValues*) override
    {
        PassThrough(x + m_delta, y, z, ox, oy, oz);
        return m_fail;
    }
    ErrorID InverseTransform(double x, double y, double z, bool, double& ox, double& oy, double& oz,
                             IntermediateValues*) override
    {
        PassThrough(x - m_delta, y, z, ox, oy, oz);
        return m_fail;
    }

    double m_delta;
    ErrorID m_fail;
};
} // namespace

TEST(EngineModelTest, RecordDefaultsAndCopies)
{
    IntermediateValues v;
    EXPECT_DOUBLE_EQ(v.scale_factor, 1.0);
    for (double d : {v.geoid_separation, v.geoid_lookup_lat, v.geoid_lookup_lon, v.geoid_south, v.geoid_north,
                     v.geoid_west, v.geoid_east, v.tilt_dx, v.tilt_dy, v.tilt_dz})
        EXPECT_EQ(d, 0.0);
    EXPECT_TRUE(v.geodetic_grid_name.IsEmpty());
    EXPECT_FALSE(v.lat_grid_error || v.lon_grid_error || v.x_grid_error || v.y_grid_error);

    OutputBase base;
    EXPECT_EQ(base.failed_step, ETS_INVALID);

    LocalOutput local;
    local.x = 1.0;
    local.values.xy_grid_name = L"OSTN15";
    local.failed_step = ETS_XY_GRID;
    const LocalOutput copy = local;
    EXPECT_EQ(copy.x, 1.0);
    EXPECT_TRUE(copy.values.xy_grid_name == String(L"OSTN15"));
    EXPECT_EQ(copy.failed_step, ETS_XY_GRID);
    GeodeticOutput geodetic;
    EXPECT_EQ(geodetic.latitude, 0.0);
    EXPECT_EQ(geodetic.failed_step, ETS_INVALID);
}

TEST(EngineModelTest, StepNames)
{
    const struct
    {
        int step;
        const char* name;
    } cases[] = {{1, "ETS_GEOID"},       {4, "ETS_DATUM_SHIFT"},
                 {32, "ETS_PROJECTION"}, {2048, "ETS_HEIGHT_ADJUSTMENT"},
                 {4096, "ETS_INVALID"},  {0, "Unknown"},
                 {3, "Unknown"},         {8192, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(GetTransformationStepName(static_cast<TransformationStep>(c.step)), c.name) << c.step;
}

TEST(EngineModelTest, DatumFromValuesAndParameters)
{
    const Datum wgs;
    EXPECT_TRUE(wgs.name == String(L"WGS84"));
    EXPECT_TRUE(wgs.ellipsoid_name.IsEmpty());
    EXPECT_EQ(wgs.semi_major_axis, 6378137.0);
    EXPECT_EQ(wgs.inverse_flattening, 298.257223563);

    const Datum fromDefaults{ProjectionParameters()};
    EXPECT_EQ(fromDefaults.semi_major_axis, 6378137.0);
    EXPECT_DOUBLE_EQ(fromDefaults.inverse_flattening, 1.0 / 0.00335281066475);
    EXPECT_TRUE(fromDefaults.name.IsEmpty());

    ProjectionParameters p;
    std::strcpy(p.m_szDatumName, "OSGB 1936");
    std::strcpy(p.m_szEllipsoidName, "Airy 1830");
    p.m_dA = 6377563.396;
    p.m_dF = 1.0 / 299.3249646;
    const Datum airy(p);
    EXPECT_TRUE(airy.name == String(L"OSGB 1936"));
    EXPECT_TRUE(airy.ellipsoid_name == String(L"Airy 1830"));
    EXPECT_DOUBLE_EQ(airy.inverse_flattening, 299.3249646);

    const Datum named(6378388.0, 297.0, nullptr, "International 1924");
    EXPECT_TRUE(named.name.IsEmpty());
    EXPECT_TRUE(named.ellipsoid_name == String(L"International 1924"));

    ellipsoid record{};
    ASSERT_TRUE(named.GetELLIPSOID(&record));
    EXPECT_EQ(record.semiMajor, 6378388.0);
    EXPECT_DOUBLE_EQ(record.invFlattening, 297.0);

    // A sphere (flattening 0 in the parameters) is refused and the record
    // stays as it was.
    p.m_dF = 0.0;
    ellipsoid untouched{};
    untouched.semiMajor = 1.0;
    EXPECT_FALSE(Datum(p).GetELLIPSOID(&untouched));
    EXPECT_EQ(untouched.semiMajor, 1.0);
}

TEST(EngineModelTest, BaseDefaults)
{
    PlainProjection projection;
    EXPECT_EQ(projection.GetTransformationStep(), ETS_PROJECTION);
    EXPECT_TRUE(projection.GetGridName().IsEmpty());
    StringList paths;
    paths.push_back(String(L"kept"));
    projection.GetGridFilePaths(paths);
    EXPECT_EQ(paths.size(), 1u);
    EXPECT_FALSE(projection.SetProjectionZone(33, false));
    EXPECT_FALSE(projection.HasXGridError() || projection.HasYGridError() || projection.HasLatError() ||
                 projection.HasLonError());

    FakeProjection fake;
    fake.RaiseErrors(true, true, true, true);
    fake.Clear();
    EXPECT_FALSE(fake.HasXGridError() || fake.HasYGridError() || fake.HasLatError() || fake.HasLonError());

    FakeGeodeticStep step(ETS_GEOID, 0.0);
    double a = 0, b = 0, c = 0;
    bool flag = false;
    EXPECT_EQ(step.Transform(0.5, -1.25, 100.0, flag, a, b, c, nullptr), 0);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, -1.25);
    EXPECT_EQ(c, 100.0);
}

namespace
{
// A chain of every position: two geodetic steps, the projection, two grid
// steps. The service refers to the steps; the fixture owns them.
struct Chain
{
    FakeGeodeticStep geoid{ETS_GEOID, 0.001};
    FakeGeodeticStep grid{ETS_GEODETIC_GRID, 0.002};
    FakeProjection projection;
    FakeGridStep xy{ETS_XY_GRID, 10.0};
    FakeGridStep scale{ETS_SCALE_FACTOR, 100.0};
    GeoshiftService service;

    Chain()
    {
        service.SetGeodeticTransformers({&geoid, &grid});
        service.SetProjectionTransformer(&projection);
        service.SetGridTransformers({&xy, &scale});
    }
};
} // namespace

TEST(EngineChainTest, ForwardAndBackThroughEveryStep)
{
    Chain chain;
    double x = 0, y = 0, z = 0;
    TransformationStep failed = ETS_GEOID;
    IntermediateValues values;
    ASSERT_EQ(chain.service.TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z, &values, &failed), 0);
    EXPECT_EQ(failed, ETS_INVALID);
    EXPECT_DOUBLE_EQ(x, 250.0 + 110.0);
    EXPECT_DOUBLE_EQ(y, (0.5 + 0.003) * 1000.0);
    EXPECT_DOUBLE_EQ(z, 12.0);
    EXPECT_EQ(values.scale_factor, 0.5);

    double lat = 0, lon = 0, h = 0;
    failed = ETS_GEOID;
    ASSERT_EQ(chain.service.TransformLocalToGeodetic(x, y, z, lat, lon, h, false, nullptr, &failed), 0);
    EXPECT_EQ(failed, ETS_INVALID);
    EXPECT_NEAR(lat, 0.5, 1e-12);
    EXPECT_NEAR(lon, 0.25, 1e-12);
    EXPECT_EQ(h, 12.0);

    // The partial runs and an empty list.
    bool flag = false;
    ASSERT_EQ(chain.service.InverseTransformGeodetic(0.5, 0.25, 1.0, flag, lat, lon, h), 0);
    EXPECT_NEAR(lat, 0.497, 1e-12);
    ASSERT_EQ(chain.service.InverseTransformGrid(360.0, 1.0, 2.0, false, x, y, z), 0);
    EXPECT_DOUBLE_EQ(x, 250.0);
    GeoshiftService empty;
    ASSERT_EQ(empty.TransformGeodetic(0.1, 0.2, 0.3, flag, lat, lon, h, nullptr, &failed), 0);
    EXPECT_EQ(lat, 0.1);
    EXPECT_EQ(lon, 0.2);
    EXPECT_EQ(h, 0.3);
    EXPECT_EQ(failed, ETS_INVALID);
}

TEST(EngineChainTest, FirstFailureWinsAndTheChainRunsOn)
{
    struct Case
    {
        const char* what;
        ErrorID geodetic_grid;
        ErrorID projection;
        ErrorID xy;
        ErrorID expected;
        TransformationStep step;
    };
    const Case cases[] = {
        {"geodetic grid, then xy grid", 65, 0, 23, 65, ETS_GEODETIC_GRID},
        {"projection, then xy grid", 0, 7, 23, 7, ETS_PROJECTION},
        {"only the xy grid", 0, 0, 23, 23, ETS_XY_GRID},
    };
    for (const Case& c : cases)
    {
        Chain chain;
        chain.grid.m_fail = c.geodetic_grid;
        chain.projection.m_fail = c.projection;
        chain.xy.m_fail = c.xy;
        double x = 0, y = 0, z = 0;
        TransformationStep failed = ETS_INVALID;
        EXPECT_EQ(chain.service.TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z, nullptr, &failed),
                  c.expected)
            << c.what;
        EXPECT_EQ(failed, c.step) << c.what;
        // Every step still ran.
        EXPECT_DOUBLE_EQ(x, 360.0) << c.what;

        double lat = 0, lon = 0, h = 0;
        failed = ETS_INVALID;
        const ErrorID back =
            chain.service.TransformLocalToGeodetic(x, y, z, lat, lon, h, false, nullptr, &failed);
        // Backwards the grid steps come first.
        if (c.xy != 0)
        {
            EXPECT_EQ(back, c.xy) << c.what;
            EXPECT_EQ(failed, ETS_XY_GRID) << c.what;
        }
        EXPECT_NEAR(lon, 0.25, 1e-12) << c.what;
    }
}

TEST(EngineChainTest, MissingProjectionOrStep)
{
    Chain chain;
    chain.service.SetProjectionTransformer(nullptr);
    double x = -1, y = -2, z = -3;
    TransformationStep failed = ETS_INVALID;
    EXPECT_EQ(chain.service.TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z, nullptr, &failed), 20);
    EXPECT_EQ(failed, ETS_PROJECTION);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -2);
    EXPECT_EQ(z, -3);
    failed = ETS_INVALID;
    EXPECT_EQ(chain.service.TransformLocalToGeodetic(1, 2, 3, x, y, z, false, nullptr, &failed), 20);
    EXPECT_EQ(failed, ETS_PROJECTION);
    EXPECT_EQ(x, -1);

    // The geodetic steps still work without a projection.
    double lat = 0, lon = 0, h = 0;
    bool flag = false;
    EXPECT_EQ(chain.service.TransformGeodetic(0.5, 0.25, 1.0, flag, lat, lon, h), 0);
    EXPECT_NEAR(lat, 0.503, 1e-12);

    // A null step stops the run at once, leaving outputs and failed step.
    chain.service.SetGridTransformers({&chain.xy, nullptr, &chain.scale});
    failed = ETS_TILT;
    EXPECT_EQ(chain.service.TransformGrid(1, 2, 3, false, x, y, z, nullptr, &failed), 20);
    EXPECT_EQ(failed, ETS_TILT);
    EXPECT_EQ(x, -1);
}

TEST(EngineChainTest, OrthometricFlagTravelsForwardOnly)
{
    Chain chain;
    chain.geoid.m_setsFlag = true;
    double x = 0, y = 0, z = 0;
    chain.service.TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z);
    EXPECT_FALSE(chain.geoid.m_seenFlag); // every forward run starts with ellipsoidal heights
    EXPECT_TRUE(chain.grid.m_seenFlag);   // set by the geoid step before it
    EXPECT_TRUE(chain.projection.m_seenFlag);

    // Backwards the caller's flag reaches the projection and the geodetic
    // steps, which pass their changes on to the steps after them.
    chain.geoid.m_setsFlag = false;
    chain.grid.m_setsFlag = true;
    double lat = 0, lon = 0, h = 0;
    chain.service.TransformLocalToGeodetic(x, y, z, lat, lon, h, false);
    EXPECT_FALSE(chain.projection.m_seenFlag);
    EXPECT_FALSE(chain.grid.m_seenFlag);
    EXPECT_TRUE(chain.geoid.m_seenFlag); // the geodetic grid ran before it
    chain.service.TransformLocalToGeodetic(x, y, z, lat, lon, h, true);
    EXPECT_TRUE(chain.projection.m_seenFlag);
    EXPECT_TRUE(chain.grid.m_seenFlag);
}

TEST(EngineChainTest, ProjectionGridErrorsReachTheValues)
{
    Chain chain;
    chain.projection.RaiseErrors(true, false, false, true);
    IntermediateValues values;
    double x = 0, y = 0, z = 0;
    chain.service.TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z, &values);
    EXPECT_TRUE(values.lat_grid_error);
    EXPECT_FALSE(values.lon_grid_error);
    EXPECT_TRUE(values.geodetic_grid_name == String(L"fake grid"));
    EXPECT_FALSE(values.x_grid_error);
    EXPECT_TRUE(values.y_grid_error);
    EXPECT_TRUE(values.xy_grid_name == String(L"fake grid"));

    // A flag an earlier step raised keeps its grid name.
    IntermediateValues earlier;
    earlier.lat_grid_error = true;
    earlier.geodetic_grid_name = L"NTv2";
    chain.projection.RaiseErrors(true, false, false, false);
    chain.service.TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z, &earlier);
    EXPECT_TRUE(earlier.geodetic_grid_name == String(L"NTv2"));
    EXPECT_TRUE(earlier.xy_grid_name.IsEmpty());
}

TEST(EngineChainTest, OwnershipOfCopiesAndClones)
{
    const int before = g_live;
    {
        Chain chain; // five steps
        ASSERT_EQ(g_live, before + 5);

        // A non-owning copy shares the steps; deleting it leaves them alive.
        auto* shared = new GeoshiftService(chain.service, false);
        EXPECT_EQ(g_live, before + 5);
        delete shared;
        EXPECT_EQ(g_live, before + 5);

        // A clone owns fresh copies even though the source does not own.
        GeoshiftService* clone = chain.service.Clone();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(g_live, before + 10);
        chain.geoid.m_delta = 1.0; // the clone is independent of the original
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(clone->TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z), 0);
        EXPECT_DOUBLE_EQ(y, 503.0);

        // Copies of an owning service clone again; assignment takes the
        // source's ownership.
        GeoshiftService copy(*clone);
        EXPECT_EQ(g_live, before + 15);
        GeoshiftService assigned(true);
        assigned = chain.service; // not owning now: shares the fixture's steps
        EXPECT_EQ(g_live, before + 15);
        assigned = copy; // owning again: clones
        EXPECT_EQ(g_live, before + 20);
        assigned = assigned; // self-assignment keeps everything
        EXPECT_EQ(g_live, before + 20);
        ASSERT_EQ(assigned.TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z), 0);
        EXPECT_DOUBLE_EQ(y, 503.0);

        delete clone;
        EXPECT_EQ(g_live, before + 15);
        assigned.RemoveTransformers();
        EXPECT_EQ(g_live, before + 10);
        EXPECT_EQ(assigned.TransformGeodeticToLocal(0.5, 0.25, 12.0, x, y, z), 20);

        // Null steps are not added; Set does not delete what was there.
        GeoshiftService owning(true);
        owning.AddGeodeticTransformer(nullptr);
        owning.AddGridTransformer(new FakeGridStep(ETS_TILT, 1.0));
        owning.AddGeodeticTransformer(new FakeGeodeticStep(ETS_GEOID, 0.0));
        EXPECT_EQ(g_live, before + 12);
        bool flag = false;
        double lat = 0, lon = 0, h = 0;
        EXPECT_EQ(owning.TransformGeodetic(0.1, 0.2, 0.3, flag, lat, lon, h), 0);
    }
    EXPECT_EQ(g_live, before);
}
