#include <algorithm>
#include <atomic>
#include <basekit/Checksum.h>
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <devcore/ports/RTCM3Parser.h>
#include <string>

namespace
{
constexpr DebugFilter kFilter = DCI_SOCKET; // the RTCM 3 parser's log filter (64)
constexpr unsigned char kPreamble = 0xD3;
// A frame carries at most 1023 message bytes (10-bit length) plus header and CRC.
constexpr unsigned int kMaxFrameLength = 1023 + 6;
constexpr unsigned int kHeaderLength = 3;
constexpr unsigned int kFrameOverhead = 6; // header and CRC

// A value changed since the last report, shared by every parser. Several
// drivers may run parsers on their own threads.
std::atomic<bool> g_rtcm_values_changed{false};

bool Logging()
{
    return g_debug->IsDebugLoggingOn(kFilter);
}

#define RTCM_LOG(...)                                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        if (Logging())                                                                                       \
            g_debug->WriteDebugComment(kFilter, __VA_ARGS__);                                                \
    } while (0)

bool Differs(double a, double b)
{
    return std::fabs(a - b) > 1e-6;
}

// Reads message fields most significant bit first, never beyond the message
// (the bytes between the header and the CRC). A read past the end gives 0 and
// marks the reader failed.
class BitReader
{
public:
    BitReader(const unsigned char* frame, unsigned int frameLength)
    {
        unsigned int messageBytes = 0;
        if (frame != nullptr && frameLength >= kFrameOverhead)
        {
            const unsigned int declared = RTCM3MessageLength(frame) - kFrameOverhead;
            messageBytes = std::min(declared, frameLength - kFrameOverhead);
            m_data = frame + kHeaderLength;
        }
        m_bits = static_cast<uint64_t>(messageBytes) * 8;
    }

    uint64_t U(unsigned int width)
    {
        if (!m_ok || width == 0 || width > 64 || m_pos + width > m_bits)
        {
            m_ok = false;
            return 0;
        }
        uint64_t value = 0;
        for (unsigned int i = 0; i < width; ++i, ++m_pos)
            value = (value << 1) | ((m_data[m_pos >> 3] >> (7 - (m_pos & 7))) & 1u);
        return value;
    }

    int64_t S(unsigned int width)
    {
        const uint64_t raw = U(width);
        if (width < 64 && width > 0 && ((raw >> (width - 1)) & 1u))
            return static_cast<int64_t>(raw | (~uint64_t{0} << width));
        return static_cast<int64_t>(raw);
    }

    // count 8-bit characters into text (size count + 1 at least).
    void Chars(unsigned int count, char* text)
    {
        for (unsigned int i = 0; i < count; ++i)
            text[i] = static_cast<char>(U(8));
        text[count] = '\0';
    }

    void Skip(unsigned int bits)
    {
        if (!m_ok || m_pos + bits > m_bits)
        {
            m_ok = false;
            return;
        }
        m_pos += bits;
    }

    bool Ok() const { return m_ok; }
    uint64_t Position() const { return m_pos; }

private:
    const unsigned char* m_data = nullptr;
    uint64_t m_bits = 0;
    uint64_t m_pos = 0;
    bool m_ok = true;
};

// A descriptor text of a reference-station message: a counter (at most 31)
// and that many characters. False when the counter is out of range or the
// text runs past the message.
bool ReadDescriptor(BitReader& bits, char (&text)[32])
{
    const unsigned int count = static_cast<unsigned int>(bits.U(8));
    if (!bits.Ok() || count > 31)
        return false;
    bits.Chars(count, text);
    return bits.Ok();
}

const char* TF(bool value)
{
    return value ? "T" : "F";
}
} // namespace

unsigned int RTCM3MessageLength(const unsigned char* frame)
{
    return ((static_cast<unsigned int>(frame[1] & 0x03) << 8) | frame[2]) + kFrameOverhead;
}

String RTCMTranformationMessagesString(unsigned int mask)
{
    String text;
    for (unsigned int bit = 0; bit < 32; ++bit)
    {
        if ((mask & (1u << bit)) == 0)
            continue;
        switch (bit)
        {
        case 0:
            text += L"1023:Ellipsoidal Grid ";
            break;
        case 1:
            text += L"1024:Plane Grid ";
            break;
        case 2:
            text += L"1025:Projection ";
            break;
        case 3:
            text += L"1026:Lambert CC2SP ";
            break;
        case 4:
            text += L"1027:Oblique Mercator ";
            break;
        case 9:
            text += L"1021:Datum ";
            break;
        case 10:
            text += L"1022:Datum ";
            break;
        default:
            text += L"Unknown ";
            break;
        }
    }
    return text;
}

