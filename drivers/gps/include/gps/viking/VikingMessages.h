#pragma once
// The text-command dialect of the Viking receivers: "HSET"/"HLOG" command
// lines ("HSET ", the identifier, a space and the payload when there is one,
// CR LF) and their answers "<SET"/"<LOG" (up to "#"), and "<LOG" data
// answers (up to "#" CR LF). An answer whose second blank-separated word
// begins with "ERR" is a refusal.
//
// Command lines are built only from text that cannot end or split a line:
// MakeSetMessage and MakeLogMessage give an empty buffer for an identifier or
// payload holding a line end or "#", and IsCommandText tells beforehand.

#include <devcore/protocols/BinaryBuffer.h>
#include <devcore/protocols/MessageDescription.h>

namespace VikingGPS
{
void DescribeSetMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeLogMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeSetAckNakMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeLogAckNakMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeReceiveMessage(MessageDescription& description, const BinaryBuffer& id);
BinaryBuffer MakeSetMessage(const BinaryBuffer& id, const BinaryBuffer& payload);
BinaryBuffer MakeLogMessage(const BinaryBuffer& id, const BinaryBuffer& payload);
// Printable text without "#": safe inside a command line.
bool IsCommandText(const BinaryBuffer& text);
// True when the answer's second blank-separated word begins with "ERR".
bool IsRefusal(const BinaryBuffer& answer);
} // namespace VikingGPS
