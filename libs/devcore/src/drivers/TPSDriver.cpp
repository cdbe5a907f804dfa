#include <basekit/Thread.h>
#include <cmath>
#include <devcore/SensorMessage.h>
#include <devcore/TSTargetInfo.h>
#include <devcore/drivers/NMEAWriter.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/drivers/TPSDriver.h>
#include <numbers>

namespace
{
// The stream of tilt readings.
constexpr MessageType MSG_TYPE_TILT_STREAM = static_cast<MessageType>(11);
// The search method that searches nothing.
constexpr int32_t SEARCH_METHOD_NONE = 4;

// The CMD_TS_COLLIMATION sub-commands.
enum CollimationStep : int32_t
{
    COLLIMATION_GET_RECORD = 1,
    COLLIMATION_START = 2,
    COLLIMATION_FACE1_READ = 4,
    COLLIMATION_CHANGE_FACE = 8,
    COLLIMATION_FACE2_READ = 16,
    COLLIMATION_CURRENT_ERRORS = 32,
    COLLIMATION_CALCULATED_ERRORS = 64,
    COLLIMATION_ACCEPT_NEW = 128,
    COLLIMATION_CANCEL = 256,
    COLLIMATION_MIN_OPTICAL_READINGS = 512,
};

void ShowStatusText(StatusReport* report, const wchar_t* text)
{
    if (auto* shown = dynamic_cast<NoUIStatusReport*>(report))
        shown->ShowStatus(String(text));
}

// A setting needs sending when it differs from what the instrument last
// accepted, or when it was never sent since the last refresh.
template <class T> bool Differs(const T& current, const T& sent)
{
    return current != sent;
}

bool NotMarked(int32_t mark)
{
    return mark == 0;
}

bool NotMarked(bool mark)
{
    return !mark;
}

bool NotMarked(double mark)
{
    return mark == 0.0;
}

// Takes a command's pointer argument and answers 20 (recorded) when it is
// null, so that no command dereferences a missing out argument.
#define TPS_REQUIRE_POINTER(pointer)                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if ((pointer) == nullptr)                                                                            \
            return ErrorString(20);                                                                          \
    } while (false)

void MarkTargetsNotSent(TSSettings& settings)
{
    settings.m_fs_target.m_offset = TPSDriver::TS_VALUE_NOT_SENT;
    settings.m_bs_target.m_offset = TPSDriver::TS_VALUE_NOT_SENT;
}

double WrapOnce(double angle)
{
    constexpr double kFullCircle = 2.0 * std::numbers::pi;
    if (angle >= kFullCircle)
        angle -= kFullCircle;
    if (angle < 0.0)
        angle += kFullCircle;
    return angle;
}
} // namespace

// The test for one setting: the capability, then the comparison of the
// current value with the sent one, and the sent mark.
#define TPS_SETTING_NEEDS_SENDING(field)                                                                     \
    (Differs(m_ts_settings.field, m_ts_sent.field) || NotMarked(m_ts_sent_marks.field))

TPSDriver::TPSDriver(const DoDynObjectInfo& info, IProtocol* protocol) : PositionDriver(info, protocol)
{
    ::Initialize(m_ts_settings);
    ::Initialize(m_ts_sent);
    MarkTargetsNotSent(m_ts_sent);
    ::Initialize(m_ts_defaults);
    m_ts_defaults.m_edm_mode = EDM_STANDARD;
    m_ts_defaults.m_edm_cutoff = 1;
    ::Initialize(m_ts_sent_marks);
    ::Initialize(m_ts_options);
    ::Initialize(m_last_raw_point.m_reading);
}

TPSDriver::~TPSDriver() = default;

String TPSDriver::GetType()
{
    return String(L"TPS");
}

bool TPSDriver::IsGPS()
{
    return false;
}