// ---------------------------------------------------------------------------
// RTCM3ParserParent

RTCM3ParserParent::RTCM3ParserParent()
    : m_expected(0), m_used(0), m_last_used(0), m_used_rtcm_reported(false), m_changed(false), m_ignored(0),
      m_ignored_reported(false), m_last_received(0)
{
}

RTCM3ParserParent::~RTCM3ParserParent() {}

void RTCM3ParserParent::Clear()
{
    m_expected = 0;
    m_used = 0;
    m_last_used = 0;
    m_used_rtcm_reported = false;
    m_changed = false;
    m_ignored = 0;
    m_ignored_reported = false;
}

void RTCM3ParserParent::CacheMessages(unsigned int used, unsigned int ignored)
{
    m_used = used;
    m_ignored = ignored;
    m_last_received = static_cast<uint32_t>(Uclock());
    RTCM_LOG("RTCM3ParserParent::CacheMessages used=%xh", used);
}

unsigned int RTCM3ParserParent::GetMessagesUsed()
{
    return m_used;
}

unsigned int RTCM3ParserParent::GetLastMessagesUsed()
{
    return m_last_used;
}

bool RTCM3ParserParent::IgnoredMessagesNotReported()
{
    return m_ignored != 0 && !m_ignored_reported;
}

unsigned int RTCM3ParserParent::PeekMessagesIgnored()
{
    return m_ignored;
}

unsigned int RTCM3ParserParent::ReportMessagesIgnored()
{
    const unsigned int ignored = m_ignored;
    m_ignored = 0;
    m_ignored_reported = true;
    return ignored;
}

bool RTCM3ParserParent::MessagesComplete() const
{
    return m_expected != 0 && (m_expected & m_used) == m_expected;
}

const unsigned char* RTCM3ParserParent::FindMessage(const unsigned char*& data, unsigned int& length,
                                                    unsigned int& frame_length)
{
    frame_length = 0;
    if (data == nullptr)
        return nullptr;
    const unsigned char* frame = data;
    frame_length = length;
    length = 0;
    data = nullptr;
    return frame;
}

const unsigned char* RTCM3ParserParent::FindMatchingMessage(const unsigned char*& data, unsigned int& length,
                                                            unsigned int& frame_length, const int* numbers)
{
    while (const unsigned char* frame = FindMessage(data, length, frame_length))
    {
        if (frame_length < 5)
            continue;
        const int number = MessageNumber(frame);
        RTCM_LOG("RTCM3ParserParent found %ld", static_cast<long>(number));
        for (const int* n = numbers; n != nullptr && *n != 0; ++n)
            if (*n == number)
                return frame;
    }
    return nullptr;
}

bool RTCM3ParserParent::GetLocalizationChanges(const unsigned char* data, unsigned int length,
                                               ProjectionParameters& parameters)
{
    RTCM_LOG("Begin GetLocalizationChanges used=%x expected=%x", m_used, m_expected);
    if (MessagesComplete())
    {
        m_last_used = m_used;
        m_expected = 0;
        m_used = 0;
        RTCM_LOG("Previous messages were complete.  Clearing used and expected");
    }

    unsigned int frame_length = 0;
    while (const unsigned char* frame = FindMessage(data, length, frame_length))
    {
        if (frame_length < 5)
            continue;
        // A message that its parser refuses contributes nothing: the set it
        // belongs to is complete only once every message was read.
        m_message_refused = false;
        switch (MessageNumber(frame))
        {
        case 1021:
            if (Parse1021(frame, frame_length, parameters))
                g_rtcm_values_changed = true;
            if (!m_message_refused)
                m_used |= 0x200;
            break;
        case 1022:
            m_ignored |= 0x400;
            break;
        case 1023:
            if (Parse1023(frame, frame_length, parameters.m_grid_params))
                g_rtcm_values_changed = true;
            if (!m_message_refused)
                m_used |= 0x001;
            break;
        case 1024:
            m_ignored |= 0x002;
            break;
        case 1025:
            if (Parse1025(frame, frame_length, parameters))
                g_rtcm_values_changed = true;
            if (!m_message_refused)
                m_used |= 0x004;
            break;
        case 1026:
            m_ignored |= 0x008;
            break;
        case 1027:
            m_ignored |= 0x010;
            break;
        case 1029:
            Parse1029(frame, frame_length, m_1029_text);
            break;
        default:
            break;
        }
    }

    const bool foundAll = MessagesComplete();
    if (foundAll)
        m_last_received = static_cast<uint32_t>(Uclock());
    const bool changed = foundAll && (g_rtcm_values_changed.load() || !m_used_rtcm_reported);
    RTCM_LOG("End GetLocalizationChanges used=%xh expected=%xh", m_used, m_expected);
    RTCM_LOG("GetLocalizationChanges found_all=%s, changed=%s, m_used_rtcm_reported=%s, returning "
             "need_to_report=%s",
             TF(foundAll), TF(g_rtcm_values_changed.load()), TF(m_used_rtcm_reported), TF(changed));
    if (changed)
    {
        m_used_rtcm_reported = true;
        g_rtcm_values_changed = false;
    }
    m_changed = changed;
    return changed;
}

