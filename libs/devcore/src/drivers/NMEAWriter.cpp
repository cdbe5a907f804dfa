#include <basekit/DebugLog.h>
#include <basekit/SimpleCache.h>
#include <basekit/Thread.h>
#include <basekit/VisibleSat.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <devcore/GNSSConversions.h>
#include <devcore/GPSSettings.h>
#include <devcore/NMEASentenceBuilders.h>
#include <devcore/PortBitMaps.h>
#include <devcore/drivers/NMEAWriter.h>
#include <devcore/ports/IPort.h>

namespace
{
// The sentence names of the 27 slots, for the debug log.
const char* const kSlotNames[NMEA_MSG_COUNT] = {
    "GGA", "GLL", "GNS", "GGK", "GGQ", "GGK PT", "RMC", "VTG", "GSV", "GSA", "ZDA", "GST", "LLQ", "APA",
    "APB", "BWC", "DTM", "RMA", "RMB", "RTE",    "STN", "WCV", "WNC", "WPL", "XTE", "ZTG", "LLK",
};

// Navigation and grid data further than this from the reading is stale.
constexpr long kFreshSeconds = 3;
// A slot is due once this share of its interval has passed, so that a
// sentence whose data comes a little early is not put off a whole interval.
constexpr double kDueShare = 0.95;
constexpr unsigned long kPortTimeout = 500;

bool LogOn()
{
    return g_debug->IsDebugLoggingOn(DRIVER);
}

uint32_t AbsDifference(uint32_t a, uint32_t b)
{
    return a >= b ? a - b : b - a;
}

long AbsDifference(long a, long b)
{
    return a >= b ? a - b : b - a;
}

// The waypoint name of a record, cut to its room and always terminated:
// the record comes from the caller, who may have filled the whole array.
struct WaypointName
{
    explicit WaypointName(const NMEAData& data)
    {
        std::memcpy(text, data.m_waypoint_name, sizeof text - 1);
        text[sizeof text - 1] = '\0';
    }
    char text[NMEA_WAYPOINT_NAME_SIZE];
};

// The reference station of a reading as a number (its identifier read as
// text); 0 when it holds none.
int ReferenceStation(const GPSReading& reading)
{
    char id[GPS_BASE_STATION_ID_LENGTH + 1] = {};
    std::memcpy(id, reading.m_base_station_id, GPS_BASE_STATION_ID_LENGTH);
    return std::atoi(id);
}

bool IsNavigationSentence(uint32_t bit)
{
    switch (bit)
    {
    case NMEA_MSG_VTG:
    case NMEA_MSG_APA:
    case NMEA_MSG_APB:
    case NMEA_MSG_BWC:
    case NMEA_MSG_RMA:
    case NMEA_MSG_RMB:
    case NMEA_MSG_WCV:
    case NMEA_MSG_WNC:
    case NMEA_MSG_WPL:
    case NMEA_MSG_XTE:
    case NMEA_MSG_ZTG:
        return true;
    default:
        return false;
    }
}
} // namespace

NMEAWriter::NMEAWriter()
{
    ::Initialize(m_grid.m_own_point.m_reading);
    ::Initialize(m_navigation.m_own_point.m_reading);
}

NMEAWriter::~NMEAWriter() = default;

void NMEAWriter::Destroy(NMEAWriter* writer)
{
    delete writer;
}

ErrorID NMEAWriter::SendNMEAToDCPort(IPort* port, SimpleFileCache* cache, const char* text,
                                     unsigned int length, StatusReport* report)
{
    if (text == nullptr && length > 0)
        return ErrorString(20);
    ErrorID result = 0;
    if (port != nullptr)
        result = port->Send(text, length, kPortTimeout, report);
    if (cache != nullptr && cache->IsStarted())
        result = cache->Write(reinterpret_cast<const unsigned char*>(text), length);
    return result;
}

