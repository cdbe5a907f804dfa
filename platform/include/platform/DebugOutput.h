// Debugger output: diagnostic text for a developer watching the process.
// Here the debugger output is the process's standard error stream; each call
// writes its text whole, so lines from several threads do not interleave.
#pragma once

// Writes wide text, converted to UTF-8.
void OutputDebugText(const wchar_t* text);
// Writes 8-bit text unchanged.
void OutputDebugText(const char* text);
