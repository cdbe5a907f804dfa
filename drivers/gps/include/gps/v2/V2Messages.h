#pragma once
// The CCI sentences of the V2 receivers: NMEA-style lines whose head names
// their direction ("$CCIQ," query, "$CCIS," stream request, "$CCIU," update,
// to the receiver; "$CCIR," reply and "$CCIA," acknowledgement, from it),
// followed by the message identifier, "," and the comma-separated payload.
// The receiver's sentences end with the NMEA 0183 checksum; ours carry none.
// The first payload field of every reply and acknowledgement is a result
// code, "0" for success. A source table comes as "$CCIR,NTRIP", the table
// unchanged, and "ENDSOURCETABLE".
//
// Text placed into a sentence must not end or split it: IsCCIText accepts
// printable ASCII without ",", "*", "$"; a setting value is checked before a
// sentence is built.

#include <cstddef>
#include <devcore/protocols/BinaryBuffer.h>
#include <devcore/protocols/MessageDescription.h>
#include <string>

namespace V2GPS
{
void ConfigureCCIMessageToReceiver(MessageDescription& description, const BinaryBuffer& head,
                                   const BinaryBuffer& id);
void ConfigureCCIMessageFromReceiver(MessageDescription& description, const BinaryBuffer& head,
                                     const BinaryBuffer& id);
void ConfigureCCIQueryMessage(MessageDescription& description, const BinaryBuffer& id);
void ConfigureCCIStreamMessage(MessageDescription& description, const BinaryBuffer& id);
void ConfigureCCIUpdateMessage(MessageDescription& description, const BinaryBuffer& id);
void ConfigureCCIReplyMessage(MessageDescription& description, const BinaryBuffer& id);
void ConfigureCCIACKMessage(MessageDescription& description, const BinaryBuffer& id);
BinaryBuffer MakeCCIQueryMessage(const BinaryBuffer& id, const BinaryBuffer& payload);
BinaryBuffer MakeCCIStreamMessage(const BinaryBuffer& id, const BinaryBuffer& payload);
BinaryBuffer MakeCCIUpdateMessage(const BinaryBuffer& id, const BinaryBuffer& payload);
void DescribeSourceTableMessage(MessageDescription& description);

// Printable ASCII without the characters that end or split a CCI sentence.
bool IsCCIText(const std::string& text);
// Standard base64 with "=" padding, one line.
std::string Base64(const unsigned char* data, size_t length);
} // namespace V2GPS
