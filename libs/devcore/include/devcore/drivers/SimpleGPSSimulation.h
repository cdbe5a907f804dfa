#pragma once
// A GNSS receiver without a receiver: positions from a PositionSimulation
// engine, a fixed sky of satellites, a solution type that can be stepped
// through, corrections that are taken and a base position that is learned,
// and a log file on the data collector, so that every GNSS screen works on a
// desk.
//
// The engine belongs to the creator, who passes its pointer by reference;
// the driver creates the engine when the pointer is null and never deletes
// it, so the simulated track survives a new driver. Positions are paced at
// the position rate of the settings, satellites every 2000 ms.

#include <cstdint>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/drivers/PositionSimulation.h>

class SimpleGPSSimulation : public GPSDriver
{
public:
    SimpleGPSSimulation(const DoDynObjectInfo& info, IProtocol* protocol, PositionSimulation*& simulation);
    ~SimpleGPSSimulation() override;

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
    // One message of the kind; the streams are left as they were.
    ErrorID GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                        StatusReport* report) override;
    ErrorID GetHeartbeat(StatusReport* report) override;
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID Reset(StatusReport* report) override;
    ErrorID SetBaud(unsigned long baud) override;
    ErrorID GetModelInfo(StatusReport* report) override;

    ErrorID SendRTKToRover(const unsigned char* data, unsigned int length) override;
    ErrorID GetBasePositionFromRover(double* latitude, double* longitude, TypedElevation* elevation, char* id,
                                     StatusReport* report) override;
    ErrorID GetAntennaList(std::list<GPSAntennaInfo>& list) override;
    ErrorID SetAsRover(StatusReport* report) override;
    ErrorID DeleteLogFile(const char* name, StatusReport* report) override;
    ErrorID GetLogStatus(long& free_space, long& total_space, bool& logging, bool& card,
                         StatusReport* report) override;
    ErrorID GetLogFiles(FileEntryList& list, StatusReport* report) override;
    ErrorID OpenLogFile(const char* name, GPSAntennaHeight* antenna, bool append,
                        StatusReport* report) override;
    ErrorID CloseLogFile(StatusReport* report) override;
    ErrorID StartLogTag(StatusReport* report) override;
    ErrorID EndLogTag(StatusReport* report) override;
    // The base position once learned stays.
    void ClearCachedBaseInfo() override;

    // Operations that this driver adds, in slot order.
    virtual ErrorID SetSimulationSettings(double lat, double lon, double hgt, PositionSimulationSource source,
                                          wchar_t* file);
    virtual ErrorID GetSimulationSettings(double* lat, double* lon, double* hgt,
                                          PositionSimulationSource* source, wchar_t* file,
                                          unsigned int file_chars);
    // The fixed sky: ten GPS satellites, six GLONASS and two SBAS satellites
    // when those systems are on, and one more that is not used.
    virtual void LoadSatList();
    // The engine's next reading into the cached reading.
    virtual ErrorID GetPosition();

    uint32_t m_last_position_tick = 0;
    uint32_t m_last_satellite_tick = 0;
    // 0 until correction bytes arrive.
    uint32_t m_last_corrections_tick = 0;
    bool m_position_stream = false;
    bool m_satellite_stream = false;
    // 0 none, 1 autonomous, 2 DGPS, 3 RTK float, 4 RTK fixed.
    int32_t m_solution_type = 4;
    PositionSimulation*& m_reading_simulation;

private:
    // Fills the base members from the engine's saved start.
    void BaseFromStart(ElevationType type);
    void CopyBaseToReading();
};
