#pragma once
// The description of one kind of frame on an instrument's wire, used both to
// recognise frames in a received byte stream and to build frames to send.
//
// A frame is described as a list of fields in wire order: an optional start
// marker, an identifier, a length field, the payload, a checksum (after an
// optional label) and an optional end marker. Binary layouts give every field
// a fixed width (a sync byte, a binary length, a CRC); text layouts separate
// their fields with a separator byte (a comma) and find the checksum by its
// label ("*"). The size of a received frame is taken, in this order, from its
// length field, from its checksum label or from its end marker; every offset
// and size read from the wire is checked against the bytes at hand before it
// is used.
//
// Two stock layouts are provided: NMEA 0183 sentences ("$", identifier, comma
// separated fields, "*", two upper-case hexadecimal digits of the XOR of the
// bytes between "$" and "*", CR LF) and RTCM 3 frames (preamble 0xD3, the
// 6 reserved bits and the 10-bit length as one big-endian 16-bit number, the
// message, CRC-24Q of RTCM 10403 most significant byte first).
//
// Results are ErrorID values that are not recorded on the error stack:
// 0 a frame, 235 a frame may begin here but is not complete yet, any other
// value no frame of this kind here.

#include <basekit/Errors.h>
#include <cstdint>
#include <devcore/ports/Checksums.h>
#include <devcore/protocols/BinaryBuffer.h>
#include <devcore/protocols/IntegerFieldDescription.h>
#include <devcore/protocols/ParsedMessage.h>
#include <vector>

// What a field of a frame is.
enum FieldKind : uint32_t
{
    FIELD_FIXED = 1,
    // Not counted as a separated field; its bytes still count toward offsets.
    FIELD_UNCOUNTED = 2,
    FIELD_FIXED_TEXT = 3,
    FIELD_START_MARKER = 4,
    FIELD_ID = 5,
    FIELD_LENGTH = 6,
    FIELD_PAYLOAD = 7,
    FIELD_CHECKSUM = 8,
    FIELD_END_MARKER = 9,
};

struct FieldDescription
{
    FieldKind kind = FIELD_FIXED;
    // The field's literal bytes; empty for a field whose bytes vary.
    BinaryBuffer content;
    // The encoding of an integer field, PARSE_TEXT for a text field.
    ParseMethod parse_method = PARSE_NONE;

    FieldDescription() = default;
    FieldDescription(FieldKind kind_, const BinaryBuffer& content_, ParseMethod method)
        : kind(kind_), content(content_), parse_method(method)
    {
    }
};

// Where the checksum of a frame lies and what it covers: the bytes from
// start_offset up to the checksum value less end_exclusion bytes (normally
// the label's length).
class ChecksumDescription
{
public:
    ChecksumDescription() = default;
    ChecksumDescription(ChecksumType type, int32_t start, int32_t exclusion, const BinaryBuffer& label_)
        : checksum_type(type), start_offset(start), end_exclusion(exclusion), label(label_)
    {
    }

    bool operator==(const ChecksumDescription& other) const
    {
        return checksum_type == other.checksum_type && start_offset == other.start_offset &&
               end_exclusion == other.end_exclusion && label == other.label;
    }
    bool operator!=(const ChecksumDescription& other) const { return !(*this == other); }

    ChecksumType checksum_type = CHECKSUM_NONE;
    int32_t start_offset = 0;
    int32_t end_exclusion = 0;
    // The bytes just before the checksum value ("*"); may be empty.
    BinaryBuffer label;
};

class MessageDescription
{
public:
    MessageDescription();
    MessageDescription(const MessageDescription& other);
    MessageDescription& operator=(const MessageDescription& other);
    virtual ~MessageDescription();

    // Same number of field descriptions (kinds and contents are not compared)
    // and every other member equal.
    bool operator==(const MessageDescription& other) const;
    bool operator!=(const MessageDescription& other) const { return !(*this == other); }

    // Configures the description from a field list in wire order. Starts
    // afresh: valid identifiers, payload comparison and the dynamic-sizing
    // flag set earlier are dropped.
    ErrorID SetFieldDescriptions(const std::vector<FieldDescription>& fields, unsigned int length_adjust,
                                 const ChecksumDescription& checksum, const BinaryBuffer& separator);

