#include <algorithm>
#include <basekit/BufferSearch.h>
#include <basekit/Thread.h>
#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/drivers/PositionDriver.h>
#include <devcore/drivers/SimpleRadios.h>
#include <devcore/ports/IConnection.h>
#include <devcore/ports/IPort.h>
#include <devcore/ports/PortFactory.h>
#include <devcore/protocols/IProtocol.h>
#include <new>

namespace
{
// Shows a status text on the caller's report when the report can show one.
void ShowStatusText(StatusReport* report, const String& text)
{
    if (auto* shown = dynamic_cast<NoUIStatusReport*>(report))
        shown->ShowStatus(text);
}

unsigned long Elapsed(unsigned long start, unsigned long now)
{
    return now >= start ? now - start : start - now;
}

// Copies a zero-terminated narrow text of a fixed-size member into a caller's
// buffer of size bytes; null or empty buffers get nothing.
void CopyText(char* out, const char* text, unsigned int size)
{
    if (out != nullptr && size > 0)
        safe_strcpy(out, text, size);
}
} // namespace

PositionDriver::PositionDriver(const DoDynObjectInfo& info, IProtocol* protocol)
    : m_name(info.name), m_creation_text(info.folder)
{
    ::Initialize(m_com_defaults);
    m_com_options.m_categories = 3;
    m_com_options.m_baud_rates = 2012;
    m_com_options.m_parities = 7;
    m_com_options.m_data_bits = 3;
    m_com_options.m_stop_bits = 3;
    m_com_options.m_flow_controls = 1;
    m_pass_thru_buffer.reset(new (std::nothrow) unsigned char[PASS_THRU_BUFFER_SIZE + 1]());
    AssignProtocol(protocol);
}

PositionDriver::~PositionDriver()
{
    m_pass_thru_buffer.reset();
    if (m_nmea_port != nullptr)
    {
        m_nmea_port->Release();
        m_nmea_port = nullptr;
    }
    if (m_protocol != nullptr)
    {
        m_protocol->Release();
        m_protocol = nullptr;
    }
    m_nmea_writer.reset();
    // A log still open is flushed and closed, so nothing written is lost.
    if (m_nmea_log.IsStarted())
        m_nmea_log.End();
}

ErrorID PositionDriver::AssignProtocol(IProtocol* protocol)
{
    if (protocol == nullptr)
        return ErrorString(21, L"prot in PositionDriver::AssignProtocol");
    if (protocol == m_protocol)
        return 0;
    if (m_protocol != nullptr)
        m_protocol->Release();
    m_protocol = protocol;
    return 0;
}

void PositionDriver::Release()
{
    delete this;
}

ErrorID PositionDriver::Assign(IConnection*& connection)
{
    if (connection == nullptr)
        return ErrorString(21, L"con in PositionDriver::Assign");
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in PositionDriver::Assign");
    return m_protocol->Assign(connection);
}

String PositionDriver::GetName()
{
    return m_name;
}

ErrorID PositionDriver::Initialize(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    m_initialized = false;
    if (m_protocol == nullptr)
        return ErrorString(47);
    PowerOn();
    if (ErrorID e = EstablishLink(report))
        return e;
    if (!m_skip_send_settings)
    {
        if (ErrorID e = SendSettings(nullptr))
            return e;
    }
    if (m_send_user_settings)
    {
        if (ErrorID e = SendUserSettings())
            return e;
    }
    m_initialized = true;
    return 0;
}

bool PositionDriver::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_POWER_ON:
    case CMD_POWER_OFF:
    case CMD_RESET:
    case CMD_IS_INITIALIZED:
    case CMD_GET_COM_OPTIONS:
    case CMD_SET_PRODUCT_ENUM:
    case CMD_CLOSE_COMMUNICATIONS:
    case CMD_OPEN_COMMUNICATIONS:
    case CMD_START_POSITION_STREAM:
    case CMD_ESTABLISH_LINK:
    case CMD_GET_HEARTBEAT:
    case CMD_SUPPORTS_EXTERNAL_RADIO:
    case CMD_REFRESH_DRIVER:
    case CMD_SET_AS_MC_DRIVER:
    case CMD_SELECT_RADIO:
    case CMD_SET_BAUD:
        return true;
    case CMD_GET_CURRENT_RADIO_TYPE:
        // A driver that refuses radio selection refuses both.
        return AcceptsCommand(CMD_SELECT_RADIO);
    case CMD_SEND_NMEA_TO_DC_PORT:
    case CMD_UPDATE_NMEA_WRITER:
        return m_nmea_port != nullptr || m_nmea_log.IsStarted();
    default:
        return false;
    }
}

