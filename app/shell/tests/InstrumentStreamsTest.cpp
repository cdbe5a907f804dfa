// Stream kinds turned into driver message streams on the simulated receiver.
#include "ShellTestSupport.h"

#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/PositionSimulation.h>
#include <platform/Folders.h>
#include <shell/ControllerConnection.h>
#include <shell/InstrumentMessages.h>
#include <shell/InstrumentStreams.h>
#include <shell/ProgramFolders.h>
#include <vector>

namespace
{
class InstrumentStreams : public ShellHome
{
protected:
    void SetUp() override
    {
        ShellHome::SetUp();
        ComputeProgramAndDataFolders();
        Folders::EnsureFolders();
        // The simulator keeps its state file in the configuration folder.
        g_environment->SetConfigPath(String((home_ + "/").c_str()));
        gps_ = DeviceManager::Instance().GetGPSController();
        ControllerSettings settings;
        settings.instrument_type = MAKE_GNSS_SIMULATION;
        settings.mode = 1;
        ASSERT_EQ(0, gps_->Select(settings));
        ASSERT_EQ(0, gps_->GuaranteePortOpened(nullptr));
        SetDriverStreamState(&state_);
    }
    void TearDown() override
    {
        SetDriverStreamState(nullptr);
        ReleaseStreamCommunicators();
        DeviceManager::Release();
        ShellHome::TearDown();
    }
    std::vector<MessageType> Active()
    {
        std::vector<MessageType> types;
        GetStreamCommunicator(gps_)->GetActiveMessageTypes(types);
        return types;
    }
    DriverStreamState state_;
    GPSDriverController* gps_ = nullptr;
};
} // namespace

TEST_F(InstrumentStreams, KindsMapToTheirMessageTypes)
{
    struct Case
    {
        int kind;
        MessageType gps;
        MessageType ts;
    };
    const Case cases[] = {
        {0, MessageType(0), MessageType(0)},       {1, MSG_TYPE_POSITION, MSG_TYPE_POSITION},
        {2, MSG_TYPE_POSITION, MSG_TYPE_POSITION}, {3, MSG_TYPE_SAT_INFO, MSG_TYPE_SAT_INFO},
        {4, MSG_TYPE_POSITION, MSG_TYPE_POSITION}, {5, MSG_TYPE_POSITION, MSG_TYPE_ANGLES},
        {6, MessageType(11), MessageType(11)},     {7, MessageType(0), MessageType(0)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.gps, StreamKindMessageType(c.kind, true)) << c.kind;
        EXPECT_EQ(c.ts, StreamKindMessageType(c.kind, false)) << c.kind;
    }
}

TEST_F(InstrumentStreams, SwitchingKindsStartsAndStopsOnlyWhatChanges)
{
    SwitchInstrumentStream(gps_, 1);
    EXPECT_EQ(1, GetInstrumentStreamType(gps_));
    EXPECT_EQ(std::vector<MessageType>{MSG_TYPE_POSITION}, Active());
    EXPECT_EQ(MSG_TYPE_POSITION, GetFirstActiveMessageType(gps_));

    // Kinds that need the same type only change the record.
    SwitchInstrumentStream(gps_, 4);
    EXPECT_EQ(4, GetInstrumentStreamType(gps_));
    EXPECT_EQ(std::vector<MessageType>{MSG_TYPE_POSITION}, Active());

    SwitchInstrumentStream(gps_, 3);
    EXPECT_EQ(std::vector<MessageType>{MSG_TYPE_SAT_INFO}, Active());

    // A single type asked for alongside: the previous first type is told.
    MessageType previous = MessageType(0);
    EXPECT_EQ(0, StreamSingleMessageType(gps_, MSG_TYPE_SAT_INFO, &previous));
    EXPECT_EQ(MSG_TYPE_SAT_INFO, previous);
    EXPECT_EQ(std::vector<MessageType>{MSG_TYPE_SAT_INFO}, Active());
    EXPECT_EQ(3, GetInstrumentStreamType(gps_)) << "a single stream records no kind";

    SwitchInstrumentStream(gps_, 0);
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(0, GetInstrumentStreamType(gps_));

    SwitchInstrumentStream(gps_, 2);
    EXPECT_EQ(0, StopAllStreams(gps_));
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(0, GetInstrumentStreamType(gps_));
}

