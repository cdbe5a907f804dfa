#pragma once
// Byte-sequence search, field splitting of 8-bit text records, and the bounded
// copies through which every fixed-size text buffer is filled.
//
// Sizes of destination buffers count characters including the terminator. The
// bounded copies never write past the destination and return false when the
// text was cut (or could not be copied at all).

// Byte-sequence search: a pointer into data (writable when data is, as with
// strchr), or null.
unsigned char* FindSequence(const unsigned char* data, unsigned n, const unsigned char* pattern, unsigned m);
unsigned char* FindSequenceReverse(const unsigned char* data, unsigned n, const unsigned char* pattern,
                                   unsigned m);
// The k-th (1 for the first) non-overlapping occurrence; data itself for k 0.
unsigned char* FindNthSequence(const unsigned char* data, unsigned n, const unsigned char* pattern,
                               unsigned m, unsigned k);
char* findmem(const char* data, unsigned n, const char* text);

// Field functions on 8-bit text.
void GetToNextChar(char* dest, const char*& p, int dest_size, char separator);
void GetToNextSemi(char* dest, const char*& p, int dest_size);
const char* FindNthField(const char* text, char separator, int n);
void GetNthField(char* dest, const char*& p, int dest_size, char separator, int n);
// Field k counted from the end (0: the last) of the n bytes of data; returns
// its offset from data, or -1 with dest empty.
int GetNthFieldFromEnd(char* dest, int dest_size, const char* data, int n, char separator, int k);
void TrimTrailingWhitespace(char* text);

// Bounded copies; the w and t forms work on wide characters.
bool safe_strncpy(char* dest, unsigned dest_size, const char* src, unsigned src_length);
bool safe_wstrncpy(wchar_t* dest, unsigned dest_size, const wchar_t* src, unsigned src_length);
bool safe_tstrncpy(wchar_t* dest, unsigned dest_size, const wchar_t* src, unsigned src_length);
bool safe_strcpy(char* dest, const char* src, unsigned dest_size);
bool safe_wstrcpy(wchar_t* dest, const wchar_t* src, unsigned dest_size);
bool safe_tstrcpy(wchar_t* dest, const wchar_t* src, unsigned dest_size);
bool safe_strcat(char* dest, unsigned dest_size, const char* src);
bool safe_wstrcat(wchar_t* dest, unsigned dest_size, const wchar_t* src);
bool safe_tstrcat(wchar_t* dest, unsigned dest_size, const wchar_t* src);
// Replaces *holder by a heap copy of src (freeing the old one when free_old);
// release it with safe_tstrclear.
bool safe_tstrcpy(wchar_t** holder, const wchar_t* src, bool free_old);
void safe_tstrclear(wchar_t** holder);

// Finds a dotted IPv4 address in text and writes it, normalised, into out
// (at least 16 bytes).
bool ParseIP(const char* text, char* out, unsigned out_size);
// Compares the first n characters without regard to ASCII case.
int strnicmp(const char* a, const char* b, int n);
