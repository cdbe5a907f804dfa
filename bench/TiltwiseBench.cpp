// Tilt sensor computations: the pole tip per sample (goal <= 10 us) and the
// magnetometer calibration of 60 + 60 samples (goal <= 50 ms when it
// converges, <= 0.5 s when the search runs to its limits).

#include "tiltwise/InclineSensor_MagneticAdjust.h"
#include "tiltwise/InclineSensor_Position.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

void BM_TiltwisePosition(benchmark::State& state)
{
    CInclineSensor_Position position;
    PoseSensorData sample;
    sample.pitch = 7.5;
    sample.roll = -4.0;
    xyhCoordinate offset;
    double t = 0;
    for (auto _ : state)
    {
        PoseSensorData d = sample;
        d.magAX = 2000 * std::cos(t);
        d.magAY = 2000 * std::sin(t);
        d.magBX = -d.magAX;
        d.magBY = -d.magAY;
        t += 0.01;
        benchmark::DoNotOptimize(position.Position(d, 2.0, offset));
    }
    state.SetLabel("goal <= 10 us");
}
BENCHMARK(BM_TiltwisePosition)->Unit(benchmark::kMicrosecond);

// yScale below 0.5 needs a y weight above the search's bracket: the worst case.
void adjustSpins(benchmark::State& state, double yScale)
{
    CInclineSensor_MagneticAdjust adjust;
    for (int i = 0; i < 60; ++i)
    {
        const double t = 2 * kPi * i / 60;
        PoseSensorData h;
        h.magAX = 120 + 2000 * std::cos(t);
        h.magAY = -80 + yScale * 2000 * std::sin(t) + 0.05 * h.magAX;
        h.magAZ = 500 + 0.03 * h.magAX;
        h.magBX = -h.magAX;
        h.magBY = -h.magAY;
        h.magBZ = h.magAZ;
        adjust.Horizontal_Add(&h);
        PoseSensorData v;
        v.magAX = 120 + 2000 * std::cos(t);
        v.magAY = -300 + 0.05 * v.magAX;
        v.magAZ = 45 + 0.9 * 2000 * std::sin(t);
        v.magBX = -v.magAX;
        v.magBY = -v.magAY;
        v.magBZ = v.magAZ;
        adjust.Vertical_Add(&v);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(adjust.Adjust());
}

void BM_TiltwiseAdjustConverging(benchmark::State& state)
{
    adjustSpins(state, 0.9);
    state.SetLabel("goal <= 50 ms");
}
BENCHMARK(BM_TiltwiseAdjustConverging)->Unit(benchmark::kMillisecond);

void BM_TiltwiseAdjustWorstCase(benchmark::State& state)
{
    adjustSpins(state, 0.4);
    state.SetLabel("goal <= 500 ms");
}
BENCHMARK(BM_TiltwiseAdjustWorstCase)->Unit(benchmark::kMillisecond);
} // namespace