void RTCM3ParserParent::SetProjectionParametersFrom1021Variables(const RTCM3_1021Variables& v,
                                                                 ProjectionParameters& pp, bool& changed)
{
    if (std::strcmp(v.DF143_target_name, pp.m_szDatumName) != 0)
    {
        RTCM_LOG("Parse1021 target %s replacing %s", v.DF143_target_name, pp.m_szDatumName);
        std::snprintf(pp.m_szDatumName, sizeof(pp.m_szDatumName), "%s", v.DF143_target_name);
        std::snprintf(pp.m_szEllipsoidName, sizeof(pp.m_szEllipsoidName), "%s", v.DF143_target_name);
        changed = true;
    }
    pp.m_EllipsInt = 999;
    pp.m_system_id = static_cast<int>(v.DF147_system_id);

    m_expected = v.DF148_utilized_messages & ~0x180u;
    for (unsigned int bit = 0; bit <= 4; ++bit)
        if (m_expected & (1u << bit))
            RTCM_LOG("Expecting %u", 1023 + bit);

    if (pp.m_trans_method != static_cast<int>(v.DF150_computation_indicator))
    {
        pp.m_trans_method = static_cast<int>(v.DF150_computation_indicator);
        changed = true;
    }
    if (v.DF151_height_indicator == 1)
    {
        pp.m_bWGS84geoid = 0;
        RTCM_LOG("Setting WGS84 Geoid to FALSE");
    }
    else
    {
        pp.m_bWGS84geoid = 1;
    }

    constexpr double aov = 2.0 / 3600.0;
    pp.m_lat_origin_aov = v.DF152_lat_origin * aov;
    pp.m_lon_origin_aov = v.DF153_lon_origin * aov;
    pp.m_north_south_aov = v.DF154_ns_extension * aov;
    pp.m_east_west_aov = v.DF155_ew_extension * aov;

    struct Helmert
    {
        const char* name;
        double value;
        double& held;
    };
    Helmert values[] = {
        {"DF156_dX_trans_x", -0.001 * v.DF156_dX_trans_x, pp.m_dDX},
        {"DF157_dY_trans_y", -0.001 * v.DF157_dY_trans_y, pp.m_dDY},
        {"DF158_dZ_trans_z", -0.001 * v.DF158_dZ_trans_z, pp.m_dDZ},
        {"DF159_R1_rot_x", -0.00002 * v.DF159_R1_rot_x, pp.m_dRX},
        {"DF160_R2_rot_y", -0.00002 * v.DF160_R2_rot_y, pp.m_dRY},
        {"DF161_R3_rot_z", -0.00002 * v.DF161_R3_rot_z, pp.m_dRZ},
        {"DF162_dS_scale", -0.00001 * v.DF162_dS_scale, pp.m_dK},
    };
    for (Helmert& h : values)
    {
        RTCM_LOG("Parse1021 v.%s = %lf  held = %lf", h.name, h.value, h.held);
        if (Differs(h.value, h.held))
        {
            h.held = h.value;
            changed = true;
        }
    }

    RTCM_LOG("Parse1021 source a = %lf b = %lf", v.DF166_add_as * 0.001 + 6370000.0,
             v.DF167_add_bs * 0.001 + 6350000.0);
    const double a = v.DF168_add_at * 0.001 + 6370000.0;
    if (Differs(a, pp.m_dA))
    {
        pp.m_dA = a;
        changed = true;
    }
    const double b = v.DF169_add_bt * 0.001 + 6350000.0;
    if (b > 0.0 && pp.m_dA != 0.0)
    {
        const double f = (pp.m_dA - b) / pp.m_dA;
        const bool differs = (f == 0.0 || pp.m_dF == 0.0) ? f != pp.m_dF : Differs(1.0 / f, 1.0 / pp.m_dF);
        if (differs)
        {
            pp.m_dF = f;
            RTCM_LOG("Parse1021 pp.m_dF = %lf", pp.m_dF);
            changed = true;
        }
    }
    RTCM_LOG("Parse1021 DF214 = %u DF215 = %u", v.DF214_horizontal_quality, v.DF215_vertical_quality);
}

