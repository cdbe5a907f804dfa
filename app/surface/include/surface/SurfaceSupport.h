#pragma once
// Process-wide hooks that the surface library's long computations call between
// steps: the message sink for progress lines and warnings, the progress
// percentage and the user's cancel request. None of them is guarded by a lock;
// the surface library runs on the user-interface thread.

namespace zyvant::surface
{

// The library's message sink (progress lines, warnings, internal errors). It
// discards what it is given and returns 1; no behaviour depends on it.
int SurfaceLogMessage(const wchar_t* format, ...);

// Records the progress of a long computation as a whole percentage (0..100).
void ScProgressPercent(double value);
// Forgets the recorded percentage so that the next ScProgressPercent records.
void ScResetProgress();
// The last percentage recorded (-1 after ScResetProgress).
int ScLastPercent();

// A new wide copy of narrow text in the program's 8-bit code page, or null
// (for null text, or when the conversion fails). Free it with ScFreeText.
wchar_t* ScNarrowToWide(const char* text);
// Frees text that the surface library allocated.
void ScFreeText(void* buffer);
// Shows the library's own message (at most its first 511 characters) in a
// modal box captioned "Message" with an OK button; returns 1 once closed.
int ScMessageBox(const wchar_t* text);

// > 0 when the user asked to cancel the running computation.
int ScCancelRequested();
// Set by the program's progress window when the user cancels; 0 clears it.
void ScSetCancelRequested(int value);

} // namespace zyvant::surface
