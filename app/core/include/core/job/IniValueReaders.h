#pragma once

// Lenient readers of settings-file values. Each turns the value text of one key=value line into a
// value of one kind, or gives the caller's default when the text is not acceptable; none reports an
// error, so a damaged line never stops a settings file from loading.

#include <cstddef>

int ReadIniFlag(const char* value, int defaultValue);
int ReadIniBool(const char* value, int defaultValue);
long ReadIniInt(const char* value, long defaultValue, long lowest, long highest);
// The list is comma-separated ("0,1,4,5"); the value must equal one whole item.
long ReadIniIntInList(const char* value, long defaultValue, const char* allowed);
double ReadIniDouble(const char* value, double defaultValue, double lowest, double highest);
char ReadIniChar(const char* value, char defaultValue);
char ReadIniCharInSet(const char* value, const char* allowed, int count, char defaultValue);
// 1 when the value is a usable path that fits the buffer and whose folder exists (or, with
// allowBareName, that is a bare file name).
int IsValidIniPath(char* value, int size, int allowBareName, int reserved);
int CopyTextIfFits(char* text, int size);
int IsAllowedPathByte(unsigned byte);
