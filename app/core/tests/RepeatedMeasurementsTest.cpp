#include <array>
#include <cmath>
#include <core/raw/RepeatedMeasurements.h>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{
struct Store
{
    std::map<std::string, std::array<double, 3>> points;
    void Attach(RepeatedMeasurements& r)
    {
        r.m_LookUpPoint = [this](const std::string& id, double& e, double& n, double& z)
        {
            auto it = points.find(id);
            if (it == points.end())
                return false;
            e = it->second[0];
            n = it->second[1];
            z = it->second[2];
            return true;
        };
        r.m_StorePoint = [this](const std::string& id, double e, double n, double z)
        {
            points[id] = {e, n, z};
            return true;
        };
    }
};

ComputedPosition At(const char* to, const char* from, double e, double n, double z, long line)
{
    ComputedPosition p;
    p.m_ToId = to;
    p.m_FromId = from;
    p.m_East = e;
    p.m_North = n;
    p.m_Elevation = z;
    p.m_RawLine = line;
    return p;
}

TEST(RepeatedMeasurementsTest, CoordinateMethods)
{
    const double m[3][3] = {{10.0, 20.0, 1.0}, {10.3, 20.6, 1.3}, {10.6, 20.0, 1.1}};
    for (int method : {MMM_AVERAGE, MMM_USE_FIRST, MMM_USE_LAST})
    {
        RepeatedMeasurements r;
        double e = 0, n = 0, z = 0;
        for (int i = 0; i < 3; ++i)
        {
            r.Push(At("7", "1", m[i][0], m[i][1], m[i][2], 10 + i));
            e = m[i][0];
            n = m[i][1];
            z = m[i][2];
            EXPECT_EQ(r.ReduceRepeatedMeasurement(e, n, z, method, true), 1);
        }
        if (method == MMM_AVERAGE) // the mean of the three measurements as taken
        {
            EXPECT_NEAR(e, 10.3, 1e-12);
            EXPECT_NEAR(n, 20.2, 1e-12);
            EXPECT_NEAR(z, (1.0 + 1.3 + 1.1) / 3.0, 1e-12);
        }
        else if (method == MMM_USE_FIRST)
        {
            EXPECT_EQ(e, 10.0);
            EXPECT_EQ(n, 20.0);
        }
        else
        {
            EXPECT_EQ(e, 10.6);
        }
    }
}

TEST(RepeatedMeasurementsTest, CoordinateReportStoresMeansAndListsLines)
{
    RepeatedMeasurements r;
    Store store;
    store.Attach(r);
    store.points["7"] = {0, 0, 0};
    r.Push(At("7", "1", 1.0, 1.0, 1.0, 12));
    r.Push(At("8", "1", 5.0, 5.0, 5.0, 13));
    r.Push(At("7", "1", 2.0, 2.0, 2.0, 15));
    r.Push(At("7", "2", 3.0, 3.0, 3.0, 20));
    std::string report;
    r.WriteMultipleMeasurements(&report, MMM_AVERAGE, true, 0.8, 2.0, false);
    EXPECT_EQ(report, "\nMultiple Measurements\n"
                      "\nPoint: 7 Measurements: 3 (Lines: 12,15,20)\n"
                      "Line 20 Residual H: 1.4142 V: 1.0000\n"
                      "Line 20 exceeds horizontal tolerance\n"
                      "Line 15 Residual H: 0.0000 V: 0.0000\n"
                      "Line 12 Residual H: 1.4142 V: 1.0000\n"
                      "Line 12 exceeds horizontal tolerance\n"
                      "Easting   Avg: 2.0000  SD: 0.8165\n"
                      "Easting   Min: 1.0000 Max: 3.0000\n"
                      "Northing  Avg: 2.0000  SD: 0.8165\n"
                      "Northing  Min: 1.0000 Max: 3.0000\n"
                      "Elevation Avg: 2.0000  SD: 0.8165\n"
                      "Elevation Min: 1.0000 Max: 3.0000\n"
                      "\n");
    EXPECT_EQ(store.points["7"][0], 2.0);
    EXPECT_EQ(r.Count(), 0u);

    r.Push(At("9", "1", 1.0, 1.0, 1.0, 1));
    report.clear();
    r.WriteMultipleMeasurements(&report, MMM_AVERAGE, true, 1.0, 1.0, true);
    EXPECT_EQ(report, ""); // nothing repeated: not even the heading
}

TEST(RepeatedMeasurementsTest, LineMeasuredFromBothEnds)
{
    RepeatedMeasurements r;
    ComputedPosition ab = At("B", "A", 0, 0, 0, 3);
    ab.m_HorizontalDistance = 100.00;
    ab.m_VerticalDifference = 1.20;
    ComputedPosition ba = At("A", "B", 0, 0, 0, 9);
    ba.m_HorizontalDistance = 100.02;
    ba.m_VerticalDifference = -1.18;
    // As the reduction leaves a reciprocal line: its ids in the direction it fixed the station.
    ba.m_LineFromId = "A";
    ba.m_LineToId = "B";
    r.Push(ab);
    r.Push(ba);
    std::string report;
    r.WriteMultipleMeasurements(&report, MMM_AVERAGE, false, 1.0, 1.0, true);
    EXPECT_EQ(report, "\nMultiple Measurements\n"
                      "\nPoints: A to B Measurements: 2 (Lines: 3,9)\n"
                      "Line 9 Residual H: 0.0100 V: 0.0100\n"
                      "Line 3 Residual H: 0.0100 V: 0.0100\n"
                      "Horizontal Avg: 100.0100  SD: 0.0100\n"
                      "Horizontal Min: 100.0000 Max: 100.0200\n"
                      "Vertical   Avg: 1.1900  SD: 0.0100\n"
                      "Vertical   Min: 1.1800 Max: 1.2000\n"
                      "\n");
}

TEST(RepeatedMeasurementsTest, LineModeAveragesDistanceAndHeight)
{
    RepeatedMeasurements r;
    Store store;
    store.Attach(r);
    store.points["1"] = {100.0, 200.0, 10.0};
    ComputedPosition first = At("5", "1", 0, 0, 0, 1);
    first.m_HorizontalDistance = 50.0;
    first.m_VerticalDifference = 2.0;
    first.m_Direction = 90.0;
    ComputedPosition second = first;
    second.m_HorizontalDistance = 50.2;
    second.m_VerticalDifference = 2.2;
    second.m_RawLine = 2;
    r.Push(first);
    r.Push(second);
    double e = 0, n = 0, z = 0;
    EXPECT_EQ(r.ReduceRepeatedMeasurement(e, n, z, MMM_AVERAGE, false), 1);
    EXPECT_NEAR(e, 100.0, 1e-9);
    EXPECT_NEAR(n, 250.1, 1e-9);
    EXPECT_NEAR(z, 12.1, 1e-9);
    EXPECT_EQ(r.Head().m_LineFromId, "1");
}
} // namespace
