#pragma once
// Driver of the Satlab and HiTarget receivers that speak the "HSET"/"HLOG"
// text protocol, on the NMEA dispatch driver.
//
// The receiver reports its solution in "GNPOS", satellites in "HITGSV" and
// "BESTSATSA", dilutions in "PSRDOP2A", the reference station in
// "REFSTATIONINFOA", positions also in "BESTPOSA", and the pole's tilt in
// "IMU" lines; standard NMEA goes to the base. Every log's check digits are
// verified and its field count checked before it is read: a damaged or
// truncated log is dropped, never turned into a position at 0, 0. Commands
// wait for their "<SET"/"<LOG" answer ("ERR>" gives 294); a query's reply
// carries blank-separated fields.

#include <basekit/String.h>
#include <devcore/GPSOptionTexts.h>
#include <gps/dispatch/NMEADispatchDriver.h>

namespace SatlabGPS
{
class SatlabGPSDriver : public NMEADGPSDispatchDriver
{
public:
    explicit SatlabGPSDriver(const DoDynObjectInfo& info);
    ~SatlabGPSDriver() override;

    ErrorID EstablishLink(StatusReport* report) override;
    ErrorID Ping(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    using NMEADispatchDriver::StopStream;
    ErrorID GetBatteryStatus(BatteryStatus* status, StatusReport* report) override;
    ErrorID GetCachedBatteryStatus(BatteryStatus* status) override;
    ErrorID GetHeartbeat(StatusReport* report) override;
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID GetInstrumentInfo(char* out, int size, StatusReport* report) override;
    ErrorID SetBaud(unsigned long baud) override;
    ErrorID GetModelInfo(StatusReport* report) override;
    ErrorID PingBattery() override;
    ErrorID CalibrateTiltZero(StatusReport* report) override;
    ErrorID CalibrateCompassAuto(StatusReport* report) override;
    ErrorID CalibrateCompassAlignment(StatusReport* report) override;
    ErrorID CalibrateTiltInitialize(double* x, double* y, StatusReport* report) override;
    bool ParseMessage(const ParsedMessage& message) override;
    ErrorID SendSettings(StatusReport* report) override;
    ErrorID SetAsBase(StatusReport* report) override;
    ErrorID SetAsRover(StatusReport* report) override;
    ErrorID CloseLogFile(StatusReport* report) override;
    ErrorID SetBasePosition(double latitude, double longitude, double height, StatusReport* report) override;
    ErrorID OpenLogFile(const char* name, GPSAntennaHeight* antenna, bool append,
                        StatusReport* report) override;
    ErrorID SelectRadio(RadioType type, InternalRadio radio, StatusReport* report) override;
    ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio) override;
    ErrorID SendProcessedRTKToRover(const unsigned char* data, unsigned int length) override;
    ErrorID Reset(StatusReport* report) override;
    ErrorID ResetFactoryDefaults(StatusReport* report) override;
    ErrorID StartNMEA(PortNames port, BaudRate baud, NMEAOutputRate* rates, StatusReport* report) override;

    virtual ErrorID SetElevationMask(double mask, StatusReport* report);
    virtual ErrorID SetConstellations(StatusReport* report);
    virtual ErrorID SetRoverMode(StatusReport* report);

    virtual ErrorID StartNmeaMessage(NMEAMessage sentence, double interval, String& port,
                                     StatusReport* report);
    virtual ErrorID StartMessage(const BinaryBuffer& name, double interval, String port,
                                 StatusReport* report);
    virtual ErrorID StartNovatelMessage(const BinaryBuffer& name, double interval, String port,
                                        StatusReport* report);
    virtual ErrorID StopNmeaMessage(NMEAMessage sentence, String port, StatusReport* report);
    virtual ErrorID StopMessage(const BinaryBuffer& name, String port, unsigned long timeout,
                                StatusReport* report);
    virtual ErrorID StopStream(MessageType type, unsigned long timeout, StatusReport* report);
    virtual ErrorID GetRadioType(String& type, StatusReport* report);
    virtual String GetSerialNumber();
    virtual ErrorID GetReceiverMode(String& mode, StatusReport* report);
    virtual ErrorID SendHiTargetCommand(const char* command, const unsigned char* data, unsigned int length,
                                        StatusReport* report);
    virtual ErrorID KickstartDriver(StatusReport* report);
    virtual ErrorID StartTiltStream(StatusReport* report);
    virtual ErrorID StartTiltCalibrationStream(StatusReport* report);
    virtual bool ParseTilt(const char* text);
    virtual bool ParseBatteryPower(const char* text);
    virtual bool ParseSats(const char* text);
    virtual bool ParseSats_HITGSV(const char* text);
    virtual bool ParsePos_GNPOS(const char* text);
    virtual bool ParseDops(const char* text);
    virtual bool ParseBasePosition(const char* text);

    ErrorID SetAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& arguments, unsigned long timeout,
                           StatusReport* report);
    ErrorID StartLogAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& arguments, unsigned long timeout,
                                StatusReport* report);
    ErrorID StartNovatelLogAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& arguments,
                                       unsigned long timeout, StatusReport* report);
    ErrorID SendAndReceive(const BinaryBuffer& id, const BinaryBuffer& arguments, ParsedMessage& reply,
                           unsigned long timeout, StatusReport* report);
    // A value that goes into a blank-separated command argument: printable,
    // without blanks, quotes or "#".
    static bool IsArgumentText(const std::string& text);

    ErrorID SendAndReceiveSourceTable(const BinaryBuffer& id, const BinaryBuffer& arguments,
                                      ParsedMessage& reply, unsigned long timeout, StatusReport* report);

    unsigned long m_imu_callback_id = 0;
    unsigned long m_battery_callback_id = 0;
    double m_battery_level = 0;
    double m_battery_second_value = 0;
    double m_psrdop_hdop = 0;
    double m_psrdop_vdop = 0;
    double m_psrdop_pdop = 0;
    String m_radio_type_text;
    // Tick of the last battery reply; 0 when none came.
    uint32_t m_last_battery_reply = 0;
    // How long EstablishLink retries a receiver that does not stop its logs.
    unsigned long m_link_retry_ms = 9999;

protected:
    void DescribeIMUMessage(MessageDescription& description);
    void DescribeRefStationMessage(MessageDescription& description);
    void DescribeBestSatAMessage(MessageDescription& description);
    void DescribeBestPosAMessage(MessageDescription& description);
    void DescribePSRDOPMessage(MessageDescription& description);
    void DescribeSatMessage(MessageDescription& description);
    void DescribeGNPOSMessage(MessageDescription& description);
    // The two tilt capability flags and the calibration steps of a model.
    void SetTiltCapabilities(bool tilt, bool imu, int32_t steps);

private:
    void InitDriverVariables();
    void AddMessageTrackers();
    void RegisterCallbackMessages();
    ErrorID Exchange(const BinaryBuffer& command, const MessageDescription& answer, ParsedMessage& reply,
                     unsigned long timeout, StatusReport* report, bool judge);
    // Replaces the reading's DOPs by the last PSRDOP2A values when all of
    // them lie strictly between 0 and 10.
    void ApplyDopOverride(bool with_pdop);
};
} // namespace SatlabGPS
