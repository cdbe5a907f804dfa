#include "TiltwiseTestSupport.h"
#include "tiltwise/InclineSensor_Position.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace
{
constexpr double kRad = 3.14159265358979323846 / 180.0;

// Exposes the heading and sphere steps.
class Probe : public CInclineSensor_Position
{
public:
    using CInclineSensor_Position::CalculateYaw_A;
    using CInclineSensor_Position::CalculateYaw_B;
    using CInclineSensor_Position::GetDistance;
    using CInclineSensor_Position::GetInclinePoint;
    using CInclineSensor_Position::GetSolvePoint;
};

PoseSensorData sample(double pitch, double roll, double ax, double ay, double az)
{
    PoseSensorData d;
    d.pitch = pitch;
    d.roll = roll;
    d.magAX = ax;
    d.magAY = ay;
    d.magAZ = az;
    // Magnetometer B reads A turned half a revolution about z.
    d.magBX = -ax;
    d.magBY = -ay;
    d.magBZ = az;
    return d;
}

TEST(Position, TimeDifferencesCrossMidnight)
{
    EXPECT_EQ(TimeDifferenceSeconds(0, 0, 5, 0, 1, 0), -55);
    EXPECT_EQ(TimeDifferenceSeconds(0, 0, 5, 23, 59, 59), 6);
    EXPECT_EQ(TimeDifferenceSeconds(23, 59, 59, 0, 0, 5), -6);
    EXPECT_EQ(TimeDifferenceSeconds(12, 0, 0, 0, 0, 0), 43200);
}

TEST(Position, CorrectionRecordsResetTheirBias)
{
    CInclineSensor_Position p;
    p.SetMagneticBiasAngle_A(3.5);
    p.SetMagneticBiasAngle_B(2.0);
    Incline_MagneticCorrectParameter c;
    c.x0 = 7;
    p.SetMagneticCorrectPar_A(c);
    EXPECT_EQ(p.GetMagneticBiasAngle_A(), 0.0);
    EXPECT_EQ(p.GetMagneticBiasAngle_B(), 2.0);
    EXPECT_EQ(p.GetMagneticCorrectPar_A().x0, 7.0);
}

TEST(Position, HeadingsOfLevelSensor)
{
    struct Case
    {
        double x, y, expected;
    } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}};
    for (const Case& c : cases)
    {
        Probe p;
        // Raw y is stored negated by the correction.
        PoseSensorData d = sample(0, 0, c.x, c.y, 0);
        p.CalculateYaw_A(d);
        EXPECT_EQ(d.magAY, -c.y);
        EXPECT_NEAR(d.yawA, c.expected, 1e-9) << c.x << "," << c.y;
    }
}

TEST(Position, StationaryAgainstTheLastMovement)
{
    Probe p;
    PoseSensorData d = sample(5, 5, 2000, 0, 0);
    p.CalculateYaw_A(d);
    EXPECT_EQ(p.IsStationary(), 0); // moved from the zero reference
    PoseSensorData same = sample(5.3, 5, 2000, 0, 0);
    p.CalculateYaw_A(same);
    EXPECT_EQ(p.IsStationary(), 1);
    PoseSensorData drift = sample(5.6, 5, 2000, 0, 0);
    p.CalculateYaw_A(drift);
    EXPECT_EQ(p.IsStationary(), 0);
    PoseSensorData limit = sample(5.6, 5, 3000, 0, 0); // exactly 1000 away
    p.CalculateYaw_A(limit);
    EXPECT_EQ(p.IsStationary(), 1);
    PoseSensorData beyond = sample(5.6, 5, 3000.001, 0, 0);
    p.CalculateYaw_A(beyond);
    EXPECT_EQ(p.IsStationary(), 0);
}

