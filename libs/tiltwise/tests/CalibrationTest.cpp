#include "TiltwiseTestSupport.h"
#include "tiltwise/InclineSensor_Filter.h"
#include "tiltwise/InclineSensor_MagneticAdjust.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A magnetometer with hard- and soft-iron distortion: the corrected reading
// (x - x0, a x + b y - y0, c x + d y + e z - z0) is the true field, so the raw
// reading is the inverse map of field plus offset.
struct Distortion
{
    Incline_MagneticCorrectParameter p;
    void raw(double fx, double fy, double fz, double& x, double& y, double& z) const
    {
        x = fx + p.x0;
        y = (fy + p.y0 - p.a * x) / p.b;
        z = (fz + p.z0 - p.c * x - p.d * y) / p.e;
    }
};

// The two spins: the field turns in the sensor's x-y plane (about z) and
// then in its x-z plane (about y).
struct SpinGenerator
{
    Distortion A, B;
    double radius = 2000, level = 500, across = -300;
    int count = 60;

    PoseSensorData sample(double fx, double fy, double fz) const
    {
        PoseSensorData s;
        A.raw(fx, fy, fz, s.magAX, s.magAY, s.magAZ);
        // B is mounted turned half a revolution about z.
        B.raw(-fx, -fy, fz, s.magBX, s.magBY, s.magBZ);
        return s;
    }
    void fill(CInclineSensor_MagneticAdjust& adjust) const
    {
        for (int i = 0; i < count; ++i)
        {
            const double t = 2 * kPi * i / count;
            const PoseSensorData h = sample(radius * std::cos(t), radius * std::sin(t), level);
            adjust.Horizontal_Add(&h);
            const PoseSensorData v = sample(radius * std::cos(t), across, radius * std::sin(t));
            adjust.Vertical_Add(&v);
        }
    }
};

void expectRecord(const Incline_MagneticCorrectParameter& got, const Incline_MagneticCorrectParameter& want)
{
    EXPECT_NEAR(got.a, want.a, 1e-6);
    EXPECT_NEAR(got.b, want.b, 1e-6);
    EXPECT_NEAR(got.c, want.c, 1e-6);
    EXPECT_NEAR(got.d, want.d, 1e-6);
    EXPECT_NEAR(got.e, want.e, 1e-6);
    EXPECT_NEAR(got.x0, want.x0, 1e-3);
    EXPECT_NEAR(got.y0, want.y0, 1e-3);
    EXPECT_NEAR(got.z0, want.z0, 1e-3);
}

class Probe : public CInclineSensor_MagneticAdjust
{
public:
    using CInclineSensor_MagneticAdjust::EllipseFit;
    using CInclineSensor_MagneticAdjust::LineFit;
    using CInclineSensor_MagneticAdjust::MagCorrPara;
};

TEST(MagneticAdjust, RecoversKnownDistortionOfBothMagnetometers)
{
    WarningRecorder warnings;
    SpinGenerator gen;
    gen.A.p = {120, -80, 45, 0.05, -0.03, 0.04, 1.1, 0.9};
    gen.B.p = {-60, 30, 10, -0.02, 0.01, -0.05, 0.95, 1.08};
    CInclineSensor_MagneticAdjust adjust;
    gen.fill(adjust);
    ASSERT_EQ(adjust.Adjust(), 1) << (warnings.texts().empty() ? L"" : warnings.texts().back());
    expectRecord(adjust.GetCorrectPar_A(), gen.A.p);
    expectRecord(adjust.GetCorrectPar_B(), gen.B.p);
    // Corrected B is A turned half a revolution: no offset between them.
    EXPECT_NEAR(adjust.GetCoorTrans().dX, 0.0, 1e-3);
    EXPECT_NEAR(adjust.GetCoorTrans().dY, 0.0, 1e-3);
    EXPECT_NEAR(adjust.GetCoorTrans().dZ, 0.0, 1e-3);
    EXPECT_TRUE(warnings.texts().empty());

    // Calibrated, the position object turns the distorted readings into the
    // field's heading.
    CInclineSensor_Position position;
    position.SetMagneticCorrectPar_A(adjust.GetCorrectPar_A());
    position.SetMagneticCorrectPar_B(adjust.GetCorrectPar_B());
    position.SetMagneticTranslationPar(adjust.GetCoorTrans());
    PoseSensorData s = gen.sample(gen.radius * std::cos(0.7), gen.radius * std::sin(0.7), gen.level);
    xyhCoordinate off;
    position.Position(s, 2.0, off);
    EXPECT_NEAR(s.yawA, 0.7 * 180 / kPi, 1e-4);
    EXPECT_EQ(position.IsMagneticInterference(), 0);
}

