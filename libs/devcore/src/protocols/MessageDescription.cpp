#include <basekit/BufferSearch.h>
#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <cstring>
#include <devcore/protocols/MessageDescription.h>

namespace
{
constexpr unsigned int kUnset = 0xFFFFFFFFu;

// Offset of the first occurrence of pattern in the count bytes, or kUnset.
// An empty pattern is never found.
unsigned int Find(const unsigned char* bytes, unsigned int count, const BinaryBuffer& pattern,
                  unsigned int from = 0)
{
    if (pattern.Size() == 0 || from >= count)
        return kUnset;
    const unsigned char* hit =
        FindSequence(bytes + from, count - from, pattern.const_U08_ptr(), pattern.Size());
    return hit == nullptr ? kUnset : static_cast<unsigned int>(hit - bytes);
}

// True when the pattern stands at offset, wholly within the count bytes.
bool StandsAt(const unsigned char* bytes, unsigned int count, uint64_t offset, const BinaryBuffer& pattern)
{
    if (offset + pattern.Size() > count)
        return false;
    return std::memcmp(bytes + offset, pattern.const_U08_ptr(), pattern.Size()) == 0;
}
} // namespace

MessageDescription::MessageDescription() = default;

MessageDescription::MessageDescription(const MessageDescription& other) : MessageDescription()
{
    *this = other;
}

MessageDescription& MessageDescription::operator=(const MessageDescription& other)
{
    if (this == &other)
        return *this;
    Clear();
    m_fields = other.m_fields;
    m_separator = other.m_separator;
    m_start_marker = other.m_start_marker;
    m_id_offset = other.m_id_offset;
    m_id_width = other.m_id_width;
    m_default_id = other.m_default_id;
    m_valid_ids = other.m_valid_ids;
    m_length_field = other.m_length_field;
    m_length_adjust = other.m_length_adjust;
    m_payload_offset = other.m_payload_offset;
    m_payload_field_index = other.m_payload_field_index;
    m_payload_comparison = other.m_payload_comparison;
    m_checksum = other.m_checksum;
    m_end_marker = other.m_end_marker;
    m_needs_dynamic_sizing = other.m_needs_dynamic_sizing;
    return *this;
}

MessageDescription::~MessageDescription()
{
    Clear();
}

bool MessageDescription::operator==(const MessageDescription& other) const
{
    return m_fields.size() == other.m_fields.size() && m_separator == other.m_separator &&
           m_start_marker == other.m_start_marker && m_id_offset == other.m_id_offset &&
           m_id_width == other.m_id_width && m_default_id == other.m_default_id &&
           m_valid_ids == other.m_valid_ids && m_length_field == other.m_length_field &&
           m_length_adjust == other.m_length_adjust && m_payload_offset == other.m_payload_offset &&
           m_payload_field_index == other.m_payload_field_index &&
           m_payload_comparison == other.m_payload_comparison && m_checksum == other.m_checksum &&
           m_needs_dynamic_sizing == other.m_needs_dynamic_sizing && m_end_marker == other.m_end_marker;
}

void MessageDescription::Clear()
{
    m_fields.clear();
    m_separator.Clear();
    m_start_marker.Clear();
    m_id_offset = 0;
    m_id_width = 0;
    m_default_id.Clear();
    m_valid_ids.clear();
    m_length_field = IntegerFieldDescription();
    m_length_adjust = 0;
    m_payload_offset = -1;
    m_payload_field_index = -1;
    m_payload_comparison.Clear();
    m_checksum = ChecksumDescription();
    m_end_marker.Clear();
    m_needs_dynamic_sizing = false;
}

