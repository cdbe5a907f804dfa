#include <basekit/DebugLog.h>
#include <cmath>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <core/shell/ShellServices.h>
#include <devcore/GNSSConversions.h>
#include <devcore/PositionMessage.h>
#include <devcore/drivers/SimulationConfiguration.h>

namespace
{
const DebugFilter kDriverLog = static_cast<DebugFilter>(8);
const DebugFilter kHeightLog = static_cast<DebugFilter>(0x10000);
constexpr int kModeUndetermined = 5052;
constexpr double kRadToDeg = 180.0 / M_PI;
} // namespace

int DeviceManager::GetGPSStatus() const
{
    return m_current_gps ? m_current_gps->GetStatus() : 0;
}

int DeviceManager::GetTSStatus() const
{
    return m_current_ts ? m_current_ts->GetStatus() : 0;
}

PositionDriverController* DeviceManager::PreferLiveController(bool gps, bool& live)
{
    live = false;
    PositionDriverController* asked = GetController(gps);
    if (asked->GetStatus() == 4)
    {
        live = true;
        return asked;
    }
    PositionDriverController* other = GetController(!gps);
    // A total station that is not tracking always yields to the receiver.
    if (other->GetStatus() == 4 || other->IsGPS())
    {
        live = true;
        return other;
    }
    return asked;
}

PositionDriverController* DeviceManager::GetActiveController(bool gps, bool keep_preferred)
{
    m_active_is_live = false;
    if (m_settings.m_gnss_tracking_enabled && !keep_preferred)
    {
        PositionDriverController* result = PreferLiveController(gps, m_active_is_live);
        m_active_is_preferred = result->IsGPS() == gps;
        m_active_is_gps = result->IsGPS();
        return result;
    }
    m_active_is_preferred = true;
    m_active_is_gps = gps;
    PositionDriverController* result = GetController(gps);
    m_active_is_live = result->GetStatus() == 4;
    return result;
}

bool DeviceManager::IsControllerUsable(PositionDriverController* controller) const
{
    if (!controller || !controller->HasDriver())
        return false;
    if (!controller->AcceptsCommand(CMD_ESTABLISH_LINK) && !m_accept_linkless_controllers)
        return false;
    return !(controller->IsTotalStation() && !controller->IsRoboticType());
}

bool DeviceManager::IsHybridMode() const
{
    if (!m_current_gps || !m_current_ts)
        return false;
    const bool reflectorless = m_current_ts->HasDriver() && m_current_ts->IsReflectorless();
    if (reflectorless && !m_hybrid_allow_reflectorless)
        return false;
    return IsControllerUsable(m_current_gps) && IsControllerUsable(m_current_ts);
}

void DeviceManager::SetHybridMode(int mode)
{
    if (mode == HYBRID_NONE)
        return;
    m_settings.m_hybrid_mode = static_cast<HybridMode>(mode);
    if (mode == HYBRID_AUTOMATIC || mode == HYBRID_MANUAL)
    {
        m_hybrid_option = mode == HYBRID_AUTOMATIC ? 1 : 0;
        m_settings.m_cross_check_mode = CROSS_CHECK_AUTOMATIC;
    }
}

void DeviceManager::SetHybridPaused(bool paused)
{
    m_hybrid_paused = paused;
    if (paused)
    {
        m_follow_me.Reset();
        m_smart_lock.Reset();
    }
    else
    {
        m_follow_me.Initialize();
        m_smart_lock.Initialize();
    }
}

bool DeviceManager::IsRobotCapable()
{
    TSDriverController* ts = GetTSController();
    return (!ts->IsTSSimulation() && ts->AcceptsCommand(CMD_TURN_TO_ANGLE_ABS)) || ts->IsRoboticType();
}

bool DeviceManager::IsTSRobotic()
{
    return IsRobotCapable() && GetTSController()->GetTSSettings().m_motorized;
}

int DeviceManager::GetTSMode()
{
    if (m_ts_mode == kModeUndetermined)
    {
        TSDriverController* ts = GetTSController();
        if (IsRobotCapable())
            m_ts_mode = ts->CanSearch() ? 5054 : 5050;
        else
            m_ts_mode = 5049;
    }
    if (m_ts_mode == 5051 && !IsTSRobotic())
        m_ts_mode = 5049;
    return m_ts_mode;
}

void DeviceManager::GetSimulationSettings(int& rotation, int& acceleration, bool& jitter) const
{
    rotation = m_settings.m_simulation_rotation;
    acceleration = m_settings.m_simulation_acceleration;
    jitter = m_settings.m_simulation_use_jitter;
}

void DeviceManager::SetSimulationSettings(int rotation, int acceleration, bool jitter)
{
    m_settings.m_simulation_rotation = static_cast<LowMedHigh>(rotation);
    m_settings.m_simulation_acceleration = static_cast<LowMedHigh>(acceleration);
    m_settings.m_simulation_use_jitter = jitter;
    SimulationBehavior behavior;
    GetDefaultBehavior(behavior);
    IPositionDriver* driver = m_current_gps ? m_current_gps->GetDriver() : nullptr;
    if (!driver && m_current_ts)
        driver = m_current_ts->GetDriver();
    if (driver)
        SimulationConfiguration::SetBehavior(driver, behavior);
}

