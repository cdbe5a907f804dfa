#pragma once
// A stand-alone simulated total station that needs nothing: each reading
// gives the horizontal angle c + 2.0, the zenith angle c + 1.5 (radians) and
// the slope distance c + 100.0 (metres) of one counter c that every reading
// of every TPSSimulation advances by 0.001.

#include <basekit/Point.h>
#include <cstdint>
#include <devcore/drivers/TPSDriver.h>

class TPSSimulation : public TPSDriver
{
public:
    TPSSimulation(const DoDynObjectInfo& info, IProtocol* protocol);

    String GetType() override;
    // Releases the connection given and keeps none.
    ErrorID Assign(IConnection*& connection) override;
    ErrorID EstablishLink(StatusReport* report) override;
    ErrorID Ping(StatusReport* report) override;
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID SetBaud(unsigned long baud) override;
    ErrorID Reset(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    // Every command is taken and nothing happens.
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    ErrorID StopStream(MessageType type, StatusReport* report) override;
    // Turns the stream on for good and reads one message.
    ErrorID GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                        StatusReport* report) override;
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long timeout, bool dont_wait_on_empty,
                             MessageType type, StatusReport* report) override;

    Point m_base_point;
    Point m_offset_point;
    double m_scale = 1.0;
    double m_second_scale = 0.0;
    bool m_first_flag = false;
    double m_heading_reference = 0.0;
    bool m_second_flag = false;
    bool m_third_flag = false;
    double m_spare_value = 0.0;
    bool m_fourth_flag = false;
    double m_roll = 0.0;    // radians
    double m_pitch = 0.0;   // radians
    double m_heading = 0.0; // radians
    Point m_antenna_offset;
    Point m_spare_point;
    Point m_antenna_point;
    int32_t m_spare_word = 0;
    bool m_streaming = false;

protected:
    // The next counter reading into m_last_raw_point.
    virtual ErrorID GetPosition();
    // The antenna's position: the base point, turned by roll, pitch and
    // heading onto the antenna offset.
    virtual ErrorID CalculateAntennaPosition();
    virtual ErrorID CalculateManualPosition();
};
