#pragma once
// External forms of the surface library's records: the XML record file
// (written and read), an older line form (read only), and record streams in a
// byte buffer, in the same text form or a binary tagged form (tag byte, 4-byte
// little-endian length, escaped text). Texts are escaped as XML entities.

#include "basekit/qxString.h"
#include "surface/ScUniBuffer.h"
#include "surface/ScUniRecord.h"

#include <cstdio>
#include <string>

namespace zyvant::surface
{

// Records nested deeper than this are refused when read, so that a damaged
// or hostile file cannot exhaust the stack.
inline constexpr int kMaxRecordNesting = 256;

// Writes the chain as an XML record file through a temporary file in the same
// folder; 1 when the file is complete, 0 when it could not be written.
int WriteRecordFile(const char* path, const ScUniRecord* first);
void WriteRecordXml(FILE* file, const ScUniRecord* record);
// The tables read (the caller frees them with DeleteTableChain), or null when
// the file cannot be opened or is empty.
ScUniTable* ReadRecordFile(const char* path);

void SerializeRecord(ScUniBuffer& buffer, const ScUniRecord* record, int binary);
// 0 nothing complete, 1 a record that ends the data, 2 a record with more data
// behind it, 3 text ahead of the first "<" dropped.
int ParseRecord(ScUniBuffer& buffer, ScUniRecord* record, uint32_t start, int consume);

// Reads the next tag at `position` of `line`, reading more lines from the file
// when needed.
bool ReadXmlTag(FILE* file, qxString& tag, size_t& position, std::string& line);
bool ParseRecordXml(FILE* file, ScUniRecord* record, const char* openingTag, size_t& position,
                    std::string& line);
// The value of the attribute whose key is exactly `name` (unescaped), or "".
void GetXmlAttribute(const char* tag, const char* name, qxString& out);

} // namespace zyvant::surface
