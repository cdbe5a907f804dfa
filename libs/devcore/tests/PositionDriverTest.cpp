#include "DevcoreTestSupport.h"
#include "ScriptedPort.h"

#include <basekit/Thread.h>
#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/drivers/PositionDriver.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/protocols/Protocol.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Shows the text argument of code 21, which names the missing pointer.
class PointerErrorCapture
{
public:
    PointerErrorCapture()
    {
        m_previous = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&Text);
        g_errors->FlushErrors();
    }
    ~PointerErrorCapture()
    {
        g_errors->AssignGetStringFunction(m_previous);
        g_errors->FlushErrors();
    }
    static std::vector<std::wstring> Recorded()
    {
        StringList list;
        g_errors->PeekErrors(list);
        std::vector<std::wstring> texts;
        for (const auto& text : list)
            texts.insert(texts.begin(), std::wstring(text.c_str()));
        return texts;
    }
    static bool Contains(const std::wstring& text)
    {
        for (const auto& recorded : Recorded())
            if (recorded == text)
                return true;
        return false;
    }

private:
    static bool Text(ErrorID code, String& text)
    {
        text = code == 21 ? String(L"E21 %s") : String::Format(L"E%d", code);
        return true;
    }
    GetErrorStringFunction m_previous;
};

// A protocol that records what SendAndCheckAck was given.
class RecordingProtocol : public Protocol
{
public:
    RecordingProtocol() : Protocol(String(L"Protocol")) {}
    using Protocol::SendAndCheckAck;
    ErrorID SendAndCheckAck(const void* data, unsigned int count, unsigned long timeout,
                            StatusReport*) override
    {
        sent.emplace_back(static_cast<const char*>(data), count);
        timeouts.push_back(timeout);
        return sent.size() == fail_at ? ErrorString(42) : 0;
    }
    std::vector<std::string> sent;
    std::vector<unsigned long> timeouts;
    size_t fail_at = 0;
};

// The smallest concrete position driver (a total station, as far as the base
// can tell).
class PlainDriver : public PositionDriver
{
public:
    explicit PlainDriver(IProtocol* protocol, bool* destroyed = nullptr)
        : PositionDriver(Info(), protocol), m_destroyed(destroyed)
    {
    }
    ~PlainDriver() override
    {
        if (m_destroyed != nullptr)
            *m_destroyed = true;
    }
    static DoDynObjectInfo Info()
    {
        DoDynObjectInfo info;
        info.name = L"Plain";
        info.folder = L"/data/";
        return info;
    }

    ErrorID EstablishLink(StatusReport*) override
    {
        calls.push_back("EstablishLink");
        return link_result != 0 ? ErrorString(link_result) : 0;
    }
    ErrorID Ping(StatusReport*) override
    {
        calls.push_back("Ping");
        return 0;
    }
    String GetType() override { return L"TPS"; }
    bool IsGPS() override { return false; }
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long, bool, MessageType,
                             StatusReport*) override
    {
        message = nullptr;
        return ErrorString(29);
    }
    ErrorID GetMessageW(MessageType, SensorMessage*& message, unsigned long, StatusReport*) override
    {
        message = nullptr;
        return ErrorString(29);
    }
    ErrorID PowerOn() override
    {
        calls.push_back("PowerOn");
        return 5;
    }
    ErrorID PowerOff() override { return 0; }
    ErrorID Reset(StatusReport*) override
    {
        calls.push_back("Reset");
        return 0;
    }
    ErrorID SetBaud(unsigned long baud) override
    {
        calls.push_back("SetBaud " + std::to_string(baud));
        return 0;
    }
    ErrorID SendSettings(StatusReport*) override
    {
        calls.push_back("SendSettings");
        return settings_result != 0 ? ErrorString(settings_result) : 0;
    }
    ErrorID HardReset(StatusReport* report) override
    {
        return hard_reset_result != 0 ? ErrorString(hard_reset_result) : PositionDriver::HardReset(report);
    }
    ErrorID ResetFactoryDefaults(StatusReport*) override
    {
        return factory_result != 0 ? ErrorString(factory_result) : 0;
    }
    ErrorID SelectRadio(RadioType type, InternalRadio radio, StatusReport* report) override
    {
        calls.push_back("SelectRadio");
        return PositionDriver::SelectRadio(type, radio, report);
    }
    bool AcceptsCommand(CommandType type) override
    {
        if (type == CMD_SELECT_RADIO && refuse_radio)
            return false;
        return PositionDriver::AcceptsCommand(type);
    }

    bool* m_destroyed;
    std::vector<std::string> calls;
    ErrorID link_result = 0;
    ErrorID settings_result = 0;
    ErrorID hard_reset_result = 0;
    ErrorID factory_result = 0;
    bool refuse_radio = false;

    using PositionDriver::AssignProtocol;
};