ErrorID MessageDescription::SetFieldDescriptions(const std::vector<FieldDescription>& fields,
                                                 unsigned int length_adjust,
                                                 const ChecksumDescription& checksum,
                                                 const BinaryBuffer& separator)
{
    Clear();
    m_fields = fields;
    m_separator = separator;
    m_length_adjust = length_adjust;
    m_checksum = checksum;

    uint32_t offset = 0;
    int32_t index = 0;
    bool fixed_layout = true;
    for (FieldDescription& field : m_fields)
    {
        if (field.content.Size() == 0 && field.kind != FIELD_UNCOUNTED)
        {
            // A field whose bytes vary holds a placeholder of its encoding's
            // width; a variable-width field in a separated layout ends the
            // run of fixed offsets.
            const unsigned int width = IntegerFieldWidth(field.parse_method);
            field.content = BinaryBuffer(width);
            if (width == 0 && m_separator.Size() != 0)
                fixed_layout = false;
        }
        switch (field.kind)
        {
        case FIELD_UNCOUNTED:
            index -= 2;
            break;
        case FIELD_START_MARKER:
            m_start_marker = field.content;
            break;
        case FIELD_ID:
            m_id_offset = offset;
            m_id_width = field.content.Size();
            if (field.content.Size() != 0 && field.content[0] != 0)
            {
                m_default_id = field.content;
                if (m_valid_ids.empty())
                    m_valid_ids.push_back(field.content);
            }
            break;
        case FIELD_LENGTH:
            if (m_separator.Size() == 0)
                SetBinaryLengthField(offset, field.parse_method, length_adjust);
            else
                SetASCIILengthField(static_cast<unsigned int>(index < 0 ? 0 : index), field.parse_method,
                                    length_adjust);
            break;
        case FIELD_PAYLOAD:
            if (fixed_layout)
                m_payload_offset = static_cast<int32_t>(offset);
            else
                m_payload_field_index = index;
            break;
        case FIELD_END_MARKER:
            m_end_marker = field.content;
            break;
        default:
            break;
        }
        offset += field.content.Size();
        ++index;
    }
    return 0;
}

void MessageDescription::AddValidID(const BinaryBuffer& id)
{
    m_valid_ids.push_back(id);
}

void MessageDescription::SetValidIDs(const std::vector<BinaryBuffer>& ids)
{
    m_valid_ids = ids;
}

void MessageDescription::SetIDField(unsigned int width, unsigned int offset)
{
    m_id_width = width;
    m_id_offset = offset;
}

void MessageDescription::SetASCIILengthField(unsigned int field_number, ParseMethod method,
                                             unsigned int adjust)
{
    m_length_field.AssignNthField(field_number, BinaryBuffer(m_separator), method);
    m_length_adjust = adjust;
}

void MessageDescription::SetBinaryLengthField(unsigned int offset, ParseMethod method, unsigned int adjust)
{
    m_length_field.Assign(offset, method);
    m_length_adjust = adjust;
}

unsigned int MessageDescription::MinimumMessageSize(unsigned int payload_position) const
{
    const uint64_t trailer = static_cast<uint64_t>(m_checksum.label.Size()) +
                             ChecksumWidth(m_checksum.checksum_type) + m_end_marker.Size();
    uint64_t size;
    if (payload_position != 0 && payload_position != kUnset)
        size = payload_position + trailer;
    else
    {
        size = static_cast<uint64_t>(m_start_marker.Size()) + m_id_width +
               IntegerFieldWidth(m_length_field.Method()) + trailer;
        if (m_separator.Size() != 0 && m_payload_field_index > 0)
            size += static_cast<uint64_t>(m_separator.Size()) * static_cast<uint64_t>(m_payload_field_index);
    }
    if (size == 0)
        size = 1;
    return size > kUnset ? kUnset : static_cast<unsigned int>(size);
}

bool MessageDescription::ReadLengthValue(const unsigned char* bytes, unsigned int count, long& value) const
{
    if (m_length_field.Separator().Size() != 0)
    {
        // A separated field is read from a terminated copy of the bytes at
        // hand, so that the field search stops at their end.
        const BinaryBuffer copy(bytes, count);
        m_length_field.Parse(copy.const_U08_ptr(), value);
        return true;
    }
    const uint64_t offset = m_length_field.Offset();
    const unsigned int width = m_length_field.Width();
    if (width != 0)
    {
        if (offset + width > count)
            return false;
        m_length_field.Parse(bytes, value);
        return true;
    }
    // Decimal text at a fixed offset: read from a terminated copy of what
    // follows it (a 32-bit number needs at most a few dozen characters).
    if (offset >= count)
        return false;
    const unsigned int available = count - static_cast<unsigned int>(offset);
    const BinaryBuffer copy(bytes + offset, available < 32 ? available : 32);
    IntegerFieldDescription at_start(0, m_length_field.Method());
    at_start.Parse(copy.const_U08_ptr(), value);
    return true;
}

