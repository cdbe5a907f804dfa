#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <gtest/gtest.h>
#include <memory>
#include <platform/Resources.h>

namespace
{
class ReadingTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const ResourceText texts[] = {
            {272, L"FIX"},
            {1725, L"Fixed"},
            {273, L"FLT"},
            {1724, L"Float"},
            {274, L"AUT"},
            {1726, L"Autonomous"},
            {26161, L"DGPS "},
            {25321, L"Wide"},
            {3822, L"Simulation"},
            {2031, L"No sats"},
            {991, L"No reading"},
            {535, L"Receiver busy"},
            {992, L"Driver error"},
            {993, L"No position"},
            {994, L"Link lost"},
            {995, L"Failed"},
            {9877, L"mm"},
            {8795, L"%s %s above %s"},
            {2374, L"%s %s"},
            {2304, L"is missing"},
            {2060, L"%s or %s too large"},
            {6245, L"Accepted"},
            {2355, L"PDOP too large"},
            {6756, L"Tilt too large"},
        };
        m_module = RegisterResourceModule(texts, sizeof texts / sizeof texts[0]);
        m_previous = String::GetDefaultResource();
        String::SetDefaultResource(m_module);
        m_selection = InstrumentSelection::Current();
        InstrumentSelection::Current().mode = InstrumentSelection::MODE_ROVER;
        m_job = std::make_unique<Job>();
        m_job->is_metric = 1;
        m_current = m_job.get();
    }
    void TearDown() override
    {
        String::SetDefaultResource(m_previous);
        UnregisterResourceModule(m_module);
        InstrumentSelection::Current() = m_selection;
        DeviceManager::Release();
    }

    // A reading with the precisions and counts given.
    void Keep(Data& hub, double hrms, double vrms, int used, int tracked, int status = 4, int mode = 0)
    {
        GPSRawPoint raw;
        Initialize(raw.m_reading);
        raw.m_quality = POSITION_QUALITY_MEDIUM;
        raw.m_reading.m_latitude = 0.7;
        raw.m_reading.m_longitude = -1.8;
        raw.m_reading.m_horizontal_precision = hrms;
        raw.m_reading.m_vertical_precision = vrms;
        raw.m_reading.m_sats_used = used;
        raw.m_reading.m_sats_tracked = tracked;
        raw.m_reading.m_solution_type = static_cast<GPSSolutionType>(status);
        raw.m_reading.m_first_word = mode;
        raw.m_reading.m_error_type = GPS_ERROR_RMS;
        hub.SetRawGPSMessage(GPSPositionMessage(raw, String(""), false));
    }

    HINSTANCE m_module = nullptr;
    HINSTANCE m_previous = nullptr;
    InstrumentSelection m_selection;
    std::unique_ptr<Job> m_job;
    Job* m_current = nullptr;
};
} // namespace

TEST_F(ReadingTexts, SolutionStatusByStatusAndMode)
{
    struct Case
    {
        int status, mode;
        bool shortForm;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {4, 0, true, L"FIX"},
        {4, 0, false, L"Fixed"},
        {4, 6, false, L"Fixed Wide"},
        {4, 21, true, L"FIX*"},
        {4, 26, false, L"RTK L1 Fixed"},
        {4, 29, true, L"RTK Dual Fixed"},
        {4, 35, true, L"FIX+"},
        {4, 37, true, L"FIX(aRTK-Atlas)"},
        {4, 38, true, L"Atlas(Converged)"},
        {3, 36, true, L"FLT(aRTK)"},
        {3, 38, false, L"Atlas(Converging)"},
        {2, 5, true, L"DGPS 5"},
        {2, 20, true, L"DGPS 20+INS"},
        {1, 0, true, L"AUT"},
        {0, 0, false, L"Autonomous"},
    };
    Data hub(&m_current);
    for (const Case& c : cases)
    {
        String text;
        hub.FormatSolutionStatus(c.status, c.mode, text, c.shortForm);
        EXPECT_STREQ(text.c_str(), c.expected) << c.status << " " << c.mode;
    }

    // The base shift mark follows every status text while the job applies it.
    m_job->m_apply_base_translation = 1;
    String text;
    hub.FormatSolutionStatus(4, 26, text, true);
    EXPECT_STREQ(text.c_str(), L"RTK L1 Fixed^");
}

