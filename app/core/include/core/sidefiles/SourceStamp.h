#pragma once

// Stamp files of derived data: the size and modification time of a source file when the data
// derived from it were last built, so that they are rebuilt only when the source changes.
// A stamp is 1028 bytes: the size (low 32 bits, little-endian) and the time text zero-padded to
// 1024 bytes. Kinds by stamp extension: 0 ".flk" and 2 ".alk" stamp the path itself, 1 ".glk"
// and 3 ".rmk" stamp the second (source) path.

#include <cstdint>
#include <string>

// The file's last-write time in local time, "DD/MM/YYYY h:m:s AM" on a 12-hour clock; empty with
// size 0 for a file that cannot be found.
std::string GetFileTimeText(const std::string& path, uint32_t* size);

int32_t WriteSourceStamp(const std::string& path, int32_t kind, const std::string& source);
int32_t IsSourceStampStale(const std::string& path, int32_t kind, const std::string& source);