// A protocol over a direct connection to a scripted port that the
// connection owns.
Protocol* ProtocolOver(Port* port)
{
    auto* connection = new DirectConnection();
    connection->Assign(port, true);
    auto* protocol = new Protocol(String(L"Protocol"));
    protocol->Assign(connection);
    return protocol;
}

struct DriverRelease
{
    void operator()(PositionDriver* driver) const { driver->Release(); }
};
using DriverPtr = std::unique_ptr<PlainDriver, DriverRelease>;
} // namespace

TEST(PositionDriverTest, DriverWithoutProtocol)
{
    PointerErrorCapture errors;
    DriverPtr driver(new PlainDriver(nullptr));
    EXPECT_TRUE(PointerErrorCapture::Contains(L"E21 prot in PositionDriver::AssignProtocol"));
    EXPECT_EQ(driver->GetName(), String(L"Plain"));
    EXPECT_EQ(driver->m_creation_text, String(L"/data/"));

    EXPECT_EQ(driver->Initialize(nullptr), 47);
    EXPECT_TRUE(driver->calls.empty()); // nothing was tried
    char byte = 'x';
    unsigned int received = 9;
    EXPECT_EQ(driver->Send(&byte, 1, 10, nullptr), 21);
    EXPECT_TRUE(PointerErrorCapture::Contains(L"E21 m_protocol in PositionDriver::Send"));
    EXPECT_EQ(driver->Receive(&byte, 1, received, 10, nullptr), 21);
    EXPECT_TRUE(PointerErrorCapture::Contains(L"E21 m_protocol in PositionDriver::Receive"));
    IConnection* connection = new DirectConnection();
    EXPECT_EQ(driver->Assign(connection), 21);
    EXPECT_TRUE(PointerErrorCapture::Contains(L"E21 m_protocol in PositionDriver::Assign"));
    connection->Release();
    IConnection* none = nullptr;
    EXPECT_EQ(driver->Assign(none), 21);
    EXPECT_TRUE(PointerErrorCapture::Contains(L"E21 con in PositionDriver::Assign"));

    EXPECT_EQ(driver->GetPort(), nullptr);
    EXPECT_EQ(driver->GetConnection(), nullptr);
    EXPECT_EQ(driver->SendPassThruData(&byte, 1, 10, nullptr), 47);
    EXPECT_EQ(driver->SendUserSettings(), 47);
    unsigned long baud = 0;
    EXPECT_EQ(driver->GetActualBaud(baud), 9);
    EXPECT_EQ(driver->OpenCommunications(nullptr), 21);
    EXPECT_EQ(driver->CloseCommunications(), 21);
    EXPECT_EQ(driver->ClearPassThru(), 0);
}