TEST_F(ReadingTexts, CorrectionFrameAndSimulationMarks)
{
    Data hub(&m_current);
    String text;
    // A receiver that does not shift the datum: the correction's own frame.
    hub.FormatSolutionStatus(2, 34, text, true);
    EXPECT_STREQ(text.c_str(), L"DGPS 34 (ITRF2008CE)");

    // Shifting receiver: the precision decides the mark and the flag.
    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    ASSERT_EQ(gps->Select(settings), 0);
    gps->GetGPSSettings().m_rcvr_datum_shift = true;
    Keep(hub, 0.5, 0.01, 8, 9, 2, 34);
    hub.FormatSolutionStatus(2, 34, text, true);
    EXPECT_STREQ(text.c_str(), L"DGPS 34*");
    EXPECT_FALSE(hub.IsPrecisionWithinTolerance());
    Keep(hub, 0.01, 0.01, 8, 9, 2, 34);
    hub.FormatSolutionStatus(2, 34, text, true);
    EXPECT_STREQ(text.c_str(), L"DGPS 34");
    EXPECT_TRUE(hub.IsPrecisionWithinTolerance());

    // The simulation cuts long texts and names itself.
    InstrumentSelection::Current().mode = InstrumentSelection::MODE_GNSS_SIMULATION;
    hub.FormatSolutionStatus(4, 29, text, true);
    EXPECT_STREQ(text.c_str(), L"RTK (Sim)");
}

TEST_F(ReadingTexts, SatelliteCountsAndFailureTexts)
{
    Data hub(&m_current);
    const struct
    {
        int used, tracked;
        const wchar_t* expected;
    } counts[] = {{5, 9, L"5/9"}, {0, 7, L"7"}, {5, 0, L"5"}, {0, 0, L"No sats"}};
    for (const auto& c : counts)
    {
        Keep(hub, 0.01, 0.02, c.used, c.tracked);
        EXPECT_STREQ(hub.FormatSatelliteCounts().c_str(), c.expected) << c.used << "/" << c.tracked;
    }

    const struct
    {
        int code;
        bool flag;
        const wchar_t* expected;
    } failures[] = {{-5, false, L"No reading"},  {-5, true, L"Receiver busy"}, {-6, false, L"Driver error"},
                    {-7, false, L"No position"}, {-8, false, L"Link lost"},    {-42, false, L"Failed"}};
    for (const auto& c : failures)
    {
        String text;
        hub.GetReadingFailureText(text, c.code, c.flag);
        EXPECT_STREQ(text.c_str(), c.expected) << c.code;
    }

    // The receiver's own words come first.
    GPSRawPoint raw;
    Initialize(raw.m_reading);
    raw.m_status = String("Antenna shorted");
    raw.m_quality = POSITION_QUALITY_MEDIUM;
    hub.SetRawGPSMessage(GPSPositionMessage(raw, String(""), false));
    EXPECT_STREQ(hub.FormatResultText(-6).c_str(), L"Antenna shorted");
}

TEST_F(ReadingTexts, PrecisionToleranceAndMissingPrecision)
{
    Data hub(&m_current);
    String text;
    Keep(hub, 0.01, 0.02, 8, 9);
    EXPECT_EQ(hub.PrecisionExceedsTolerance(&text), 0);

    // Default tolerances: 0.03 m horizontal, 0.06 m vertical.
    Keep(hub, 0.045, 0.02, 8, 9);
    ASSERT_EQ(hub.PrecisionExceedsTolerance(&text), 1);
    EXPECT_STREQ(text.c_str(), L"45 mm HRMS above 30 mm");
    Keep(hub, 0.01, 0.07, 8, 9);
    ASSERT_EQ(hub.PrecisionExceedsTolerance(&text), 1);
    EXPECT_STREQ(text.c_str(), L"70 mm VRMS above 60 mm");

    // In a job in US survey feet the values are shown in feet.
    m_job->is_metric = 0;
    ASSERT_EQ(hub.PrecisionExceedsTolerance(&text), 1);
    EXPECT_STREQ(text.c_str(), L"0.230 VRMS above 0.197");

    Keep(hub, 0.0, 0.02, 8, 9);
    ASSERT_EQ(hub.MissingPrecisionText(text), 1);
    EXPECT_STREQ(text.c_str(), L"HRMS is missing");
    Keep(hub, 0.01, 0.02, 8, 9);
    EXPECT_EQ(hub.MissingPrecisionText(text), 0);

    hub.GetReadingStateText(4, 0, text);
    EXPECT_STREQ(text.c_str(), L"HRMS or VRMS too large");
    hub.GetReadingStateText(6, 0, text);
    EXPECT_STREQ(text.c_str(), L"PDOP too large");
    hub.GetReadingStateText(1, -7, text);
    EXPECT_STREQ(text.c_str(), L"No position");
}