TEST(Position, InterferenceWhenMagnetometersDisagree)
{
    CInclineSensor_Position p;
    PoseSensorData d = sample(0, 0, 100, 50, 20);
    xyhCoordinate off;
    ASSERT_EQ(p.Position(d, 2.0, off), 1);
    EXPECT_EQ(p.IsMagneticInterference(), 0);
    EXPECT_EQ(off.h, -2.0); // vertical pole
    EXPECT_EQ(off.x, 0.0);
    PoseSensorData e = sample(0, 0, 100, 50, 20);
    e.magBZ += 300.0; // exactly 300: no interference
    p.Position(e, 2.0, off);
    EXPECT_EQ(p.IsMagneticInterference(), 0);
    PoseSensorData f = sample(0, 0, 100, 50, 20);
    f.magBZ += 300.5;
    p.Position(f, 2.0, off);
    EXPECT_EQ(p.IsMagneticInterference(), 1);
}

// Tilt directions of the two magnetometers are compared around the circle.
TEST(Position, TiltDirectionsWrapAtNorth)
{
    CInclineSensor_Position p;
    // Pitch 10: headings 179.9 (A) and 0.1 (B) give tilt directions 359.9 and
    // 0.1, which are 0.2 degrees apart.
    const double t = std::tan(0.1 * kRad) * std::cos(10 * kRad) * 1000;
    PoseSensorData d = sample(10, 0, -1000, t, 0);
    d.magBX = 1000;
    d.magBY = t;
    d.magBZ = 0;
    xyhCoordinate off;
    ASSERT_EQ(p.Position(d, 2.0, off), 1);
    ASSERT_NEAR(d.yawA, 179.9, 1e-9);
    ASSERT_NEAR(d.yawB, 0.1, 1e-9);
    EXPECT_EQ(p.IsMagneticInterference(), 0);
    // Directions 5.2 degrees apart across north still count.
    const double t2 = std::tan(2.6 * kRad) * std::cos(10 * kRad) * 1000;
    PoseSensorData e = sample(10, 0, -1000, t2, 0);
    e.magBX = 1000;
    e.magBY = t2;
    p.Position(e, 2.0, off);
    EXPECT_EQ(p.IsMagneticInterference(), 1);
}