TEST(PositionDriverTest, InitializeRunsLinkSettingsAndUserSettings)
{
    PointerErrorCapture errors;
    auto* protocol = new RecordingProtocol();
    DriverPtr driver(new PlainDriver(protocol));
    driver->m_user_settings.push_back(String(L"$CMD,1"));
    driver->m_user_settings.push_back(String(L"$CMD,2"));
    driver->m_send_user_settings = true;
    driver->m_default_timeout = 1500;

    ASSERT_EQ(driver->Initialize(nullptr), 0); // PowerOn's failure is not looked at
    EXPECT_EQ(driver->calls, (std::vector<std::string>{"PowerOn", "EstablishLink", "SendSettings"}));
    EXPECT_EQ(protocol->sent, (std::vector<std::string>{"$CMD,1", "$CMD,2"}));
    EXPECT_EQ(protocol->timeouts, (std::vector<unsigned long>{1500, 1500}));
    bool initialized = false;
    ASSERT_EQ(driver->ProcessCommand(CMD_IS_INITIALIZED, &initialized), 0);
    EXPECT_TRUE(initialized);

    // Each failing step is returned and leaves the driver uninitialized.
    const struct
    {
        ErrorID link, settings;
        size_t user_fail;
        bool skip_settings;
        ErrorID expected;
        std::vector<std::string> calls;
        size_t user_sent;
    } cases[] = {
        {63, 0, 0, false, 63, {"PowerOn", "EstablishLink"}, 0},
        {0, 8, 0, false, 8, {"PowerOn", "EstablishLink", "SendSettings"}, 0},
        {0, 8, 0, true, 0, {"PowerOn", "EstablishLink"}, 2},
        // The first refusal stops the list.
        {0, 0, 1, false, 42, {"PowerOn", "EstablishLink", "SendSettings"}, 1},
    };
    for (const auto& c : cases)
    {
        driver->calls.clear();
        protocol->sent.clear();
        protocol->fail_at = c.user_fail;
        driver->link_result = c.link;
        driver->settings_result = c.settings;
        driver->m_skip_send_settings = c.skip_settings;
        EXPECT_EQ(driver->Initialize(nullptr), c.expected);
        EXPECT_EQ(driver->calls, c.calls);
        EXPECT_EQ(driver->m_initialized.load(), c.expected == 0);
        EXPECT_EQ(protocol->sent.size(), c.user_sent);
    }
    protocol->fail_at = 0;
    driver->m_skip_send_settings = false;
    driver->settings_result = 0;

    ASSERT_EQ(driver->Initialize(nullptr), 0);
    std::snprintf(driver->m_model_name, sizeof driver->m_model_name, "M");
    driver->m_have_model_info = true;
    driver->m_oem_board_number = 3;
    driver->m_options_queried = true;
    EXPECT_EQ(driver->ProcessCommand(CMD_REFRESH_DRIVER), 0);
    EXPECT_FALSE(driver->m_initialized);
    EXPECT_FALSE(driver->m_have_model_info);
    EXPECT_FALSE(driver->m_options_queried);
    EXPECT_EQ(driver->m_model_name[0], 0);
    EXPECT_EQ(driver->m_oem_board_number, 0u);
}

TEST(PositionDriverTest, AcceptsItsCommandsOnly)
{
    PointerErrorCapture errors;
    DriverPtr driver(new PlainDriver(new Protocol()));
    for (CommandType accepted :
         {CMD_POWER_ON, CMD_POWER_OFF, CMD_RESET, CMD_IS_INITIALIZED, CMD_GET_COM_OPTIONS,
          CMD_SET_PRODUCT_ENUM, CMD_CLOSE_COMMUNICATIONS, CMD_OPEN_COMMUNICATIONS, CMD_START_POSITION_STREAM,
          CMD_ESTABLISH_LINK, CMD_GET_HEARTBEAT, CMD_SUPPORTS_EXTERNAL_RADIO, CMD_REFRESH_DRIVER,
          CMD_SET_AS_MC_DRIVER, CMD_SELECT_RADIO, CMD_SET_BAUD, CMD_GET_CURRENT_RADIO_TYPE})
        EXPECT_TRUE(driver->AcceptsCommand(accepted)) << GetCommandTypeName(accepted);
    for (CommandType refused :
         {CMD_GET_COM_DEFAULTS, CMD_HARD_RESET, CMD_GET_MODEL_NAME, CMD_SEND_NMEA_TO_DC_PORT,
          CMD_UPDATE_NMEA_WRITER, CMD_START_ANGLE_STREAM, CMD_NONE})
        EXPECT_FALSE(driver->AcceptsCommand(refused)) << GetCommandTypeName(refused);

    // Refusing radio selection refuses asking for the radio too.
    driver->refuse_radio = true;
    EXPECT_FALSE(driver->AcceptsCommand(CMD_GET_CURRENT_RADIO_TYPE));
}

