#pragma once
// The common base of every total-station, robotic total-station, level and
// laser driver.
//
// It adds to PositionDriver what all total stations share: the total-station
// settings with the driver's defaults and a record of what the instrument has
// already accepted (from which the NeedToSend_ tests tell a concrete driver's
// SendSettings what it must still transmit), the instrument capabilities that
// the concrete driver fills at run time, and the total-station command set,
// which DoProcessCommand turns into calls of the virtual operations below.
//
// The base talks to no instrument itself: every instrument operation answers
// 29 (not supported), recorded on the calling thread's error stack unless a
// comment says otherwise, and the concrete drivers override what their
// instrument offers. It never blocks except where an override blocks.
//
// Settings bookkeeping: after the instrument accepted a setting, a concrete
// driver stores the sent value in m_ts_sent and sets the matching field of
// m_ts_sent_marks to 1 (a double field to any value other than 0.0).
// CMD_REFRESH_TS_SETTINGS forgets all of it, so that everything the
// instrument supports is sent again (after a reconnection or power cycle).

#include <atomic>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>
#include <devcore/MessageType.h>
#include <devcore/RawPoint.h>
#include <devcore/TSOptionTexts.h>
#include <devcore/TSOptions.h>
#include <devcore/TSSettings.h>
#include <devcore/TSTarget.h>
#include <devcore/drivers/PositionDriver.h>

class SensorMessage;

// Option values passed through to the instruments as bit values; their texts
// are the option-text lists (GetSearchMethodStringMap, GetTrackLightsStringMap,
// GetCompensatorOptionsStringMap).
enum SearchMethod : int32_t;
enum TrackLights : int32_t;
enum CompensatorOptions : int32_t;
// The kind of a collimation: 1, 2 and 4 are the kinds, 5 none.
enum TS_CollimationType : int32_t;

class TPSDriver : public PositionDriver
{
public:
    // The value that marks a setting never sent (a prism constant no target
    // has), so that the first comparison always differs.
    static constexpr double TS_VALUE_NOT_SENT = 98765432.1;

    TPSDriver(const DoDynObjectInfo& info, IProtocol* protocol);
    ~TPSDriver() override;