bool TPSDriver::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_SUPPORTS_EXTERNAL_RADIO:
    case CMD_MARK_FOLLOW_ME_TIMESTAMP:
    case CMD_GET_TS_OPTIONS:
    case CMD_SET_TS_SETTINGS:
    case CMD_GET_TS_SETTINGS_POINTER:
    case CMD_GET_TS_DEFAULTS:
    case CMD_SEND_TS_SETTINGS:
    case CMD_REFRESH_TS_SETTINGS:
    case CMD_GET_TS_MEASUREMENT:
    case CMD_GET_TS_ANGLE_READING:
        return true;
    case CMD_SET_HA_FINE_ADJUST:
    case CMD_ZERO_HA:
        // Both need the instrument to set its horizontal angle.
        return AcceptsCommand(CMD_SET_HA);
    case CMD_START_POSITION_STREAM:
    case CMD_START_ANGLE_STREAM:
    case CMD_GET_STREAM_STATE:
    case CMD_GET_SESSION_ID:
    case CMD_MOVE_LEFT:
    case CMD_MOVE_RIGHT:
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
    case CMD_SET_HA:
    case CMD_TURN_TO_ANGLE_ABS:
    case CMD_TURN_ANGLE_REL:
    case CMD_STOP_TURN:
    case CMD_TS_SET_FINE_ADJUST:
    case CMD_QUERY_FINE_ADJUST:
    case CMD_SET_EDM_MODE:
    case CMD_QUERY_EDM_MODE:
    case CMD_SET_LASER_POINTER:
    case CMD_QUERY_LASER_POINTER:
    case CMD_TOGGLE_LASER_PLUM:
    case CMD_QUERY_LASER_PLUM:
    case CMD_SET_TRACK_LIGHT:
    case CMD_QUERY_TRACK_LIGHT:
    case CMD_START_SEARCH:
    case CMD_STOP_SEARCH:
    case CMD_GET_SEARCH_WINDOW:
    case CMD_IS_TARGET_IN_VIEW:
    case CMD_GOTO_STANDBY:
    case CMD_GOTO_OPTICAL_STANDBY:
    case CMD_AUTO_FOCUS:
    case CMD_QUERY_TS_OPTIONS:
    case CMD_START_TRACKING:
    case CMD_STOP_TRACKING:
    case CMD_TS_SET_TARGET_TYPE:
    case CMD_TS_QUERY_TARGET_TYPE:
    case CMD_TS_SET_PRISM_OFFSET:
    case CMD_TS_QUERY_PRISM_OFFSET:
    case CMD_TS_SET_TARGET:
    case CMD_SET_RADIOBRIDGE_COMPORT_SPECTRA:
    case CMD_START_TILT_STREAM:
    case CMD_GET_LEVEL_STATUS:
    case CMD_SET_COMPENSATOR:
    case CMD_QUERY_COMPENSATOR:
    case CMD_SET_OPTICAL_COMMUNICATION:
    case CMD_GET_OPTICAL_COMMUNICATION:
        return false;
    default:
        if (type == CMD_AUTHENTICATE_TS)
            return false;
        return PositionDriver::AcceptsCommand(type);
    }
}