TEST(MagneticAdjust, TooFewOrIdenticalSamplesFailWithTheirTexts)
{
    {
        WarningRecorder warnings;
        SpinGenerator gen;
        gen.count = 4;
        CInclineSensor_MagneticAdjust adjust;
        gen.fill(adjust);
        const auto before = adjust.GetCorrectPar_A();
        EXPECT_EQ(adjust.Adjust(), 0);
        EXPECT_EQ(warnings.texts(),
                  (std::vector<std::wstring>{
                      L"The points less than 5, could not fit!",
                      L"Ellipse fitting failed, around the Z-axis data is incorrect!",
                      L"A calculation of the magnetometer calibration fails, please recalibrate!"}));
        EXPECT_EQ(adjust.GetCorrectPar_A().b, before.b);
    }
    {
        WarningRecorder warnings;
        CInclineSensor_MagneticAdjust adjust;
        PoseSensorData same;
        same.magAX = same.magBX = 100;
        for (int i = 0; i < 30; ++i)
        {
            adjust.Horizontal_Add(&same);
            adjust.Vertical_Add(&same);
        }
        EXPECT_EQ(adjust.Adjust(), 0);
        ASSERT_FALSE(warnings.texts().empty());
        EXPECT_EQ(warnings.texts().back(),
                  L"A calculation of the magnetometer calibration fails, please recalibrate!");
        const auto p = adjust.GetCorrectPar_A();
        EXPECT_TRUE(std::isfinite(p.a) && std::isfinite(p.x0));
    }
    CInclineSensor_MagneticAdjust adjust;
    PoseSensorData out;
    EXPECT_EQ(adjust.Horizontal_Get(-1, out), 0);
    EXPECT_EQ(adjust.Horizontal_Get(0, out), 0);
    adjust.Horizontal_Add(nullptr);
    EXPECT_EQ(adjust.Horizontal_Get(0, out), 0);
}

TEST(MagneticAdjust, ConicAndLineFits)
{
    WarningRecorder warnings;
    Probe probe;
    CSZMatrix ellipse(8, 3), P;
    for (unsigned i = 0; i < 8; ++i)
    {
        const double t = 2 * kPi * i / 8;
        ellipse.SetData(i, 0, 2 * std::cos(t));
        ellipse.SetData(i, 1, std::sin(t));
        ellipse.SetData(i, 2, 0);
    }
    ASSERT_EQ(probe.EllipseFit(ellipse, 2, P), 1);
    EXPECT_NEAR(P.GetData(0), 0.2, 1e-12);
    EXPECT_NEAR(P.GetData(1), 0.0, 1e-12);
    EXPECT_NEAR(P.GetData(4), -0.8, 1e-12);

    CSZMatrix parabola(6, 3);
    for (unsigned i = 0; i < 6; ++i)
    {
        const double u = static_cast<double>(i) - 2.5;
        parabola.SetData(i, 0, u);
        parabola.SetData(i, 1, u * u);
        parabola.SetData(i, 2, 0);
    }
    EXPECT_EQ(probe.EllipseFit(parabola, 2, P), 0);
    EXPECT_TRUE(warnings.texts().empty());
    EXPECT_EQ(probe.EllipseFit(CSZMatrix(8, 2), 2, P), 0);
    EXPECT_EQ(warnings.texts().back(), L"The data array must be three!");
    EXPECT_EQ(warnings.lastIcon(), MB_ICONSTOP);

    CSZMatrix line(5, 3);
    for (unsigned i = 0; i < 5; ++i)
    {
        line.SetData(i, 0, i);
        line.SetData(i, 1, (i * 7) % 5);
        line.SetData(i, 2, 2.0 * i + 3);
    }
    EXPECT_NEAR(probe.LineFit(line, 2).GetData(0), 2.0, 1e-12);
}