ErrorID PositionDriver::DoProcessCommand(CommandType type, const CommandArgument* list)
{
    CommandArgumentReader args(list);
    switch (type)
    {
    case CMD_POWER_ON:
    {
        CriticalSectionLocker lock(m_lock);
        return PowerOn();
    }
    case CMD_POWER_OFF:
    {
        CriticalSectionLocker lock(m_lock);
        return PowerOff();
    }
    case CMD_RESET:
    {
        auto* report = args.Next<StatusReport*>();
        if (report != nullptr)
            ShowStatusText(report, L"Resetting...\n");
        CriticalSectionLocker lock(m_lock);
        return Reset(report);
    }
    case CMD_IS_INITIALIZED:
    {
        auto* out = args.Next<bool*>();
        if (out == nullptr)
            return ErrorString(21, L"initialized in PositionDriver::ProcessCommand for CMD_IS_INITIALIZED");
        *out = m_initialized;
        return 0;
    }
    case CMD_GET_DEFAULT_PIN:
    {
        auto* out = args.Next<char*>();
        if (out == nullptr)
            return ErrorString(20);
        CopyText(out, m_default_pin, 10);
        return 0;
    }
    case CMD_GET_COM_DEFAULTS:
    {
        auto* out = args.Next<PortSettings*>();
        if (out == nullptr)
            return ErrorString(20);
        *out = m_com_defaults;
        return 0;
    }
    case CMD_GET_COM_OPTIONS:
    {
        auto* out = args.Next<PortOptions*>();
        if (out == nullptr)
            return ErrorString(20);
        *out = m_com_options;
        return 0;
    }
    case CMD_SET_PRODUCT_ENUM:
        m_product = args.Next<int32_t>();
        return 0;
    case CMD_GET_DATA_COLLECTOR_PORT_NAME:
    {
        auto* out = args.Next<char*>();
        auto size = args.Next<unsigned int>();
        if (out == nullptr)
            return ErrorString(21, L"port_name when processing CMD_GET_DATA_COLLECTOR_PORT");
        return GetDataCollectorPortName(out, size);
    }
    case CMD_GET_RADIO_NAME:
    {
        auto radio = args.Next<InternalRadio>();
        auto* out = args.Next<char*>();
        auto size = args.Next<unsigned int>();
        return GetRadioName(radio, out, size);
    }
    case CMD_GET_COM_PORT_OPTIONS:
    {
        auto* out = args.Next<unsigned int*>();
        if (out == nullptr)
            return ErrorString(21, L"ports in PositionDriver::DoProcessCommand for CMD_GET_COM_PORT_OPTIONS");
        *out = m_com_port_options;
        return 0;
    }
    case CMD_CLOSE_COMMUNICATIONS:
    {
        CriticalSectionLocker lock(m_lock);
        return CloseCommunications();
    }
    case CMD_OPEN_COMMUNICATIONS:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return OpenCommunications(report);
    }
    case CMD_START_POSITION_STREAM:
    {
        CriticalSectionLocker lock(m_lock);
        return StartStream(MSG_TYPE_POSITION, nullptr);
    }
    case CMD_START_ANGLE_STREAM:
    {
        CriticalSectionLocker lock(m_lock);
        return StartStream(MSG_TYPE_ANGLES, nullptr);
    }
    case CMD_ESTABLISH_LINK:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return EstablishLink(report);
    }
    case CMD_GET_HEARTBEAT:
    {
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        return GetHeartbeat(report);
    }
    case CMD_SUPPORTS_EXTERNAL_RADIO:
    {
        auto radio = args.Next<RadioType>();
        auto* out = args.Next<bool*>();
        if (out == nullptr)
            return ErrorString(20);
        *out = SupportsExternalRadio(radio);
        return 0;
    }
    case CMD_REFRESH_DRIVER:
        return RefreshDriver();
    case CMD_HARD_RESET:
    {
        auto* report = args.Next<StatusReport*>();
        ShowStatusText(report, L"Performing hard reset\n");
        CriticalSectionLocker lock(m_lock);
        if (HardReset(report) != 0)
            return ErrorString(362);
        return 0;
    }
    case CMD_RESET_FACTORY_DEFAULTS:
    {
        auto* report = args.Next<StatusReport*>();
        ShowStatusText(report, L"Resetting to factory defaults\n");
        CriticalSectionLocker lock(m_lock);
        ErrorID e = ResetFactoryDefaults(report);
        return AddErrorIfNotOKorUserCancelled(e, 362);
    }
    case CMD_GET_MODEL_NAME:
    case CMD_GET_FIRMWARE_VERSION:
    case CMD_GET_OEM_BOARD_NUM:
    case CMD_GET_SERIAL_NUMBER:
    {
        void* out = args.Next<void*>();
        auto* report = args.Next<StatusReport*>();
        if (out == nullptr)
            return ErrorString(20);
        if (!m_have_model_info)
        {
            CriticalSectionLocker lock(m_lock);
            GetModelInfo(report);
            if (!m_have_model_info)
                return 34;
        }
        if (type == CMD_GET_OEM_BOARD_NUM)
            *static_cast<unsigned int*>(out) = m_oem_board_number;
        else
        {
            const char* text = type == CMD_GET_MODEL_NAME         ? m_model_name
                               : type == CMD_GET_FIRMWARE_VERSION ? m_firmware_version
                                                                  : m_serial_number;
            CopyText(static_cast<char*>(out), text, sizeof m_model_name);
        }
        return 0;
    }
    case CMD_GET_INSTRUMENT_INFO:
    {
        auto* out = args.Next<char*>();
        auto size = args.Next<int>();
        auto* report = args.Next<StatusReport*>();
        if (out == nullptr || size <= 0)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        return GetInstrumentInfo(out, size, report);
    }
    case CMD_GET_RADIO_STATUS_INFO:
    {
        auto* out = args.Next<RadioStatusStructure*>();
        if (out == nullptr)
            return ErrorString(20);
        return GetRadioStatusInfo(out);
    }
    case CMD_UPLOAD_FIRMWARE:
    {
        auto* path = args.Next<const wchar_t*>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        if (UploadFirmware(path, report) != 0)
            return ErrorString(429);
        return 0;
    }
    case CMD_GET_FIRMWARE_FILE_EXT:
    {
        auto* out = args.Next<char*>();
        auto size = args.Next<unsigned int>();
        return GetFirmwareFileExt(out, size);
    }
    case CMD_UPLOAD_APP:
    {
        auto* path = args.Next<const wchar_t*>();
        auto flag = args.Next<int>();
        auto* report = args.Next<StatusReport*>();
        CriticalSectionLocker lock(m_lock);
        if (UploadApp(path, flag > 0, report) != 0)
            return ErrorString(425);
        return 0;
    }
    case CMD_GET_APP_FILE_EXT:
    {
        auto* out = args.Next<char*>();
        auto size = args.Next<unsigned int>();
        return GetAppFileExt(out, size);
    }
    case CMD_SET_AS_MC_DRIVER:
        m_mc_driver = args.Next<int>() > 0;
        return 0;
    case CMD_GET_INTERNAL_RADIO:
    {
        auto radio = args.Next<InternalRadio>();
        auto** out = args.Next<IRadioDriver**>();
        m_internal_radio = radio;
        if (out == nullptr)
            return ErrorString(20);
        return CreateInternalRadio(*out, radio);
    }
    case CMD_SELECT_RADIO:
    {
        auto radio_type = args.Next<RadioType>();
        auto radio = args.Next<InternalRadio>();
        auto callback = args.Next<PortDataCallback>();
        args.Skip();
        auto* report = args.Next<StatusReport*>();
        m_radio_type = radio_type;
        m_internal_radio = radio_type == 0 ? radio : static_cast<InternalRadio>(19);
        SetRTKPortCallback(callback);
        if (report != nullptr)
        {
            ShowStatusText(report, L"Selecting Modem/Radio");
            ShowStatusText(report, GetRadioTypeOrInternalUIString(m_radio_type, m_internal_radio));
        }
        CriticalSectionLocker lock(m_lock);
        return SelectRadio(m_radio_type, m_internal_radio, report);
    }
    case CMD_GET_CURRENT_RADIO_TYPE:
    {
        auto* radio_type = args.Next<RadioType*>();
        auto* radio = args.Next<InternalRadio*>();
        if (radio_type == nullptr || radio == nullptr)
            return ErrorString(20);
        *radio_type = m_radio_type;
        *radio = m_internal_radio;
        return 0;
    }
    case CMD_GET_TS_RADIO:
    {
        auto radio = args.Next<TSRadio>();
        auto** out = args.Next<IRadioDriver**>();
        if (out == nullptr)
            return ErrorString(20);
        return CreateTSRadio(*out, radio);
    }
    case CMD_LOG_NMEA_TO_DC_PORT:
    {
        auto* settings = args.Next<const PortSettings*>();
        auto* file_name = args.Next<const wchar_t*>();
        auto* rates = args.Next<NMEAOutputRate*>();
        auto* report = args.Next<StatusReport*>();
        if (settings == nullptr)
            return ErrorString(20);
        return LogNMEAToDCPort(*settings, String(file_name != nullptr ? file_name : L""), rates, report);
    }
    case CMD_UPDATE_NMEA_WRITER:
        return UpdateNMEAWriter(args.Next<NMEAData*>());
    case CMD_SET_BAUD:
        return SetBaud(args.Next<unsigned long>());
    case CMD_GET_BATTERY_STATUS:
    {
        auto* out = args.Next<BatteryStatus*>();
        auto* report = args.Next<StatusReport*>();
        if (out == nullptr)
            return ErrorString(20);
        CriticalSectionLocker lock(m_lock);
        GetBatteryStatus(out, report);
        return 0;
    }
    case CMD_DISPLAY_BATTERY_LEVEL_WARNING:
    {
        auto* status = args.Next<BatteryStatus*>();
        CriticalSectionLocker lock(m_lock);
        GetCachedBatteryStatus(status);
        return 0;
    }
    case CMD_GET_STATUS_TEXT:
    {
        auto* out = args.Next<wchar_t*>();
        auto size = args.Next<unsigned int>();
        auto* report = args.Next<StatusReport*>();
        return GetStatusText(out, size, report);
    }
    default:
        return 0;
    }
}