TEST(PositionDriverTest, CommandTable)
{
    PointerErrorCapture errors;
    DriverPtr driver(new PlainDriver(new Protocol()));

    PortSettings defaults{};
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_COM_DEFAULTS, &defaults), 0); // carried out, not announced
    EXPECT_EQ(std::string(defaults.m_port_class), "RS-232");
    EXPECT_EQ(defaults.m_baud, static_cast<BaudRate>(64));
    PortOptions options{};
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_COM_OPTIONS, &options), 0);
    EXPECT_EQ(options.m_categories, 3);
    EXPECT_EQ(options.m_baud_rates, 2012);
    EXPECT_EQ(options.m_parities, 7);
    EXPECT_EQ(options.m_flow_controls, 1);
    unsigned int ports = 0;
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_COM_PORT_OPTIONS, &ports), 0);
    EXPECT_EQ(ports, 511u);

    std::snprintf(driver->m_default_pin, sizeof driver->m_default_pin, "12345678901");
    char pin[16];
    std::memset(pin, 'z', sizeof pin);
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_DEFAULT_PIN, pin), 0);
    EXPECT_EQ(std::string(pin), "123456789"); // at most 10 bytes with the terminator

    EXPECT_EQ(driver->ProcessCommand(CMD_SET_PRODUCT_ENUM, 17), 0);
    EXPECT_EQ(driver->m_product, 17);
    EXPECT_EQ(driver->ProcessCommand(CMD_SET_AS_MC_DRIVER, 1), 0);
    EXPECT_TRUE(driver->m_mc_driver);
    EXPECT_EQ(driver->ProcessCommand(CMD_SET_BAUD, 38400ul), 0);
    EXPECT_EQ(driver->calls.back(), "SetBaud 38400");
    bool supports = false;
    EXPECT_EQ(driver->ProcessCommand(CMD_SUPPORTS_EXTERNAL_RADIO, static_cast<RadioType>(3), &supports), 0);
    EXPECT_TRUE(supports);

    // Null outputs.
    EXPECT_EQ(driver->ProcessCommand(CMD_IS_INITIALIZED, nullptr), 21);
    EXPECT_TRUE(PointerErrorCapture::Contains(
        L"E21 initialized in PositionDriver::ProcessCommand for CMD_IS_INITIALIZED"));
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_COM_PORT_OPTIONS, nullptr), 21);
    EXPECT_TRUE(PointerErrorCapture::Contains(
        L"E21 ports in PositionDriver::DoProcessCommand for CMD_GET_COM_PORT_OPTIONS"));
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_DATA_COLLECTOR_PORT_NAME, nullptr, 10u), 21);
    EXPECT_TRUE(PointerErrorCapture::Contains(L"E21 port_name when processing CMD_GET_DATA_COLLECTOR_PORT"));
    for (CommandType type : {CMD_GET_COM_DEFAULTS, CMD_GET_COM_OPTIONS, CMD_GET_MODEL_NAME,
                             CMD_GET_RADIO_STATUS_INFO, CMD_GET_BATTERY_STATUS, CMD_GET_CURRENT_RADIO_TYPE,
                             CMD_LOG_NMEA_TO_DC_PORT, CMD_GET_INSTRUMENT_INFO, CMD_GET_DEFAULT_PIN})
        EXPECT_EQ(driver->ProcessCommand(type, nullptr), 20) << GetCommandTypeName(type);
    char info[8];
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_INSTRUMENT_INFO, info, 0, nullptr), 20);

    // Instrument information is cut to the caller's size.
    std::snprintf(driver->m_instrument_info, sizeof driver->m_instrument_info, "Long instrument text");
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_INSTRUMENT_INFO, info, 8, nullptr), 0);
    EXPECT_EQ(std::string(info), "Long in");

    // Battery: no support still answers 0; the cached form too.
    BatteryStatus battery;
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_BATTERY_STATUS, &battery, nullptr), 0);
    EXPECT_EQ(driver->ProcessCommand(CMD_DISPLAY_BATTERY_LEVEL_WARNING, &battery), 0);

    // Radio status: the base leaves the record as it was.
    RadioStatusStructure status;
    ::Initialize(status);
    RadioStatusStructure before = status;
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_RADIO_STATUS_INFO, &status), 0);
    EXPECT_EQ(std::memcmp(&status, &before, sizeof status), 0);

    // Commands that no level handles change nothing.
    EXPECT_EQ(driver->ProcessCommand(CMD_SET_GPS_SETTINGS, nullptr), 0);
    EXPECT_EQ(driver->ProcessCommand(static_cast<CommandType>(9999)), 0);
}

