#pragma once
// Character classification and case mapping on Unicode rules, whatever locale
// the process runs under.

#include <wctype.h>

namespace WideCharClass
{
bool IsSpace(wchar_t c);
bool IsAlpha(wchar_t c);
wchar_t ToUpper(wchar_t c);
wchar_t ToLower(wchar_t c);
} // namespace WideCharClass