ErrorID PositionDriver::Send(const void* data, unsigned int length, unsigned long timeout,
                             StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in PositionDriver::Send");
    return m_protocol->Send(data, length, timeout, report);
}

ErrorID PositionDriver::Receive(void* buffer, unsigned int size, unsigned int& received,
                                unsigned long timeout, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in PositionDriver::Receive");
    return m_protocol->Receive(buffer, size, received, timeout, report);
}

ErrorID PositionDriver::GetPassThruData(void* buffer, unsigned int wanted, unsigned int& received,
                                        unsigned long timeout, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    received = 0;
    if (buffer == nullptr)
        return ErrorString(21, L"data in PositionDriver::GetPassThruData");
    if (wanted == 0)
        return 0;
    if (!m_pass_thru_buffer)
        return ErrorString(20);
    auto* data = static_cast<unsigned char*>(buffer);
    unsigned long const start = Uclock();
    while (received < wanted)
    {
        if (m_pass_thru_fill != m_pass_thru_read)
        {
            unsigned int const count =
                std::min<unsigned int>(m_pass_thru_fill - m_pass_thru_read, wanted - received);
            std::memcpy(data + received, m_pass_thru_buffer.get() + m_pass_thru_read, count);
            received += count;
            m_pass_thru_read += count;
            if (m_pass_thru_read >= m_pass_thru_fill)
                m_pass_thru_read = m_pass_thru_fill = 0;
        }
        if (received >= wanted)
            break;
        unsigned long const elapsed = Elapsed(start, Uclock());
        if (elapsed > timeout)
            return ErrorString(4);
        // Unread bytes are never overwritten: new bytes go behind them.
        ErrorID const e =
            PollPassThruData(m_pass_thru_buffer.get() + m_pass_thru_fill,
                             PASS_THRU_BUFFER_SIZE - m_pass_thru_fill, timeout - elapsed, report);
        if (e == 7)
        {
            // Nothing came in the time left: that is this read's time-out.
            g_errors->RemoveLastError();
            if (Elapsed(start, Uclock()) <= timeout)
                continue;
            return ErrorString(4);
        }
        if (e != 0)
            return e;
    }
    return 0;
}

