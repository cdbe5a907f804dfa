// The measurement hub: one receiver position taken into the hub and converted
// to grid coordinates through the job (the work behind every position message
// the screens receive), and the end of a long averaging.

#include <benchmark/benchmark.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/data/GPSPointAverager.h>
#include <core/job/Job.h>
#include <devcore/GPSOptionTexts.h>
#include <memory>

namespace
{
std::unique_ptr<Job> UtmJob()
{
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    job->is_sp27 = 2;
    job->CurrentZone = 13;
    job->ApplyProjectionParameters();
    job->InitGeodetic();
    return job;
}

GPSPositionMessage Message(int i)
{
    GPSRawPoint raw;
    Initialize(raw.m_reading);
    raw.m_quality = POSITION_QUALITY_MEDIUM;
    raw.m_reading.m_latitude = (40.0 + 1e-7 * (i % 100)) * M_PI / 180;
    raw.m_reading.m_longitude = (-105.0 + 1e-7 * (i % 37)) * M_PI / 180;
    raw.m_reading.m_phase_center_elevation = 1600.0 + 0.001 * (i % 11);
    raw.m_reading.m_ground_elevation = raw.m_reading.m_phase_center_elevation - 2.0;
    raw.m_reading.m_horizontal_precision = 0.01;
    raw.m_reading.m_vertical_precision = 0.02;
    raw.m_reading.m_hdop = 0.8;
    raw.m_reading.m_vdop = 1.1;
    raw.m_reading.m_solution_type = GPS_SOLUTION_FIXED;
    raw.m_reading.m_error_type = GPS_ERROR_RMS;
    return GPSPositionMessage(raw, String("rover"), false);
}
} // namespace

static void BM_PositionReadingToGrid(benchmark::State& state)
{
    auto job = UtmJob();
    Job* current = job.get();
    Data hub(&current);
    hub.SetGNSSHeights(2.0, 0.0);
    const GPSPositionMessage message = Message(1);
    for (auto _ : state)
    {
        hub.SetRawGPSMessage(message);
        benchmark::DoNotOptimize(hub.lat_to_local(1, true));
    }
}
BENCHMARK(BM_PositionReadingToGrid);

// The last of 3,600 readings (an hour at one a second) accepted, and the
// average handed to the hub.
static void BM_AveragingLastReadingAndResult(benchmark::State& state)
{
    auto job = UtmJob();
    Job* current = job.get();
    Data hub(&current);
    constexpr int kReadings = 3600;
    for (auto _ : state)
    {
        state.PauseTiming();
        GPSPointAverager averager(kReadings, 0);
        for (int i = 0; i + 1 < kReadings; ++i)
        {
            hub.SetRawGPSMessage(Message(i));
            hub.SetForGPSPointStorage_xyz(4427757.0 + 0.001 * (i % 7), 500000.0 + 0.001 * (i % 5), 1598.0);
            averager.Accept(hub);
        }
        hub.SetRawGPSMessage(Message(kReadings));
        hub.SetForGPSPointStorage_xyz(4427757.0, 500000.0, 1598.0);
        state.ResumeTiming();
        averager.Accept(hub);
        averager.Finish(hub);
        benchmark::DoNotOptimize(hub.GetCurrentPoint());
    }
}
BENCHMARK(BM_AveragingLastReadingAndResult)->Unit(benchmark::kMicrosecond)->Iterations(5);
