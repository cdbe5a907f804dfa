#pragma once
// Conversions of 8-bit text between the device's ANSI code page, UTF-8 and
// wide text; a small UTF-8 decoder (RFC 3629) for code that walks UTF-8 text
// by hand; and the escaping of the five XML special characters and of CR LF.
//
// The decoder never reads past the terminating zero. Bytes that do not start
// a well-formed sequence (a stray continuation byte, 0xF8..0xFF, a sequence
// cut short) are taken one at a time with the byte's own value, so 8-bit text
// in the ANSI code page passes through; sequences that are complete but do
// not encode a character (surrogates, overlong forms, values above U+10FFFF)
// decode to '?'.

#include <basekit/qxString.h>

// The byte count of the character at p (0 when p or code is null) and, in
// *code, its code point.
int UTF8_to_Unicode(const char* p, unsigned* code);
// The number of characters up to the terminator.
unsigned UTF8_strlen(const char* p);
// Decodes src into dst, one wide character per character, at most
// dst_size - 1 of them, and terminates dst. Returns the count written;
// *truncated, when given, tells whether src did not fit.
unsigned UTF8_strcpy(const char* src, wchar_t* dst, unsigned dst_size, bool* truncated = nullptr);

// ANSI code page to UTF-8; s itself when nothing could be converted.
qxString ASCIItoUTF8(const char* s);
// UTF-8 to the ANSI code page; characters it lacks become '?'.
qxString Utf8toAnsi(const char* s);
// The first count characters of s (-1: all) as UTF-8.
qxString UnicodeToUtf8(const wchar_t* s, int count);

// & < > " ' and CR LF to and from their XML entities, in place.
void EncodeXMLStr(qxString& s);
void DecodeXMLStr(qxString& s);
