// Gridcalc is opened by name, as the program does, while Geoshift (which
// carries the same legacy functions) is linked into this test.
#include <cmath>
#include <dlfcn.h>
#include <fstream>
#include <geoshift/legacy/SPC83Zones.h>
#include <geoshift/legacy/Xform3D7Param.h>
#include <gridcalc/Gridcalc.h>
#include <gridcalc/SPC27Projections.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const double kPi = 3.14159265358979323846;
const double kDeg = kPi / 180.0;

class Library
{
public:
    Library() : handle_(dlopen(ZYVANT_GRIDCALC_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle_)
            dlclose(handle_);
    }
    bool loaded() const { return handle_ != nullptr; }
    template <typename F> F get(const char* name) const { return reinterpret_cast<F>(dlsym(handle_, name)); }

private:
    void* handle_;
};

const Library& gridcalc()
{
    static Library library;
    return library;
}

struct Functions
{
    decltype(&init83ZoneConstants) init83 =
        gridcalc().get<decltype(&init83ZoneConstants)>("init83ZoneConstants");
    decltype(&invalidSPC83Zone) invalid83 = gridcalc().get<decltype(&invalidSPC83Zone)>("invalidSPC83Zone");
    decltype(&init27ZoneConstants) init27 =
        gridcalc().get<decltype(&init27ZoneConstants)>("init27ZoneConstants");
    decltype(&initSPC27Zone) zone27 = gridcalc().get<decltype(&initSPC27Zone)>("initSPC27Zone");
    decltype(&SPC272Geod) spc272Geod = gridcalc().get<decltype(&SPC272Geod)>("SPC272Geod");
    decltype(&geod2SPC27) geod2Spc27 = gridcalc().get<decltype(&geod2SPC27)>("geod2SPC27");
    decltype(&geod2Grid) geodToGrid = gridcalc().get<decltype(&geod2Grid)>("geod2Grid");
    decltype(&SPC83Geod2Grid) spc83Geod2Grid = gridcalc().get<decltype(&SPC83Geod2Grid)>("SPC83Geod2Grid");
    decltype(&ecef2lat) toLat = gridcalc().get<decltype(&ecef2lat)>("ecef2lat");
    decltype(&lat2ecef) toEcef = gridcalc().get<decltype(&lat2ecef)>("lat2ecef");

    bool complete() const
    {
        return init83 && invalid83 && init27 && zone27 && spc272Geod && geod2Spc27 && geodToGrid &&
               spc83Geod2Grid && toLat && toEcef;
    }
};

struct ReferencePoint
{
    int zone;
    double latDeg, lonDeg, easting, northing;
};

// Positions and state plane coordinates computed with PROJ's cs2cs (see the
// header of each file and libs/geoshift/tools/spc_zone_tables.py).
std::vector<ReferencePoint> load(const std::string& path)
{
    std::vector<ReferencePoint> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        ReferencePoint p{};
        fields >> p.zone >> p.latDeg >> p.lonDeg >> p.easting >> p.northing;
        out.push_back(p);
    }
    return out;
}

class Gridcalc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gridcalc().loaded()) << dlerror();
        ASSERT_TRUE(f.complete());
    }
    Functions f;
};
} // namespace

// Runs first: the tables of the two libraries are separate.
TEST_F(Gridcalc, DoesNotBindToGeoshiftsCopies)
{
    EXPECT_NE(gridcalc().get<void*>("xform3D_Pt"), reinterpret_cast<void*>(&xform3D_Pt));
    EXPECT_NE(reinterpret_cast<void*>(f.invalid83), reinterpret_cast<void*>(&invalidSPC83Zone));

    // Geoshift's NAD 83 table is built; Gridcalc's own is not, and its
    // conversion must look in its own table.
    init83ZoneConstants();
    ASSERT_EQ(invalidSPC83Zone(101), 0);
    EXPECT_EQ(f.invalid83(101), 1);
    geodCoord pos{};
    pos.latitude = 30.5 * kDeg;
    pos.longitude = -85.8 * kDeg;
    EXPECT_EQ(f.spc83Geod2Grid(101, &pos), 1);
    EXPECT_EQ(pos.longitude, -85.8 * kDeg); // untouched
    f.init83();
    EXPECT_EQ(f.invalid83(101), 0);
    EXPECT_EQ(f.spc83Geod2Grid(101, &pos), 0);
    EXPECT_EQ(pos.longitude, 85.8 * kDeg); // left positive west
}

TEST_F(Gridcalc, NAD83GeodeticToGridAgreesWithProj)
{
    f.init83();
    const auto reference =
        load(std::string(ZYVANT_TEST_DATA) + "/../../../geoshift/tests/data/legacy/spc83_cs2cs.txt");
    ASSERT_GE(reference.size(), 3u * 124);
    for (const ReferencePoint& r : reference)
    {
        geodCoord pos{};
        pos.latitude = r.latDeg * kDeg;
        pos.longitude = r.lonDeg * kDeg;
        ASSERT_EQ(f.spc83Geod2Grid(r.zone, &pos), 0) << r.zone;
        EXPECT_NEAR(pos.easting, r.easting, 0.001)
            << "zone " << r.zone << " at " << r.latDeg << " " << r.lonDeg;
        EXPECT_NEAR(pos.northing, r.northing, 0.001)
            << "zone " << r.zone << " at " << r.latDeg << " " << r.lonDeg;
    }
    geodCoord untouched{};
    untouched.longitude = 0.5;
    EXPECT_EQ(f.spc83Geod2Grid(407, &untouched), 1);
    EXPECT_EQ(untouched.longitude, 0.5);
}