void RTCM3ParserParent::SetProjectionParametersFrom1023Variables(const RTCM3_1023Variables& v,
                                                                 GridParameters& grid, bool& changed)
{
    constexpr double unit = 0.5 / 3600.0;
    const double latitude = v.DF192_lat_origin * unit;
    const double longitude = v.DF193_lon_origin * unit;
    const double northSouth = v.DF194_ns_extension * unit;
    const double eastWest = v.DF195_ew_extension * unit;

    if (!grid.Contains(longitude, latitude, eastWest, northSouth, 3, 3))
    {
        RTCM_LOG("Parse1023 grid change detected");
        changed = true;
    }
    else
    {
        RTCM_LOG("Parse1023 grid change NOT detected");
    }

    grid.m_gridKind = 0;
    grid.m_dCenterY = latitude;
    grid.m_dCenterX = longitude;
    grid.m_dSpacingY = northSouth;
    grid.m_dSpacingX = eastWest;

    const double latOffset = v.DF196_mean_lat_offset * 0.001;
    const double lonOffset = v.DF197_mean_lon_offset * 0.001;
    const double heightOffset = v.DF198_mean_height_offset * 0.01;
    for (int i = 0; i < GridParameters::POINT_COUNT; ++i)
    {
        double* point = grid.m_gridPoints[i];
        point[GridParameters::GRID_NORTH_SHIFT] = v.DF199_lat_residual[i] * 0.00003 + latOffset;
        point[GridParameters::GRID_EAST_SHIFT] = v.DF200_lon_residual[i] * 0.00003 + lonOffset;
        point[GridParameters::GRID_HEIGHT_SHIFT] = v.DF201_height_residual[i] * 0.001 + heightOffset;
        RTCM_LOG("Parse1023 grid[%d] %.6lf sec %.6lf sec %.4lf m", i, point[0], point[1], point[2]);
    }

    auto method = [](uint32_t code)
    {
        switch (code)
        {
        case 0:
            return GIM_BILINEAR;
        case 2:
            return GIM_BICUBIC;
        default:
            return GIM_QUADRATIC;
        }
    };
    grid.m_horizontalMethod = method(v.DF212_horizontal_method);
    grid.m_verticalMethod = method(v.DF213_vertical_method);
    RTCM_LOG("Parse1023 DF216 = %u DF217 = %u DF051 = %u", v.DF216_horizontal_quality,
             v.DF217_vertical_quality, v.DF051_mjd);
}

void RTCM3ParserParent::SetProjectionParametersFrom1025Variables(const RTCM3_1025Variables& v,
                                                                 ProjectionParameters& pp, bool& changed)
{
    pp.m_system_id = static_cast<int>(v.DF147_system_id);
    const double latitude = v.DF171_lat_origin * 0.000000011;
    const double longitude = v.DF172_lon_origin * 0.000000011;
    const double scale = v.DF173_scale_addition * 0.00000000001 + 0.993;
    const double falseEasting = v.DF174_false_easting * 0.001;
    const double falseNorthing = v.DF175_false_northing * 0.001;
    RTCM_LOG("Parse1025 lat=%.9lf lon=%.9lf scale=%.11lf fe=%.3lf fn=%.3lf", latitude, longitude, scale,
             falseEasting, falseNorthing);

    switch (v.DF170_projection_type)
    {
    case 1:
        RTCM_LOG("Parse1025 TRANSVERSEMERC");
        if (pp.SetProjection_TransverseMercator(latitude, longitude, scale, 6, falseNorthing, falseEasting))
            changed = true;
        break;
    case 5:
        pp.m_ProjInt = Projections::Cassini_Soldner;
        RTCM_LOG("Parse1025 CASSINISOLDNER!!");
        break;
    case 6:
        pp.m_ProjInt = Projections::Oblique_Mercator;
        RTCM_LOG("Parse1025 OBLIQUEMERC!!");
        break;
    case 7:
        pp.m_ProjInt = Projections::Oblique_Stereographic;
        RTCM_LOG("Parse1025 OBLSTEREOGRAPHIC!!");
        break;
    case 9:
        pp.m_ProjInt = Projections::Stereographic;
        RTCM_LOG("Parse1025 STEREOGRAPHIC!!");
        break;
    case 2:
        pp.m_ProjInt = Projections::NoProjection;
        RTCM_LOG("Parse1025 TRANSVERSE_MERCATOR_SOUTH not found!!");
        break;
    case 3:
        pp.m_ProjInt = Projections::NoProjection;
        RTCM_LOG("Parse1025 LAMBERT_CONIC_CONFORMAL not found!!");
        break;
    case 4:
        pp.m_ProjInt = Projections::NoProjection;
        RTCM_LOG("Parse1025 LAMBERT_CONIC_CONFORMAL_WEST not found!!");
        break;
    case 8:
        pp.m_ProjInt = Projections::NoProjection;
        RTCM_LOG("Parse1025 DF170_MERCATOR not found!!");
        break;
    case 10:
        pp.m_ProjInt = Projections::NoProjection;
        RTCM_LOG("DOUBLE_STEREOGRAPHIC  not found!!");
        break;
    default:
        pp.m_ProjInt = Projections::NoProjection;
        RTCM_LOG("v.DF170_projection_type %d not found!!", static_cast<int>(v.DF170_projection_type));
        break;
    }
}

