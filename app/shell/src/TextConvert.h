#pragma once
// UTF-8 and wide text at the edges of the shell (paths, registry values).
#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