TEST_F(Gridcalc, NAD27ZonesAgreeWithProjBothWays)
{
    f.init27();
    const auto reference = load(std::string(ZYVANT_TEST_DATA) + "/spc27_cs2cs.txt");
    ASSERT_GE(reference.size(), 3u * 130);
    // These rows keep the constants as the 1927 tables print them, which
    // differ from the EPSG definitions of the zones by up to 0.02 ft; every
    // other row is derived from those definitions.
    const std::set<int> printedRows = {301, 407, 1703, 2900, 4205, 5010};
    for (const ReferencePoint& r : reference)
    {
        const double tolerance = printedRows.count(r.zone) ? 0.02 : 0.003; // US survey feet
        zoneconstant27 zone{};
        ASSERT_EQ(f.zone27(r.zone, &zone), 0) << r.zone;
        geodCoord pos{};
        pos.latitude = r.latDeg * kDeg;
        pos.longitude = -r.lonDeg * kDeg; // positive west inside the library
        ASSERT_EQ(f.geod2Spc27(&zone, &pos), 0);
        EXPECT_NEAR(pos.easting, r.easting, tolerance)
            << "zone " << r.zone << " at " << r.latDeg << " " << r.lonDeg;
        EXPECT_NEAR(pos.northing, r.northing, tolerance)
            << "zone " << r.zone << " at " << r.latDeg << " " << r.lonDeg;

        geodCoord back{};
        back.easting = r.easting;
        back.northing = r.northing;
        ASSERT_EQ(f.spc272Geod(&zone, &back), 0);
        const double gap =
            6371000.0 / 0.3048006 *
            std::hypot(back.latitude - r.latDeg * kDeg,
                       std::remainder(back.longitude + r.lonDeg * kDeg, 2 * kPi) * std::cos(back.latitude));
        EXPECT_LT(gap, tolerance) << "zone " << r.zone << " at " << r.latDeg << " " << r.lonDeg;
    }
}

TEST_F(Gridcalc, RefusedKinds)
{
    zoneconstant27 odd{};
    odd.projType = 4;
    geodCoord pos{};
    pos.latitude = 0.7;
    pos.easting = 123;
    EXPECT_EQ(f.spc272Geod(&odd, &pos), 1);
    EXPECT_EQ(f.geod2Spc27(&odd, &pos), 1);
    EXPECT_EQ(pos.latitude, 0.7);
    EXPECT_EQ(pos.easting, 123);
    EXPECT_EQ(pos.northing, 0);

    ellipsoid ell;
    initEllipsoid(&ell, 6378137.0, 0.0033528106811836675);
    zoneCnstnt z{};
    z.projType = 3;
    EXPECT_EQ(f.geodToGrid(&ell, &z, &pos), 1);
    EXPECT_EQ(pos.easting, 123);
}

TEST_F(Gridcalc, EarthCentredCoordinates)
{
    double x, y, z;
    f.toEcef(&x, &y, &z, 0, 0, 0);
    EXPECT_NEAR(x, 6378137.0, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    EXPECT_NEAR(z, 0, 1e-6);
    f.toEcef(&x, &y, &z, kPi / 2, 0, 0);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(z, 6356752.314, 1e-3);

    struct Case
    {
        double lat, lon, h;
    };
    const Case cases[] = {{0.8, 0.2, 120}, {-0.6, -2.5, 3000}, {1.5, 1.0, -50}, {0.3, kPi / 2, 0}};
    for (const Case& c : cases)
    {
        double lat, lon, h;
        f.toEcef(&x, &y, &z, c.lat, c.lon, c.h);
        f.toLat(x, y, z, &lat, &lon, &h);
        EXPECT_NEAR(lat, c.lat, 1e-10) << c.lat;
        EXPECT_NEAR(lon, c.lon, 1e-12) << c.lat;
        EXPECT_NEAR(h, c.h, 1e-4) << c.lat;
    }

    double lat, lon, h;
    f.toLat(0, 6378137, 0, &lat, &lon, &h);
    EXPECT_NEAR(lat, 0, 1e-12);
    EXPECT_NEAR(lon, kPi / 2, 1e-12);

    // The polar axis and the 180th meridian have defined answers.
    f.toLat(0, 0, 6356852.314, &lat, &lon, &h);
    EXPECT_EQ(lat, kPi / 2);
    EXPECT_EQ(lon, 0);
    EXPECT_NEAR(h, 100, 1e-3);
    f.toLat(0, 0, -6356752.314, &lat, &lon, &h);
    EXPECT_EQ(lat, -kPi / 2);
    EXPECT_NEAR(h, 0, 1e-3);
    f.toLat(-6378137.0, 0, 0, &lat, &lon, &h);
    EXPECT_NEAR(lat, 0, 1e-12);
    EXPECT_NEAR(std::fabs(lon), kPi, 1e-12);
    EXPECT_NEAR(h, 0, 1e-4);
    // Very close to the axis the iteration still ends.
    f.toLat(1e-9, 0, 6356752.314, &lat, &lon, &h);
    EXPECT_NEAR(lat, kPi / 2, 1e-9);
    EXPECT_NEAR(h, 0, 1e-3);
}
