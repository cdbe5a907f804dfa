#pragma once
// The program's text scrambler: turns a short text into a string of uppercase
// hexadecimal digits and back, so that a few texts built into the programs
// (addresses and parameters of network services) do not appear as plain text
// in files.
//
// This is obfuscation with a fixed table compiled into the library, not
// encryption: anyone with the library can read the texts back. No password,
// key or other secret is ever protected with it; secrets go through the
// platform's secret protection.
//
// Each text is prefixed with one to five random characters before scrambling,
// so the same text usually gives different strings.

#include <basekit/qxString.h>

// Scrambles text into out.
void ProcessString1(const char* text, qxString& out);
// Reads a string made by ProcessString1 back into out. False, with out empty,
// when hex is not such a string (odd length, a character that is not an
// uppercase hexadecimal digit, or a broken prefix).
bool ProcessString2(const char* hex, qxString& out);
// Scrambles with two randomly chosen rows of the table; cannot be read back.
void ProcessString3(const char* text, qxString& out);
