#pragma once
// The line protocol of the Satlab and HiTarget receivers.
//
// Commands are "HSET " (change a setting), "HLOG " (ask for data or start an
// output) and NovAtel-style "log " lines: the start, the identifier, a space
// and the arguments when there are any, CR LF. Answers begin "<SET " or
// "<LOG " and report "OK>" or "ERR>"; data replies carry the query's
// identifier and blank-separated fields up to "#" CR LF. The receiver also
// sends NovAtel ASCII logs ("#BESTPOSA,...;...*" and eight hexadecimal digits
// of CRC-32), HiTarget sentences ("$GNPOS,...*" and two hexadecimal digits of
// the NMEA exclusive-or) and a tilt-sensor line ("+IMU:...#"). These logs are
// framed up to their line end, so that their check digits are part of the
// frame and are verified before anything is read (HasValidChecksum).
//
// A HiTarget binary frame is "$$", the two command characters, the data, the
// exclusive-or of all bytes before it and CR LF.
//
// Command arguments may come from the user (file names, hosts, passwords):
// MakeSetMessage, MakeLogMessage and MakeNovatelLogMessage give an empty
// buffer for an identifier or arguments holding anything but printable ASCII
// or a "#" (IsCommandText).

#include <devcore/protocols/BinaryBuffer.h>
#include <devcore/protocols/MessageDescription.h>
#include <string>
#include <vector>

namespace SatlabGPS
{
void DescribeSetMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeLogMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeNovatelLogMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeSetAckNakMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeLogAckNakMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeNovatelAckNakMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeReceiveMessage(MessageDescription& description, const BinaryBuffer& id);
void DescribeSourceTableMessage(MessageDescription& description, const BinaryBuffer& id);
BinaryBuffer MakeSetMessage(const BinaryBuffer& id, const BinaryBuffer& arguments);
BinaryBuffer MakeLogMessage(const BinaryBuffer& id, const BinaryBuffer& arguments);
BinaryBuffer MakeNovatelLogMessage(const BinaryBuffer& id, const BinaryBuffer& arguments);

// A receiver log framed from start to line end ("#" or "$" or "+" start).
void DescribeLineLog(MessageDescription& description, const char* start, const char* id);
bool IsCommandText(const BinaryBuffer& text);
// The second blank-separated field begins with "ERR".
bool IsRefusal(const BinaryBuffer& answer);
// NovAtel ASCII logs: CRC-32 of the bytes between "#" and "*"; HiTarget
// sentences: exclusive-or of the bytes between "$" and "*". Other texts
// ("+IMU") carry none and pass.
bool HasValidChecksum(const std::string& text);
// The HiTarget binary frame of a command.
std::vector<unsigned char> MakeHiTargetFrame(const char command[2], const unsigned char* data,
                                             unsigned int length);
// The "GI" frames that carry a block of corrections, at most 790 bytes each.
std::vector<std::vector<unsigned char>> MakeCorrectionFrames(const unsigned char* data, unsigned int length);
} // namespace SatlabGPS
