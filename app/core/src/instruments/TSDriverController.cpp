#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/DriverFactory.h>
#include <core/instruments/TSDriverController.h>
#include <devcore/PositionMessage.h>
#include <devcore/TSOptionTexts.h>
#include <devcore/drivers/QueuedCommand.h>

TSDriverController::TSDriverController()
{
    m_controller_settings.instrument_type = MAKE_TS_SIMULATION;
    m_controller_settings.model = 0;
    TSControllerSettings::InitializeTSControllerSettings(m_ts_controller_settings, false);
    Initialize(m_ts_options);
}

TSDriverController::~TSDriverController()
{
    ReleaseDriver();
}

void TSDriverController::FetchSettingsPointer()
{
    m_ts_settings = nullptr;
    if (m_driver && m_driver->AcceptsCommand(CMD_GET_TS_SETTINGS_POINTER))
    {
        TSSettings* pointer = nullptr;
        if (m_driver->ProcessCommand(CMD_GET_TS_SETTINGS_POINTER, &pointer) == 0)
            m_ts_settings = pointer;
    }
}

ErrorID TSDriverController::Select(const ControllerSettings& settings)
{
    ErrorID result = PositionDriverController::Select(settings);
    FetchSettingsPointer();
    if (m_driver)
    {
        // The instrument runs on its defaults until the stored settings are applied.
        TSSettings instrument;
        TSControllerSettings defaults;
        if (GetDefaultTSSettings(instrument, defaults) == 0)
        {
            SetTSSettings(instrument);
            ApplyTSControllerSettings(defaults);
        }
        GetTSOptionsReference(0, nullptr);
    }
    return result;
}

bool TSDriverController::CreateSimulationDriver()
{
    m_controller_settings.instrument_type = MAKE_TS_SIMULATION;
    m_controller_settings.model = 0;
    m_driver = CreatePositionDriver(MAKE_TS_SIMULATION, 0);
    FetchSettingsPointer();
    return m_driver != nullptr;
}

void TSDriverController::ReleaseDriver()
{
    // A linked instrument is left resting, its laser pointer off.
    if (m_driver && m_communicator && m_communicator->GetDriverCommunication().HasCommunication())
    {
        if (AcceptsCommand(CMD_GOTO_STANDBY))
            ProcessCommand(CMD_GOTO_STANDBY, 0);
        if (AcceptsCommand(CMD_SET_LASER_POINTER) && m_ts_settings && m_ts_settings->m_laser_pointer == 16)
            ProcessCommand(CMD_SET_LASER_POINTER, 1, 0);
    }
    m_ts_settings = nullptr;
    PositionDriverController::ReleaseDriver();
}

TSSettings& TSDriverController::GetTSSettings()
{
    if (m_driver && m_ts_settings)
        return *m_ts_settings;
    static TSSettings spare;
    Initialize(spare);
    return spare;
}

ErrorID TSDriverController::SetTSSettings(const TSSettings& settings)
{
    if (!m_driver)
        return ErrorString(20);
    TSSettings copy = settings;
    return m_driver->ProcessCommand(CMD_SET_TS_SETTINGS, &copy);
}

ErrorID TSDriverController::ApplyTSControllerSettings(const TSControllerSettings& settings)
{
    m_ts_controller_settings = settings;
    return 0;
}

namespace
{
const DebugFilter kTSLog = static_cast<DebugFilter>(1);
const DebugFilter kRodLog = static_cast<DebugFilter>(8);
constexpr int32_t kReflectorlessTargets = 0xC;
constexpr int32_t kReflectorlessEdmModes = 1706496; // bits 9, 11, 17, 19 and 20
} // namespace

bool TSDriverController::IsPositionStreaming()
{
    return m_communicator && m_communicator->IsStreaming(MSG_TYPE_POSITION);
}

int TSDriverController::GetStatus()
{
    if (!m_driver)
        return 0;
    if (!GetCommunicator().GetDriverCommunication().HasCommunication())
        return 1;
    const uint32_t now = static_cast<uint32_t>(Uclock());
    const uint32_t created = m_latest_position.GetTPSPositionMessage().TimeCreated();
    const uint32_t age = now > created ? now - created : created - now;
    // The measurements carry no tracking state: a fresh one counts as tracked.
    return created == 0 || age > 2000 ? 2 : 4;
}