ErrorID PositionDriver::PollPassThruData(void* buffer, unsigned int room, unsigned long timeout,
                                         StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    unsigned long tries = std::max<unsigned long>(timeout / 100, 1);
    for (unsigned long i = 0; i < tries; ++i)
    {
        unsigned int got = 0;
        if (room > 0)
            m_protocol->ReceiveRaw(buffer, room, got, 0, 0, report);
        if (got > 0)
        {
            m_pass_thru_fill += std::min(got, room);
            return 0;
        }
        Usleep(100);
    }
    return ErrorString(7);
}

ErrorID PositionDriver::SendPassThruData(const void* data, unsigned int length, unsigned long timeout,
                                         StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    return m_protocol->SendRaw(data, length, timeout, report);
}

ErrorID PositionDriver::InitPassThru(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::StopPassThru(StatusReport* /*report*/)
{
    return 0;
}

ErrorID PositionDriver::ClearPassThru()
{
    if (m_protocol != nullptr)
        m_protocol->ClearRcvr();
    if (m_pass_thru_buffer)
        m_pass_thru_buffer[0] = 0;
    m_pass_thru_read = 0;
    m_pass_thru_fill = 0;
    return 0;
}

IPort* PositionDriver::GetPort()
{
    return m_protocol != nullptr ? m_protocol->GetPort() : nullptr;
}

IConnection* PositionDriver::GetConnection()
{
    return m_protocol != nullptr ? m_protocol->GetConnection() : nullptr;
}

ErrorID PositionDriver::StartStream(MessageType /*type*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::StopStream(MessageType /*type*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::SendSettings(StatusReport* /*report*/)
{
    return 0;
}

bool PositionDriver::IsBestQuality(PositionQuality quality)
{
    return quality >= m_best_quality;
}

ErrorID PositionDriver::GetActualBaud(unsigned long& baud)
{
    IPort* port = GetPort();
    if (port == nullptr)
        return ErrorString(9);
    // A port without a baud rate (a socket) is not a failure here.
    if (port->GetBaud(baud) == 29)
        g_errors->RemoveLastError();
    return 0;
}

unsigned long PositionDriver::GetDefaultStreamTimeout()
{
    return m_default_stream_timeout;
}

ErrorID PositionDriver::SendUserSettings()
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    for (const String& setting : m_user_settings)
    {
        const char* text = setting.c_char_str();
        if (ErrorID e = m_protocol->SendAndCheckAck(text, static_cast<unsigned int>(std::strlen(text)),
                                                    m_default_timeout, nullptr))
            return e;
    }
    return 0;
}