// Axis-aligned conics have no cross term: the closed form takes the limits of
// its formulas, and where even those leave no value it refuses the data
// instead of returning numbers that are not.
TEST(MagneticAdjust, ClosedFormHandlesAxisAlignedConics)
{
    WarningRecorder warnings;
    Probe probe;
    auto conic = [](std::initializer_list<double> v)
    {
        CSZMatrix m(5, 1);
        unsigned i = 0;
        for (double x : v)
            m.SetData(i++, x);
        return m;
    };
    const CSZMatrix unit = conic({0.5, 0, 0, 0, -0.5});
    Incline_MagneticCorrectParameter par;
    par.x0 = 99;
    EXPECT_EQ(probe.MagCorrPara(unit, unit, unit, par), 0);
    EXPECT_EQ(par.x0, 99.0);
    EXPECT_EQ(warnings.texts(), std::vector<std::wstring>{L"Collected data is incorrect!"});

    // A tilted first conic with an axis-aligned second one: t2 = 0 by the limit.
    ASSERT_EQ(probe.MagCorrPara(conic({0.5, 0.2, 10, -4, -0.5}), unit, conic({0.5, 0.1, 0, 0, -0.5}), par),
              1);
    for (double v : {par.x0, par.y0, par.z0, par.a, par.b, par.c, par.d, par.e})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(par.d, 0.0);

    EXPECT_EQ(probe.MagCorrPara(conic({0.5, 3, 0, 0, -1}), unit, unit, par), 0);
    EXPECT_EQ(warnings.texts().back(), L"Collected data is incorrect!");
}

TEST(MagneticAdjust, SmoothingAndThinning)
{
    CInclineSensor_MagneticAdjust adjust;
    CSZMatrix m(2, 6);
    m.Zeros();
    for (unsigned j = 0; j < 6; ++j)
        m.SetData(1, j, 57);
    adjust.DataFilter(m);
    EXPECT_NEAR(m.GetData(1, 0), 41.0, 1e-12);
    EXPECT_NEAR(m.GetData(1, 5), 41.0, 1e-12);

    // Rows built so that the smoothed first column reads 0, 1, 4, 8, 7, 12,
    // 10, 5, 1, 3, 6 (the filter's scalar recursion run backwards).
    const double smoothed[] = {0, 1, 4, 8, 7, 12, 10, 5, 1, 3, 6};
    CSZMatrix walk(11, 6);
    walk.Zeros();
    double var = 25, x = 0;
    for (unsigned i = 1; i < 11; ++i)
    {
        const double predicted = var + 16, gain = predicted / (predicted + 16);
        walk.SetData(i, 0, x + (smoothed[i] - x) / gain);
        x = smoothed[i];
        var = (1 - gain) * predicted;
    }
    adjust.MatrixFilter(walk);
    ASSERT_EQ(walk.GetRow(), 6u);
    const double kept[] = {0, 4, 8, 12, 5, 1};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_NEAR(walk.GetData(i, 0), kept[i], 1e-9);

    CSZMatrix one(1, 6);
    one.Zeros();
    adjust.MatrixFilter(one);
    EXPECT_EQ(one.GetRow(), 1u);
    CSZMatrix flat(5, 6);
    flat = 3.0;
    adjust.MatrixFilter(flat);
    EXPECT_EQ(flat.GetRow(), 1u);
}

// --- spin sample filters ---------------------------------------------------

PoseSensorData* spinSample(double x, double y, double z, int second)
{
    auto* s = new PoseSensorData();
    s->magAX = x;
    s->magAY = y;
    s->magAZ = z;
    s->hour = 10;
    s->minute = second / 60;
    s->second = second % 60;
    return s;
}

