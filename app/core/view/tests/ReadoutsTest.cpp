// The read-outs of a measuring routine: the direction of travel, the level
// bubble of a tilt-sensing pole, and a reading measured and shown on request.
#include "ViewTestSupport.h"

#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>

TEST(TravelDirection, TurnsOnlyAfterTheMinimumMoveOfTheSolution)
{
    const int32_t unitSystem = g_GlobalUnitSystem;
    SetGlobalUnitSystem(0);
    EXPECT_DOUBLE_EQ(0.7, GetTravelMinimumMove(4, false));
    EXPECT_DOUBLE_EQ(2.0, GetTravelMinimumMove(4, true));
    EXPECT_DOUBLE_EQ(25.0, GetTravelMinimumMove(3, true));

    // The first position points the vector back along the northing.
    TravelDirection record;
    CZyvantView::TrackTravelDirection(record, 100.0, 50.0, 4, true, false);
    EXPECT_EQ(2, record.state);
    EXPECT_NEAR(-1.0, record.vector[0], 1e-9);
    EXPECT_NEAR(0.0, record.vector[1], 1e-9);

    // Fixed: 1.9 east of the anchor is not enough, 2.1 turns it east.
    struct Case
    {
        int status;
        double east;
        bool turned;
    };
    const Case cases[] = {{4, 51.9, false}, {4, 52.1, true}, {3, 74.0, false}, {3, 76.0, true}};
    for (const Case& c : cases)
    {
        TravelDirection walk;
        CZyvantView::TrackTravelDirection(walk, 100.0, 50.0, c.status, true, false);
        CZyvantView::TrackTravelDirection(walk, 100.0, c.east, c.status, true, false);
        EXPECT_EQ(c.turned, walk.vector[1] > 0.5) << c.status << " " << c.east;
        EXPECT_DOUBLE_EQ(c.east, walk.latest[1]);
        EXPECT_DOUBLE_EQ(c.east, walk.previous[1]);
    }
    // In a metric job the minimum is the metre equivalent.
    SetGlobalUnitSystem(1);
    EXPECT_NEAR(2.0 * 0.3048780487804878, GetTravelMinimumMove(4, true), 1e-12);
    SetGlobalUnitSystem(unitSystem);
}

using Readouts = RunningProgram;

TEST_F(Readouts, TheLevelBubbleFollowsTheTiltOfTheLastReading)
{
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    ASSERT_TRUE(gps->HasDriver());
    view_->SetRoutine(1);
    GPSReading& block = view_->m_data->m_raw_point.m_reading;
    block.m_words[2] = 0;

    // A tolerance that moves the pole tip at half a radian of tilt on each
    // side: the scale radius stands for one radian.
    GPSControllerSettings settings = gps->GetGPSControllerSettings();
    settings.m_antenna.SetGroundToARPHeight(2.0, false);
    const double rod = MetersToFeet(settings.m_antenna.UserEnteredARPToGround(), view_->m_job->is_metric);
    settings.tol_tilt = FeetToMeters(rod, view_->m_job->is_metric) * std::tan(0.5);
    gps->ApplyGPSControllerSettings(settings);
    LevelBubble.recompute = true;

    block.m_tilt[0] = 1.0;
    block.m_tilt[1] = 0.0;
    view_->UpdateLevelBubble(true);
    EXPECT_EQ(1, LevelBubble.enabled);
    EXPECT_EQ(LevelBubble.scaleRadius, LevelBubble.x);
    EXPECT_EQ(0, LevelBubble.y);
    EXPECT_EQ(1, LevelBubble.colour); // between the circles
    EXPECT_EQ(2, LevelBubble.display);

    // Level: inside the inner circle.
    block.m_tilt[0] = 0.01;
    view_->UpdateLevelBubble(true);
    EXPECT_EQ(2, LevelBubble.colour);
    EXPECT_EQ(1, LevelBubble.display);

    // Far beyond: clamped to the outer radius, outside colour.
    block.m_tilt[0] = -3.0;
    block.m_tilt[1] = 3.0;
    view_->UpdateLevelBubble(true);
    EXPECT_EQ(-LevelBubble.outerRadius, LevelBubble.x);
    EXPECT_EQ(LevelBubble.outerRadius, LevelBubble.y);
    EXPECT_EQ(0, LevelBubble.colour);

    // An absent tilt hides the bubble at once.
    block.m_tilt[0] = -3.15;
    view_->UpdateLevelBubble(true);
    EXPECT_EQ(0, LevelBubble.display);
    EXPECT_EQ(0, LevelBubble.colour);

    // A rod height of 0 divides by nothing.
    settings.m_antenna.SetGroundToARPHeight(0.0, false);
    gps->ApplyGPSControllerSettings(settings);
    block.m_tilt[0] = 0.001;
    view_->UpdateLevelBubble(true);
    EXPECT_TRUE(std::isfinite(LevelBubble.scale));
    view_->SetRoutine(0);
}

TEST_F(Readouts, AReadingMeasuredOnRequestIsShownFromTheSecondHub)
{
    view_->SetRoutine(1);
    ASSERT_EQ(1, view_->m_data->TakeGPSReading(1, 2));
    const int taken = 1;
    view_->UseTravelDirection(true);
    ASSERT_EQ(1, view_->MeasureAndShowReading(true, &taken, false));
    const Point point = view_->m_data_aux->GetCurrentPoint();
    EXPECT_DOUBLE_EQ(view_->m_data->GetCurrentPoint().x, point.x);
    EXPECT_NE(std::string::npos, std::string(view_->CoordinateText(2).c_char_str()).find("Z: "));
    ASSERT_NE(nullptr, view_->GetTravelDirection());
    EXPECT_EQ(2, view_->GetTravelDirection()->state);

    // A failed reading shows why and leaves nothing to store.
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    gps->SetLastResult(-5);
    EXPECT_EQ(-5, view_->MeasureAndShowReading(true, nullptr, false));
    EXPECT_EQ(". . . .", std::string(view_->CoordinateText(0).c_char_str()));
    EXPECT_FALSE(view_->m_data->IsGPSPointSet());
    view_->UseTravelDirection(false);
    view_->SetRoutine(0);
}