void PositionDriver::SetDefaultTimeout(unsigned long timeout)
{
    m_default_timeout = static_cast<uint32_t>(timeout);
}

ErrorID PositionDriver::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    m_internal_radio = radio;
    // The radio inside the receiver is reached through this driver's own
    // internal-radio channel commands; the caller releases it.
    out = new (std::nothrow) GenericInternalRadio(this);
    if (out == nullptr)
        return ErrorString(20);
    return 0;
}

ErrorID PositionDriver::CreateTSRadio(IRadioDriver*& out, TSRadio /*radio*/)
{
    // Every kind of instrument radio is reached through this driver.
    out = new (std::nothrow) GenericInternalRadio(this);
    if (out == nullptr)
        return ErrorString(20);
    return 0;
}

ErrorID PositionDriver::SelectRadio(RadioType type, InternalRadio radio, StatusReport* /*report*/)
{
    m_radio_type = type;
    m_internal_radio = radio;
    return 0;
}

ErrorID PositionDriver::GetBatteryStatus(BatteryStatus* /*status*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::GetCachedBatteryStatus(BatteryStatus* status)
{
    return GetBatteryStatus(status, nullptr);
}

ErrorID PositionDriver::OpenCommunications(StatusReport* report)
{
    IPort* port = GetPort();
    if (port == nullptr)
        return ErrorString(21, L"port");
    return port->Open(report);
}

ErrorID PositionDriver::CloseCommunications()
{
    IPort* port = GetPort();
    if (port == nullptr)
        return ErrorString(21, L"port");
    return port->Close();
}

ErrorID PositionDriver::GetHeartbeat(StatusReport* report)
{
    return Ping(report);
}

bool PositionDriver::SupportsExternalRadio(RadioType /*type*/)
{
    return true;
}