TEST(SpinFilter, CentreAzimuthsAndCoverage)
{
    CInclineSensor_Filter_XY f;
    for (int i = 0; i < 9; ++i)
        f.Add(spinSample(1000 + 500 * std::sin(i * 0.1), 200 + 500 * std::cos(i * 0.1), 50, i));
    EXPECT_EQ(f.GetCenterPar().valid, 0);
    // A full circle, one sample per 2.5 degrees, starting off the axes.
    f.Clear();
    for (int i = 0; i < 144; ++i)
    {
        const double az = (i * 2.5 + 1.0) * kPi / 180;
        f.Add(spinSample(1000 + 500 * std::sin(az), 200 + 500 * std::cos(az), 50, i * 3));
    }
    const PoseSensorCenterParameter c = f.GetCenterPar();
    EXPECT_EQ(c.valid, 1);
    EXPECT_NEAR(c.centerX, 1000, 0.1);
    EXPECT_NEAR(c.centerY, 200, 0.1);
    EXPECT_NEAR(c.centerZ, 50, 1e-9);
    EXPECT_NEAR(c.radius, 500, 0.2);
    EXPECT_EQ(f.IsRecordOK(), 1);
    EXPECT_EQ(f.GetRecordRate(), 100);

    PoseSensorArrayPtr filtered = f.Filter();
    ASSERT_TRUE(filtered);
    EXPECT_GT(filtered->size(), 100u);
    for (size_t i = 1; i < filtered->size(); ++i)
        EXPECT_LE((*filtered)[i - 1]->azimuth, (*filtered)[i]->azimuth);
    PoseSensorArrayPtr selected = f.Select(filtered.get(), 60);
    ASSERT_TRUE(selected);
    EXPECT_GE(selected->size(), 60u);
    EXPECT_LE(selected->size(), 80u);
    EXPECT_EQ(f.IsComplete(selected.get()), 1);
    f.Clear();
    EXPECT_EQ(f.GetCenterPar().valid, 0);
    EXPECT_EQ(f.GetCenterPar().centerX, c.centerX);

    CInclineSensor_Filter_XZ v;
    for (int i = 0; i < 10; ++i)
        v.Add(spinSample(500 * std::sin(i * 0.6), 7, 500 * std::cos(i * 0.6), i * 3));
    EXPECT_EQ(v.GetCenterPar().valid, 1);
    v.Clear();
    EXPECT_EQ(v.GetCenterPar().valid, 1); // the vertical spin keeps its centre
}

TEST(SpinFilter, TimeFilterAcrossMidnightAndThinning)
{
    CInclineSensor_Filter_XY f;
    std::vector<PoseSensorData*> owned;
    auto* before = spinSample(0, 0, 0, 0);
    before->hour = 23;
    before->minute = 59;
    before->second = 59;
    auto* after = spinSample(10, 0, 0, 0);
    after->hour = 0;
    after->minute = 0;
    after->second = 5;
    f.Add(before);
    f.Add(after);
    // Six seconds later across midnight and close by: kept.
    PoseSensorArray all{before, after};
    struct Access : CInclineSensor_Filter_XY
    {
        using CInclineSensor_Filter_XY::Filter_ByTime;
    };
    PoseSensorArrayPtr kept = static_cast<Access&>(f).Filter_ByTime(&all);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 2u);

    PoseSensorArray many;
    std::vector<PoseSensorData> storage(120);
    for (size_t i = 0; i < storage.size(); ++i)
    {
        storage[i].magAX = std::cos(i * 0.05) * 100;
        storage[i].magAY = std::sin(i * 0.05) * 100;
        many.push_back(&storage[i]);
    }
    // Every second sample, plus the four extremes wherever they fall.
    const size_t selected = f.Select(&many, 60)->size();
    EXPECT_GE(selected, 60u);
    EXPECT_LE(selected, 64u);
    many.pop_back();
    EXPECT_EQ(f.Select(&many, 60)->size(), 119u);
    EXPECT_FALSE(f.Select(nullptr, 60));
}
} // namespace