TEST_F(ReadingTexts, SolutionAcceptanceFollowsTheJobMinimum)
{
    Data hub(&m_current);
    const struct
    {
        int minimum, status, mode;
        bool accepted;
    } cases[] = {
        {4, 4, 0, true}, {4, 3, 0, false}, {3, 3, 0, true}, {3, 2, 0, false},
        {2, 2, 0, true}, {2, 1, 0, false}, {0, 1, 0, true}, {4, 2, 34, true}, // RTX is taken at once
    };
    for (const auto& c : cases)
    {
        m_job->m_min_solution_type = c.minimum;
        Keep(hub, 0.01, 0.02, 8, 9, c.status, c.mode);
        EXPECT_EQ(hub.IsSolutionAcceptable(), c.accepted) << c.minimum << " " << c.status << " " << c.mode;
    }

    Keep(hub, 0.01, 0.02, 8, 9, 4, 21);
    EXPECT_FALSE(hub.IsVerifiedFix());
    Keep(hub, 0.01, 0.02, 8, 9, 4, 0);
    EXPECT_TRUE(hub.IsVerifiedFix());
}

TEST_F(ReadingTexts, AntennaSendRetriesThreeTimesThenWaitsForANewHeight)
{
    Data hub(&m_current);
    GPSAntennaHeight antenna;
    Data::SetAntennaWithHeight(antenna, GPSAntennaInfo(), 1.8, 0, antenna.m_offset_type);
    double last = antenna.APCToGround();
    // Unchanged: nothing is sent, even without a receiver.
    EXPECT_EQ(hub.SendGPSAntennaIfChanged(antenna, last, nullptr), 0);

    // No receiver to send to: three failures keep the old height so the next
    // reading tries again; the fourth gives up on this height.
    Data::SetAntennaWithHeight(antenna, GPSAntennaInfo(), 2.0, 0, antenna.m_offset_type);
    const double wanted = antenna.APCToGround();
    last = 0.0;
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        EXPECT_NE(hub.SendGPSAntennaIfChanged(antenna, last, nullptr), 0) << attempt;
        EXPECT_EQ(last, 0.0) << attempt;
    }
    EXPECT_NE(hub.SendGPSAntennaIfChanged(antenna, last, nullptr), 0);
    EXPECT_DOUBLE_EQ(last, wanted);
    EXPECT_EQ(hub.SendGPSAntennaIfChanged(antenna, last, nullptr), 0);

    // A receiver that takes it: sent and remembered.
    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(DeviceManager::Instance().GetGPSController()->Select(settings), 0);
    Data::SetAntennaWithHeight(antenna, GPSAntennaInfo(), 1.5, 0, antenna.m_offset_type);
    EXPECT_EQ(hub.SendGPSAntennaIfChanged(antenna, last, nullptr), 0);
    EXPECT_DOUBLE_EQ(last, antenna.APCToGround());
}