ErrorID NMEAWriter::Update(IPort* port, SimpleFileCache* cache, const NMEAData* data,
                           const NMEAOutputRate* rates, uint32_t own_output_mask, bool driver_logs_nmea,
                           const GPSRawPoint* reading, VisibleSatList* satellites,
                           const GPSSettings* settings)
{
    if (data != nullptr)
    {
        switch (data->m_kind)
        {
        case NMEA_MSG_GGA:
            m_geoid_separation = data->m_geoid_separation;
            break;
        case NMEA_MSG_VTG:
            m_navigation = *data;
            break;
        case NMEA_MSG_LLQ:
        case NMEA_MSG_LLK:
            m_grid = *data;
            break;
        default:
            break;
        }
    }
    if (rates == nullptr)
        return ErrorString(20);

    const char talker =
        (reading != nullptr && satellites != nullptr) ? VisibleSatListToTalkerID(*satellites) : 'P';
    ErrorID result = 0;
    for (int slot = 0; slot < NMEA_MSG_COUNT; ++slot)
    {
        const NMEAOutputRate rate = rates[slot];
        if (rate == NMEA_RATE_OFF)
            continue;
        const uint32_t bit = IndexToBit(slot);
        if ((bit & own_output_mask) != 0 && driver_logs_nmea)
        {
            if (LogOn())
                g_debug->WriteDebugComment(DRIVER, "NMEAWriter::Update %d will be sent by receiver",
                                           static_cast<int>(bit));
            continue;
        }

        uint32_t now = 0;
        if (reading == nullptr)
            now = static_cast<uint32_t>(Uclock());
        else if (bit == NMEA_MSG_RMC || bit == NMEA_MSG_VTG)
            now = m_navigation.m_time.GetAsMilliSeconds();
        else if (bit == NMEA_MSG_LLQ || bit == NMEA_MSG_LLK)
            now = m_grid.m_time.GetAsMilliSeconds();
        else if (bit == NMEA_MSG_GGA && data != nullptr && data->m_own_point_flag)
            now = data->m_own_point.m_time.GetAsMilliSeconds();
        else
            now = reading->m_time.GetAsMilliSeconds();

        const uint32_t elapsed = AbsDifference(now, m_last_sent[slot]);
        const auto interval = static_cast<uint32_t>(NMEAOutputRateToSeconds(rate) * 1000.0);
        if (static_cast<double>(elapsed) < kDueShare * interval)
        {
            if (LogOn())
                g_debug->WriteDebugComment(DRIVER, "NMEAWriter::Update Skipping %s elapsed %ld ms",
                                           kSlotNames[slot], static_cast<long>(elapsed));
            continue;
        }

        char buffer[SENTENCE_BUFFER_SIZE] = {};
        const ErrorID built = BuildSentence(slot, data, reading, satellites, settings, talker, buffer);
        if (buffer[0] == '\0')
        {
            if (built != 0)
                result = built;
            continue;
        }
        m_last_sent[slot] = now;
        result =
            SendNMEAToDCPort(port, cache, buffer, static_cast<unsigned int>(std::strlen(buffer)), nullptr);
    }
    return result;
}