TEST(PositionDriverTest, ModelInfoAndResets)
{
    PointerErrorCapture errors;
    DriverPtr driver(new PlainDriver(new Protocol()));
    char model[64] = "unchanged";
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_MODEL_NAME, model, nullptr), 34);
    EXPECT_FALSE(driver->m_have_model_info);
    EXPECT_EQ(std::string(model), "unchanged");
    unsigned int board = 5;
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_OEM_BOARD_NUM, &board, nullptr), 34);
    EXPECT_EQ(board, 5u);

    // With the information known nothing is asked and the texts are copied.
    driver->m_have_model_info = true;
    std::snprintf(driver->m_firmware_version, sizeof driver->m_firmware_version, "2.1");
    driver->m_oem_board_number = 12;
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_FIRMWARE_VERSION, model, nullptr), 0);
    EXPECT_EQ(std::string(model), "2.1");
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_OEM_BOARD_NUM, &board, nullptr), 0);
    EXPECT_EQ(board, 12u);

    NoUIStatusReport report;
    ASSERT_EQ(driver->ProcessCommand(CMD_RESET, static_cast<StatusReport*>(&report)), 0);
    EXPECT_EQ(report.GetText(), String(L"Resetting...\n"));
    EXPECT_EQ(driver->calls.back(), "Reset");

    // A hard reset that fails becomes 362; a factory reset passes a cancel.
    EXPECT_EQ(driver->ProcessCommand(CMD_HARD_RESET, static_cast<StatusReport*>(&report)), 362);
    EXPECT_EQ(report.GetText(), String(L"Performing hard reset\n"));
    driver->hard_reset_result = 0;
    EXPECT_EQ(driver->ProcessCommand(CMD_RESET_FACTORY_DEFAULTS, static_cast<StatusReport*>(nullptr)), 0);
    const std::pair<ErrorID, ErrorID> factory[] = {{0, 0}, {234, 234}, {45, 362}, {29, 362}};
    for (const auto& [given, expected] : factory)
    {
        driver->factory_result = given;
        EXPECT_EQ(driver->ProcessCommand(CMD_RESET_FACTORY_DEFAULTS, static_cast<StatusReport*>(&report)),
                  expected)
            << given;
    }
    EXPECT_EQ(report.GetText(), String(L"Resetting to factory defaults\n"));

    // Uploads that the base does not do count as done.
    EXPECT_EQ(
        driver->ProcessCommand(CMD_UPLOAD_FIRMWARE, L"/tmp/fw.bin", static_cast<StatusReport*>(nullptr)), 0);
    EXPECT_EQ(driver->ProcessCommand(CMD_UPLOAD_APP, L"/tmp/app.bin", 1, static_cast<StatusReport*>(nullptr)),
              0);
    char ext[8] = "keep";
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_FIRMWARE_FILE_EXT, ext, 8u), 0);
    EXPECT_EQ(std::string(ext), "keep");
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_HEARTBEAT, static_cast<StatusReport*>(nullptr)), 0);
    EXPECT_EQ(driver->calls.back(), "Ping");
}

