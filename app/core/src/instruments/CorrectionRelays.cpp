#include <atomic>
#include <basekit/DebugLog.h>
#include <chrono>
#include <core/instruments/CorrectionRelays.h>
#include <core/instruments/CorrectionServices.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/DriverStatusTracker.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/RTKCommunication.h>
#include <core/shell/ShellServices.h>
#include <cstdlib>
#include <cstring>
#include <devcore/PortBitMaps.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/ports/CEPortConnectorThread.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/LocalRTKSocketPort.h>
#include <devcore/ports/MicrosoftBluetoothPort.h>
#include <devcore/ports/PortSettingsClass.h>
#include <devcore/ports/RTKPort.h>
#include <devcore/ports/SocketPort.h>
#include <random>

namespace
{
const DebugFilter kRelayLog = static_cast<DebugFilter>(2);
constexpr uint32_t kInternalRoute = 0x8000000;

// Set and cleared on the user-interface thread only; read by the watchdog.
std::atomic<CEPortConnectorThread*> g_dc_internet_relay{nullptr};
std::atomic<CEPortConnectorThread*> g_ruviv_relay{nullptr};

void Tell(HWND parent, const wchar_t* text)
{
    ShellMessageBox(parent, text, nullptr, 0);
}

String PortName(const PortSettings& settings)
{
    return String(
        std::string(settings.m_port_class, strnlen(settings.m_port_class, sizeof(settings.m_port_class)))
            .c_str());
}

GPSDriverController* GNSSWithDriver()
{
    if (!DeviceManager::Exists() || !DeviceManager::Instance().HasGPSController())
        return nullptr;
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    return gps->HasDriver() ? gps : nullptr;
}

void UseLog(IPort* port, unsigned filter)
{
    if (port)
        port->UseGlobalDebugLog(static_cast<DebugFilter>(filter));
}
} // namespace

bool CreateDCToReceiverPort(Data*, HWND parent, IPort*& port)
{
    g_debug->WriteDebugComment(kRelayLog, "CreateDCToReceiverPort Called");
    port = nullptr;
    GPSDriverController* gps = GNSSWithDriver();
    if (!gps)
        return false;
    GPSSettings& settings = gps->GetGPSSettings();
    const PortSettings& own = gps->GetPortSettings();
    const uint32_t towards = static_cast<uint32_t>(settings.m_dc_to_receiver_rtk_port.m_port);
    const bool same_port = PortName(own) == String(L"RS-232") && static_cast<uint32_t>(own.m_port) == towards;

    if (gps->AcceptsCommand(CMD_SEND_RTK_TO_ROVER) && (same_port || towards == kInternalRoute))
    {
        g_debug->WriteDebugComment(kRelayLog, "Creating RTKPort");
        auto* driver = dynamic_cast<GPSDriver*>(gps->GetDriver());
        if (!driver)
            return false;
        port = new RTKPort(&gps->GetCommunicator(), driver, settings.m_output_nmea);
        UseLog(port, 32);
        return true;
    }
    const bool ms_bluetooth = PortName(own) == String(L"MS Bluetooth");
    if (ms_bluetooth && same_port)
    {
        g_debug->WriteDebugComment(kRelayLog, "CreateDCToReceiverPort: Same port not allowed!!");
        Tell(parent, L"The corrections cannot use the port the receiver is connected on.");
        return false;
    }
    const uint32_t receiver_side = static_cast<uint32_t>(settings.m_rtk_port.m_port);
    if ((receiver_side == 0x10000 || receiver_side == 0x10000000 || receiver_side == 0x20000000) &&
        ms_bluetooth)
    {
        IPort* driver_port = gps->GetPort();
        if (!driver_port)
            return false;
        if (driver_port->GetPortCategory() != PORT_CATEGORY_BLUETOOTH)
        {
            g_debug->WriteDebugComment(kRelayLog, "CreateDCToReceiverPort: Requires Windows Mobile!!");
            Tell(parent, L"Corrections over the receiver's Bluetooth service need a Bluetooth connection.");
            return false;
        }
        PortSettings copy = driver_port->GetCurrentSettings();
        const wchar_t* instance = receiver_side == 0x10000      ? L"13"
                                  : receiver_side == 0x10000000 ? L"1"
                                                                : L"3";
        String name = CombineBTDeviceNameAndSPP_service_instance(
            ExtractBTDeviceNameFromCombinedName(String(copy.m_bt_name)), instance);
        std::memset(copy.m_bt_name, 0, sizeof(copy.m_bt_name));
        std::strncpy(copy.m_bt_name, name.c_char_str(), std::min<size_t>(64, sizeof(copy.m_bt_name) - 1));
        auto* bluetooth = new MicrosoftBluetoothPort();
        bluetooth->SetSettings(copy);
        port = bluetooth;
        UseLog(port, 32);
        return true;
    }
    PortSettings towards_settings = settings.m_dc_to_receiver_rtk_port;
    if (towards == 0)
    {
        GPSSettings defaults = settings;
        if (gps->ProcessCommand(CMD_GET_GPS_ROVER_DEFAULTS, &defaults) == 0)
        {
            settings.m_dc_to_receiver_rtk_port.m_port = defaults.m_dc_to_receiver_rtk_port.m_port;
            towards_settings.m_port = defaults.m_dc_to_receiver_rtk_port.m_port;
            gps->SendGPSSettings(settings);
        }
    }
    int number = MapComBitEncodedIntToComNum(static_cast<unsigned>(towards_settings.m_port));
    if (gps->AcceptsCommand(CMD_GET_DCI_DC_PORT))
        gps->ProcessCommand(CMD_GET_DCI_DC_PORT, &number);
    if (number > 0)
    {
        g_debug->WriteDebugComment(kRelayLog, "CreateDCToReceiverPort: Creating COM%d", number);
        auto* serial = new Com232Port();
        const bool two_stop = gps->GetControllerSettings().instrument_type == '_';
        serial->SetSettings(
            number,
            static_cast<int>(MapBaudBitEncodedIntToBaudNum(static_cast<unsigned>(towards_settings.m_baud))),
            static_cast<Parities>(1), 8, two_stop ? static_cast<StopBits>(4) : static_cast<StopBits>(1),
            static_cast<FlowControl>(1));
        port = serial;
        UseLog(port, 32);
        return true;
    }
    g_debug->WriteDebugComment(kRelayLog, "CreateDCToReceiverPort: Unable to find RTK port!!");
    Tell(parent, L"No port towards the receiver's correction input is set.");
    return false;
}