ErrorID TPSDriver::DoProcessCommand(CommandType type, const CommandArgument* list)
{
    CommandArgumentReader args(list);
    switch (type)
    {
    case CMD_GET_STREAM_STATE:
    {
        auto* out = args.Next<MessageType*>();
        TPS_REQUIRE_POINTER(out);
        *out = GetStreamState();
        return 0;
    }
    case CMD_INIT_TS_READ:
    case CMD_SEND_TS_SETTINGS:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SendSettings(report);
    }
    case CMD_SEND_STATION_SETUP:
    {
        const double first = args.Next<double>();
        const double second = args.Next<double>();
        const double third = args.Next<double>();
        const double fourth = args.Next<double>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SendStationSetupToTS(first, second, third, fourth, report);
    }
    case CMD_GET_STATION_SETUP:
    {
        auto* first = args.Next<double*>();
        auto* second = args.Next<double*>();
        auto* third = args.Next<double*>();
        auto* fourth = args.Next<double*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetStationSetupFromTS(first, second, third, fourth, report);
    }
    case CMD_MOVE_LEFT:
    case CMD_MOVE_RIGHT:
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        if (type == CMD_MOVE_LEFT)
            return MoveTSLeft(report);
        if (type == CMD_MOVE_RIGHT)
            return MoveTSRight(report);
        if (type == CMD_MOVE_UP)
            return MoveTSUp(report);
        return MoveTSDown(report);
    }
    case CMD_CHANGE_FACE:
    {
        const bool flag = args.Next<intptr_t>() > 0;
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return ChangeFace(flag, report);
    }
    case CMD_MARK_FOLLOW_ME_TIMESTAMP:
        m_follow_me_tick = static_cast<uint32_t>(Uclock());
        return 0;
    case CMD_SET_HA:
    {
        const double horizontal = args.Next<double>();
        CriticalSectionLocker lock(m_lock);
        return SetAngle(horizontal);
    }
    case CMD_SET_HA_FINE_ADJUST:
    {
        const double horizontal = args.Next<double>();
        auto* adjusted = args.Next<double*>();
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(adjusted);
        CriticalSectionLocker lock(m_lock);
        return SetAngleFineAdjust(horizontal, *adjusted, report);
    }
    case CMD_ZERO_HA:
    {
        CriticalSectionLocker lock(m_lock);
        return SetAngle(0.0);
    }
    case CMD_TURN_TO_ANGLE_ABS:
    case CMD_TURN_ANGLE_REL:
    {
        const double horizontal = args.Next<double>();
        const double vertical = args.Next<double>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        if (type == CMD_TURN_TO_ANGLE_ABS)
            return TurnToAngleAbsolute(horizontal, vertical, report);
        return TurnAngleRelative(horizontal, vertical, report);
    }
    case CMD_STOP_TURN:
    {
        CriticalSectionLocker lock(m_lock);
        return StopTurn(nullptr);
    }
    case CMD_LOCK_ON_TARGET:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return LockOnTarget(report);
    }
    case CMD_TS_SET_FINE_ADJUST:
    {
        const bool flag = args.Next<intptr_t>() > 0;
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return ToggleFineAdjust(flag, report);
    }
    case CMD_QUERY_FINE_ADJUST:
    {
        auto* out = args.Next<bool*>();
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(out);
        CriticalSectionLocker lock(m_lock);
        return QueryFineAdjust(*out, report);
    }
    case CMD_SET_EDM_MODE:
    {
        const auto mode = args.Next<EdmModes>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        m_ts_settings.m_edm_mode = mode;
        return SetEDMMode(mode, report);
    }
    case CMD_QUERY_EDM_MODE:
    {
        auto* out = args.Next<EdmModes*>();
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(out);
        CriticalSectionLocker lock(m_lock);
        return QueryEDMMode(*out, report);
    }
    case CMD_SET_LASER_POINTER:
    {
        const auto level = args.Next<LowMedHigh>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        m_ts_settings.m_laser_pointer = level;
        return SetLaserPointer(level, report);
    }
    case CMD_QUERY_LASER_POINTER:
    case CMD_QUERY_LASER_PLUM:
    {
        auto* out = args.Next<LowMedHigh*>();
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(out);
        CriticalSectionLocker lock(m_lock);
        if (type == CMD_QUERY_LASER_POINTER)
            return QueryLaserPointer(*out, report);
        return QueryLaserPlummet(*out, report);
    }
    case CMD_TOGGLE_LASER_PLUM:
    {
        const auto level = args.Next<LowMedHigh>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SetLaserPlummet(level, report);
    }
    case CMD_SET_TRACK_LIGHT:
    {
        const auto lights = args.Next<TrackLights>();
        const auto intensity = args.Next<LowMedHigh>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        m_ts_settings.m_tracklights = lights;
        m_ts_settings.m_egl_intensity = intensity;
        return SetGuideLights(lights, intensity, report);
    }
    case CMD_QUERY_TRACK_LIGHT:
    {
        auto* lights = args.Next<TrackLights*>();
        auto* intensity = args.Next<LowMedHigh*>();
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(lights);
        TPS_REQUIRE_POINTER(intensity);
        CriticalSectionLocker lock(m_lock);
        return QueryGuideLights(*lights, *intensity, report);
    }
    case CMD_START_SEARCH:
    {
        const auto method = args.Next<SearchMethod>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return StartSearch(method, report);
    }
    case CMD_STOP_SEARCH:
    {
        CriticalSectionLocker lock(m_lock);
        return StopSearch(nullptr);
    }
    case CMD_GET_SEARCH_WINDOW:
    {
        auto* first = args.Next<double*>();
        auto* second = args.Next<double*>();
        auto* third = args.Next<double*>();
        auto* fourth = args.Next<double*>();
        auto* flag = args.Next<bool*>();
        CriticalSectionLocker lock(m_lock);
        return GetSearchWindow(first, second, third, fourth, flag);
    }
    case CMD_IS_TARGET_IN_VIEW:
    {
        auto* out = args.Next<bool*>();
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(out);
        CriticalSectionLocker lock(m_lock);
        return IsTargetInView(*out, report);
    }
    case CMD_GOTO_STANDBY:
    case CMD_GOTO_OPTICAL_STANDBY:
    case CMD_AUTO_FOCUS:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        if (type == CMD_GOTO_STANDBY)
            return GotoStandby(report);
        if (type == CMD_GOTO_OPTICAL_STANDBY)
            return OpticalStandby(report);
        return AutoFocus(report);
    }
    case CMD_GET_TS_OPTIONS:
    {
        auto* out = args.Next<TSOptions*>();
        const bool query = args.Next<intptr_t>() > 0;
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(out);
        if (!query)
            return GetTSOptions(*out, false, report);
        CriticalSectionLocker lock(m_lock);
        return GetTSOptions(*out, true, report);
    }
    case CMD_QUERY_TS_OPTIONS:
    {
        auto* out = args.Next<TSOptions*>();
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(out);
        CriticalSectionLocker lock(m_lock);
        m_options_queried = false;
        return GetTSOptions(*out, true, report);
    }
    case CMD_SET_TS_SETTINGS:
        return SetTSSettings(args.Next<TSSettings*>());
    case CMD_GET_TS_SETTINGS_POINTER:
    {
        auto* out = args.Next<TSSettings**>();
        TPS_REQUIRE_POINTER(out);
        *out = &m_ts_settings;
        return 0;
    }
    case CMD_GET_TS_DEFAULTS:
        return GetTSDefaults(args.Next<TSSettings*>());
    case CMD_REFRESH_TS_SETTINGS:
        ::Initialize(m_ts_sent_marks);
        MarkTargetsNotSent(m_ts_sent);
        return 0;
    case CMD_GET_TS_MEASUREMENT:
    {
        const auto message_type = args.Next<MessageType>();
        auto** out = args.Next<SensorMessage**>();
        const auto timeout = args.Next<unsigned long>();
        auto* report = args.Next<StatusReport*>();
        const auto target_kind = args.Next<unsigned int>();
        TPS_REQUIRE_POINTER(out);
        CriticalSectionLocker lock(m_lock);
        return GetTSMeasurement(message_type, *out, timeout, report, target_kind);
    }
    case CMD_START_TRACKING:
    {
        const bool flag = args.Next<intptr_t>() > 0;
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return StartTracking(flag, report);
    }
    case CMD_STOP_TRACKING:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return StopTracking(report);
    }
    case CMD_TS_GET_IS_LOCKED:
    {
        auto* out = args.Next<bool*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return IsLocked(out, report);
    }
    case CMD_TS_SET_TARGET_TYPE:
    {
        const auto target_type = args.Next<TargetType>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return SetTargetType(target_type, report);
    }
    case CMD_TS_QUERY_TARGET_TYPE:
    {
        auto* out = args.Next<TargetType*>();
        auto* report = args.Next<StatusReport*>();
        return QueryTargetType(out, report);
    }
    case CMD_TS_SET_PRISM_OFFSET:
    {
        auto* target = args.Next<TSTargetInfo*>();
        auto* report = args.Next<StatusReport*>();
        if (target == nullptr)
            return ErrorString(21, L"target in TPSDriver::CMD_TS_SET_PRISM_OFFSET");
        CriticalSectionLocker lock(m_lock);
        // Targets of the same name may differ in their constant: the whole
        // target is compared, so an edited constant reaches the instrument.
        const TSTargetInfo sent(m_ts_sent.m_fs_target);
        if (!sent.IsExactMatch(*target) || NotMarked(m_ts_sent_marks.m_fs_target.m_offset))
            return SetPrismConstant(target->m_target, report);
        return 0;
    }
    case CMD_TS_QUERY_PRISM_OFFSET:
    {
        auto* target = args.Next<TSTargetInfo*>();
        auto* report = args.Next<StatusReport*>();
        if (target == nullptr)
            return ErrorString(21, L"target in TPSDriver::CMD_TS_QUERY_PRISM_OFFSET");
        CriticalSectionLocker lock(m_lock);
        return QueryPrismConstant(target->m_target, report);
    }
    case CMD_TS_SET_TARGET:
    {
        auto* target = args.Next<TSTargetInfo*>();
        auto* report = args.Next<StatusReport*>();
        if (target == nullptr)
            return ErrorString(21, L"target in TPSDriver::CMD_TS_SET_TARGET");
        CriticalSectionLocker lock(m_lock);
        return SetTarget(target->m_target, report);
    }
    case CMD_TS_COLLIMATION:
    {
        const auto step = args.Next<int32_t>();
        const CommandArgument out = args.Next<CommandArgument>();
        const auto kind = args.Next<TS_CollimationType>();
        auto* first = args.Next<double*>();
        auto* second = args.Next<double*>();
        CriticalSectionLocker lock(m_lock);
        switch (step)
        {
        case COLLIMATION_GET_RECORD:
            if (out == 0)
                return 20;
            *reinterpret_cast<void**>(out) = m_collimation;
            return 0;
        case COLLIMATION_START:
            return CollimationStart(kind);
        case COLLIMATION_FACE1_READ:
            return CollimationFace1Read(kind);
        case COLLIMATION_CHANGE_FACE:
            return CollimationChangeFace(kind);
        case COLLIMATION_FACE2_READ:
            return CollimationFace2Read(kind);
        case COLLIMATION_CURRENT_ERRORS:
            return CollimationCurrentErrors(kind, first, second);
        case COLLIMATION_CALCULATED_ERRORS:
            return CollimationCalculatedErrors(kind, first, second);
        case COLLIMATION_ACCEPT_NEW:
            return CollimationAcceptNew(kind);
        case COLLIMATION_CANCEL:
            return CollimationCancel(kind);
        case COLLIMATION_MIN_OPTICAL_READINGS:
            if (out == 0)
                return 20;
            *reinterpret_cast<int32_t*>(out) = GetCollimationMinimumOpticalReadings();
            return 0;
        default:
            // No such step: nothing is done.
            return ErrorString(35);
        }
    }
    case CMD_SET_RADIOBRIDGE_COMPORT_SPECTRA:
        return SetRadioBridgeComPort(args.Next<int>());
    case CMD_START_TILT_STREAM:
    {
        CriticalSectionLocker lock(m_lock);
        return StartStream(MSG_TYPE_TILT_STREAM, nullptr);
    }
    case CMD_SLANT_INST_HEIGHT_OFFSETS:
    {
        auto* first = args.Next<double*>();
        auto* second = args.Next<double*>();
        auto* report = args.Next<StatusReport*>();
        return GetSlantInstHtOffsets(first, second, report);
    }
    case CMD_GET_LEVEL_STATUS:
    {
        auto* first = args.Next<double*>();
        auto* second = args.Next<double*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetLevelStatus(first, second, report);
    }
    case CMD_SET_COMPENSATOR:
    {
        const auto option = args.Next<CompensatorOptions>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        m_ts_settings.m_compensator = option;
        return SetCompensator(option, report);
    }
    case CMD_QUERY_COMPENSATOR:
    {
        auto* out = args.Next<CompensatorOptions*>();
        auto* report = args.Next<StatusReport*>();
        TPS_REQUIRE_POINTER(out);
        CriticalSectionLocker lock(m_lock);
        return QueryCompensator(*out, report);
    }
    case CMD_SET_OPTICAL_COMMUNICATION:
        m_optical_communication = args.Next<intptr_t>() > 0;
        return 0;
    case CMD_GET_OPTICAL_COMMUNICATION:
    {
        auto* out = args.Next<uint8_t*>();
        TPS_REQUIRE_POINTER(out);
        *out = m_optical_communication ? 1 : 0;
        return 0;
    }
    default:
        return PositionDriver::DoProcessCommand(type, list);
    }
}

