#pragma once
// Conversion between 8-bit text in a code page and wide text.
//
// The two converters keep the contract of the hand-held's system calls that
// the libraries were written against: a count of -1 means "up to and including
// the terminating zero", an output size of 0 asks for the size needed, and a
// result of 0 means failure. Wide text here is UTF-32 (wchar_t is 32 bits);
// a surrogate pair that arrives in wide text is still read as one character.
//
// Code pages: 1252 (Windows Latin-1, built in), 65001 (UTF-8, RFC 3629, built
// in), 20127 (US-ASCII) and 28591 (ISO 8859-1) built in; any other number is
// handed to the C library's iconv as "CP<number>" (437, 850, 936, 949, 1250 ...).
// CP_ACP and CP_OEMCP stand for the device's ANSI and OEM code pages, 1252 and
// 437 unless set otherwise.
//
// UTF-8 is read strictly: overlong forms, surrogates (U+D800..U+DFFF), values
// above U+10FFFF, bytes 0xC0, 0xC1 and 0xF5..0xFF, stray continuation bytes and
// sequences cut short are invalid. With MB_ERR_INVALID_CHARS an invalid
// sequence fails the whole conversion; without it each one becomes U+FFFD.
// Characters that a code page cannot hold become the default character ("?").
//
// When the output buffer is too small, the converters write as many whole
// characters as fit (never part of a character), then fail with
// CODEPAGE_ERROR_INSUFFICIENT_BUFFER. The reason of the last failure on the
// calling thread is given by GetLastCodePageError.

constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_OEMCP = 1;
constexpr unsigned CP_UTF8 = 65001;

constexpr unsigned long MB_ERR_INVALID_CHARS = 0x00000008;

constexpr int CODEPAGE_ERROR_NONE = 0;
constexpr int CODEPAGE_ERROR_INVALID_PARAMETER = 87;
constexpr int CODEPAGE_ERROR_INSUFFICIENT_BUFFER = 122;
constexpr int CODEPAGE_ERROR_NO_UNICODE_TRANSLATION = 1113;

// Converts count bytes of text (count -1: up to and including its zero) into
// wide characters. wide_size 0: returns the number of wide characters needed.
// Returns the number written, or 0 on failure.
int MultiByteToWideChar(unsigned code_page, unsigned long flags, const char* text, int count, wchar_t* wide,
                        int wide_size);

// Converts count wide characters (count -1: up to and including the zero) into
// the code page. size 0: returns the number of bytes needed. default_char, when
// not null, replaces "?" for characters the code page lacks (ignored for
// UTF-8); *used_default, when given, tells whether that happened. Returns the
// number of bytes written, or 0 on failure.
int WideCharToMultiByte(unsigned code_page, unsigned long flags, const wchar_t* wide, int count, char* text,
                        int size, const char* default_char = nullptr, bool* used_default = nullptr);

// Converts as much of count wide characters (count -1: up to their zero) as
// fits, whole characters only, into size - 1 bytes and writes a zero after it.
// Returns the number of bytes before that zero; 0 and nothing written when
// text is null or size is below 1.
int WideCharToMultiByteBounded(unsigned code_page, const wchar_t* wide, int count, char* text, int size);

// The reason of the calling thread's last failed conversion (one of the
// CODEPAGE_ERROR_ values).
int GetLastCodePageError();

// The device's ANSI code page (1252 unless set) and OEM code page (437 unless
// set). A setter refuses a code page that cannot be converted and returns false.
unsigned GetACP();
bool SetACP(unsigned code_page);
unsigned GetOEMCP();
bool SetOEMCP(unsigned code_page);

// True when the code page can be converted.
bool IsValidCodePage(unsigned code_page);

// The device's user-interface language id (0x0409 unless set).
unsigned short GetUserDefaultUILanguage();
void SetUserDefaultUILanguage(unsigned short language);