IPort* CreateDCInternetThread(Data*, StatusReport*)
{
    GPSDriverController* gps = GNSSWithDriver();
    IPort* port = nullptr;
    if (gps && gps->GetGPSControllerSettings().rtk_device == RADIO_DC_PHONE)
    {
        g_debug->WriteDebugComment(kRelayLog, "DCPhone in CreateDCInternetThread");
        auto* serial = new Com232Port();
        const intptr_t handle = gps->GetCommunicator().GetRTKCommunication().GetTapi().GetComHandle();
        if (handle != CTapiConnection::kInvalidHandle)
        {
            g_debug->WriteDebugComment(kRelayLog, "Set Handle called");
            serial->SetHandle(reinterpret_cast<void*>(handle));
        }
        port = serial;
    }
    else if (gps && gps->GetGPSSettings().rtk_network == NETWORK_INTRTK)
    {
        int serial_number = 0;
        if (gps->AcceptsCommand(CMD_GET_SERIAL_NUMBER))
        {
            char text[128] = {};
            if (gps->ProcessCommand(CMD_GET_SERIAL_NUMBER, text, static_cast<int>(sizeof(text))) == 0)
            {
                text[sizeof(text) - 1] = 0;
                serial_number = std::atoi(text);
            }
        }
        if (serial_number < 10000000)
        {
            g_debug->WriteDebugComment(kRelayLog, "CreateCorrectionsInputPort failed to get serial number!");
            std::mt19937 generator(
                static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
            serial_number = std::uniform_int_distribution<int>(10000000, 19999999)(generator);
        }
        port = new LocalRTKSocketPort(serial_number);
    }
    else
        port = new SocketPort(String(), 0);
    UseLog(port, 64);
    return port;
}

ErrorID CreateDCInternetRelayIfNeeded(Data* hub, HWND parent, StatusReport* report)
{
    g_debug->WriteDebugComment(kRelayLog, "CreateDCInternetRelayIfNeeded");
    GPSDriverController* gps = GNSSWithDriver();
    if (!gps)
        return 494;
    if (!parent)
        parent = ShellMainWindow();
    const RadioType device = gps->GetGPSControllerSettings().rtk_device;
    if (!RTKDeviceConnectedToDC(device))
    {
        EndDCInternetRelay();
        return 46;
    }
    if (device == RADIO_DC_INTERNET || device == RADIO_DC_PHONE || device == RADIO_SATEL_BLUETOOTH ||
        device == RADIO_PACIFIC_CREST_XDL_BT)
    {
        // A new relay replaces the old one: the old one ends first, so its
        // ports are free and nothing is left running unowned.
        EndDCInternetRelay();
        IPort* receiver = nullptr;
        if (!CreateDCToReceiverPort(hub, parent, receiver) || !receiver)
            return 9;
        IPort* source = nullptr;
        if (device == RADIO_DC_INTERNET || device == RADIO_DC_PHONE)
        {
            source = CreateDCInternetThread(hub, report);
            if (!source)
            {
                receiver->Release();
                return 9;
            }
        }
        else
        {
            if (OpenBluetoothRadioPort(*gps, source, report) != 0 || !source)
            {
                receiver->Release();
                return ErrorString(511);
            }
            UseLog(source, 64);
        }
        auto* relay = new CEPortConnectorThread(receiver, source, false);
        relay->SetSecondPortCallback(&RTKCorrectionCallback, 0);
        g_dc_internet_relay = relay;
        return 0;
    }
    return g_dc_internet_relay.load() ? 0 : 1;
}

ErrorID ConnectDCInternetRelay(Data* hub, HWND parent, StatusReport* report)
{
    const ErrorID created = CreateDCInternetRelayIfNeeded(hub, parent, report);
    if (created == 46)
        return 0;
    if (created == 0)
    {
        const ErrorID started = g_dc_internet_relay.load()->StartStreaming(nullptr);
        if (started == 0)
            return 0;
        // Ports that would not open leave no relay behind.
        EndDCInternetRelay();
        g_errors->ReportAndFlushErrors();
        return started;
    }
    g_errors->ReportAndFlushErrors();
    return created;
}

bool CreateRUVIVInternetRelayIfNeeded(Data* hub, HWND parent)
{
    g_debug->WriteDebugComment(kRelayLog, "CreateRUVIVInternetRelayIfNeeded");
    if (!GNSSWithDriver())
        return false;
    if (!parent)
        parent = ShellMainWindow();
    ReleasePortConnectorThread();
    IPort* receiver = nullptr;
    CreateDCToReceiverPort(hub, parent, receiver);
    IPort* socket = new SocketPort(String(), 0);
    UseLog(socket, 64);
    g_ruviv_relay = new CEPortConnectorThread(receiver, socket, false);
    return g_ruviv_relay.load() != nullptr;
}

CEPortConnectorThread* GetDCInternetRelay(Data* hub, HWND parent)
{
    if (!g_dc_internet_relay.load())
        CreateDCInternetRelayIfNeeded(hub, parent, nullptr);
    return g_dc_internet_relay.load();
}

CEPortConnectorThread* GetRUVIVRelay(Data* hub, HWND parent)
{
    if (!g_ruviv_relay.load())
        CreateRUVIVInternetRelayIfNeeded(hub, parent);
    return g_ruviv_relay.load();
}

void EndDCInternetRelay()
{
    g_debug->WriteDebugComment(kRelayLog, "EndDCInternetRelay");
    delete g_dc_internet_relay.exchange(nullptr);
}

void ReleasePortConnectorThread()
{
    delete g_ruviv_relay.exchange(nullptr);
}

bool DCInternetRelayExists()
{
    return g_dc_internet_relay.load() != nullptr;
}

bool HubAndRelayExist(Data* hub)
{
    return hub != nullptr && DCInternetRelayExists();
}

namespace
{
IRadioDriver* MakeRadio(PositionDriverController* controller)
{
    auto* gps = dynamic_cast<GPSDriverController*>(controller);
    if (!gps || !gps->HasDriver())
        return nullptr;
    IRadioDriver* radio = nullptr;
    const GPSControllerSettings& settings = gps->GetGPSControllerSettings();
    if (CreateRadio(radio, settings.rtk_device, static_cast<InternalRadio>(settings.internal_rtk_device),
                    gps->GetDriver(), nullptr) != 0)
        return nullptr;
    return radio;
}

bool RadioAccepts(CommandType dial, CommandType ip)
{
    GPSDriverController* gps = GNSSWithDriver();
    IRadioDriver* radio = MakeRadio(gps);
    if (!radio)
        return false;
    const bool answer =
        radio->AcceptsCommand(gps->GetGPSSettings().rtk_network == NETWORK_DIRECT_DIAL ? dial : ip);
    radio->Release();
    return answer;
}
} // namespace

bool RadioHasOptions(int, HWND, PositionDriverController* controller)
{
    IRadioDriver* radio = MakeRadio(controller);
    if (!radio)
        return false;
    const bool answer =
        radio->AcceptsCommand(CMD_GET_RADIO_OPTIONS) || radio->AcceptsCommand(CMD_GET_MODEM_OPTIONS);
    radio->Release();
    controller->GuaranteePortOpened(nullptr);
    return answer;
}

bool RadioCanConnect()
{
    return RadioAccepts(CMD_CONNECT_DIAL, CMD_CONNECT_IP);
}

bool RadioCanDisconnect()
{
    return RadioAccepts(CMD_DISCONNECT_DIAL, CMD_DISCONNECT_IP);
}
