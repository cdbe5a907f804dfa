#pragma once

// The program's build date as month/day/two-digit year without leading zeros ("12/2/20").

// From the compiler's build date; formed once per process.
const char* GetBuildDate();
// The same form from a build-date text "Mmm dd yyyy"; "" when it cannot be read.
const char* FormatBuildDate(const char* buildDate, char* buffer, unsigned size);