ErrorID MessageDescription::CalcMsgSizeFromLengthField(const unsigned char* bytes, unsigned int count,
                                                       unsigned int payload_position, unsigned int& size,
                                                       unsigned int& payload_length,
                                                       unsigned int& checksum_position)
{
    if (!m_length_field.IsValid())
        return 0;
    long value = 0;
    if (!ReadLengthValue(bytes, count, value))
        return 39;
    const int64_t length = static_cast<int32_t>(value);
    if (length < LengthAdjust())
        return 57;
    const uint64_t payload = static_cast<uint64_t>(length - LengthAdjust());
    const uint64_t start = payload_position == kUnset ? 0 : payload_position;
    const uint64_t checksum_at = start + payload + m_checksum.label.Size();
    const uint64_t frame = checksum_at + ChecksumWidth(m_checksum.checksum_type) + m_end_marker.Size();
    // A length from the wire never reaches past the bytes at hand.
    if (frame > count)
        return 39;
    payload_length = static_cast<unsigned int>(payload);
    checksum_position = static_cast<unsigned int>(checksum_at);
    size = static_cast<unsigned int>(frame);
    return 0;
}

ErrorID MessageDescription::CalcMsgSizeFromChecksumLabel(const unsigned char* bytes, unsigned int count,
                                                         unsigned int payload_position,
                                                         unsigned int payload_length, unsigned int& size,
                                                         unsigned int& checksum_position,
                                                         bool& checksum_verified)
{
    const BinaryBuffer& label = m_checksum.label;
    if (label.Size() == 0)
        return size == 0 && m_checksum.checksum_type != CHECKSUM_NONE ? 29 : 0;
    if (size != 0)
    {
        const uint64_t at =
            static_cast<uint64_t>(payload_position == kUnset ? 0 : payload_position) + payload_length;
        return StandsAt(bytes, size, at, label) ? 0 : 460;
    }
    const unsigned int trailer = ChecksumWidth(m_checksum.checksum_type) + m_end_marker.Size();
    unsigned int from = m_start_marker.Size();
    // A text frame ends at its first end marker: the label is not searched
    // beyond it, so stray bytes before a frame (a lone start character, a
    // cut sentence) never join the next frame through a checksum that
    // happens to match.
    unsigned int search_end = count;
    if (m_separator.Size() != 0 && m_end_marker.Size() != 0)
    {
        const unsigned int end_at = Find(bytes, count, m_end_marker, from);
        if (end_at != kUnset)
            search_end = end_at;
    }
    for (;;)
    {
        const unsigned int at = Find(bytes, search_end, label, from);
        if (at == kUnset)
            return 56;
        const uint64_t value_at = static_cast<uint64_t>(at) + label.Size();
        if (value_at + trailer > count)
            return 39;
        if (ValidateMessageChecksum(static_cast<unsigned int>(value_at), bytes) == 0)
        {
            checksum_position = static_cast<unsigned int>(value_at);
            size = static_cast<unsigned int>(value_at + trailer);
            checksum_verified = true;
            return 0;
        }
        // A label byte inside the payload does not end the frame.
        from = static_cast<unsigned int>(value_at);
    }
}

ErrorID MessageDescription::CalcMsgSizeFromEndMarker(const unsigned char* bytes, unsigned int count,
                                                     unsigned int& size)
{
    if (m_end_marker.Size() == 0)
        return 0;
    if (size != 0)
    {
        if (size < m_end_marker.Size() || size > count)
            return 56;
        return StandsAt(bytes, size, size - m_end_marker.Size(), m_end_marker) ? 0 : 56;
    }
    const unsigned int at = Find(bytes, count, m_end_marker, m_start_marker.Size());
    if (at == kUnset)
        return 56;
    size = at + m_end_marker.Size();
    return 0;
}

ErrorID MessageDescription::ValidateMessageChecksum(unsigned int checksum_position,
                                                    const unsigned char* bytes)
{
    const ChecksumType type = m_checksum.checksum_type;
    if (type == CHECKSUM_NONE)
        return 0;
    if (m_checksum.start_offset < 0 || m_checksum.end_exclusion < 0)
        return 460;
    const int64_t covered =
        static_cast<int64_t>(checksum_position) - m_checksum.start_offset - m_checksum.end_exclusion;
    if (covered < 1)
        return 460;
    if (VerifyChecksum(bytes + m_checksum.start_offset, static_cast<unsigned int>(covered),
                       bytes + checksum_position, type))
        return 0;
    if (g_debug->IsDebugLoggingOn(PROTOCOL))
    {
        String received;
        received.AssignBinary(bytes + checksum_position, ChecksumWidth(type), false);
        g_debug->WriteDebugComment(PROTOCOL, "MessageDescription::ValidateMessage Bad checksum %s!!",
                                   received.c_char_str());
    }
    return 3;
}