ErrorID TPSDriver::GetMessageW(MessageType type, SensorMessage*& message, unsigned long /*timeout*/,
                               StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    message = nullptr;
    if (type == MSG_TYPE_POSITION)
        return MeasurePosition(message, report);
    if (type == MSG_TYPE_ANGLES)
        return MeasureAngle(message, report);
    return ErrorString(39);
}

ErrorID TPSDriver::GetStreamMessage(SensorMessage*& message, unsigned long timeout,
                                    bool /*dont_wait_on_empty*/, MessageType type, StatusReport* report)
{
    return GetMessageW(type, message, timeout, report);
}

bool TPSDriver::SupportsExternalRadio(RadioType type)
{
    switch (static_cast<int32_t>(type))
    {
    case 0:  // internal radio
    case 1:  // cable or generic device
    case 3:  // Satel 3AS
    case 21: // Parani LR-BT
        return true;
    default:
        return false;
    }
}

ErrorID TPSDriver::UpdateNMEAWriter(NMEAData* data)
{
    if (!m_nmea_writer)
    {
        m_nmea_writer =
            std::unique_ptr<NMEAWriter, void (*)(NMEAWriter*)>(new NMEAWriter(), &NMEAWriter::Destroy);
    }
    const bool driver_logs = AcceptsCommand(CMD_LOG_NMEA_TO_DC_PORT);
    return m_nmea_writer->Update(m_nmea_port, &m_nmea_log, data, m_ts_settings.m_dc_nmea_output, 0,
                                 driver_logs, nullptr, nullptr, nullptr);
}