// ---------------------------------------------------------------------------
// RTCM3Parser

RTCM3Parser::RTCM3Parser() : m_cache{}, m_cached(0), m_returned_pending(false), m_returned_length(0) {}

RTCM3Parser::~RTCM3Parser() {}

void RTCM3Parser::Clear()
{
    RTCM3ParserParent::Clear();
    m_cached = 0;
    m_returned_pending = false;
    m_returned_length = 0;
}

int RTCM3Parser::MessageNumber(const unsigned char* frame)
{
    return (static_cast<int>(frame[3]) << 4) | (frame[4] >> 4);
}

const unsigned char* RTCM3Parser::FindMessage(const unsigned char*& data, unsigned int& length,
                                              unsigned int& frame_length)
{
    frame_length = 0;
    if (data == nullptr)
        return nullptr;

    auto consume = [&](unsigned int n)
    {
        data += n;
        length -= n;
        if (length == 0)
            data = nullptr;
    };
    auto appendToCache = [&](unsigned int n)
    {
        std::memcpy(m_cache + m_cached, data, n);
        m_cached += n;
        consume(n);
    };

    // A: continue the frame whose start is cached.
    while (m_cached > 0 || m_returned_pending)
    {
        if (m_returned_pending)
        {
            RTCM_LOG("Deleting already sent message %d bytes", static_cast<int>(m_returned_length));
            std::memmove(m_cache, m_cache + m_returned_length, m_cached);
            m_returned_pending = false;
        }
        if (m_cached == 0)
            break;
        if (m_cached > CACHE_SIZE)
        {
            RTCM_LOG("RTCM3Parser m_next_msg_received invalid %d !! ID = %d", static_cast<int>(m_cached), 0);
            m_cached = 0;
            break;
        }
        const unsigned char* start =
            static_cast<const unsigned char*>(std::memchr(m_cache, kPreamble, m_cached));
        if (start == nullptr)
        {
            RTCM_LOG("RTCM3Parser did not find second start. Dumping cache");
            m_cached = 0;
            break;
        }
        if (start != m_cache)
        {
            const unsigned int skip = static_cast<unsigned int>(start - m_cache);
            std::memmove(m_cache, start, m_cached - skip);
            m_cached -= skip;
        }

        if (m_cached < kHeaderLength)
        {
            if (data == nullptr)
                return nullptr;
            appendToCache(std::min(kHeaderLength - m_cached, length));
            if (m_cached < kHeaderLength)
                return nullptr;
        }
        const unsigned int frameLength = RTCM3MessageLength(m_cache);
        if (frameLength > kMaxFrameLength)
        {
            RTCM_LOG("RTCM3Parser Detected unusually high message length.  Probably error in data.  Recover");
            m_cache[0] = 0;
            continue;
        }
        if (m_cached < frameLength)
        {
            const unsigned int missing = frameLength - m_cached;
            if (data == nullptr || length < missing)
            {
                RTCM_LOG("RTCM3Parser Calling Cache again buf_unread=%1d", static_cast<int>(length));
                if (data != nullptr)
                    appendToCache(length);
                return nullptr;
            }
            appendToCache(missing);
        }
        if (CRC24QCharBuffer(m_cache, frameLength, 0) != 0)
        {
            RTCM_LOG("RTCM3Parser m_next_msg_buffer Checksum Error!! ID = %d", MessageNumber(m_cache));
            m_cache[0] = 0;
            continue;
        }
        frame_length = frameLength;
        m_cached -= frameLength;
        if (m_cached > 0)
        {
            RTCM_LOG("Recovering from Checksum Error!");
            m_returned_pending = true;
            m_returned_length = frameLength;
        }
        return m_cache;
    }

    // B: the cache is empty; search the data.
    while (data != nullptr && length > 0)
    {
        const unsigned char* start = static_cast<const unsigned char*>(std::memchr(data, kPreamble, length));
        if (start == nullptr)
        {
            RTCM_LOG("RTCM3Parser did not find start so dumping %d bytes", static_cast<int>(length));
            data = nullptr;
            length = 0;
            return nullptr;
        }
        consume(static_cast<unsigned int>(start - data));
        if (length < kHeaderLength)
        {
            appendToCache(length);
            return nullptr;
        }
        const unsigned int frameLength = RTCM3MessageLength(data);
        if (frameLength > length)
        {
            if (frameLength > kMaxFrameLength)
            {
                consume(1);
                continue;
            }
            RTCM_LOG("RTCM3Parser calling Cache mgs_len=%ld buf_unread=%ld", static_cast<long>(frameLength),
                     static_cast<long>(length));
            appendToCache(length);
            return nullptr;
        }
        if (CRC24QCharBuffer(data, frameLength, 0) != 0)
        {
            RTCM_LOG("RTCM3Parser buf Checksum Error!! ID = %d", MessageNumber(data));
            consume(1);
            continue;
        }
        const unsigned char* frame = data;
        consume(frameLength);
        frame_length = frameLength;
        return frame;
    }
    data = nullptr;
    length = 0;
    return nullptr;
}

