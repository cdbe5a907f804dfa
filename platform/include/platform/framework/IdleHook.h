#pragma once
// A hook that the message loops of the calling thread run whenever their
// queue has become empty: the application's loop after its idle work, the
// framework's modal loops and the dialog manager's modal loop. Test
// harnesses drive screens from it. Empty by default.
#include <functional>

using MessageLoopIdleHook = std::function<void()>;

// Sets the hook of the calling thread; returns the previous one.
MessageLoopIdleHook SetMessageLoopIdleHook(MessageLoopIdleHook hook);
// Runs the calling thread's hook, if any.
void RunMessageLoopIdleHook();