void MessageDescription::FindPayloadAndID(const unsigned char* bytes, unsigned int size,
                                          unsigned int checksum_position, unsigned int& payload_position,
                                          unsigned int& payload_length, unsigned int& id_length) const
{
    if (m_separator.Size() == 0)
        return;
    if (payload_position == 0)
    {
        unsigned int after = kUnset;
        if (m_payload_field_index > 0)
        {
            const unsigned char* hit =
                FindNthSequence(bytes, size, m_separator.const_U08_ptr(), m_separator.Size(),
                                static_cast<unsigned int>(m_payload_field_index));
            if (hit != nullptr)
                after = static_cast<unsigned int>(hit - bytes);
        }
        else
            after = Find(bytes, size, m_separator, m_start_marker.Size());
        if (after != kUnset)
            payload_position = after + m_separator.Size();
    }
    if (payload_length == 0 && payload_position != kUnset)
    {
        uint64_t end;
        if (checksum_position != 0)
            end = checksum_position >= m_checksum.label.Size() ? checksum_position - m_checksum.label.Size()
                                                               : 0;
        else
            end = size >= m_end_marker.Size() ? size - m_end_marker.Size() : 0;
        payload_length = end > payload_position ? static_cast<unsigned int>(end - payload_position) : 0;
    }
    const unsigned int next = Find(bytes, size, m_separator, m_id_offset);
    if (next != kUnset)
        id_length = next - m_id_offset;
}

ErrorID MessageDescription::ValidateMessage(const unsigned char* bytes, unsigned int count,
                                            ParsedMessage& out)
{
    if (bytes == nullptr)
        return 57;
    unsigned int payload_position = static_cast<unsigned int>(m_payload_offset);
    if (m_payload_field_index > 0 && m_separator.Size() != 0)
    {
        const unsigned char* hit =
            FindNthSequence(bytes, count, m_separator.const_U08_ptr(), m_separator.Size(),
                            static_cast<unsigned int>(m_payload_field_index));
        payload_position = hit == nullptr ? 0 : static_cast<unsigned int>(hit - bytes) + m_separator.Size();
    }
    if (count < MinimumMessageSize(payload_position) || count < m_start_marker.Size())
        return 235;
    if (!StandsAt(bytes, count, 0, m_start_marker))
        return 57;

    unsigned int size = 0;
    unsigned int payload_length = 0;
    unsigned int checksum_position = 0;
    ErrorID result =
        CalcMsgSizeFromLengthField(bytes, count, payload_position, size, payload_length, checksum_position);
    if (result != 0)
        return result;
    bool checksum_verified = false;
    result = CalcMsgSizeFromChecksumLabel(bytes, count, payload_position, payload_length, size,
                                          checksum_position, checksum_verified);
    if (result != 0)
        return result;
    result = CalcMsgSizeFromEndMarker(bytes, count, size);
    if (result != 0)
        return result;
    if (!checksum_verified && m_checksum.checksum_type != CHECKSUM_NONE)
    {
        // The checksum value must lie within the frame as found.
        const uint64_t value_end =
            static_cast<uint64_t>(checksum_position) + ChecksumWidth(m_checksum.checksum_type);
        if (checksum_position == 0 || value_end > (size != 0 ? size : count))
            return 460;
        result = ValidateMessageChecksum(checksum_position, bytes);
        if (result != 0)
            return result;
    }

    const unsigned int frame = size != 0 ? size : count;
    unsigned int id_length = m_id_width;
    FindPayloadAndID(bytes, frame, checksum_position, payload_position, payload_length, id_length);

    if (!m_valid_ids.empty() && id_length != 0)
    {
        bool valid = false;
        if (static_cast<uint64_t>(m_id_offset) + id_length <= frame)
            for (const BinaryBuffer& id : m_valid_ids)
                if (id.Size() == id_length &&
                    std::memcmp(bytes + m_id_offset, id.const_U08_ptr(), id_length) == 0)
                {
                    valid = true;
                    break;
                }
        if (!valid)
            return 33;
    }

    if (size == 0)
    {
        size = count;
        if (payload_length == 0 && payload_position != kUnset && payload_position <= count)
            payload_length = count - payload_position;
    }
    if (m_payload_comparison.Size() != 0 &&
        (payload_position == kUnset || !StandsAt(bytes, size, payload_position, m_payload_comparison)))
        return 50;

    // Positions handed out always lie within the frame.
    if (payload_position == kUnset || payload_position > size)
    {
        payload_position = 0;
        payload_length = 0;
    }
    else if (static_cast<uint64_t>(payload_position) + payload_length > size)
        payload_length = size - payload_position;
    uint32_t id_offset = m_id_offset;
    if (id_offset > size)
    {
        id_offset = 0;
        id_length = 0;
    }
    else if (static_cast<uint64_t>(id_offset) + id_length > size)
        id_length = size - id_offset;
    out.Assign(bytes, size, id_offset, id_length, payload_position, payload_length);
    return 0;
}