bool RTCM3Parser::Parse1005(const unsigned char* frame, unsigned int frame_length, double& x, double& y,
                            double& z)
{
    if (frame == nullptr || frame_length < 19)
    {
        RTCM_LOG("Parse1005 too small!!");
        return false;
    }
    BitReader bits(frame, frame_length);
    const int number = static_cast<int>(bits.U(12));
    bits.Skip(22); // station, ITRF year, GNSS indicators, reference-station indicator
    const int64_t ecefX = bits.S(38);
    bits.Skip(2); // single receiver oscillator, reserved
    const int64_t ecefY = bits.S(38);
    bits.Skip(2); // quarter cycle indicator
    const int64_t ecefZ = bits.S(38);
    if (number == 1006)
        bits.U(16); // antenna height, not used
    if (!bits.Ok())
    {
        RTCM_LOG("Parse1005 too small!!");
        return false;
    }
    x = static_cast<double>(ecefX) * 0.0001;
    y = static_cast<double>(ecefY) * 0.0001;
    z = static_cast<double>(ecefZ) * 0.0001;
    return true;
}

bool RTCM3Parser::Parse1007(const unsigned char* frame, unsigned int frame_length, String& antenna,
                            int& station_id)
{
    if (frame == nullptr || frame_length < 5)
    {
        RTCM_LOG("Parse1007 too small!!");
        return false;
    }
    BitReader bits(frame, frame_length);
    const int number = static_cast<int>(bits.U(12));
    const int station = static_cast<int>(bits.U(12));
    char descriptor[32] = {};
    if (!ReadDescriptor(bits, descriptor))
        return false;
    bits.U(8); // setup ID, not used
    if (!bits.Ok())
        return false;
    if (number != 1007 && number != 1008)
        return false;
    if (station != 0)
        station_id = station;
    antenna = String(descriptor);
    return true;
}

bool RTCM3Parser::Parse1033(const unsigned char* frame, unsigned int frame_length, String& antenna,
                            int& station_id)
{
    if (frame == nullptr || frame_length <= 8)
    {
        RTCM_LOG("Parse1033 too small!!");
        return false;
    }
    BitReader bits(frame, frame_length);
    if (bits.U(12) != 1033)
        return false;
    const int station = static_cast<int>(bits.U(12));
    char descriptor[32] = {};
    char serial[32] = {};
    char receiver[32] = {};
    char firmware[32] = {};
    char receiverSerial[32] = {};
    if (!ReadDescriptor(bits, descriptor))
        return false;
    bits.U(8); // setup ID
    if (!ReadDescriptor(bits, serial) || !ReadDescriptor(bits, receiver) || !ReadDescriptor(bits, firmware) ||
        !ReadDescriptor(bits, receiverSerial))
        return false;
    if (station != 0)
        station_id = station;
    if (descriptor[0] != '\0')
        antenna = String(descriptor);
    return station != 0 || descriptor[0] != '\0' || serial[0] != '\0' || receiver[0] != '\0' ||
           firmware[0] != '\0' || receiverSerial[0] != '\0';
}