TEST_F(ReadingTexts, DatumsOfTheITRFTransformation)
{
    const struct
    {
        const char* name;
        bool listed;
    } names[] = {
        {"SWEREF99", true},  {"Amersfoort", true}, {"European_Terrestrial_Reference_System_1989", true},
        {"sweref99", false}, {"NAD83", false},     {"", false}};
    for (const auto& n : names)
        EXPECT_EQ(IsITRFTransformationDatum(n.name), n.listed) << n.name;
    EXPECT_FALSE(IsITRFTransformationDatum(nullptr));

    Data hub(&m_current);
    ProjectionParameters* parameters = m_job->GetOrCreateProjectionParameters();
    const struct
    {
        const char* datum;
        bool uses;
    } datums[] = {{"NAD83", true}, {"GDA94", true}, {"ETRS89", true}, {"DHDN", true}, {"WGS84", false}};
    for (const auto& d : datums)
    {
        std::strcpy(parameters->m_szDatumName, d.datum);
        EXPECT_EQ(hub.UsesITRFDatumTransformation(), d.uses) << d.datum;
    }
}

TEST_F(ReadingTexts, PoleTiltOffsetsAndTolerances)
{
    // The foot of a 2 m pole leaning 0.1 rad to the north-east.
    double north = 0, east = 0, elevation = 0;
    Data::TiltOffsets(m_job.get(), 0.1, 0.0, M_PI / 4, 2.0, north, east, elevation);
    EXPECT_NEAR(north, std::sin(0.1) * 2.0 * std::cos(M_PI / 4), 1e-12);
    EXPECT_NEAR(east, std::sin(0.1) * 2.0 * std::sin(M_PI / 4), 1e-12);
    EXPECT_NEAR(elevation, 2.0 - 2.0 * std::cos(0.1), 1e-12);
    // Unknown tilt and a vertical pole move nothing.
    Data::TiltOffsets(m_job.get(), -3.15, 0.0, 1.0, 2.0, north, east, elevation);
    EXPECT_EQ(north, 0.0);
    EXPECT_EQ(elevation, 0.0);
    Data::TiltOffsets(m_job.get(), 0.0, 0.0, 2.5, 2.0, north, east, elevation);
    EXPECT_NEAR(std::hypot(north, east), 0.0, 1e-15);
    // A south-oriented grid counts the first axis the other way.
    m_job->GetOrCreateProjectionParameters()->m_south_oriented = 1;
    Data::TiltOffsets(m_job.get(), 0.1, 0.0, 0.0, 2.0, north, east, elevation);
    EXPECT_NEAR(north, -std::sin(0.1) * 2.0, 1e-12);

    // Tolerances: the GNSS antenna 2 m above the mark, 0.03 m allowed.
    Data hub(&m_current);
    GPSControllerSettings settings = DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings();
    Data::SetAntennaWithHeight(settings.m_antenna, GPSAntennaInfo(), 2.0, 0,
                               settings.m_antenna.m_offset_type);
    settings.tol_tilt = 0.03;
    DeviceManager::Instance().GetGPSController()->ApplyGPSControllerSettings(settings);
    auto keepTilt = [&](double x, double y, int status)
    {
        GPSReading reading;
        Initialize(reading);
        reading.m_tilt[0] = x;
        reading.m_tilt[1] = y;
        reading.m_words[2] = status;
        hub.CopyTiltFromGPSReading(reading);
    };
    double offset = 0;
    keepTilt(0.01, 0.0, 0); // 2 cm
    EXPECT_EQ(hub.TiltExceedsDistanceTolerance(offset, true), 0);
    EXPECT_NEAR(offset, std::sin(0.01) * 2.0, 1e-9);
    keepTilt(0.02, 0.0, 0); // 4 cm
    EXPECT_EQ(hub.TiltExceedsDistanceTolerance(offset, true), 1);
    EXPECT_TRUE(hub.IsTiltBeyondTolerance(true));
    keepTilt(0.02, 0.0, 4); // a status without a usable lean is not judged
    EXPECT_EQ(hub.TiltExceedsDistanceTolerance(offset, true), 0);
    keepTilt(-3.15, 0.0, 0);
    EXPECT_FALSE(hub.AreTiltAnglesPresent());
    String text;
    EXPECT_FALSE(hub.GetInclineToleranceErrorStatus(text, true));

    const struct
    {
        int status;
        unsigned id;
    } statuses[] = {{1, 12821}, {2, 12822}, {9, 15342}, {15, 12820}, {18, 15378}, {4, 12823}, {99, 12823}};
    for (const auto& s : statuses)
        EXPECT_EQ(Data::GetTiltStatusText(s.status), s.id) << s.status;
}