ErrorID TSDriverController::StartPositionStream()
{
    if (!m_driver)
        return 20;
    DriverCommunicator& communicator = GetCommunicator();
    if (ErrorID result = communicator.GuaranteeCommunicationsActive())
        return result;
    if (communicator.IsStreaming(MSG_TYPE_POSITION))
        return 0;
    return communicator.StartStream(MSG_TYPE_POSITION, 1000, m_position_callback, 0, 4000);
}

void TSDriverController::OnPositionMessage(const SensorMessage* message)
{
    if (const auto* position = dynamic_cast<const TPSPositionMessage*>(message))
        m_latest_position.SetTPSPositionMessage(*position);
}

TSOptions& TSDriverController::GetTSOptionsReference(int value, StatusReport* report)
{
    if (!m_driver)
    {
        g_debug->WriteDebugComment(kTSLog, "GetTSOptionsReference Driver not created !!");
        ErrorString(20);
        return m_ts_options;
    }
    m_driver->ProcessCommand(CMD_GET_TS_OPTIONS, &m_ts_options, value, report);
    return m_ts_options;
}

ErrorID TSDriverController::GetDefaultTSSettings(TSSettings& settings, TSControllerSettings& defaults)
{
    if (!m_driver)
    {
        g_debug->WriteDebugComment(kTSLog, "GetDefaultTSSettings Driver not created !!");
        return ErrorString(20);
    }
    Initialize(settings);
    m_driver->ProcessCommand(CMD_GET_TS_DEFAULTS, &settings);
    TSControllerSettings::InitializeTSControllerSettings(defaults, IsRoboticType());
    return 0;
}

TSTarget TSDriverController::GetCurrentTarget()
{
    if (!m_ts_settings)
    {
        TSTarget target;
        Initialize(target);
        return target;
    }
    return m_backsight_shot ? m_ts_settings->m_bs_target : m_ts_settings->m_fs_target;
}

void TSDriverController::SetFsTarget(const TSTarget& target)
{
    if (m_ts_settings)
        m_ts_settings->m_fs_target = target;
}

void TSDriverController::SetBkTarget(const TSTarget& target)
{
    if (m_ts_settings)
        m_ts_settings->m_bs_target = target;
}

bool TSDriverController::IsReflectorless()
{
    if (!m_ts_settings)
        return false;
    return (static_cast<int32_t>(GetCurrentTarget().m_type) & kReflectorlessTargets) != 0 ||
           (static_cast<int32_t>(m_ts_settings->m_edm_mode) & kReflectorlessEdmModes) != 0;
}

bool TSDriverController::IsReflectorlessCapable()
{
    if (!m_driver)
        return false;
    return (m_ts_options.m_target_types & kReflectorlessTargets) != 0 ||
           (m_ts_options.m_edm_modes & kReflectorlessEdmModes) != 0;
}

bool TSDriverController::IsBkReflectorless()
{
    return m_ts_settings && IsReflectorlessCapable() &&
           IsTypeReflectorless(m_ts_settings->m_bs_target.m_type);
}

bool TSDriverController::IsFsReflectorless()
{
    return m_ts_settings && IsReflectorlessCapable() &&
           IsTypeReflectorless(m_ts_settings->m_fs_target.m_type);
}

double TSDriverController::GetBkRodHeightFor(bool reflectorless) const
{
    return reflectorless ? m_ts_controller_settings.bk_rl_rod_hgt : m_ts_controller_settings.bk_ir_rod_hgt;
}

double TSDriverController::GetFsRodHeightFor(bool reflectorless) const
{
    return reflectorless ? m_ts_controller_settings.rl_rod_hgt : m_ts_controller_settings.ir_rod_hgt;
}

double TSDriverController::GetTSRodHeight()
{
    return m_backsight_shot ? GetBkRodHeight() : GetFsRodHeight();
}

bool TSDriverController::SetBkRodHeight(double height)
{
    g_debug->WriteDebugComment(
        kRodLog, "TSDriverController::SetBkRodHeight called rod_height = %lf is_reflectorless = %s", height,
        IsReflectorless() ? "True" : "False");
    const bool reflectorless = IsBkReflectorless();
    (reflectorless ? m_ts_controller_settings.bk_rl_rod_hgt : m_ts_controller_settings.bk_ir_rod_hgt) =
        height;
    return reflectorless;
}