bool RTCM3Parser::GetReferenceStation(const unsigned char* data, unsigned int length, String* antenna,
                                      int* station_id, double* x, double* y, double* z)
{
    if (antenna == nullptr && x == nullptr)
        return false;
    static const int numbers[] = {1005, 1006, 1007, 1008, 1033, 0};
    const bool wantPosition = x != nullptr && y != nullptr && z != nullptr;
    int localStation = 0;
    int& station = station_id != nullptr ? *station_id : localStation;

    bool found = false;
    unsigned int frame_length = 0;
    while (const unsigned char* frame = FindMatchingMessage(data, length, frame_length, numbers))
    {
        switch (MessageNumber(frame))
        {
        case 1005:
        case 1006:
            if (wantPosition && Parse1005(frame, frame_length, *x, *y, *z))
                found = true;
            break;
        case 1007:
        case 1008:
            if (antenna != nullptr)
            {
                RTCM_LOG("Parse 1007 or 1008");
                if (Parse1007(frame, frame_length, *antenna, station))
                    found = true;
            }
            break;
        case 1033:
            if (antenna != nullptr)
            {
                RTCM_LOG("Parse 1033");
                if (Parse1033(frame, frame_length, *antenna, station))
                    found = true;
            }
            break;
        default:
            break;
        }
    }
    return found;
}

bool RTCM3Parser::Parse1021(const unsigned char* frame, unsigned int frame_length,
                            ProjectionParameters& parameters)
{
    if (frame == nullptr || frame_length < 51)
    {
        RTCM_LOG("Parse1021 too small!!");
        m_message_refused = true;
        return false;
    }
    BitReader bits(frame, frame_length);
    bits.U(12);
    RTCM3_1021Variables v{};
    char source[32] = {};
    const unsigned int sourceCount = static_cast<unsigned int>(bits.U(5));
    bits.Chars(sourceCount, source);
    const unsigned int targetCount = static_cast<unsigned int>(bits.U(5));
    bits.Chars(targetCount, v.DF143_target_name);
    v.DF147_system_id = static_cast<uint32_t>(bits.U(8));
    v.DF148_utilized_messages = static_cast<uint32_t>(bits.U(10));
    v.DF149_plate_number = static_cast<uint32_t>(bits.U(5));
    v.DF150_computation_indicator = static_cast<uint32_t>(bits.U(4));
    v.DF151_height_indicator = static_cast<uint32_t>(bits.U(2));
    v.DF152_lat_origin = static_cast<double>(bits.S(19));
    v.DF153_lon_origin = static_cast<double>(bits.S(20));
    v.DF154_ns_extension = static_cast<double>(bits.U(14));
    v.DF155_ew_extension = static_cast<double>(bits.U(14));
    v.DF156_dX_trans_x = static_cast<double>(bits.S(23));
    v.DF157_dY_trans_y = static_cast<double>(bits.S(23));
    v.DF158_dZ_trans_z = static_cast<double>(bits.S(23));
    v.DF159_R1_rot_x = static_cast<double>(bits.S(32));
    v.DF160_R2_rot_y = static_cast<double>(bits.S(32));
    v.DF161_R3_rot_z = static_cast<double>(bits.S(32));
    v.DF162_dS_scale = static_cast<double>(bits.S(25));
    v.DF166_add_as = static_cast<double>(bits.U(24));
    v.DF167_add_bs = static_cast<double>(bits.U(25));
    v.DF168_add_at = static_cast<double>(bits.U(24));
    v.DF169_add_bt = static_cast<double>(bits.U(25));
    v.DF214_horizontal_quality = static_cast<uint32_t>(bits.U(3));
    v.DF215_vertical_quality = static_cast<uint32_t>(bits.U(3));
    if (!bits.Ok())
    {
        RTCM_LOG("Parse1021 too small!!");
        m_message_refused = true;
        return false;
    }
    RTCM_LOG("Parse1021 src %s", source);
    bool changed = false;
    SetProjectionParametersFrom1021Variables(v, parameters, changed);
    return changed;
}

