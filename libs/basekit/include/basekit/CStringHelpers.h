#pragma once
// Helpers on zero-terminated 8-bit texts: heap copies, stripping and trimming,
// tokens and words, case-blind comparison and search, the natural order of
// point names, wildcard matching, search-and-replace, digit grouping,
// number-to-text helpers and text-file sniffing.
//
// Heap texts returned here come from malloc and are released with StrFree.
// Character classes are those of the C run time in the default locale; case
// changes touch ASCII letters only.
//
// Helpers that write into a caller's buffer take its size (in bytes, the
// terminator included), never write past it and return false when the result
// did not fit. Where a result that does not fit would be cut in the middle of
// a replacement or a number, the buffer is left unchanged instead.

#include <cstddef>

class qxString;

// Heap texts.
void StrFree(char* s);
char* StrCopy(char* old, const char* src);
char* StrConcat(char* s, const char* src);
char* Join(const char* a, double x, const char* b);
char* JoinStr(const char* a, const char* b, const char* c);
char* MatchChar(const char* s, int off);
char* GetNthWord(const char* s, const char* delim, unsigned n);
char* GetFirstToken(char* s, const char* chars);
char* GetLastToken(char* s, const char* chars);

// Changes in place.
void strip_token(char* s, char c);
void strip_spaces(char* s);
void strip_token_trail(char* s, char c);
void StripTail(char* s);
void StripXtras(char* s, int mode);
void StripXtras(qxString& s, int mode);
char* StripX(char* s);
bool trimleft(char* dst, unsigned dst_size, const char* src);
bool part_buf(const char* src, unsigned first, unsigned last, char* dst, unsigned dst_size);
void convert_to_upper(char* s);
void convert_to_lower(char* s);
void convert_to_upper(qxString& s);
void convert_to_lower(qxString& s);
bool StrReplace(char* s, unsigned size, const char* from, const char* to, int caseSensitive);
void QxStrReplace(qxString& s, const char* from, const char* to, int caseSensitive);
bool AddNumberCommas(char* s, unsigned size);
void AddNumberCommas(qxString& s);
bool StripEndZeros(char* buf, unsigned size, double x, int decimals);
void ftoa(double x, qxString& out, int decimals);

// Search and counting.
unsigned FindNth(const char* s, const char* pattern, unsigned n);
int CountMatch(const char* s, const char* pattern);
int FindWord(const char* s, const char* word, char delim);
int FindWordPos(const char* s, const char* word, char delim);
char* strstri(char* s, const char* sub);
const char* stristr_const(const char* s, const char* sub);
char* stristr(char* s, const char* sub);

// Comparison and classification.
int stricmp(const char* a, const char* b);
int my_strncmpi(const char* a, const char* b, int n);
int compare_names(const char* a, const char* b);

constexpr int MATCH_FOUND = 5100;
constexpr int MATCH_NOT_FOUND = -5001;
// Wildcards: '#' a digit, '@' a letter, '.' any non-letter, '?' any character,
// '*' any run (also empty). MATCH_FOUND or MATCH_NOT_FOUND.
int match(const char* s, const char* pattern, int caseSensitive);
int is_ascii(const char* s);
int is_ascii_file(const char* path);