void DeviceManager::AdjustBehavior(SimulationBehavior& behavior, const DeviceManagerSettings& settings,
                                   bool allow_jitter)
{
    if (settings.m_simulation_acceleration == LMH_LOW)
        behavior.m_speed_factor /= 2.0;
    else if (settings.m_simulation_acceleration == LMH_HIGH)
        behavior.m_speed_factor *= 2.0;
    if (settings.m_simulation_rotation == LMH_LOW)
        behavior.m_turn_step /= 2.0;
    else if (settings.m_simulation_rotation == LMH_HIGH)
        behavior.m_turn_step *= 2.0;
    if (!settings.m_simulation_use_jitter || !allow_jitter)
    {
        behavior.m_latlon_jitter = 0.0;
        behavior.m_height_jitter = 0.0;
    }
}

void DeviceManager::GetDefaultBehavior(SimulationBehavior& behavior) const
{
    behavior = SimulationConfiguration::s_default_behavior;
    AdjustBehavior(behavior, m_settings, m_allow_simulation_jitter);
}

void DeviceManager::GetStationaryBehavior(SimulationBehavior& behavior) const
{
    behavior = SimulationConfiguration::s_stationary_behavior;
    DeviceManagerSettings settings = m_settings;
    settings.m_simulation_use_jitter = true;
    AdjustBehavior(behavior, settings, m_allow_simulation_jitter);
}

void DeviceManager::GetProximityBehavior(SimulationBehavior& behavior) const
{
    behavior = SimulationConfiguration::s_proximity_behavior;
    AdjustBehavior(behavior, m_settings, m_allow_simulation_jitter);
}

void DeviceManager::FollowWithGPSHeight(double ts_height, const char* offset_text)
{
    if (!m_current_gps || !m_current_gps->HasDriver() || ts_height == 0.0)
        return;
    if (m_settings.m_ts_to_gps_rod_offset == 0.0)
    {
        m_settings.m_ts_to_gps_rod_offset = m_current_gps->GetVerticalARPToGround() - ts_height;
        g_debug->WriteDebugComment(kDriverLog, offset_text, m_settings.m_ts_to_gps_rod_offset);
    }
    m_current_gps->SetVerticalARPToGround(m_settings.m_ts_to_gps_rod_offset + ts_height);
    g_debug->WriteDebugComment(kDriverLog, "TS RodHeight: %.3lf, GPS AntHeight: %.3lf Fixed Offset: %.3lf",
                               ts_height, m_current_gps->GetVerticalARPToGround(),
                               m_settings.m_ts_to_gps_rod_offset);
}

bool DeviceManager::SetTSRodHeight(double height)
{
    g_debug->WriteDebugComment(kHeightLog, "SetTSRodHeight to value %.3lf", height);
    if (!m_current_ts || !m_current_ts->HasDriver())
    {
        g_debug->WriteDebugComment(kDriverLog, "m_current_ts is NULL in DeviceManager::SetTSRodHeight!!");
        return false;
    }
    const double before = m_current_ts->GetTSRodHeight();
    m_current_ts->SetTSRodHeight(height);
    FollowWithGPSHeight(height, "DeviceManager::SetTSRodHeight initializing m_ts_to_gps_rod_offset = %lf");
    return before != height;
}

void DeviceManager::SetTSRodHeight_IgnoreCurrentFSBSMode(double height, bool backsight)
{
    g_debug->WriteDebugComment(kHeightLog, "SetTSRodHeight_IgnoreCurrentFSBSMode to value %.3lf", height);
    if (!m_current_ts)
    {
        g_debug->WriteDebugComment(kDriverLog, "m_current_ts is NULL in DeviceManager::SetTSRodHeight!!");
        return;
    }
    if (backsight)
        m_current_ts->SetBkRodHeight(height);
    else
        m_current_ts->SetFsRodHeight(height);
    FollowWithGPSHeight(height, "DeviceManager::SetTSRodHeight set m_ts_to_gps_rod_offset = %lf");
}

bool DeviceManager::SetGPSRodHeight(double height, bool slant)
{
    g_debug->WriteDebugComment(kHeightLog, "SetGPSRodHeight to value %.3lf", height);
    if (!m_current_gps)
    {
        g_debug->WriteDebugComment(kDriverLog, "m_current_gps is NULL in DeviceManager::SetGPSRodHeight!!");
        return false;
    }
    const double before = m_current_gps->GetAPCToGround();
    m_current_gps->SetGroundToARPHeight(height, slant);
    if (m_current_ts && m_current_ts->HasDriver())
    {
        const double vertical = m_current_gps->GetVerticalARPToGround();
        if (m_settings.m_ts_to_gps_rod_offset == 0.0)
            m_settings.m_ts_to_gps_rod_offset = vertical - m_current_ts->GetTSRodHeight();
        m_current_ts->SetFsRodHeight(vertical - m_settings.m_ts_to_gps_rod_offset);
        g_debug->WriteDebugComment(
            kDriverLog, "TS RodHeight: %.3lf, GPS AntHeight: %.3lf Fixed Offset: %.3lf",
            vertical - m_settings.m_ts_to_gps_rod_offset, vertical, m_settings.m_ts_to_gps_rod_offset);
    }
    return m_current_gps->GetAPCToGround() != before;
}