bool RTCM3Parser::Parse1023(const unsigned char* frame, unsigned int frame_length, GridParameters& grid)
{
    if (frame == nullptr || frame_length < 72)
    {
        RTCM_LOG("Parse1023 too small!!");
        m_message_refused = true;
        return false;
    }
    BitReader bits(frame, frame_length);
    bits.U(12);
    RTCM3_1023Variables v{};
    v.DF147_system_id = static_cast<uint32_t>(bits.U(8));
    v.DF190_horizontal_shift = static_cast<uint32_t>(bits.U(1));
    v.DF191_vertical_shift = static_cast<uint32_t>(bits.U(1));
    v.DF192_lat_origin = static_cast<double>(bits.S(21));
    v.DF193_lon_origin = static_cast<double>(bits.S(22));
    v.DF194_ns_extension = static_cast<double>(bits.U(12));
    v.DF195_ew_extension = static_cast<double>(bits.U(12));
    v.DF196_mean_lat_offset = static_cast<double>(bits.S(8));
    v.DF197_mean_lon_offset = static_cast<double>(bits.S(8));
    v.DF198_mean_height_offset = static_cast<double>(bits.S(15));
    for (int i = 0; i < 16; ++i)
    {
        v.DF199_lat_residual[i] = static_cast<double>(bits.S(9));
        v.DF200_lon_residual[i] = static_cast<double>(bits.S(9));
        v.DF201_height_residual[i] = static_cast<double>(bits.S(9));
    }
    v.DF212_horizontal_method = static_cast<uint32_t>(bits.U(2));
    v.DF213_vertical_method = static_cast<uint32_t>(bits.U(2));
    v.DF216_horizontal_quality = static_cast<uint32_t>(bits.U(3));
    v.DF217_vertical_quality = static_cast<uint32_t>(bits.U(3));
    v.DF051_mjd = static_cast<uint32_t>(bits.U(16));
    if (!bits.Ok())
    {
        RTCM_LOG("Parse1023 too small!!");
        m_message_refused = true;
        return false;
    }
    for (int i = 0; i < 16; ++i)
        RTCM_LOG("Parse1023 grid[%d] %.0lf %.0lf %.0lf", i, v.DF199_lat_residual[i], v.DF200_lon_residual[i],
                 v.DF201_height_residual[i]);
    bool changed = false;
    SetProjectionParametersFrom1023Variables(v, grid, changed);
    m_used |= 0x001;
    return changed;
}

bool RTCM3Parser::Parse1025(const unsigned char* frame, unsigned int frame_length,
                            ProjectionParameters& parameters)
{
    if (frame == nullptr || frame_length < 24)
    {
        RTCM_LOG("Parse1025 too small!!");
        m_message_refused = true;
        return false;
    }
    BitReader bits(frame, frame_length);
    bits.U(12);
    RTCM3_1025Variables v{};
    v.DF147_system_id = static_cast<uint32_t>(bits.U(8));
    v.DF170_projection_type = static_cast<uint32_t>(bits.U(6));
    v.DF171_lat_origin = static_cast<double>(bits.S(34));
    v.DF172_lon_origin = static_cast<double>(bits.S(35));
    v.DF173_scale_addition = static_cast<double>(bits.U(30));
    v.DF174_false_easting = static_cast<double>(bits.U(36));
    v.DF175_false_northing = static_cast<double>(bits.S(35));
    if (!bits.Ok())
    {
        RTCM_LOG("Parse1025 too small!!");
        m_message_refused = true;
        return false;
    }
    bool changed = false;
    SetProjectionParametersFrom1025Variables(v, parameters, changed);
    m_used |= 0x004;
    return changed;
}

bool RTCM3Parser::Parse1029(const unsigned char* frame, unsigned int frame_length, String& text)
{
    if (frame == nullptr || frame_length <= 8)
    {
        RTCM_LOG("Parse1029 too small!!");
        return false;
    }
    BitReader bits(frame, frame_length);
    bits.U(12);
    bits.U(12); // reference station
    bits.U(16); // modified Julian day
    bits.U(17); // seconds of day
    bits.U(7);  // characters
    const unsigned int units = static_cast<unsigned int>(bits.U(8));
    // The text lies between byte 12 and the CRC of the shorter of the frame
    // as given and the frame as its header declares it.
    const unsigned int bodyLength = std::min(RTCM3MessageLength(frame), frame_length) - kFrameOverhead;
    constexpr unsigned int textStart = 12;
    if (!bits.Ok() || textStart + units > kHeaderLength + bodyLength)
    {
        RTCM_LOG("Parse1029 DF139_bytes = %d BodyLength %d size %d too small!!", static_cast<int>(units),
                 static_cast<int>(bodyLength), static_cast<int>(frame_length));
        return false;
    }
    const std::string utf8(reinterpret_cast<const char*>(frame + textStart), units);
    String decoded;
    decoded.AssignUTF8(utf8.c_str());
    text = decoded;
    RTCM_LOG("Parse1029 text=%s", text.c_char_str());
    return false;
}