TEST(PositionDriverTest, RadioSelection)
{
    PointerErrorCapture errors;
    DriverPtr driver(new PlainDriver(new Protocol()));
    EXPECT_EQ(driver->m_radio_type, static_cast<RadioType>(1));
    EXPECT_EQ(driver->m_internal_radio, static_cast<InternalRadio>(19));

    NoUIStatusReport report;
    // A radio type other than internal (0) always stores internal radio 19.
    ASSERT_EQ(driver->ProcessCommand(CMD_SELECT_RADIO, static_cast<RadioType>(3),
                                     static_cast<InternalRadio>(5), static_cast<PortDataCallback>(nullptr), 0,
                                     static_cast<StatusReport*>(&report)),
              0);
    EXPECT_EQ(driver->calls.back(), "SelectRadio");
    RadioType type{};
    InternalRadio radio{};
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_CURRENT_RADIO_TYPE, &type, &radio), 0);
    EXPECT_EQ(type, static_cast<RadioType>(3));
    EXPECT_EQ(radio, static_cast<InternalRadio>(19));
    EXPECT_EQ(report.GetText(), GetRadioTypeOrInternalUIString(type, radio));

    ASSERT_EQ(driver->ProcessCommand(CMD_SELECT_RADIO, static_cast<RadioType>(0),
                                     static_cast<InternalRadio>(5), static_cast<PortDataCallback>(nullptr), 0,
                                     static_cast<StatusReport*>(nullptr)),
              0);
    ASSERT_EQ(driver->ProcessCommand(CMD_GET_CURRENT_RADIO_TYPE, &type, &radio), 0);
    EXPECT_EQ(type, static_cast<RadioType>(0));
    EXPECT_EQ(radio, static_cast<InternalRadio>(5));
    EXPECT_EQ(driver->ProcessCommand(CMD_GET_CURRENT_RADIO_TYPE, &type, static_cast<InternalRadio*>(nullptr)),
              20);
}

TEST(PositionDriverTest, PassThroughCollectsWhatArrives)
{
    PointerErrorCapture errors;
    auto* port = new ScriptedPort();
    DriverPtr driver(new PlainDriver(ProtocolOver(port)));
    port->AddBytes("abc");
    port->AddBytes("defgh");

    char data[16] = {};
    unsigned int received = 0;
    ASSERT_EQ(driver->GetPassThruData(data, 6, received, 2000, nullptr), 0);
    EXPECT_EQ(received, 6u);
    EXPECT_EQ(std::string(data, 6), "abcdef");
    // The rest stays buffered for the next read.
    ASSERT_EQ(driver->GetPassThruData(data, 2, received, 2000, nullptr), 0);
    EXPECT_EQ(std::string(data, 2), "gh");
    EXPECT_EQ(driver->m_pass_thru_fill, 0u);

    // Nothing more arrives: a time-out with what was copied before.
    port->AddBytes("xy");
    EXPECT_EQ(driver->GetPassThruData(data, 5, received, 250, nullptr), 4);
    EXPECT_EQ(received, 2u);
    EXPECT_EQ(std::string(data, 2), "xy");
    EXPECT_EQ(driver->GetPassThruData(nullptr, 5, received, 10, nullptr), 21);
    EXPECT_TRUE(PointerErrorCapture::Contains(L"E21 data in PositionDriver::GetPassThruData"));
    EXPECT_EQ(driver->GetPassThruData(data, 0, received, 10, nullptr), 0);

    // More than the buffer holds, in bursts: every byte arrives once, in order.
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big.push_back(static_cast<char>('A' + i % 26));
    for (size_t at = 0; at < big.size(); at += 700)
        port->AddBytes(big.substr(at, 700));
    std::string got(big.size(), '\0');
    ASSERT_EQ(driver->GetPassThruData(got.data(), static_cast<unsigned>(got.size()), received, 5000, nullptr),
              0);
    EXPECT_EQ(got, big);

    // Clearing drops what was buffered.
    port->AddBytes("0123456789");
    ASSERT_EQ(driver->GetPassThruData(data, 3, received, 2000, nullptr), 0);
    EXPECT_EQ(driver->ClearPassThru(), 0);
    EXPECT_EQ(driver->m_pass_thru_read, 0u);
    EXPECT_EQ(driver->m_pass_thru_fill, 0u);

    EXPECT_EQ(driver->SendPassThruData("out", 3, 100, nullptr), 0);
    EXPECT_EQ(port->m_sent, "out");
    EXPECT_EQ(driver->InitPassThru(nullptr), 29);
    EXPECT_EQ(driver->StopPassThru(nullptr), 0);
}

