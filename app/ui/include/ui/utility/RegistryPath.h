#pragma once
// The program's registry key path and the identifier texts that data
// exports write into their files.
#include <cstddef>
#include <platform/framework/String.h>

// "Software\Korvane Software\Zyvant" for version 1, else with "\<version>.0"
// appended.
void BuildRegistryKeyPath(CString& path, long version);

// Writes a random (version 4, RFC 9562) identifier in lower-case
// hexadecimal, 8-4-4-4-12, with braces when asked, into a buffer of at
// least 39 characters (37 without braces). 1 on success; 0 for a null
// buffer or one too small (which is then emptied when it has room for it).
int MakeGuidText(char* buffer, int withBraces, std::size_t capacity = 39);