TEST(Position, PoleAzimuthCases)
{
    CInclineSensor_Position p;
    struct Case
    {
        double pitch, roll, expected;
    } cases[] = {{10, 10, 314.1092}, {-10, 10, 225.8908}, {-10, -10, 134.1092},
                 {10, -10, 45.8908}, {10, 0, 0.0},        {-10, 0, 180.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(p.GetAngleofPoleProject(c.pitch, c.roll, 0.0), c.expected, 1e-4)
            << c.pitch << "," << c.roll;
    EXPECT_NEAR(p.GetAngleofPoletoHorizontal(10, 10), 75.7841, 1e-4);
    EXPECT_EQ(p.GetAngleofPoletoHorizontal(0, 0), 90.0);
    struct Yaw
    {
        double x, y, expected;
    } yaws[] = {{1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 1, 90}, {1, 0, 0}};
    for (const Yaw& y : yaws)
        EXPECT_NEAR(p.ConverseYaw_True(y.x, y.y), y.expected, 1e-9);
}

// The pole tip against poses built with scipy's Rotation
// (data/make_tiltwise_reference.py).
TEST(Position, PoleTipMatchesIndependentRotations)
{
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/pole_tip_reference.txt");
    std::string line;
    int checked = 0;
    CInclineSensor_Position p;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream is(line);
        double pitch, roll, heading, x, y, h;
        is >> pitch >> roll >> heading >> x >> y >> h;
        PoseSensorData d;
        d.pitch = pitch;
        d.roll = roll;
        d.yawA = heading;
        xyhCoordinate tip;
        ASSERT_EQ(p.Position_Geometry_A({0, 0, 0}, d, 2.0, tip), 1);
        EXPECT_NEAR(tip.x, x, 1e-9) << line;
        EXPECT_NEAR(tip.y, y, 1e-9) << line;
        EXPECT_NEAR(tip.h, h, 1e-9) << line;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST(Position, ThreeSpheres)
{
    Probe p;
    const xyhCoordinate base{1, 2, 3};
    const xyhCoordinate q = p.GetInclinePoint(base, 2, 0, 0);
    EXPECT_NEAR(q.x, -1, 1e-12);
    EXPECT_NEAR(q.h, 3, 1e-12);
    EXPECT_EQ(p.GetDistance({0, 0, 0}, {0.0009, 0, 0}), 0.0);
    EXPECT_NEAR(p.GetDistance({0, 0, 0}, {0.0011, 0, 0}), 0.0011, 1e-15);

    // Spheres around three points with a known common lower point.
    const xyhCoordinate t{0.3, -0.2, -1.9};
    const xyhCoordinate c1{0, 0, 0}, c2{2, 0.1, 0.2}, c3{-0.1, 2, 0.3};
    auto dist = [](xyhCoordinate a, xyhCoordinate b)
    { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.h - b.h) * (a.h - b.h)); };
    xyhCoordinate r{};
    ASSERT_EQ(p.GetSolvePoint(c1, c2, c3, dist(c1, t), dist(c2, t), dist(c3, t), r), 1);
    EXPECT_NEAR(r.x, t.x, 1e-9);
    EXPECT_NEAR(r.y, t.y, 1e-9);
    EXPECT_NEAR(r.h, t.h, 1e-9);
    // Spheres too small to meet: no solution, result untouched.
    xyhCoordinate none{9, 9, 9};
    EXPECT_EQ(p.GetSolvePoint(c1, c2, c3, 0.1, 0.1, 0.1, none), 0);
    EXPECT_EQ(none.x, 9.0);
    // Centres in a degenerate layout: reported as no solution, not a NaN.
    EXPECT_EQ(p.GetSolvePoint(c1, {2, 0, 0}, {4, 0, 0}, 1, 1, 1, none), 0);
}

TEST(Position, ThreeSpheresAgreeWithTheGeometry)
{
    CInclineSensor_Position p;
    PoseSensorData d = sample(8, 6, 500, 200, 100);
    xyhCoordinate off;
    ASSERT_EQ(p.Position(d, 2.0, off), 1);
    xyhCoordinate tip{};
    ASSERT_EQ(p.Position_Math({0, 0, 0}, d, 2.0, tip), 1);
    EXPECT_NEAR(tip.x, off.x, 1e-6);
    EXPECT_NEAR(tip.y, off.y, 1e-6);
    EXPECT_NEAR(tip.h, off.h, 1e-6);
}

TEST(Position, ParameterFileRoundTrip)
{
    const auto dir = TestFolder();
    const std::wstring path = (dir / "pos.cfg").wstring();
    CInclineSensor_Position a;
    ASSERT_EQ(a.ConfigSave(path), 1);
    std::ifstream in(dir / "pos.cfg", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.substr(0, 46), "[MagneticA.a]0.0000000000\r\n[MagneticA.b]1.0000");
    EXPECT_NE(text.find("[MagneticBiasAngle_B]0.0000000000\r\n"), std::string::npos);

    Incline_MagneticCorrectParameter c;
    c.x0 = -12.3456789012;
    c.d = 1e-11;
    a.SetMagneticCorrectPar_B(c);
    a.SetMagneticBiasAngle_B(1.25);
    a.SetMagneticTranslationPar({1, 2, 3});
    ASSERT_EQ(a.ConfigSave(path), 1);
    CInclineSensor_Position b;
    ASSERT_EQ(b.ConfigRead(path), 1);
    EXPECT_EQ(b.GetMagneticCorrectPar_B().x0, -12.3456789012);
    EXPECT_EQ(b.GetMagneticCorrectPar_B().d, 0.0);
    EXPECT_EQ(b.GetMagneticBiasAngle_B(), 1.25);
    EXPECT_EQ(b.GetMagneticTranslationPar().dZ, 3.0);
    EXPECT_EQ(b.ConfigRead((dir / "missing.cfg").wstring()), 0);
    // Backslashes from settings reach the same file.
    CInclineSensor_Position c2;
    std::wstring back = path;
    for (auto& ch : back)
        if (ch == L'/')
            ch = L'\\';
    EXPECT_EQ(c2.ConfigRead(back), 1);
    EXPECT_EQ(c2.GetMagneticBiasAngle_B(), 1.25);
    std::filesystem::remove_all(dir);
}
} // namespace