TEST(PositionDriverTest, PortOperations)
{
    PointerErrorCapture errors;
    auto* port = new ScriptedPort();
    DriverPtr driver(new PlainDriver(ProtocolOver(port)));
    EXPECT_EQ(driver->GetPort(), port);
    EXPECT_NE(driver->GetConnection(), nullptr);

    // A port without a baud rate: 0, and nothing left on the error stack.
    unsigned long baud = 1;
    g_errors->FlushErrors();
    EXPECT_EQ(driver->GetActualBaud(baud), 0);
    EXPECT_TRUE(PointerErrorCapture::Recorded().empty());

    ASSERT_EQ(driver->ProcessCommand(CMD_CLOSE_COMMUNICATIONS), 0);
    EXPECT_FALSE(port->IsOpen());
    ASSERT_EQ(driver->ProcessCommand(CMD_OPEN_COMMUNICATIONS, static_cast<StatusReport*>(nullptr)), 0);
    EXPECT_TRUE(port->IsOpen());

    // The connection goes to the protocol, which owns it from then on.
    DriverPtr fresh(new PlainDriver(new Protocol()));
    IConnection* connection = new DirectConnection();
    ASSERT_EQ(fresh->Assign(connection), 0);
    EXPECT_EQ(fresh->GetConnection(), connection);
    EXPECT_EQ(fresh->ProcessCommand(CMD_START_POSITION_STREAM), 29); // no streams in the base

    // Replacing the protocol releases the old one with its port.
    bool destroyed = false;
    struct CountingPort : ScriptedPort
    {
        explicit CountingPort(bool* flag) : m_flag(flag) {}
        ~CountingPort() override { *m_flag = true; }
        bool* m_flag;
    };
    DriverPtr other(new PlainDriver(ProtocolOver(new CountingPort(&destroyed))));
    EXPECT_EQ(other->AssignProtocol(other->m_protocol), 0); // the same one stays
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(other->AssignProtocol(new Protocol()), 0);
    EXPECT_TRUE(destroyed);
}

TEST(PositionDriverTest, NMEAOutputToLogFile)
{
    PointerErrorCapture errors;
    ScratchFolder folder;
    String const saved = g_environment->NMEALogPath();
    g_environment->SetNMEALogPath(String((folder.Path().string() + "/").c_str()));

    bool destroyed = false;
    auto* driver = new PlainDriver(new Protocol(), &destroyed);
    PortSettings settings;
    ::Initialize(settings);
    settings.m_port = static_cast<PortNames>(0);
    EXPECT_FALSE(driver->AcceptsCommand(CMD_UPDATE_NMEA_WRITER));
    ASSERT_EQ(driver->ProcessCommand(CMD_LOG_NMEA_TO_DC_PORT, &settings, L"out.nmea",
                                     static_cast<NMEAOutputRate*>(nullptr),
                                     static_cast<StatusReport*>(nullptr)),
              0);
    EXPECT_TRUE(driver->m_nmea_log.IsStarted());
    EXPECT_TRUE(driver->AcceptsCommand(CMD_SEND_NMEA_TO_DC_PORT));
    EXPECT_TRUE(driver->AcceptsCommand(CMD_UPDATE_NMEA_WRITER));
    EXPECT_EQ(driver->UpdateNMEAWriter(nullptr), 29);
    const std::string sentence = "$GPGGA,1*00\r\n";
    ASSERT_EQ(driver->m_nmea_log.Write(reinterpret_cast<const unsigned char*>(sentence.data()),
                                       static_cast<unsigned>(sentence.size())),
              0);

    // A driver released while logging closes its log, losing nothing.
    driver->Release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ReadBytes(folder.File("out.nmea")), sentence);

    // Without a file name and port there is no output at all.
    DriverPtr quiet(new PlainDriver(new Protocol()));
    ASSERT_EQ(quiet->LogNMEAToDCPort(settings, String(), nullptr, nullptr), 0);
    EXPECT_FALSE(quiet->AcceptsCommand(CMD_SEND_NMEA_TO_DC_PORT));
    g_environment->SetNMEALogPath(saved);
}
