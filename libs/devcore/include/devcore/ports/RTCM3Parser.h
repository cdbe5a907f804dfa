#pragma once
// Reading of RTCM 3 correction streams (RTCM Standard 10403.x, transport
// layer and messages).
//
// A frame is the preamble 0xD3, six reserved bits, a 10-bit message length N,
// N message bytes (the first 12 bits are the message number) and a CRC-24Q
// over everything before it; fields are read most significant bit first.
// RTCM3Parser finds the intact frames in a byte stream that arrives in chunks
// of any size, carrying a partial frame over to the next chunk in a cache,
// and reads the messages the rover needs itself:
// - the reference station: position (1005, 1006) and antenna descriptor
//   (1007, 1008, 1033);
// - the coordinate system a network transmits: 1021 (Helmert / abridged
//   Molodenski transformation), 1023 (residual grid, ellipsoidal) and 1025
//   (projection), turned into ProjectionParameters and GridParameters;
//   1022, 1024, 1026 and 1027 are recognised and reported as ignored;
// - text messages (1029).
// Every other message is left for the receiver. Damaged input never stops
// the search: a CRC failure or an impossible length costs the bytes up to the
// next preamble, and a message too short for its fields is skipped.
//
// A parser is used by one thread at a time and takes no lock of its own.

#include <basekit/String.h>
#include <cstdint>
#include <geoshift/GridParameters.h>
#include <geoshift/ProjectionParameters.h>

// The raw field values of a 1021 message (Helmert / abridged Molodenski
// transformation); scaling happens when the parameters are set.
struct RTCM3_1021Variables
{
    char DF143_target_name[32]; // at most 31 characters, terminated
    uint32_t DF147_system_id;
    uint32_t DF148_utilized_messages;
    uint32_t DF149_plate_number;
    uint32_t DF150_computation_indicator = 1;
    uint32_t DF151_height_indicator = 2;
    double DF152_lat_origin;
    double DF153_lon_origin;
    double DF154_ns_extension;
    double DF155_ew_extension;
    double DF156_dX_trans_x;
    double DF157_dY_trans_y;
    double DF158_dZ_trans_z;
    double DF159_R1_rot_x;
    double DF160_R2_rot_y;
    double DF161_R3_rot_z;
    double DF162_dS_scale;
    double DF166_add_as;
    double DF167_add_bs;
    double DF168_add_at;
    double DF169_add_bt;
    uint32_t DF214_horizontal_quality;
    uint32_t DF215_vertical_quality;
};

// The raw field values of a 1023 message (residual grid, ellipsoidal).
struct RTCM3_1023Variables
{
    uint32_t DF147_system_id;
    uint32_t DF190_horizontal_shift;
    uint32_t DF191_vertical_shift;
    double DF192_lat_origin;
    double DF193_lon_origin;
    double DF194_ns_extension;
    double DF195_ew_extension;
    double DF196_mean_lat_offset;
    double DF197_mean_lon_offset;
    double DF198_mean_height_offset;
    double DF199_lat_residual[16];
    double DF200_lon_residual[16];
    double DF201_height_residual[16];
    uint32_t DF212_horizontal_method;
    uint32_t DF213_vertical_method;
    uint32_t DF216_horizontal_quality;
    uint32_t DF217_vertical_quality;
    uint32_t DF051_mjd;
};

// The raw field values of a 1025 message (projection parameters).
struct RTCM3_1025Variables
{
    uint32_t DF147_system_id;
    uint32_t DF170_projection_type;
    double DF171_lat_origin;
    double DF172_lon_origin;
    double DF173_scale_addition;
    double DF174_false_easting;
    double DF175_false_northing;
};

// The frame length (10-bit message length + 6) from a frame's three header
// bytes, which the caller guarantees.
unsigned int RTCM3MessageLength(const unsigned char* frame);

// The names of the coordinate-system messages of a mask (bit 0 1023, 1 1024,
// 2 1025, 3 1026, 4 1027, 9 1021, 10 1022; "Unknown " for any other bit),
// from bit 0 upward, each ending in a blank; empty for 0.
String RTCMTranformationMessagesString(unsigned int mask);

// The bookkeeping of the coordinate-system messages and the generic search.
class RTCM3ParserParent
{
public:
    RTCM3ParserParent();
    RTCM3ParserParent(const RTCM3ParserParent& other) = default;
    RTCM3ParserParent& operator=(const RTCM3ParserParent& other) = default;
    virtual ~RTCM3ParserParent();

