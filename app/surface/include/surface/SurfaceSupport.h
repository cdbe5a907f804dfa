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

// > 0 when the user asked to cancel the running computation.
int ScCancelRequested();
// Set by the program's progress window when the user cancels; 0 clears it.
void ScSetCancelRequested(int value);

} // namespace zyvant::surface
