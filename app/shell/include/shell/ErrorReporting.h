#pragma once
// The user interface's one entry to the error stack: after a failed call a
// screen reports what the libraries recorded, or discards it when the
// failure was expected. A report made while a report box is open (from a
// message handled during the box's loop) is swallowed rather than stacking
// a second box.
#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <platform/Window.h>

ErrorID ReportPendingErrors(ErrorID code);
ErrorID ReportPendingErrorsKeep(ErrorID code);
ErrorID ReportLastPendingError(ErrorID code);
void FlushPendingErrors();
bool HasErrorStack();
void ShowTextMessage(const wchar_t* text, const wchar_t* caption, HWND parent, UINT flags);
// Shows the joined texts (each followed by a line break) in one box when
// there is anything to show.
void ShowMessageList(const StringList& texts, const wchar_t* title, HWND parent);
// The report function the main view installs on the error stack: the newest
// error's text, and when several are queued the offer to list them all.
ErrorID ReportErrorsToUser(const String& title, const StringList& errors);