ErrorID PositionDriver::RefreshDriver()
{
    m_initialized = false;
    m_have_model_info = false;
    m_model_name[0] = 0;
    m_firmware_version[0] = 0;
    m_serial_number[0] = 0;
    m_instrument_info[0] = 0;
    m_oem_board_number = 0;
    m_options_queried = false;
    return 0;
}

ErrorID PositionDriver::HardReset(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::ResetFactoryDefaults(StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::GetDataCollectorPortName(char* /*out*/, unsigned int /*size*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::GetRadioName(InternalRadio /*radio*/, char* /*out*/, unsigned int /*size*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::SetRTKPortCallback(PortDataCallback /*callback*/)
{
    return 0;
}

ErrorID PositionDriver::UploadFirmware(const wchar_t* /*path*/, StatusReport* /*report*/)
{
    return 0;
}

ErrorID PositionDriver::GetFirmwareFileExt(char* /*out*/, unsigned int /*size*/)
{
    return 0;
}

ErrorID PositionDriver::UploadApp(const wchar_t* /*path*/, bool /*flag*/, StatusReport* /*report*/)
{
    return 0;
}

ErrorID PositionDriver::GetAppFileExt(char* /*out*/, unsigned int /*size*/)
{
    return 0;
}

ErrorID PositionDriver::GetStatusText(wchar_t* /*out*/, unsigned int /*size*/, StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::GetInstrumentInfo(char* out, int size, StatusReport* /*report*/)
{
    if (out == nullptr || size <= 0)
        return ErrorString(20);
    CopyText(out, m_instrument_info, static_cast<unsigned int>(size));
    return 0;
}

ErrorID PositionDriver::GetRadioStatusInfo(RadioStatusStructure* /*status*/)
{
    return 0;
}

ErrorID PositionDriver::UpdateNMEAWriter(NMEAData* /*data*/)
{
    return 29;
}

ErrorID PositionDriver::StartNMEA(PortNames /*port*/, BaudRate /*baud*/, NMEAOutputRate* /*rates*/,
                                  StatusReport* /*report*/)
{
    return ErrorString(29);
}

ErrorID PositionDriver::LogNMEAToDCPort(const PortSettings& settings, const String& file_name,
                                        NMEAOutputRate* /*rates*/, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    ErrorID result = 0;
    if (m_nmea_log.IsStarted())
        m_nmea_log.End();
    if (!file_name.IsEmpty())
    {
        if (ErrorID e = m_nmea_log.Start(g_environment->NMEALogPath() + file_name))
            result = e;
    }
    if (m_nmea_port != nullptr)
    {
        m_nmea_port->Release();
        m_nmea_port = nullptr;
    }
    if (settings.m_port == 0 || static_cast<uint32_t>(settings.m_port) == 0x8000)
        return result;
    ErrorID e = CreatePortAndSetSettings(m_nmea_port, settings);
    if (e == 234)
        return e;
    if (e != 0 && result == 0)
        result = e;
    if (m_nmea_port != nullptr)
    {
        e = m_nmea_port->Open(report);
        if (e == 234)
            return e;
        if (e != 0 && result == 0)
            result = e;
    }
    return result;
}

ErrorID PositionDriver::GetModelInfo(StatusReport* /*report*/)
{
    m_have_model_info = false;
    return ErrorString(34);
}