ErrorID TPSDriver::SetTSSettings(TSSettings* settings)
{
    if (settings == nullptr)
        return ErrorString(20);
    m_ts_settings = *settings;
    return 0;
}

ErrorID TPSDriver::GetTSDefaults(TSSettings* settings)
{
    if (settings == nullptr)
        return ErrorString(20);
    *settings = m_ts_defaults;
    return 0;
}

MessageType TPSDriver::GetStreamState()
{
    return m_stream_state;
}

ErrorID TPSDriver::QueryRuntimeTSOptions(StatusReport* /*report*/)
{
    return 0;
}

ErrorID TPSDriver::StartSearch(SearchMethod /*method*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::StopSearch(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::IsTargetInView(bool& /*in_view*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::StartTracking(bool /*flag*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::StopTracking(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::GotoStandby(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::AutoFocus(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::OpticalStandby(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::TurnToAngleAbsolute(double /*horizontal*/, double /*vertical*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::TurnAngleRelative(double horizontal, double vertical, StatusReport* report)
{
    SensorMessage* message = nullptr;
    const ErrorID measured = MeasureAngle(message, report);
    if (message != nullptr)
        message->Release();
    if (measured != 0)
        return measured;
    const double h = WrapOnce(m_last_raw_point.m_reading.m_horizontal_angle + horizontal);
    const double v = WrapOnce(m_last_raw_point.m_reading.m_vertical_angle + vertical);
    return TurnToAngleAbsolute(h, v, report);
}

ErrorID TPSDriver::StopTurn(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::MoveTSLeft(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::MoveTSRight(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::MoveTSDown(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::MoveTSUp(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::ChangeFace(bool /*flag*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetAngle(double /*horizontal*/)
{
    return 29;
}

