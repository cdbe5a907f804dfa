#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/SimulatedEntry.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/shell/ShellServices.h>
#include <core/util/Conversions.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// Face two of a point seen at 10 degrees and a zenith of 90 degrees: the
// instrument has a 5" collimation error and a 5" index error.
ErrorID FaceTwo(double& horizontal, double& vertical, double& distance)
{
    horizontal = DMSToDecimalDegrees(190.0005) * M_PI / 180.0;
    vertical = (90.0 - DMSToDecimalDegrees(270.0010)) * M_PI / 180.0;
    distance = 50.0;
    return 0;
}

int s_answer = 0;
int s_questions = 0;
int Answer(HWND, const wchar_t*, const wchar_t*, UINT)
{
    ++s_questions;
    return s_answer;
}
} // namespace

TEST(FaceSets, FaceTwoIsCheckedAndAveragedWithFaceOne)
{
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    job->project_scale_ts = 1.0;
    job->tol_hobs = 0.0010; // 10"
    job->tol_vobs = 0.0015; // 15"
    job->tol_mm = 10;
    Job* current = job.get();
    Data hub(&current);
    ControllerSettings settings;
    settings.instrument_type = MAKE_TS_SIMULATION;
    settings.mode = ROLE_TOTAL_STATION;
    ASSERT_EQ(DeviceManager::Instance().GetTSController()->Select(settings), 0);
    SetSimulatedEntryPrompts(&FaceTwo, nullptr);
    ShellServiceHooks hooks;
    hooks.showMessageBox = &Answer;
    RegisterShellServices(hooks);

    auto faceOne = [&]
    {
        hub.TSBlock().horizontalAngle = 10.0;
        hub.TSBlock().zenithAngle = 90.0;
        hub.TSBlock().slopeDistance = 50.0;
    };
    faceOne();
    RawRecordBuffer().clear();
    s_questions = 0;
    ASSERT_EQ(hub.MeasureFaceTwo("7"), 1);
    EXPECT_EQ(s_questions, 0);
    EXPECT_NEAR(hub.TSBlock().horizontalAngle, 10.0, 1e-9);
    EXPECT_NEAR(hub.TSBlock().zenithAngle, 89.5955, 1e-9); // the index error removed
    EXPECT_NEAR(hub.TSBlock().slopeDistance, 50.0, 1e-9);
    EXPECT_EQ(RawRecordBuffer(),
              "\n--F1 AR 10.0000 ZE 90.0000 SD 50.0000\n--F2 AR 190.0005 ZE 270.0010 SD 50.0000");

    // A 5" difference reaches a 5" tolerance: the question comes in every
    // reading state. Yes measures face two again with face one kept, No
    // accepts the faces, and without an answer they are given up.
    job->tol_hobs = 0.0005;
    const struct
    {
        int answer, result;
    } answers[] = {{IDYES, 0}, {IDNO, 1}, {IDCANCEL, -1}, {-1, -1}};
    for (const auto& a : answers)
    {
        faceOne();
        s_answer = a.answer;
        s_questions = 0;
        EXPECT_EQ(hub.MeasureFaceTwo("7"), a.result) << a.answer;
        EXPECT_EQ(s_questions, 1);
        if (a.result != 1)
            EXPECT_NEAR(hub.TSBlock().zenithAngle, 90.0, 1e-9) << "face one kept";
    }

    RegisterShellServices(ShellServiceHooks());
    SetSimulatedEntryPrompts(nullptr, nullptr);
    RawRecordBuffer().clear();
    DeviceManager::Release();
}

TEST(FaceSets, MeanAnglesAndDirectionSetRounds)
{
    EXPECT_NEAR(MeanFaceAngle(100.0, 280.0, 0.0, 180.0), 100.0, 1e-12);
    EXPECT_NEAR(MeanFaceAngle(359.999, 180.001, 0.0, 180.0), 0.0, 1e-9); // either side of zero
    EXPECT_NEAR(MeanFaceAngle(45.002, 225.0, 0.0, 180.0), 45.001, 1e-9);

    constexpr double kNone = 98765432.1;
    // Backsight and foresight in both faces.
    const double both[12] = {0.0,   90.0,  100.0, 45.0001,  90.0,  50.0,
                             180.0, 270.0, 100.0, 225.0003, 270.0, 50.0};
    double out[24] = {};
    EXPECT_EQ(ReduceDirectionSetRound(both, out), 0);
    EXPECT_NEAR(out[0], 45.0002, 1e-9);  // mean angle
    EXPECT_NEAR(out[7], 45.0003, 1e-9);  // larger
    EXPECT_NEAR(out[12], 45.0001, 1e-9); // smaller
    EXPECT_NEAR(out[17], 0.0002, 1e-9);  // spread
    EXPECT_NEAR(out[3], 100.0, 1e-9);    // backsight horizontal distance
    EXPECT_NEAR(out[6], 50.0, 1e-9);     // foresight slope distance

    // Backsight face two not observed: face one alone, no spread.
    double faceOneOnly[12] = {0.0, 90.0, 100.0, 45.0001, 90.0, 50.0, kNone, kNone, 0.0, kNone, kNone, 0.0};
    EXPECT_EQ(ReduceDirectionSetRound(faceOneOnly, out), 0);
    EXPECT_NEAR(out[0], 45.0001, 1e-9);
    EXPECT_EQ(out[17], 0.0);
}
