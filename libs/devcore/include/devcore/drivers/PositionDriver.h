#pragma once
// The common implementation of IPositionDriver from which every GNSS receiver
// driver, total-station driver and simulated instrument derives.
//
// The driver owns its protocol (and through it the connection and the port),
// its lock and what the instrument told about itself (model, firmware, serial
// number, instrument information), the radio selection, the default port
// settings and options, the pass-through receive buffer, the battery record
// and the NMEA output to a data-collector port or an NMEA log file. It gives
// the lowest level of command processing (DoProcessCommand answers 0 for a
// command that no level handles) and a default for every virtual operation,
// so that a concrete driver overrides only what its instrument does.
//
// Unsupported operations answer 29 and, unless a comment says otherwise,
// record it on the calling thread's error stack. The lock is re-entrant: a
// command body that holds it may call operations that take it again.
// Derived drivers read and write the members directly; the lock is theirs to
// take around each exchange with the instrument.

#include <atomic>
#include <basekit/BatteryStatus.h>
#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/SimpleCache.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/MessageType.h>
#include <devcore/PortOptionTexts.h>
#include <devcore/PortOptions.h>
#include <devcore/PortSettings.h>
#include <devcore/PositionQuality.h>
#include <devcore/RadioStatusStructure.h>
#include <devcore/drivers/DoDynObjectInfo.h>
#include <devcore/drivers/IPositionDriver.h>
#include <memory>

class IProtocol;
class IPort;
class IConnection;
class IRadioDriver;
class NMEAWriter;
struct NMEAData;
enum TSRadio : int32_t;

class PositionDriver : public IPositionDriver
{
public:
    // Size of the pass-through receive buffer; one byte more is allocated so
    // that the buffer can always be terminated.
    static constexpr unsigned int PASS_THRU_BUFFER_SIZE = 1024;

    // Takes the driver's name and creation text from the creation record and
    // the protocol, which the driver owns from now on (null is recorded as 21
    // and leaves the driver without a protocol).
    PositionDriver(const DoDynObjectInfo& info, IProtocol* protocol);
    PositionDriver(const PositionDriver&) = delete;
    PositionDriver& operator=(const PositionDriver&) = delete;

