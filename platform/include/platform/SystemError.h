// SystemError: the per-thread "last error" of the system calls and their texts.
//
// Calls of the layer that follow the hand-held's convention of a FALSE or
// invalid result set the calling thread's last error to one of the system's
// documented error numbers (ERROR_...). FormatMessage turns such a number into
// a short English text; numbers that the layer does not know give the text of
// the nearest C library error when they came from SetLastErrorFromErrno, else
// "Unknown error N".
#pragma once

#include <cstdint>
#include <platform/WindowMessages.h>
#include <string>

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_INVALID_FUNCTION = 1;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_NO_MORE_FILES = 18;
constexpr LONG ERROR_WRITE_PROTECT = 19;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_SHARING_VIOLATION = 32;
constexpr LONG ERROR_HANDLE_DISK_FULL = 39;
constexpr LONG ERROR_NOT_SUPPORTED = 50;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_FILE_EXISTS = 80;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_BROKEN_PIPE = 109;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_INVALID_NAME = 123;
constexpr LONG ERROR_DIR_NOT_EMPTY = 145;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_FILENAME_EXCED_RANGE = 206;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_OPERATION_ABORTED = 995;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTOPEN = 1011;
constexpr LONG ERROR_CANTREAD = 1012;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_NO_ASSOCIATION = 1155;
constexpr LONG ERROR_TIMEOUT = 1460;

DWORD GetLastError();
void SetLastError(DWORD error);
// Sets the last error from a C library errno value (mapped to the nearest
// system number) and returns that number.
DWORD SetLastErrorFromErrno(int error);
// The system number nearest to an errno value.
DWORD ErrorFromErrno(int error);

constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;

// Writes the system text of messageId into buffer (size in characters, the
// terminating zero included) and returns its length without the zero. Only
// FORMAT_MESSAGE_FROM_SYSTEM is offered (with or without IGNORE_INSERTS; the
// texts hold no inserts); other sources, a null buffer or a buffer that is too
// small give 0 with the last error set.
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                     DWORD size, void* arguments);
inline DWORD FormatMessage(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                           DWORD size, void* arguments)
{
    return FormatMessageW(flags, source, messageId, languageId, buffer, size, arguments);
}
// The system text of an error number, ending with "\r\n" as the system's
// texts do.
std::wstring SystemErrorText(DWORD error);