bool TSDriverController::SetFsRodHeight(double height)
{
    g_debug->WriteDebugComment(
        kRodLog, "TSDriverController::SetFsRodHeight called rod_height = %lf is_reflectorless = %s", height,
        IsReflectorless() ? "True" : "False");
    const bool reflectorless = IsFsReflectorless();
    (reflectorless ? m_ts_controller_settings.rl_rod_hgt : m_ts_controller_settings.ir_rod_hgt) = height;
    return reflectorless;
}

void TSDriverController::SetTSRodHeight(double height)
{
    if (m_backsight_shot)
        SetBkRodHeight(height);
    else
        SetFsRodHeight(height);
    if (m_ts_controller_settings.use_bs_rh_at_fs)
    {
        g_debug->WriteDebugComment(kRodLog,
                                   "TSDriverController::SetTSRodHeight use_bs_rh_at_fs is true rod_height = "
                                   "%lf is_reflectorless = %s",
                                   height, IsReflectorless() ? "True" : "False");
        if (m_backsight_shot)
            SetFsRodHeight(height);
        else
            SetBkRodHeight(height);
    }
}

ErrorID TSDriverController::GetTSReading(bool use_stream, MessageType kind, int shot_kind,
                                         SensorMessage*& message, StatusReport* report)
{
    message = nullptr;
    if (!m_driver)
    {
        g_debug->WriteDebugComment(kTSLog, "GetTSReading Driver not created !!");
        return ErrorString(20);
    }
    DriverCommunicator& communicator = GetCommunicator();
    communicator.SetHeartbeatOK(false);
    if (use_stream && communicator.GetDriverCommunication().HasCommunication() &&
        communicator.IsStreaming(kind))
        return communicator.GetRecentMessage(kind, message, 1000, 2000) ? 0 : 4;
    g_debug->WriteDebugComment(kRodLog, "Getting Configure total station measurement");
    if (IsTSSimulation())
    {
        CommunicationsPauseGuard guard(&communicator, true);
        const ErrorID result = m_driver->ProcessCommand(CMD_GET_TS_MEASUREMENT, kind, &message, 60000ul,
                                                        report, static_cast<unsigned>(shot_kind));
        if (result == 0)
            OnPositionMessage(message);
        return result;
    }
    // The command writes the message through this slot, possibly after a
    // wait that gave up: the slot outlives the call and is freed only when
    // the command completed in time.
    auto* slot = new SensorMessage*(nullptr);
    auto* command = new GetTSMeasurementCommand(kind, *slot, 60000, static_cast<unsigned>(shot_kind));
    g_debug->WriteDebugComment(static_cast<DebugFilter>(2), "GetTSReading calling GetTSMeasurementCommand");
    const ErrorID result = communicator.WaitForCommand(command, 60000, report);
    if (result != 0)
    {
        g_debug->WriteDebugComment(static_cast<DebugFilter>(2), "WaitForCommand failed!");
        return result;
    }
    delete command;
    message = *slot;
    delete slot;
    OnPositionMessage(message);
    return 0;
}

bool TSDriverController::HasAutomaticAiming()
{
    const TSSettings& settings = GetTSSettings();
    if (settings.m_fine_aim_ckbx)
        return true;
    if (m_ts_options.m_rc_types != 0 && settings.m_fs_search_method != 4)
        return true;
    return CanSearch();
}

bool TSDriverController::IsRobotCapableByOptions()
{
    const TSSettings& settings = GetTSSettings();
    if (m_ts_options.m_remote_communications == 1)
        return settings.m_use_rc_unit_ckbx;
    if (m_ts_options.m_remote_control)
        return settings.m_use_rc_unit_ckbx || settings.m_motorized;
    return (m_ts_options.m_rc_types & 0x42) != 0;
}

bool TSDriverController::IsPrismTrackable()
{
    const TSTarget target = GetCurrentTarget();
    if (static_cast<int32_t>(target.m_type) == 2 || static_cast<int32_t>(target.m_id) == 32)
        return false;
    if (m_ts_settings && static_cast<int32_t>(m_ts_settings->m_edm_mode) == 262144)
        return false;
    return !IsReflectorless();
}
