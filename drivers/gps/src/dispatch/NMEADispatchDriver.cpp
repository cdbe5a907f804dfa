#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <cstring>
#include <devcore/PortBitMaps.h>
#include <devcore/drivers/DriverPing.h>
#include <devcore/drivers/GPSSentenceParsing.h>
#include <devcore/drivers/SatelliteSentences.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchProtocol.h>
#include <gps/dispatch/NMEADispatchDriver.h>
#include <string>

namespace
{
void Log(const char* format, const char* text, int value = 0)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, format, text, value);
}

// Fields of the sentence, counting the identifier as field 0.
unsigned int FieldCount(const std::string& sentence)
{
    const size_t end = sentence.find('*');
    unsigned int count = 1;
    for (size_t i = 0; i < sentence.size() && i < end; ++i)
        if (sentence[i] == ',')
            ++count;
    return count;
}
} // namespace

NMEADispatchDriver::NMEADispatchDriver(const DoDynObjectInfo& info) : GPSDispatchDriver(info)
{
    AddMessageTrackers();
    RegisterCallbackMessages();
    m_com_options.m_baud_rates =
        BAUD_1200 | BAUD_2400 | BAUD_4800 | BAUD_9600 | BAUD_19200 | BAUD_38400 | BAUD_57600 | BAUD_115200;
    m_cached_raw.m_reading.m_horizontal_precision = 0.0;
    m_cached_raw.m_reading.m_vertical_precision = 0.0;
}

NMEADispatchDriver::~NMEADispatchDriver() = default;

void NMEADispatchDriver::AddMessageTrackers()
{
    m_message_tracker.Add(MSG_TYPE_POSITION, 2000);
    m_message_tracker.Add(MSG_TYPE_SAT_INFO, 5000);
}

void NMEADispatchDriver::RegisterCallbackMessages()
{
    if (m_protocol == nullptr)
        return;
    MessageDescription nmea;
    ConfigureNMEAMessage(nmea);
    m_protocol->RegisterCallbackMessage(nmea, this, &ParseMessageCallback);
}

bool NMEADispatchDriver::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_POWER_ON:
    case CMD_POWER_OFF:
    case CMD_RESET:
    case CMD_GET_GPS_BASE_OPTIONS:
    case CMD_START_FORECAST_STREAM:
        return false;
    case CMD_SET_AS_ROVER:
    case CMD_GET_BASE_POSITION_FROM_ROVER:
        return true;
    default:
        return GPSDispatchDriver::AcceptsCommand(type);
    }
}

ErrorID NMEADispatchDriver::EstablishLink(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in NMEADispatchDriver::EstablishLink");
    unsigned long bauds[] = {115200, 57600, 38400, 19200, 9600, 0};
    DriverPing ping(this);
    return m_protocol->EstablishLink(bauds, ping, report);
}

ErrorID NMEADispatchDriver::Ping(StatusReport* report)
{
    PCStopWatch watch(Uclock());
    for (;;)
    {
        if (m_message_tracker.ElapsedSince(MSG_TYPE_ALL) < 3000)
            return 0;
        if (!watch.TimeLessThan(1500))
            return ErrorString(4);
        if (UsleepAndCheckForCancel(100, report))
            return ErrorString(234);
    }
}

ErrorID NMEADispatchDriver::GetHeartbeat(StatusReport*)
{
    return m_message_tracker.ElapsedSince(MSG_TYPE_ALL) < 1000 ? 0 : 4;
}

ErrorID NMEADispatchDriver::PowerOn()
{
    return 0;
}

ErrorID NMEADispatchDriver::PowerOff()
{
    return 0;
}

ErrorID NMEADispatchDriver::Reset(StatusReport*)
{
    return 0;
}

ErrorID NMEADispatchDriver::SetAsRover(StatusReport*)
{
    return 0;
}

ErrorID NMEADispatchDriver::SetBaud(unsigned long)
{
    return ErrorString(29);
}

ErrorID NMEADispatchDriver::StartStream(MessageType type, StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    if (type == MSG_TYPE_POSITION || type == MSG_TYPE_SAT_INFO)
        StreamAlreadyStarted(type);
    else if (type == MSG_TYPE_FORECAST)
        return ErrorString(68);
    return 0;
}

ErrorID NMEADispatchDriver::StopStream(MessageType type, StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    if (type == MSG_TYPE_ALL)
        m_message_tracker.Reset();
    return 0;
}