ErrorID NMEAWriter::BuildSentence(int slot, const NMEAData* data, const GPSRawPoint* reading,
                                  VisibleSatList* satellites, const GPSSettings* settings, char talker,
                                  char* buffer)
{
    const uint32_t bit = IndexToBit(slot);
    const int size = SENTENCE_BUFFER_SIZE;
    int length = size;
    const NMEAData& nav = m_navigation;
    const WaypointName waypoint(nav);

    // Navigation sentences need a reading whose time the navigation data is
    // close to.
    if (bit == NMEA_MSG_RMC || IsNavigationSentence(bit))
    {
        if (reading == nullptr)
            return 0;
        const long age = reading->m_time.GetTicks() - nav.m_time.GetTicks();
        const bool fresh = bit == NMEA_MSG_RMC ? age < kFreshSeconds : AbsDifference(age, 0L) < kFreshSeconds;
        if (!fresh)
        {
            if (LogOn())
                g_debug->WriteDebugComment(DRIVER,
                                           "NMEAWriter::Update Skipping %s because data is %ld secs old",
                                           kSlotNames[slot], age);
            return 0;
        }
    }

    const GPSReading* r = reading != nullptr ? &reading->m_reading : nullptr;
    const GPSSolutionType solution = r != nullptr ? r->m_solution_type : GPS_SOLUTION_NONE;
    ErrorID e = 0;
    switch (bit)
    {
    case NMEA_MSG_GGA:
        if (data != nullptr && data->m_own_point_flag)
        {
            const GPSReading& own = data->m_own_point.m_reading;
            e = CreateGGAMessage(data->m_time, own.m_latitude, own.m_longitude, own.m_ground_elevation, 0.0,
                                 0, GPS_SOLUTION_FIXED, 0.0, 0.0, 0, talker, buffer, length);
        }
        else if (r != nullptr)
        {
            auto* create = m_extended_gga ? &CreateExtendedGGAMessage : &CreateGGAMessage;
            e = create(reading->m_time, r->m_latitude, r->m_longitude, r->m_ground_elevation, r->m_hdop,
                       r->m_sats_used, r->m_solution_type, r->m_correction_age, m_geoid_separation,
                       ReferenceStation(*r), talker, buffer, length);
        }
        break;
    case NMEA_MSG_GLL:
        if (r != nullptr)
            e = CreateGLLMessage(reading->m_time, r->m_latitude, r->m_longitude, solution, talker, buffer,
                                 length);
        break;
    case NMEA_MSG_RMC:
        e = CreateRMCMessage(nav.m_time, nav.m_latitude, nav.m_longitude, nav.m_speed, nav.m_value_a,
                             nav.m_variation, solution, talker, buffer, size);
        break;
    case NMEA_MSG_VTG:
        e = CreateVTGMessage(nav.m_value_a, nav.m_variation, nav.m_speed, solution, talker, buffer, size);
        break;
    case NMEA_MSG_GSV:
        if (satellites != nullptr)
            e = CreateGSVMessage(*satellites, buffer, size);
        break;
    case NMEA_MSG_GSA:
        if (r != nullptr && satellites != nullptr)
        {
            satellites->hdop = r->m_hdop;
            satellites->vdop = r->m_vdop;
            satellites->gdop = r->m_gdop;
            satellites->pdop = std::sqrt(r->m_hdop * r->m_hdop + r->m_vdop * r->m_vdop);
            e = CreateGSAMessage(solution != GPS_SOLUTION_NONE, false, 0.0, 0.0, *satellites, buffer, size);
        }
        break;
    case NMEA_MSG_ZDA:
        if (reading != nullptr)
            e = CreateZDAMessage(reading->m_time, talker, buffer, size);
        break;
    case NMEA_MSG_LLQ:
    case NMEA_MSG_LLK:
    {
        // Grid data that never came is not sent as a position at the origin.
        if (m_grid.m_kind == 0)
            return 0;
        if (reading != nullptr)
        {
            const long age = reading->m_time.GetTicks() - m_grid.m_time.GetTicks();
            if (AbsDifference(age, 0L) >= kFreshSeconds)
            {
                if (LogOn())
                    g_debug->WriteDebugComment(DRIVER,
                                               "NMEAWriter::Update Skipping %s because data is %ld secs old",
                                               kSlotNames[slot], age);
                return 0;
            }
        }
        const double quality =
            std::sqrt(m_grid.m_sigma1 * m_grid.m_sigma1 + m_grid.m_sigma2 * m_grid.m_sigma2);
        e = CreateLLQMessage(bit == NMEA_MSG_LLK, m_grid.m_time, m_grid.m_easting, m_grid.m_northing,
                             m_grid.m_height, m_grid.m_satellites, m_grid.m_solution_type, quality, buffer,
                             size);
        break;
    }
    case NMEA_MSG_APA:
        e = CreateAPAMessage(waypoint.text, nav.m_cross_track_error, nav.m_value_a, buffer, size);
        break;
    case NMEA_MSG_APB:
        e = CreateAPBMessage(waypoint.text, nav.m_cross_track_error, nav.m_value_a + nav.m_variation,
                             nav.m_value_b + nav.m_variation, solution, buffer, size);
        break;
    case NMEA_MSG_BWC:
        e = CreateBWCMessage(nav.m_time, waypoint.text, nav.m_latitude, nav.m_longitude, nav.m_value_b,
                             nav.m_variation, nav.m_distance, solution, buffer, size);
        break;
    case NMEA_MSG_DTM:
        if (settings != nullptr)
            e = CreateDTMMessage(settings->m_rcvr_source_datum, buffer, size);
        break;
    case NMEA_MSG_RMA:
        e = CreateRMAMessage(nav.m_latitude, nav.m_longitude, nav.m_speed, nav.m_value_b, nav.m_variation,
                             solution, buffer, size);
        break;
    case NMEA_MSG_RMB:
        e = CreateRMBMessage(waypoint.text, nav.m_latitude, nav.m_longitude, nav.m_cross_track_error,
                             nav.m_speed, nav.m_value_b, nav.m_distance, solution, buffer, size);
        break;
    case NMEA_MSG_RTE:
        e = CreateRTEMessage(waypoint.text, buffer, size);
        break;
    case NMEA_MSG_STN:
        if (settings != nullptr)
            e = CreateSTNMessage(settings->m_nmea_talkerIDNum, buffer, size);
        break;
    case NMEA_MSG_WCV:
        e = CreateWCVMessage(waypoint.text, nav.m_speed, solution, buffer, size);
        break;
    case NMEA_MSG_WNC:
        e = CreateWNCMessage(waypoint.text, nav.m_distance, buffer, size);
        break;
    case NMEA_MSG_WPL:
        e = CreateWPLMessage(waypoint.text, nav.m_latitude, nav.m_longitude, buffer, size);
        break;
    case NMEA_MSG_XTE:
        e = CreateXTEMessage(nav.m_cross_track_error, solution, buffer, size);
        break;
    case NMEA_MSG_ZTG:
        e = CreateZTGMessage(waypoint.text, nav.m_time, nav.m_time_to_go, buffer, size);
        break;
    default:
        // GNS, GGK, GGQ, GGK PT and GST are not built here.
        break;
    }
    if (e != 0)
        buffer[0] = '\0';
    return e;
}