bool DeviceManager::ReapplyGPSRodHeight(double height)
{
    if (!m_current_gps)
        return false;
    return SetGPSRodHeight(height, m_current_gps->GetGPSControllerSettings().m_antenna.GetSlant());
}

ErrorID DeviceManager::GetRecentGPSReading(GPSReading& reading)
{
    LogFunctionEntryExit scope(kHeightLog, "DeviceManager::GetRecentGPSReading");
    GPSDriverController* gps = GetGPSController();
    if (ErrorID started = gps->StartPositionStream())
        return started;
    const int hertz = PosRateToHertz(gps->GetGPSSettings().m_pos_rate);
    const unsigned long period = hertz > 0 ? 1000ul / static_cast<unsigned long>(hertz) : 1000ul;
    SensorMessage* message = nullptr;
    const bool got = gps->GetCommunicator().GetRecentMessage(MSG_TYPE_POSITION, message, 2 * period, 1000);
    ErrorID result = got ? 0 : 4;
    if (message)
    {
        const auto* position = dynamic_cast<const GPSPositionMessage*>(message);
        if (message->GetMessageType() != MSG_TYPE_POSITION || !position)
            result = 5;
        else if (got)
        {
            GPSRawPoint raw;
            position->GetRawPoint(raw);
            reading = raw.m_reading;
        }
        message->Release();
    }
    return result;
}

ErrorID DeviceManager::GetGPSAndTSReading(bool fresh_ts, SensorMessage*& gps_out, SensorMessage*& ts_out,
                                          StatusReport* report)
{
    LogFunctionEntryExit scope(kHeightLog, "DeviceManager::GetGPSAndTSReading");
    gps_out = nullptr;
    ts_out = nullptr;
    GPSDriverController* gps = GetGPSController();
    TSDriverController* ts = GetTSController();
    if (ErrorID started = gps->StartPositionStream())
    {
        ShellAlertSound(12);
        return started;
    }
    const int shot = ts->IsBacksightShot() ? 2 : 1;
    const bool use_stream = !fresh_ts && ts->IsPositionStreaming();
    SensorMessage* ts_message = nullptr;
    ErrorID result = ts->GetTSReading(use_stream, MSG_TYPE_POSITION, shot, ts_message, report);
    if (result != 0)
    {
        ShellAlertSound(12);
        g_debug->WriteDebugComment(kHeightLog, "TS Reading Failed");
        return result;
    }
    if (!ts_message)
    {
        ShellAlertSound(12);
        return ErrorString(20);
    }
    if (ts_message->GetMessageType() != MSG_TYPE_POSITION)
    {
        g_debug->WriteDebugComment(kHeightLog, "Wrong message type received from TS");
        ts_message->Release();
        ShellAlertSound(12);
        return ErrorString(39);
    }
    ts_out = ts_message;
    long age = 0;
    SensorMessage* gps_message = nullptr;
    result = gps->GetGPSReading(1, age, gps_message, report);
    if (result == 0 && gps_message && gps_message->GetMessageType() == MSG_TYPE_POSITION)
    {
        gps_out = gps_message;
        if (g_debug->IsDebugLoggingOn(kHeightLog))
        {
            double ha = 0, za = 0, sd = 0, lat = 0, lon = 0, elv = 0;
            if (auto* tps = dynamic_cast<TPSPositionMessage*>(ts_message))
                tps->GetHaVaSd(ha, za, sd);
            if (auto* position = dynamic_cast<GPSPositionMessage*>(gps_message))
                position->GetLatLonElv(lat, lon, elv);
            g_debug->WriteDebugComment(kHeightLog, "TS Reading- ha: %.6lf, za: %.6lf, sdist: %.6lf",
                                       ha * kRadToDeg, za * kRadToDeg, sd);
            g_debug->WriteDebugComment(
                kHeightLog, "GPS Reading- Latitude: %.12lf, Longitude: %.12lf, Elevation_GND: %.4lf",
                lat * kRadToDeg, lon * kRadToDeg, elv);
            const double g = gps_message->TimeCreated() / 1000.0, t = ts_message->TimeCreated() / 1000.0;
            g_debug->WriteDebugComment(kHeightLog, "GPS Ticks:  %.3lf TS Ticks: %.3lf, DIFFERENCE: %.3lf", g,
                                       t, std::fabs(g - t));
        }
        ShellAlertSound(11);
        return 0;
    }
    g_debug->WriteDebugComment(kHeightLog, "GPS Reading Failed");
    if (gps_message)
        gps_message->Release();
    ts_message->Release();
    ts_out = nullptr;
    ShellAlertSound(12);
    return result != 0 ? result : ErrorString(20);
}

PositionDriverController* GetActiveDriverController()
{
    DeviceManager& manager = DeviceManager::Instance();
    return manager.GetController(manager.IsActiveGPS());
}