ErrorID MessageDescription::FindValidMessage(const unsigned char* bytes, unsigned int count,
                                             ParsedMessage& out, unsigned int& skipped)
{
    if (bytes == nullptr)
        return 57;
    unsigned int offset = 0;
    do
    {
        if (m_start_marker.Size() != 0)
        {
            offset = Find(bytes, count, m_start_marker, offset);
            if (offset == kUnset)
                return 57;
        }
        const ErrorID result = ValidateMessage(bytes + offset, count - offset, out);
        if (result == 235)
            return 235;
        if (result == 0)
        {
            skipped = offset;
            return 0;
        }
        ++offset;
    } while (offset < count);
    return 57;
}

BinaryBuffer MessageDescription::CreateMessage(const BinaryBuffer& id, const BinaryBuffer& payload)
{
    BinaryBuffer out;
    for (const FieldDescription& field : m_fields)
    {
        switch (field.kind)
        {
        case FIELD_FIXED:
        case FIELD_FIXED_TEXT:
            out += m_separator;
            out += field.content;
            break;
        case FIELD_START_MARKER:
            out = field.content;
            break;
        case FIELD_ID:
            out += id.Size() != 0 ? id : m_default_id;
            break;
        case FIELD_LENGTH:
            out += m_length_field.MakeField(payload.Size() + m_length_adjust);
            break;
        case FIELD_PAYLOAD:
            if (payload.Size() != 0)
            {
                out += m_separator;
                out += payload;
            }
            break;
        case FIELD_CHECKSUM:
        {
            out += m_checksum.label;
            const unsigned int covered_end = out.Size();
            const unsigned int width = ChecksumWidth(m_checksum.checksum_type);
            out.Resize(covered_end + width);
            const int64_t start = m_checksum.start_offset < 0 ? 0 : m_checksum.start_offset;
            int64_t covered = static_cast<int64_t>(covered_end) - start - m_checksum.end_exclusion;
            if (start > covered_end)
                covered = 0;
            if (covered < 0)
                covered = 0;
            WriteChecksum(out.const_U08_ptr() + start, static_cast<unsigned int>(covered), out + covered_end,
                          m_checksum.checksum_type);
            break;
        }
        case FIELD_END_MARKER:
            out += m_end_marker;
            break;
        default:
            break;
        }
    }
    return out;
}

void ConfigureNMEAMessage(MessageDescription& description)
{
    const std::vector<FieldDescription> fields = {
        FieldDescription(FIELD_START_MARKER, BinaryBuffer("$", 0), PARSE_TEXT),
        FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
        FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
        FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_TEXT),
        FieldDescription(FIELD_END_MARKER, BinaryBuffer("\r\n", 0), PARSE_TEXT),
    };
    description.SetFieldDescriptions(fields, 0,
                                     ChecksumDescription(CHECKSUM_XOR_HEX_UPPER, 1, 1, BinaryBuffer("*", 0)),
                                     BinaryBuffer(",", 0));
}

void ConfigureRTCM3Message(MessageDescription& description)
{
    const unsigned char preamble = 0xD3;
    const std::vector<FieldDescription> fields = {
        FieldDescription(FIELD_START_MARKER, BinaryBuffer(&preamble, 1), PARSE_U8),
        FieldDescription(FIELD_LENGTH, BinaryBuffer(), PARSE_U16_BE),
        FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_U16_LE),
        FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
        FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_U24_LE),
    };
    description.SetFieldDescriptions(fields, 2, ChecksumDescription(CHECKSUM_CRC24Q, 0, 0, BinaryBuffer()),
                                     BinaryBuffer());
}
