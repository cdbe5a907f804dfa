#include "TiltwiseWarning.h"

#include <platform/MessageBox.h>

void ShowTiltwiseWarning(const std::wstring& text, TiltwiseIcon icon)
{
    MessageBoxW(nullptr, text.c_str(), L"Warning",
                MB_OK | (icon == TiltwiseIcon::Stop ? MB_ICONSTOP : MB_ICONEXCLAMATION));
}