ErrorID TPSDriver::SetAngleFineAdjust(double horizontal, double& /*adjusted*/, StatusReport* /*report*/)
{
    return SetAngle(horizontal);
}

ErrorID TPSDriver::MeasureAngle(SensorMessage*& /*message*/, StatusReport* /*report*/)
{
    return 29;
}

ErrorID TPSDriver::MeasurePosition(SensorMessage*& /*message*/, StatusReport* /*report*/)
{
    return 29;
}

ErrorID TPSDriver::PrepareAndMeasureAngle(SensorMessage*& message, unsigned int /*target_kind*/,
                                          StatusReport* report)
{
    return MeasureAngle(message, report);
}

ErrorID TPSDriver::PrepareAndMeasurePosition(SensorMessage*& message, unsigned int target_kind,
                                             StatusReport* report)
{
    if (AcceptsCommand(CMD_START_SEARCH))
    {
        int32_t method = 0;
        int32_t offered = 0;
        if (target_kind == 1)
        {
            method = m_ts_settings.m_fs_search_method;
            offered = m_ts_options.m_fs_search_methods;
        }
        else if (target_kind == 2)
        {
            method = m_ts_settings.m_bs_search_method;
            offered = m_ts_options.m_bs_search_methods;
        }
        if (offered != 0 && method != 0 && method != SEARCH_METHOD_NONE)
        {
            ShowStatusText(report, L"Searching...");
            // A failed search still leaves the measurement to try.
            ProcessCommand(CMD_START_SEARCH, static_cast<SearchMethod>(method), report);
        }
    }
    ShowStatusText(report, L"Reading");
    return MeasurePosition(message, report);
}

ErrorID TPSDriver::GetTSMeasurement(MessageType type, SensorMessage*& message, unsigned long /*timeout*/,
                                    StatusReport* report, unsigned int target_kind)
{
    CriticalSectionLocker lock(m_lock);
    message = nullptr;
    if (type == MSG_TYPE_POSITION)
        return PrepareAndMeasurePosition(message, target_kind, report);
    if (type == MSG_TYPE_ANGLES)
        return PrepareAndMeasureAngle(message, target_kind, report);
    return ErrorString(39);
}

