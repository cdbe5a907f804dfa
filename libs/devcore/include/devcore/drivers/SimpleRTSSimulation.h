#pragma once
// A robotic total station without an instrument: it measures from a station
// to a prism that walks, turns, steps and pauses under the simulation
// commands of the same PositionSimulation engine as the simulated GNSS
// receiver. Every reading is the horizontal angle (the azimuth from the
// station to the prism), a zenith angle of 90 degrees and the distance.
// Tracking states are simulated: while not tracking, a position message
// carries angles only.
//
// The engine belongs to the creator; the driver creates it when the pointer
// is null, never restarts one that exists (a new driver continues the
// prism's track) and never deletes it. Positions and angles are paced at
// 200 ms.

#include <cstdint>
#include <devcore/drivers/PositionSimulation.h>
#include <devcore/drivers/TPSDriver.h>

class SimpleRTSSimulation : public TPSDriver
{
public:
    // The word of the raw point's instrument state that carries the tracking
    // status of the measurement.
    static constexpr int TRACKING_STATUS_WORD = 0;

    SimpleRTSSimulation(const DoDynObjectInfo& info, IProtocol* protocol, PositionSimulation*& simulation);
    ~SimpleRTSSimulation() override;

    String GetType() override;
    ErrorID EstablishLink(StatusReport* report) override;
    ErrorID Ping(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;
    IPort* GetPort() override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    ErrorID StopStream(MessageType type, StatusReport* report) override;
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long timeout, bool dont_wait_on_empty,
                             MessageType type, StatusReport* report) override;
    // One message of the kind; the stream flags are left as they were.
    ErrorID GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                        StatusReport* report) override;
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID Reset(StatusReport* report) override;
    ErrorID SetBaud(unsigned long baud) override;
    ErrorID StartSearch(SearchMethod method, StatusReport* report) override;
    ErrorID StopSearch(StatusReport* report) override;
    ErrorID StartTracking(bool flag, StatusReport* report) override;
    ErrorID StopTracking(StatusReport* report) override;
    ErrorID GotoStandby(StatusReport* report) override;
    ErrorID TurnToAngleAbsolute(double horizontal, double vertical, StatusReport* report) override;
    ErrorID TurnAngleRelative(double horizontal, double vertical, StatusReport* report) override;

    // Operations that this driver adds, in slot order.
    virtual ErrorID SetSimulationSettings(double lat, double lon, double hgt, PositionSimulationSource source,
                                          wchar_t* file);
    virtual ErrorID GetSimulationSettings(double* lat, double* lon, double* hgt,
                                          PositionSimulationSource* source, wchar_t* file,
                                          unsigned int file_chars);
    // Measures the prism into m_last_raw_point.
    virtual ErrorID GetPosition();

    uint32_t m_last_position_tick = 0;
    uint32_t m_last_angle_tick = 0;
    bool m_position_stream = false;
    bool m_angle_stream = false;
    PositionSimulation*& m_reading_simulation;
};