    // IDriver and IPositionDriver
    String GetType() override;
    bool IsGPS() override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;
    // Under the driver lock: MSG_TYPE_POSITION measures a position,
    // MSG_TYPE_ANGLES angles; any other type is 39. The time-out is not used.
    ErrorID GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                        StatusReport* report) override;
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long timeout, bool dont_wait_on_empty,
                             MessageType type, StatusReport* report) override;

    // PositionDriver
    // Internal radio, cable or generic device, Satel 3AS and Parani LR-BT.
    bool SupportsExternalRadio(RadioType type) override;
    // Builds the NMEA output of a total station from the data alone (no
    // reading, no satellites) at the rates of m_ts_settings.
    ErrorID UpdateNMEAWriter(NMEAData* data) override;

    // Operations that this base adds, in slot order.

    // Copies the settings (20 for null); sends nothing.
    virtual ErrorID SetTSSettings(TSSettings* settings);
    // Copies the driver's defaults out (20 for null).
    virtual ErrorID GetTSDefaults(TSSettings* settings);
    virtual MessageType GetStreamState();
    // Asks the instrument what it offers and fills m_ts_options; the base
    // changes nothing (0).
    virtual ErrorID QueryRuntimeTSOptions(StatusReport* report);
    virtual ErrorID StartSearch(SearchMethod method, StatusReport* report);
    virtual ErrorID StopSearch(StatusReport* report);
    virtual ErrorID IsTargetInView(bool& in_view, StatusReport* report);
    virtual ErrorID StartTracking(bool flag, StatusReport* report);
    virtual ErrorID StopTracking(StatusReport* report);
    virtual ErrorID GotoStandby(StatusReport* report);
    virtual ErrorID AutoFocus(StatusReport* report);
    virtual ErrorID OpticalStandby(StatusReport* report);
    virtual ErrorID TurnToAngleAbsolute(double horizontal, double vertical, StatusReport* report);
    // Reads the angles, adds the steps (wrapped once into [0, 2 pi)) and
    // turns there; a failed reading is returned without turning.
    virtual ErrorID TurnAngleRelative(double horizontal, double vertical, StatusReport* report);
    virtual ErrorID StopTurn(StatusReport* report);
    virtual ErrorID MoveTSLeft(StatusReport* report);
    virtual ErrorID MoveTSRight(StatusReport* report);
    virtual ErrorID MoveTSDown(StatusReport* report);
    virtual ErrorID MoveTSUp(StatusReport* report);
    virtual ErrorID ChangeFace(bool flag, StatusReport* report);
    // 29, not recorded.
    virtual ErrorID SetAngle(double horizontal);
    // SetAngle's result; adjusted is left unchanged.
    virtual ErrorID SetAngleFineAdjust(double horizontal, double& adjusted, StatusReport* report);
    // 29, not recorded; the new message is the caller's.
    virtual ErrorID MeasureAngle(SensorMessage*& message, StatusReport* report);
    // 29, not recorded; the new message is the caller's.
    virtual ErrorID MeasurePosition(SensorMessage*& message, StatusReport* report);
    // MeasureAngle.
    virtual ErrorID PrepareAndMeasureAngle(SensorMessage*& message, unsigned int target_kind,
                                           StatusReport* report);
    // Searches for the target of the kind (1 foresight, 2 backsight) when
    // the instrument can and the settings ask for it, then measures; a
    // failed search is ignored.
    virtual ErrorID PrepareAndMeasurePosition(SensorMessage*& message, unsigned int target_kind,
                                              StatusReport* report);
    // Under the driver lock: a position or angles after their preparation;
    // any other type is 39.
    virtual ErrorID GetTSMeasurement(MessageType type, SensorMessage*& message, unsigned long timeout,
                                     StatusReport* report, unsigned int target_kind);
    virtual ErrorID ToggleFineAdjust(bool flag, StatusReport* report);
    virtual ErrorID QueryFineAdjust(bool& flag, StatusReport* report);
    virtual ErrorID SetEDMMode(EdmModes mode, StatusReport* report);
    virtual ErrorID QueryEDMMode(EdmModes& mode, StatusReport* report);
    virtual ErrorID SetTargetType(TargetType type, StatusReport* report);
    // The target type, then the prism constant, each when the driver
    // accepts its command.
    virtual ErrorID SetTarget(const TSTarget& target, StatusReport* report);
    virtual ErrorID QueryTargetType(TargetType* type, StatusReport* report);
    virtual ErrorID SetPrismConstant(const TSTarget& target, StatusReport* report);
    virtual ErrorID QueryPrismConstant(TSTarget& target, StatusReport* report);
    virtual ErrorID SetGuideLights(TrackLights lights, LowMedHigh intensity, StatusReport* report);
    virtual ErrorID QueryGuideLights(TrackLights& lights, LowMedHigh& intensity, StatusReport* report);
    virtual ErrorID SetLaserPointer(LowMedHigh level, StatusReport* report);
    virtual ErrorID QueryLaserPointer(LowMedHigh& level, StatusReport* report);
    virtual ErrorID SetLaserPlummet(LowMedHigh level, StatusReport* report);
    virtual ErrorID QueryLaserPlummet(LowMedHigh& level, StatusReport* report);
    virtual ErrorID GetLevelStatus(double* first, double* second, StatusReport* report);
    virtual ErrorID SetCompensator(CompensatorOptions option, StatusReport* report);
    virtual ErrorID QueryCompensator(CompensatorOptions& option, StatusReport* report);
    virtual ErrorID GetSearchWindow(double* first, double* second, double* third, double* fourth, bool* flag);
    virtual ErrorID GetStationSetupFromTS(double* first, double* second, double* third, double* fourth,
                                          StatusReport* report);
    virtual ErrorID SendStationSetupToTS(double first, double second, double third, double fourth,
                                         StatusReport* report);
    // 29, not recorded.
    virtual ErrorID GetSlantInstHtOffsets(double* first, double* second, StatusReport* report);
    // 29, not recorded.
    virtual ErrorID IsLocked(bool* locked, StatusReport* report);
    // 29, not recorded.
    virtual ErrorID LockOnTarget(StatusReport* report);

    // Whether the instrument offers the setting and may not yet hold its
    // current value: never when the capability in m_ts_options is zero;
    // otherwise when the setting differs from what was last sent or was
    // never sent since the last refresh.
    virtual bool NeedToSend_PrismOffset() const;
    virtual bool NeedToSend_Compensator() const;
    virtual bool NeedToSend_VertObsMode() const;
    virtual bool NeedToSend_Tracklights() const;
    virtual bool NeedToSend_TargetType() const;
    virtual bool NeedToSend_TrackSpeed() const;
    virtual bool NeedToSend_WaitTime() const;
    virtual bool NeedToSend_StandardDeviation() const;
    virtual bool NeedToSend_SearchRange() const;
    virtual bool NeedToSend_SearchPattern() const;
    virtual bool NeedToSend_EDMMode() const;
    virtual bool NeedToSend_EDMCutoff() const;
    virtual bool NeedToSend_AllowWeakSignal() const;
    virtual bool NeedToSend_RLMinMaxDistance() const;
    virtual bool NeedToSend_AutoPowerOff() const;
    virtual bool NeedToSend_EGLIntensity() const;
    virtual bool NeedToSend_SearchMethod() const;
    virtual bool NeedToSend_RCUnit() const;
    virtual bool NeedToSend_AutomationMode() const;
    virtual bool NeedToSend_Temperature() const;
    virtual bool NeedToSend_Pressure() const;
    virtual bool NeedToSend_Humidity() const;
    virtual bool NeedToSend_LaserPointer() const;
    virtual bool NeedToSend_DistUnits() const;
    virtual bool NeedToSend_AngleUnits() const;
    virtual bool NeedToSend_CurvRefrac() const;
    virtual bool NeedToSend_WorkArea() const;
    virtual bool NeedToSend_TempUnits() const;
    virtual bool NeedToSend_PressureUnits() const;
    virtual bool NeedToSend_LockOnFly() const;
    virtual bool NeedToSend_LostLockBehavior() const;
    virtual bool NeedToSend_ReticleIllum() const;
    virtual bool NeedToSend_AtmosCorr() const;

    virtual int GetCollimationMinimumOpticalReadings();
    // The collimation steps; the base answers 29, not recorded.
    virtual ErrorID CollimationStart(TS_CollimationType type);
    virtual ErrorID CollimationFace1Read(TS_CollimationType type);
    virtual ErrorID CollimationChangeFace(TS_CollimationType type);
    virtual ErrorID CollimationFace2Read(TS_CollimationType type);
    virtual ErrorID CollimationCurrentErrors(TS_CollimationType type, double* first, double* second);
    virtual ErrorID CollimationCalculatedErrors(TS_CollimationType type, double* first, double* second);
    virtual ErrorID CollimationAcceptNew(TS_CollimationType type);
    virtual ErrorID CollimationCancel(TS_CollimationType type);
    // 29, not recorded.
    virtual ErrorID SetRadioBridgeComPort(int port);

    // Asks the instrument once (when query is set and it was not asked
    // yet; a failed query counts as asked), then copies the capabilities
    // out. The query's result, or 0 when none ran.
    ErrorID GetTSOptions(TSOptions& options, bool query, StatusReport* report);

public:
    // The driver's total-station state, read and written by the derived
    // drivers.
    TSSettings m_ts_settings;
    TSSettings m_ts_sent;
    TSSettings m_ts_defaults;
    TSSettings m_ts_sent_marks;
    // The concrete driver's collimation record, handed out by
    // CMD_TS_COLLIMATION.
    void* m_collimation = nullptr;
    int32_t m_min_optical_readings = 0;
    std::atomic<uint32_t> m_follow_me_tick{0};
    TSOptions m_ts_options;
    // The last observation; concrete drivers refresh its angles on every
    // angle measurement.
    TPSRawPoint m_last_raw_point;
    std::atomic<bool> m_optical_communication{false};
    std::atomic<MessageType> m_stream_state{static_cast<MessageType>(0)};
    std::atomic<TSTrackingStatus> m_tracking_status{TS_TRACKING_STANDBY};
    std::atomic<TSTrackingStatus> m_saved_tracking_status{TS_TRACKING_STANDBY};
};
