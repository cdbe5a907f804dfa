#include <cmath>
#include <core/data/Data.h>
#include <core/job/Job.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
constexpr double kStationN = 1000.0, kStationE = 2000.0, kStationZ = 50.0;
constexpr double kInstrumentHeight = 1.5, kTargetHeight = 2.0, kOrientation = 30.0;

// What the instrument on the station reads to a known point, face one or two.
ResectionObservation Observe(const char* name, double n, double e, double z, bool faceTwo = false)
{
    ResectionObservation o;
    o.point.SetNameChars(name);
    o.northing = n;
    o.easting = e;
    o.elevation = z;
    const double azimuth = std::atan2(e - kStationE, n - kStationN) * 180.0 / M_PI;
    const double h = std::hypot(e - kStationE, n - kStationN);
    const double dz = z + kTargetHeight - (kStationZ + kInstrumentHeight);
    double zenith = 90.0 - std::atan(dz / h) * 180.0 / M_PI;
    double circle = std::fmod(azimuth - kOrientation + 720.0, 360.0);
    if (faceTwo)
    {
        zenith = 360.0 - zenith;
        circle = std::fmod(circle + 180.0, 360.0);
    }
    o.horizontalAngle = circle;
    o.zenith = zenith;
    o.slopeDistance = std::hypot(h, dz);
    o.targetHeight = kTargetHeight;
    o.directionError = 5.0;
    o.distanceError = 0.005;
    o.instrumentCentring = o.targetCentring = 0.002;
    return o;
}
} // namespace

TEST(ComputeResection, StationRecoveredFromRepeatedObservations)
{
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    Job* current = job.get();
    Data hub(&current);

    std::vector<ResectionObservation> observations = {
        Observe("A", 1150.0, 2050.0, 55.0), Observe("B", 980.0, 2210.0, 48.0),
        Observe("C", 820.0, 1930.0, 61.0),  Observe("a", 1150.0, 2050.0, 55.0, true), // A in face two
        Observe("D", 1300.0, 1500.0, 40.0),
    };
    observations[4].excludeHorizontal = 1; // a badly known point kept out of the plane position
    observations[4].excludeVertical = 1;
    ResectionAdjustment result;
    ASSERT_EQ(hub.ComputeResection(result, observations.data(), false, 1.0,
                                   static_cast<int>(observations.size()), kInstrumentHeight, true),
              1);
    EXPECT_NEAR(result.northing, kStationN, 1e-6);
    EXPECT_NEAR(result.easting, kStationE, 1e-6);
    EXPECT_NEAR(result.elevation, kStationZ, 1e-6);
    EXPECT_NEAR(result.angleRMS, 0.0, 1e-3);
    EXPECT_NEAR(result.distanceRMS, 0.0, 1e-6);
    EXPECT_NEAR(result.elevationRMS, 0.0, 1e-6);
    for (const ResectionObservation& o : observations)
        EXPECT_NEAR(o.elevationResidual, 0.0, 1e-6) << o.point.GetNameChars();

    // A point whose elevation is 0.3 off shows in its residual.
    observations[2].elevation += 0.3;
    result = ResectionAdjustment();
    ASSERT_EQ(hub.ComputeResection(result, observations.data(), false, 1.0,
                                   static_cast<int>(observations.size()), kInstrumentHeight, true),
              1);
    EXPECT_NEAR(result.elevation, kStationZ + 0.1, 1e-6); // mean of three points
    EXPECT_NEAR(observations[2].elevationResidual, 0.2, 1e-6);
    EXPECT_EQ(observations[4].elevationResidual, 0.0);

    // One point alone fixes nothing.
    result = ResectionAdjustment();
    EXPECT_EQ(hub.ComputeResection(result, observations.data(), false, 1.0, 1, kInstrumentHeight, true), -1);
}
