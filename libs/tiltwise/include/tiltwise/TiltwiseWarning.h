#pragma once

// The one place where Tiltwise shows its "Warning" message boxes (no owner
// window, exclamation icon). The program's message box is plugged in with
// SetTiltwiseWarningHandler; without a handler a warning shows nothing and the
// failing operation still reports its failure through its result.

#include <functional>
#include <string>

using TiltwiseWarningHandler = std::function<void(const std::wstring& text, const std::wstring& caption)>;

// Installs the handler (an empty one removes it); returns the previous one.
TiltwiseWarningHandler SetTiltwiseWarningHandler(TiltwiseWarningHandler handler);

// Shows text with the caption "Warning".
void ShowTiltwiseWarning(const std::wstring& text);
