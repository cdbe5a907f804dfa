#pragma once

// Small system utilities of the program: registry text values, the local date and time stamps of
// files and notes, the message pump that long operations call to keep the screen alive and let the
// user cancel, window tests, colours, and starting a program and waiting for it.

#include <atomic>
#include <cstdint>
#include <platform/Gdi.h>
#include <platform/Window.h>
#include <string>

// ---- registry values (root kind 0 local machine, 1 current user, 2 none) ----
// Results: 0 success, 13 a missing argument, 1010 not a text value, 1011 key not opened or created,
// 1012 value not read, 1013 value not written or deleted.
int EnsureRegistryKeyPath(int rootKind, const char* keyPath);
int SetRegistryString(int rootKind, const char* keyPath, const char* valueName, const char* text);
int GetRegistryString(int rootKind, const char* keyPath, const char* valueName, char* buffer, int size);
int DeleteRegistryValue(int rootKind, const char* keyPath, const char* valueName);

// ---- local date and time ----
class LocalDateTime
{
public:
    LocalDateTime() = default;
    void SetNow();

    int64_t reserved = 0;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t dayOfWeek = 0;
    int32_t milliseconds = 0;
    int32_t unixSeconds = 0;
};

// Date "MM-DD-YYYY" and time "HH:MM:SS" of now into buffers of at least 32 bytes; returns the length
// of the last text written.
int FormatDateTimeTexts(char* date, char* time);
int FormatDateTimeTextsShort(char* date, char* time);
// The same from a given moment.
int FormatDateTimeTextsOf(const LocalDateTime& when, char* date, char* time, bool shortForm);
// Rewrites a "MM-DD-YYYY" text (cut in place) into output (at least 64 bytes): order 1 year first,
// 2 day first, other orders month first with the separator.
void ReorderDateText(char* text, char* output, char separator, int order);

// ---- message pump ----
// The process-wide cancel flag that long operations read after each pump.
std::atomic<int32_t>& OperationCancelFlag();
constexpr UINT kMessageCancelRequest = 1030;
constexpr UINT kMessageWakeWorkers = 1029;
void PumpMessagesCheckCancel(HWND window, bool escapeAllowed);

// ---- windows and colours ----
bool IsWindowOfClass(HWND window, const char* className);
int GetButtonKind(HWND window);
void GetScreenSize(int& width, int& height);
COLORREF LightenColour(COLORREF colour, double factor);
// Fills the rectangle in 255 bands from the first colour to the second, top to bottom (vertical) or
// left to right.
void FillGradientRect(HDC dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second,
                      bool vertical);
// Swaps the places (and z-order) of two dialog controls, optionally giving them new texts.
int SwapDlgItemPositions(HWND dialog, int firstId, int secondId, const char* firstText,
                         const char* secondText);

// ---- compass calibration screens: the horizontal spin of the magnetometer adjustment ----
class CInclineSensor_MagneticAdjust;
struct PoseSensorData;
void MagneticAdjustHorizontalClear(CInclineSensor_MagneticAdjust* adjustment);
void MagneticAdjustHorizontalAdd(CInclineSensor_MagneticAdjust* adjustment, const PoseSensorData* sample);

// ---- programs ----
// The command line is cut into an argument vector (white space, double quotes) and the program is
// started directly, never through a shell. 0 started and waited for; 1 not started; 2 empty path.
// A program still running after the time-out (ms, 0 no limit) reports kStillActive.
constexpr unsigned long kStillActive = 259;
int RunProcessAndWait(const std::wstring& program, const std::wstring& commandLine, unsigned long timeoutMs,
                      unsigned long* exitCode);