bool NMEADispatchDriver::ParseMessage(const ParsedMessage& message)
{
    const BinaryBuffer id = message.Id();
    const std::string identifier(id.c_char_str(), id.Size());
    const std::string text(message.MessagePtr()->c_char_str(), message.Size());
    const std::string kind = identifier.size() >= 5 ? identifier.substr(2, 3) : std::string();
    const char* sentence = text.c_str();
    GPSReading& reading = m_cached_raw.m_reading;

    if (kind == "GGA" && FieldCount(text) >= 10 && ParseGGA(sentence))
    {
        AddTiltInfo();
        SetElevationsFromRaw(reading, reading.m_raw_elevation, ELEVATION_APC_ELLIPSOIDAL, m_antenna);
        m_message_tracker.SetAsParsed(MSG_TYPE_POSITION);
        return true;
    }
    if (kind == "BPQ" && ParsePTNL_BPQ(sentence))
        return true;
    if (kind == "GSA")
    {
        ParseGSA(*message.MessagePtr(), m_visible_sats, m_gsa_marks_used, m_gsa_svid_to_prn, false);
        reading.m_hdop = m_visible_sats.hdop;
        reading.m_vdop = m_visible_sats.vdop;
        const int removed = m_visible_sats.RemoveOldSats(4000);
        if (removed > 0 && g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
            g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParseMessage removed %d old sats", removed);
        reading.m_sats_used = m_visible_sats.NumUsed();
        return true;
    }
    if (kind == "GSV")
    {
        const bool last = ParseGSV(reinterpret_cast<const unsigned char*>(sentence), m_visible_sats,
                                   m_gps_settings.m_elv_mask, !m_gsa_marks_used, m_gsv_svid_to_prn);
        if (last)
        {
            m_visible_sats.elevationMask = m_gps_settings.m_elv_mask;
            m_visible_sats.flag = 1;
            reading.m_sats_tracked = static_cast<int32_t>(m_visible_sats.size());
            m_message_tracker.SetAsParsed(MSG_TYPE_SAT_INFO);
        }
        return true;
    }
    if (kind == "GST" && ParseRMS(sentence))
        return true;
    if (kind == "ZDA")
    {
        if (ParseUTC(sentence))
            return true;
    }
    if ((kind == "GGK" || kind == "LLK") && ParseGDOPFromGGKorLLK(sentence))
        return true;
    if ((kind == "GGQ" || kind == "LLQ") && Parse_errh_FromGGQorLLQ(sentence))
        return true;
    if (kind == "RMC" || kind == "GLL" || kind == "VTG" || kind == "ZDA")
    {
        Log("ParseMessage ignoring %s", identifier.c_str());
        return true;
    }
    Log("ParseMessage did not parse %s size %d", identifier.c_str(), static_cast<int>(message.Size()));
    return false;
}

NMEADGPSDispatchDriver::NMEADGPSDispatchDriver(const DoDynObjectInfo& info) : NMEADispatchDriver(info)
{
    for (auto& type : m_rover_options.m_rtk_types)
        type = RTK_TYPE_END;
    m_rover_options.m_rtk_types[0] = RTK_RTCM_V3_1;
    m_rover_options.m_rtk_types[1] = RTK_AUTO;
    m_rover_options.m_rtk_types[2] = RTK_TYPE_END;
    m_rover_options.m_rtk_ports = PORT_DATA;
    m_gps_settings.m_rtk_port.m_port = PORT_DATA;
    m_gps_defaults.m_rtk_port.m_port = PORT_DATA;
}

NMEADGPSDispatchDriver::~NMEADGPSDispatchDriver() = default;

bool NMEADGPSDispatchDriver::AcceptsCommand(CommandType type)
{
    if (type == CMD_SEND_RTK_TO_ROVER)
        return true;
    return NMEADispatchDriver::AcceptsCommand(type);
}

void ConfigureNovatelBinaryMessage(MessageDescription& description, const BinaryBuffer& id)
{
    const unsigned char sync[] = {0xAA, 0x44, 0x12, 0x1C};
    const std::vector<FieldDescription> fields = {
        FieldDescription(FIELD_START_MARKER, BinaryBuffer(sync, 4), PARSE_NONE),
        FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_U16_LE),
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U16_LE), // message type, port address
        FieldDescription(FIELD_LENGTH, BinaryBuffer(), PARSE_U16_LE),
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U16_LE), // sequence
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U8),     // idle time
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U8),     // time status
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U16_LE), // week
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U32_LE), // milliseconds of week
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U32_LE), // receiver status
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U16_LE), // reserved
        FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_U16_LE), // software version
        FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
        FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_U32_LE),
    };
    description.SetFieldDescriptions(fields, 0, ChecksumDescription(CHECKSUM_CRC32, 0, 0, BinaryBuffer()),
                                     BinaryBuffer());
    if (id.Size() > 0)
        description.SetValidIDs({id});
}