TEST_F(InstrumentStreams, NoMainViewOrNoDriverGivesTheFallbacks)
{
    GPSDriverController bare;
    SwitchInstrumentStream(&bare, 2);
    EXPECT_EQ(2, GetInstrumentStreamType(&bare)) << "recorded even without a driver";
    g_errors->FlushErrors();
    EXPECT_EQ(30, StreamSingleMessageType(&bare, MSG_TYPE_POSITION));
    StringList recorded;
    g_errors->PeekErrors(recorded);
    String first;
    EXPECT_TRUE(recorded.GetString(0, first)) << "the failure is on the error stack";
    g_errors->FlushErrors();

    SetDriverStreamState(nullptr);
    EXPECT_EQ(-1, GetInstrumentStreamType(gps_));
    EXPECT_EQ(20, StopAllStreams(gps_));
    EXPECT_EQ(20, StopStreamAndPauseComms(gps_));
    EXPECT_EQ(20, StreamSingleMessageType(gps_, MSG_TYPE_POSITION));
    EXPECT_EQ(20, StartSingleStream(gps_, MSG_TYPE_POSITION));
    EXPECT_EQ(MessageType(0), GetFirstActiveMessageType(gps_));
    SwitchInstrumentStream(gps_, 1);
    EXPECT_TRUE(Active().empty()) << "nothing is sent without a main view";

    // Messages of the screens that need the main view do nothing without it;
    // a chat message is always freed.
    UpdateNMEAWriterGeoidSeparation(gps_);
    UpdateNMEAWriterGeoidSeparation(nullptr);
    EXPECT_EQ(0, HandleReconnectRTK(nullptr));
    auto* chat = new ChatMessage;
    chat->m_sender = L"office";
    chat->m_text = L"stake 12 next";
    EXPECT_EQ(1, OnChatMessage(reinterpret_cast<WPARAM>(chat), nullptr));
    EXPECT_EQ(1, OnChatMessage(0, nullptr));
}

TEST_F(InstrumentStreams, TheSimulatedReceiverMovesToTheJobsSimulationPosition)
{
    EXPECT_EQ(gps_, GetPrimaryController()) << "the default selection is a GNSS rover";
    EXPECT_NE(gps_, GetSecondaryController());

    Job job;
    job.sim_lat = 45.5;
    job.sim_lon = -75.25;
    job.sim_elv = 210.0;
    SetSimulationLatLonElvFromJob(*gps_, job);
    double latitude = 0.0;
    double longitude = 0.0;
    double elevation = 0.0;
    PositionSimulationSource source{};
    wchar_t file[1024] = L"";
    ASSERT_EQ(0, gps_->ProcessCommand(CMD_GET_SIMULATION_SETTINGS, &latitude, &longitude, &elevation, &source,
                                      file, 1024u));
    EXPECT_NEAR(45.5, latitude * 57.29577951308232, 1e-12);
    EXPECT_NEAR(-75.25, longitude * 57.29577951308232, 1e-12);
    EXPECT_NEAR(210.0, elevation, 1e-9);
}

TEST_F(InstrumentStreams, TheDriverFollowsTheSelectionAndNeedsAnOpenJob)
{
    InstrumentSelection selection;
    Job job;
    job.sim_lat = 10.0;
    job.sim_lon = 20.0;
    IPositionDriver* driver = gps_->GetDriver();
    EXPECT_TRUE(EnsureInstrumentDriver(*gps_, selection, &job));
    EXPECT_EQ(driver, gps_->GetDriver()) << "the selected instrument's driver is kept";

    gps_->ReleaseDriver();
    EXPECT_FALSE(EnsureInstrumentDriver(*gps_, selection, nullptr));
    EXPECT_FALSE(gps_->HasDriver());
    ASSERT_TRUE(EnsureInstrumentDriver(*gps_, selection, &job));
    EXPECT_TRUE(gps_->IsGPSSimulation());
    EXPECT_TRUE(gps_->IsRover());
    double latitude = 0.0;
    double longitude = 0.0;
    double elevation = 0.0;
    PositionSimulationSource source{};
    wchar_t file[1024] = L"";
    ASSERT_EQ(0, gps_->ProcessCommand(CMD_GET_SIMULATION_SETTINGS, &latitude, &longitude, &elevation, &source,
                                      file, 1024u));
    EXPECT_NEAR(10.0, latitude * 57.29577951308232, 1e-12);
    EXPECT_NEAR(20.0, longitude * 57.29577951308232, 1e-12);
}