    void AddValidID(const BinaryBuffer& id);
    void SetValidIDs(const std::vector<BinaryBuffer>& ids);
    const std::vector<BinaryBuffer>& GetValidIDs() const { return m_valid_ids; }
    void SetNeedsDynamicSizing(bool needs) { m_needs_dynamic_sizing = needs; }
    bool NeedsDynamicSizing() const { return m_needs_dynamic_sizing; }
    // Bytes that the payload of a received frame must begin with.
    void SetPayloadComparison(const BinaryBuffer& comparison) { m_payload_comparison = comparison; }

    // Tests whether a frame of this kind begins exactly at bytes; on success
    // fills out (its time received is kept) and returns 0, otherwise returns
    // the failing step's result and leaves out unchanged.
    virtual ErrorID ValidateMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out);
    // Finds the first frame of this kind at or after bytes; on success skipped
    // is its offset. 235 when a frame begins but is not complete (skipped is
    // then not set), 57 when there is none.
    virtual ErrorID FindValidMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out,
                                     unsigned int& skipped);
    // A frame around id (m_default_id when empty) and payload.
    virtual BinaryBuffer CreateMessage(const BinaryBuffer& id, const BinaryBuffer& payload);

    // The fewest bytes a frame can have when its payload begins at
    // payload_position (0 or 0xFFFFFFFF: not known); at least 1.
    unsigned int MinimumMessageSize(unsigned int payload_position) const;

    // Steps of ValidateMessage; a size or position of 0 means not yet found.
    void FindPayloadAndID(const unsigned char* bytes, unsigned int size, unsigned int checksum_position,
                          unsigned int& payload_position, unsigned int& payload_length,
                          unsigned int& id_length) const;
    ErrorID CalcMsgSizeFromLengthField(const unsigned char* bytes, unsigned int count,
                                       unsigned int payload_position, unsigned int& size,
                                       unsigned int& payload_length, unsigned int& checksum_position);
    ErrorID CalcMsgSizeFromChecksumLabel(const unsigned char* bytes, unsigned int count,
                                         unsigned int payload_position, unsigned int payload_length,
                                         unsigned int& size, unsigned int& checksum_position,
                                         bool& checksum_verified);
    ErrorID CalcMsgSizeFromEndMarker(const unsigned char* bytes, unsigned int count, unsigned int& size);
    // Checks the checksum whose value begins at checksum_position; the caller
    // has made sure that the value lies within the frame.
    ErrorID ValidateMessageChecksum(unsigned int checksum_position, const unsigned char* bytes);

protected:
    void SetIDField(unsigned int width, unsigned int offset);
    // The length field is separated field number field_number.
    void SetASCIILengthField(unsigned int field_number, ParseMethod method, unsigned int adjust);
    // The length field lies at the byte offset.
    void SetBinaryLengthField(unsigned int offset, ParseMethod method, unsigned int adjust);
    void Clear();

    // The length value of a frame of count bytes; false when the field does
    // not lie wholly within them.
    bool ReadLengthValue(const unsigned char* bytes, unsigned int count, long& value) const;
    int32_t LengthAdjust() const { return static_cast<int32_t>(m_length_adjust); }

    std::vector<FieldDescription> m_fields;
    BinaryBuffer m_separator;
    BinaryBuffer m_start_marker;
    uint32_t m_id_offset = 0;
    uint32_t m_id_width = 0;
    BinaryBuffer m_default_id;
    std::vector<BinaryBuffer> m_valid_ids;
    IntegerFieldDescription m_length_field;
    // Compared as a signed value: it may be negative.
    uint32_t m_length_adjust = 0;
    int32_t m_payload_offset = -1;
    int32_t m_payload_field_index = -1;
    BinaryBuffer m_payload_comparison;
    ChecksumDescription m_checksum;
    BinaryBuffer m_end_marker;
    bool m_needs_dynamic_sizing = false;
};

// NMEA 0183 sentences.
void ConfigureNMEAMessage(MessageDescription& description);
// RTCM 3 frames.
void ConfigureRTCM3Message(MessageDescription& description);