    // Runs the coordinate-system messages of a chunk into the parameters;
    // true when the caller should announce a new or changed coordinate
    // system (a complete set seen for the first time, or with a changed
    // value).
    virtual bool GetLocalizationChanges(const unsigned char* data, unsigned int length,
                                        ProjectionParameters& parameters);
    // Forgets the masks and the report state (the 1029 text and the time of
    // the last complete set stay).
    virtual void Clear();
    // Restores saved masks; the set counts as received now.
    virtual void CacheMessages(unsigned int used, unsigned int ignored);
    virtual unsigned int GetMessagesUsed();
    virtual unsigned int GetLastMessagesUsed();
    // True while ignored messages were received and not yet reported.
    virtual bool IgnoredMessagesNotReported();
    virtual unsigned int PeekMessagesIgnored();
    // The ignored mask, which is then cleared and counted as reported.
    virtual unsigned int ReportMessagesIgnored();
    // The message number of a whole frame.
    virtual int MessageNumber(const unsigned char* frame) = 0;
    // The next frame in data (data and length move past what was consumed);
    // null when no frame is available. This form hands out the whole rest.
    virtual const unsigned char* FindMessage(const unsigned char*& data, unsigned int& length,
                                             unsigned int& frame_length);
    // The next frame whose message number is in the 0-terminated list; null
    // when the data run out.
    virtual const unsigned char* FindMatchingMessage(const unsigned char*& data, unsigned int& length,
                                                     unsigned int& frame_length, const int* numbers);
    virtual bool Parse1021(const unsigned char* frame, unsigned int frame_length,
                           ProjectionParameters& parameters) = 0;
    virtual bool Parse1023(const unsigned char* frame, unsigned int frame_length, GridParameters& grid) = 0;
    virtual bool Parse1025(const unsigned char* frame, unsigned int frame_length,
                           ProjectionParameters& parameters) = 0;
    virtual bool Parse1029(const unsigned char* frame, unsigned int frame_length, String& text) = 0;

    // Every message announced by the last 1021 has arrived.
    bool MessagesComplete() const;
    bool ProjectionChanged() const { return m_changed; }
    unsigned long LastReceived() const { return m_last_received; }
    const String& Get1029Message() const { return m_1029_text; }
    void Clear1029Message() { m_1029_text.Clear(); }

    // Scale one decoded message and store it; changed is set when a value
    // that matters changed.
    void SetProjectionParametersFrom1021Variables(const RTCM3_1021Variables& v, ProjectionParameters& pp,
                                                  bool& changed);
    void SetProjectionParametersFrom1023Variables(const RTCM3_1023Variables& v, GridParameters& grid,
                                                  bool& changed);
    void SetProjectionParametersFrom1025Variables(const RTCM3_1025Variables& v, ProjectionParameters& pp,
                                                  bool& changed);

protected:
    uint32_t m_expected;
    uint32_t m_used;
    uint32_t m_last_used;
    bool m_used_rtcm_reported;
    bool m_changed;
    uint32_t m_ignored;
    bool m_ignored_reported;
    uint32_t m_last_received;
    String m_1029_text;
    // Set by a parser that refused its frame (too short for its fields), so
    // that the message does not count towards a complete set.
    bool m_message_refused = false;
};

// RTCM 3 framing over a byte stream, with the readers of the individual
// messages.
class RTCM3Parser : public RTCM3ParserParent
{
public:
    // Room for the longest frame: 1023 message bytes, the 3-byte header and the CRC.
    static constexpr unsigned int CACHE_SIZE = 1029;

    RTCM3Parser();
    RTCM3Parser(const RTCM3Parser& other) = default;
    RTCM3Parser& operator=(const RTCM3Parser& other) = default;
    ~RTCM3Parser() override;

    // Also empties the cache.
    void Clear() override;
    // The 12 bits after the 3-byte header.
    int MessageNumber(const unsigned char* frame) override;
    // The next frame with an intact CRC, inside the caller's data (valid as
    // long as the data) or at the start of the cache (valid until the next
    // call); null when no complete frame is available, after keeping the
    // start of a partial frame in the cache.
    const unsigned char* FindMessage(const unsigned char*& data, unsigned int& length,
                                     unsigned int& frame_length) override;
    bool Parse1021(const unsigned char* frame, unsigned int frame_length,
                   ProjectionParameters& parameters) override;
    bool Parse1023(const unsigned char* frame, unsigned int frame_length, GridParameters& grid) override;
    bool Parse1025(const unsigned char* frame, unsigned int frame_length,
                   ProjectionParameters& parameters) override;
    bool Parse1029(const unsigned char* frame, unsigned int frame_length, String& text) override;

    // The reference station of a chunk: its antenna descriptor and station
    // number (1007, 1008, 1033) when antenna is given, its ECEF position in
    // metres (1005, 1006) when x, y and z are given. Later messages overwrite
    // earlier ones; true when any message was read.
    bool GetReferenceStation(const unsigned char* data, unsigned int length, String* antenna, int* station_id,
                             double* x, double* y, double* z);
    bool Parse1005(const unsigned char* frame, unsigned int frame_length, double& x, double& y, double& z);
    bool Parse1007(const unsigned char* frame, unsigned int frame_length, String& antenna, int& station_id);
    bool Parse1033(const unsigned char* frame, unsigned int frame_length, String& antenna, int& station_id);

private:
    unsigned char m_cache[CACHE_SIZE];
    uint32_t m_cached;
    bool m_returned_pending;
    uint32_t m_returned_length;
};
