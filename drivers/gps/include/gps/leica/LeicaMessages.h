#pragma once
// The OWI sentences of the Leica and GeoMax receivers: proprietary NMEA-style
// lines whose head names their direction ("$PLEIQ," query, "$PLEIS," set,
// "$PLEIR," reply, "$PLEIR,ACK," acknowledgement), the three-letter message
// identifier, "," and the comma-separated payload, the NMEA 0183 checksum and
// CR LF. A file download comes as "$PLEIR,DLF", four fields, the data length
// in decimal, the data, the checksum and CR LF.
//
// Text placed into a sentence must not end or split it: IsOWIText accepts
// printable ASCII without ",", "*" and "$".

#include <devcore/protocols/BinaryBuffer.h>
#include <devcore/protocols/MessageDescription.h>
#include <string>

namespace LeicaGPS
{
void ConfigureOWIMessage(MessageDescription& description, const BinaryBuffer& head, const BinaryBuffer& id);
void ConfigureOWIQueryMessage(MessageDescription& description, const BinaryBuffer& id);
void ConfigureOWISetMessage(MessageDescription& description, const BinaryBuffer& id);
void ConfigureOWIReplyMessage(MessageDescription& description, const BinaryBuffer& id);
void ConfigureOWIAckMessage(MessageDescription& description, const BinaryBuffer& id);
void ConfigureFileDownloadMessage(MessageDescription& description);
BinaryBuffer MakeOWIQueryMessage(const BinaryBuffer& id, const BinaryBuffer& payload);
BinaryBuffer MakeOWISetMessage(const BinaryBuffer& id, const BinaryBuffer& payload);

bool IsOWIText(const std::string& text);
} // namespace LeicaGPS
