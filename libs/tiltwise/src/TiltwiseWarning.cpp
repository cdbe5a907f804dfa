#include "tiltwise/TiltwiseWarning.h"

#include <mutex>

namespace
{
std::mutex g_mutex;
TiltwiseWarningHandler g_handler;
} // namespace

TiltwiseWarningHandler SetTiltwiseWarningHandler(TiltwiseWarningHandler handler)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    TiltwiseWarningHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

void ShowTiltwiseWarning(const std::wstring& text)
{
    TiltwiseWarningHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    if (handler)
        handler(text, L"Warning");
}