    // IDriver
    void Release() override;
    ErrorID Assign(IConnection*& connection) override;
    String GetName() override;
    ErrorID Initialize(StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;
    ErrorID Send(const void* data, unsigned int length, unsigned long timeout, StatusReport* report) override;
    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override;
    ErrorID GetPassThruData(void* buffer, unsigned int wanted, unsigned int& received, unsigned long timeout,
                            StatusReport* report) override;
    ErrorID SendPassThruData(const void* data, unsigned int length, unsigned long timeout,
                             StatusReport* report) override;
    ErrorID InitPassThru(StatusReport* report) override;
    ErrorID StopPassThru(StatusReport* report) override;
    ErrorID ClearPassThru() override;

    // IPositionDriver
    IPort* GetPort() override;
    IConnection* GetConnection() override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    ErrorID StopStream(MessageType type, StatusReport* report) override;
    ErrorID SendSettings(StatusReport* report) override;
    bool IsBestQuality(PositionQuality quality) override;
    ErrorID GetActualBaud(unsigned long& baud) override;
    unsigned long GetDefaultStreamTimeout() override;

    // Operations that this base adds, in slot order.

    // Frees the pass-through buffer, releases the NMEA port and the protocol
    // and deletes the NMEA writer.
    virtual ~PositionDriver();
    // Sends the user's command strings, in order, each waiting for the
    // protocol's acknowledgement; the first failure stops and is returned.
    virtual ErrorID SendUserSettings();
    virtual void SetDefaultTimeout(unsigned long timeout);
    // Creates the driver's internal radio of the kind into out.
    virtual ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio);
    // Creates the radio of a total station into out.
    virtual ErrorID CreateTSRadio(IRadioDriver*& out, TSRadio radio);
    // Switches the correction link to the radio; the base only stores it.
    virtual ErrorID SelectRadio(RadioType type, InternalRadio radio, StatusReport* report);
    // One receive of the pass-through channel into buffer, retried every
    // 100 ms within the time-out; 7 when nothing came.
    virtual ErrorID PollPassThruData(void* buffer, unsigned int room, unsigned long timeout,
                                     StatusReport* report);
    virtual ErrorID GetBatteryStatus(BatteryStatus* status, StatusReport* report);
    virtual ErrorID GetCachedBatteryStatus(BatteryStatus* status);
    // Opens and closes the port under the connection (21 without one).
    virtual ErrorID OpenCommunications(StatusReport* report);
    virtual ErrorID CloseCommunications();
    virtual ErrorID GetHeartbeat(StatusReport* report);
    virtual bool SupportsExternalRadio(RadioType type);
    virtual ErrorID PowerOn() = 0;
    virtual ErrorID PowerOff() = 0;
    // Forgets the initialization and everything read from the instrument.
    virtual ErrorID RefreshDriver();
    virtual ErrorID Reset(StatusReport* report) = 0;
    virtual ErrorID HardReset(StatusReport* report);
    virtual ErrorID ResetFactoryDefaults(StatusReport* report);
    virtual ErrorID GetDataCollectorPortName(char* out, unsigned int size);
    virtual ErrorID GetRadioName(InternalRadio radio, char* out, unsigned int size);
    // The base keeps no callback (0).
    virtual ErrorID SetRTKPortCallback(PortDataCallback callback);
    // The base uploads nothing and leaves the extensions untouched (0).
    virtual ErrorID UploadFirmware(const wchar_t* path, StatusReport* report);
    virtual ErrorID GetFirmwareFileExt(char* out, unsigned int size);
    virtual ErrorID UploadApp(const wchar_t* path, bool flag, StatusReport* report);
    virtual ErrorID GetAppFileExt(char* out, unsigned int size);
    virtual ErrorID GetStatusText(wchar_t* out, unsigned int size, StatusReport* report);
    // Copies m_instrument_info, at most size bytes with the terminator.
    virtual ErrorID GetInstrumentInfo(char* out, int size, StatusReport* report);
    // Fills the status record of the driver's radio; the base leaves it
    // untouched (0).
    virtual ErrorID GetRadioStatusInfo(RadioStatusStructure* status);
    // Answers 29 without recording it.
    virtual ErrorID UpdateNMEAWriter(NMEAData* data);
    virtual ErrorID StartNMEA(PortNames port, BaudRate baud, NMEAOutputRate* rates, StatusReport* report);
    // Sends NMEA output to the port that the settings name and, with a file
    // name, to that file in the NMEA log folder; replaces any earlier output.
    virtual ErrorID LogNMEAToDCPort(const PortSettings& settings, const String& file_name,
                                    NMEAOutputRate* rates, StatusReport* report);
    virtual ErrorID SetBaud(unsigned long baud) = 0;
    // Reads model, firmware, serial and board number; the base has none (34).
    virtual ErrorID GetModelInfo(StatusReport* report);

protected:
    // Takes the protocol in place of the current one, which is released.
    ErrorID AssignProtocol(IProtocol* protocol);

public:
    // The driver's shared state, read and written by the derived drivers.
    CriticalSection m_lock;
    IProtocol* m_protocol = nullptr;
    String m_name;
    std::atomic<bool> m_have_model_info{false};
    char m_model_name[64] = {};
    char m_firmware_version[64] = {};
    char m_serial_number[64] = {};
    char m_instrument_info[512] = {};
    uint32_t m_oem_board_number = 0;
    char m_default_pin[12] = {};
    RadioType m_radio_type = static_cast<RadioType>(1);
    InternalRadio m_internal_radio = static_cast<InternalRadio>(19);
    String m_creation_text;
    uint32_t m_default_timeout = 1000;
    uint32_t m_default_stream_timeout = 200;
    bool m_skip_send_settings = false;
    bool m_send_user_settings = false;
    std::atomic<bool> m_initialized{false};
    int32_t m_product = 0;
    StringList m_user_settings;
    PositionQuality m_best_quality = POSITION_QUALITY_HIGH;
    PortSettings m_com_defaults;
    PortOptions m_com_options;
    std::unique_ptr<unsigned char[]> m_pass_thru_buffer;
    uint32_t m_pass_thru_read = 0;
    uint32_t m_pass_thru_fill = 0;
    BatteryStatus m_battery_status;
    std::atomic<bool> m_options_queried{false};
    bool m_mc_driver = false;
    IPort* m_nmea_port = nullptr;
    SimpleFileCache m_nmea_log;
    // The NMEA output writer, created on first use by the derived driver
    // together with the function that deletes it.
    std::unique_ptr<NMEAWriter, void (*)(NMEAWriter*)> m_nmea_writer{nullptr, nullptr};
    uint32_t m_com_port_options = 511;
};
