#pragma once
// What the value fields share when the focus leaves them: whether the window that takes it is
// one the field was told not to commit for.
#include <platform/Window.h>
#include <string>

// The window's class name equals name, case-blind.
bool IsWindowClass(HWND window, const wchar_t* name);

// True when target is listed in exemptIds (control ids separated by ","). A push button that is
// the field's first or second companion also matches the placeholders 1056 and 1057.
bool IsCommitExemptTarget(HWND target, const std::wstring& exemptIds, int companionId1, int companionId2);
