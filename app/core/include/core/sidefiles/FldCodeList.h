#pragma once

// Import of field-code tables (".fld") into the program's code list format (".fcl"). A table line
// beginning with "#" is a comment, one beginning with "@" names the category of the code lines
// that follow, every other line is a code record whose fields are separated by "|" (or "," when
// the line holds no "|"). Each record becomes one code line: category, code, GIS attribute
// reference, line flags, layer, colour and description.

#include <basekit/String.h>
#include <cstdint>
#include <map>
#include <string>

// 0 success, 1 source cannot be opened, 2 output cannot be created, 4 a write failed (the earlier
// output file, if any, is then left as it was). With a layer index nothing is written: each record
// with a layer enters it as upper-case layer to upper-case code. With noWrite and no index the
// source is only read.
int32_t ConvertFldCodeList(const String& source, const String& output,
                           std::map<std::string, std::string>* layerIndex, bool noWrite);

// Result of ConvertTextCodeList when its codes cannot be checked in this build.
constexpr int32_t kCodeListNotChecked = 5;

// Import of a tab-separated code table (header row DESCRIPTION, CODE, PLOT, DNC, ATTRIBUTE; lines
// before it are titles). 0 success, 1 source cannot be opened, 2 output cannot be created, 3 a line
// is too long, 4 a write failed, kCodeListNotChecked when the codes cannot be checked (nothing is
// written then). With attributeIndex, each new attribute name enters it with "1" (line code) or
// "0" (point code) followed by the layer name, for the GIS definitions of the new list.
int32_t ConvertTextCodeList(const String& source, const String& output,
                            std::map<std::string, std::string>* attributeIndex, int32_t codeMode);