ErrorID TPSDriver::ToggleFineAdjust(bool /*flag*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::QueryFineAdjust(bool& /*flag*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetEDMMode(EdmModes /*mode*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::QueryEDMMode(EdmModes& /*mode*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetTargetType(TargetType /*type*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetTarget(const TSTarget& target, StatusReport* report)
{
    if (AcceptsCommand(CMD_TS_SET_TARGET_TYPE))
    {
        if (ErrorID e = SetTargetType(target.m_type, report))
            return e;
    }
    if (AcceptsCommand(CMD_TS_SET_PRISM_OFFSET))
        return SetPrismConstant(target, report);
    return 0;
}

ErrorID TPSDriver::QueryTargetType(TargetType* /*type*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetPrismConstant(const TSTarget& /*target*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::QueryPrismConstant(TSTarget& /*target*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetGuideLights(TrackLights /*lights*/, LowMedHigh /*intensity*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::QueryGuideLights(TrackLights& /*lights*/, LowMedHigh& /*intensity*/,
                                    StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetLaserPointer(LowMedHigh /*level*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::QueryLaserPointer(LowMedHigh& /*level*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetLaserPlummet(LowMedHigh /*level*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::QueryLaserPlummet(LowMedHigh& /*level*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::GetLevelStatus(double* /*first*/, double* /*second*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SetCompensator(CompensatorOptions /*option*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::QueryCompensator(CompensatorOptions& /*option*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::GetSearchWindow(double* /*first*/, double* /*second*/, double* /*third*/,
                                   double* /*fourth*/, bool* /*flag*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::GetStationSetupFromTS(double* /*first*/, double* /*second*/, double* /*third*/,
                                         double* /*fourth*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::SendStationSetupToTS(double /*first*/, double /*second*/, double /*third*/,
                                        double /*fourth*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID TPSDriver::GetSlantInstHtOffsets(double* /*first*/, double* /*second*/, StatusReport* /*report*/)
{
    return 29;
}

ErrorID TPSDriver::IsLocked(bool* /*locked*/, StatusReport* /*report*/)
{
    return 29;
}

ErrorID TPSDriver::LockOnTarget(StatusReport* /*report*/)
{
    return 29;
}

// The capabilities in m_ts_options that decide whether a setting can be sent
// at all. The yes/no capabilities that the options record does not carry
// (weak signal, reflectorless distances, wait time, standard deviation,
// lock on the fly, lost-lock behaviour, humidity and the automation flag)
// count as not offered: a driver whose instrument takes them overrides the
// test.

bool TPSDriver::NeedToSend_PrismOffset() const
{
    if (m_ts_options.m_prism_ids == 0)
        return false;
    return Differs(m_ts_settings.m_fs_target.m_offset, m_ts_sent.m_fs_target.m_offset) ||
           Differs(m_ts_settings.m_fs_target.m_id, m_ts_sent.m_fs_target.m_id) ||
           NotMarked(m_ts_sent_marks.m_fs_target.m_offset);
}

bool TPSDriver::NeedToSend_Compensator() const
{
    return m_ts_options.m_compensators != 0 && TPS_SETTING_NEEDS_SENDING(m_compensator);
}

bool TPSDriver::NeedToSend_VertObsMode() const
{
    return TPS_SETTING_NEEDS_SENDING(m_vert_obs_mode);
}

bool TPSDriver::NeedToSend_Tracklights() const
{
    return m_ts_options.m_tracklights != 0 && TPS_SETTING_NEEDS_SENDING(m_tracklights);
}

bool TPSDriver::NeedToSend_TargetType() const
{
    return m_ts_options.m_target_types != 0 && TPS_SETTING_NEEDS_SENDING(m_fs_target.m_type);
}

bool TPSDriver::NeedToSend_TrackSpeed() const
{
    return m_ts_options.m_track_speeds != 0 && TPS_SETTING_NEEDS_SENDING(m_track_speed);
}

bool TPSDriver::NeedToSend_WaitTime() const
{
    return false;
}

bool TPSDriver::NeedToSend_StandardDeviation() const
{
    return false;
}

bool TPSDriver::NeedToSend_SearchRange() const
{
    // One flag of the options record stands for both the horizontal and
    // the vertical search range.
    const bool window =
        m_ts_options.m_search_limits && (TPS_SETTING_NEEDS_SENDING(m_search_horizontal_range) ||
                                         TPS_SETTING_NEEDS_SENDING(m_search_vertical_range));
    const bool range = m_ts_options.m_search_ranges != 0 && TPS_SETTING_NEEDS_SENDING(m_search_range);
    return window || range;
}

bool TPSDriver::NeedToSend_SearchPattern() const
{
    return m_ts_options.m_search_patterns != 0 && TPS_SETTING_NEEDS_SENDING(m_search_pattern);
}

bool TPSDriver::NeedToSend_EDMMode() const
{
    return m_ts_options.m_edm_modes != 0 && TPS_SETTING_NEEDS_SENDING(m_edm_mode);
}

bool TPSDriver::NeedToSend_EDMCutoff() const
{
    return m_ts_options.m_edm_cutoffs != 0 && TPS_SETTING_NEEDS_SENDING(m_edm_cutoff);
}

bool TPSDriver::NeedToSend_AllowWeakSignal() const
{
    return false;
}

bool TPSDriver::NeedToSend_RLMinMaxDistance() const
{
    return false;
}

bool TPSDriver::NeedToSend_AutoPowerOff() const
{
    return m_ts_options.m_auto_power_offs != 0 && TPS_SETTING_NEEDS_SENDING(m_auto_power_off);
}

bool TPSDriver::NeedToSend_EGLIntensity() const
{
    return m_ts_options.m_egl_intensities != 0 && TPS_SETTING_NEEDS_SENDING(m_egl_intensity);
}

bool TPSDriver::NeedToSend_SearchMethod() const
{
    if (m_ts_options.m_fs_search_methods == 0 && m_ts_options.m_bs_search_methods == 0)
        return false;
    return TPS_SETTING_NEEDS_SENDING(m_fs_search_method);
}

bool TPSDriver::NeedToSend_RCUnit() const
{
    return m_ts_options.m_remote_control && TPS_SETTING_NEEDS_SENDING(m_use_rc_unit_ckbx);
}

bool TPSDriver::NeedToSend_AutomationMode() const
{
    return m_ts_options.m_automation_modes != 0 && TPS_SETTING_NEEDS_SENDING(m_auto_tracking_mode);
}

bool TPSDriver::NeedToSend_Temperature() const
{
    return m_ts_options.m_temperature_sensor && TPS_SETTING_NEEDS_SENDING(m_temperature);
}

bool TPSDriver::NeedToSend_Pressure() const
{
    return m_ts_options.m_pressure_sensor && TPS_SETTING_NEEDS_SENDING(m_pressure);
}

bool TPSDriver::NeedToSend_Humidity() const
{
    return false;
}

bool TPSDriver::NeedToSend_LaserPointer() const
{
    return m_ts_options.m_laser_pointers != 0 && TPS_SETTING_NEEDS_SENDING(m_laser_pointer);
}

bool TPSDriver::NeedToSend_DistUnits() const
{
    return TPS_SETTING_NEEDS_SENDING(m_dist_units);
}

bool TPSDriver::NeedToSend_AngleUnits() const
{
    return TPS_SETTING_NEEDS_SENDING(m_angle_units);
}

bool TPSDriver::NeedToSend_CurvRefrac() const
{
    return TPS_SETTING_NEEDS_SENDING(m_curv_refrac);
}

bool TPSDriver::NeedToSend_WorkArea() const
{
    return TPS_SETTING_NEEDS_SENDING(m_search_left_limit) ||
           TPS_SETTING_NEEDS_SENDING(m_search_right_limit) || TPS_SETTING_NEEDS_SENDING(m_search_top_limit) ||
           TPS_SETTING_NEEDS_SENDING(m_search_bottom_limit) ||
           TPS_SETTING_NEEDS_SENDING(m_search_max_range) || TPS_SETTING_NEEDS_SENDING(m_search_min_range);
}

bool TPSDriver::NeedToSend_TempUnits() const
{
    return m_ts_options.m_temperature_units != 0 && TPS_SETTING_NEEDS_SENDING(m_temperature_units);
}

bool TPSDriver::NeedToSend_PressureUnits() const
{
    return m_ts_options.m_pressure_units != 0 && TPS_SETTING_NEEDS_SENDING(m_pressure_units);
}

bool TPSDriver::NeedToSend_LockOnFly() const
{
    return false;
}

bool TPSDriver::NeedToSend_LostLockBehavior() const
{
    return false;
}

bool TPSDriver::NeedToSend_ReticleIllum() const
{
    return m_ts_options.m_reticle_illums != 0 && TPS_SETTING_NEEDS_SENDING(m_reticle_illum);
}

bool TPSDriver::NeedToSend_AtmosCorr() const
{
    return m_ts_options.m_atmosphere_corrections != 0 && TPS_SETTING_NEEDS_SENDING(m_atmosphere_correct);
}

int TPSDriver::GetCollimationMinimumOpticalReadings()
{
    return m_min_optical_readings;
}

ErrorID TPSDriver::CollimationStart(TS_CollimationType /*type*/)
{
    return 29;
}

ErrorID TPSDriver::CollimationFace1Read(TS_CollimationType /*type*/)
{
    return 29;
}

ErrorID TPSDriver::CollimationChangeFace(TS_CollimationType /*type*/)
{
    return 29;
}

ErrorID TPSDriver::CollimationFace2Read(TS_CollimationType /*type*/)
{
    return 29;
}

ErrorID TPSDriver::CollimationCurrentErrors(TS_CollimationType /*type*/, double* /*first*/,
                                            double* /*second*/)
{
    return 29;
}

ErrorID TPSDriver::CollimationCalculatedErrors(TS_CollimationType /*type*/, double* /*first*/,
                                               double* /*second*/)
{
    return 29;
}

ErrorID TPSDriver::CollimationAcceptNew(TS_CollimationType /*type*/)
{
    return 29;
}

ErrorID TPSDriver::CollimationCancel(TS_CollimationType /*type*/)
{
    return 29;
}

ErrorID TPSDriver::SetRadioBridgeComPort(int /*port*/)
{
    return 29;
}

ErrorID TPSDriver::GetTSOptions(TSOptions& options, bool query, StatusReport* report)
{
    ErrorID result = 0;
    if (query && !m_options_queried)
    {
        result = QueryRuntimeTSOptions(report);
        m_options_queried = true;
    }
    options = m_ts_options;
    return result;
}
