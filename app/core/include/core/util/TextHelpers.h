#pragma once

// Small shared text, path and file routines: 8-bit heap texts and their comparisons, conversion
// between wide texts and 8-bit texts in the start-up code page with the program's degree-sign rule
// (the byte 0xB0 in 8-bit texts; U+00BA in wide texts under code pages 936 and 949, where the sign
// has no single-byte form), "=XX" escaping of wide texts for 8-bit files, resource markers inside
// texts, and path parts and file tests. Paths accept both "\" and "/" as separators.

#include <basekit/String.h>
#include <cstddef>
#include <platform/FindFile.h>

// ---- 8-bit heap texts: a holder is one pointer, absent (null) differs from empty ----
const char* TextOrEmpty(char* const* holder);
void AssignTextOrEmpty(char* const* holder, String& out);
// New copy ("" for no text); null when allocation fails. freeOld frees the previous copy first.
char* SetHeapString(char** holder, const char* text, bool freeOld);
void FreeHeapString(char** holder);
// SetHeapString with the text cut to 255 bytes, freeing the old text.
char* SetHeapStringLimited(char** holder, const char* text);
char* SetHeapStringFromString(char** holder, const String& text);
void CopyHolderText(char** holder, char* const* source);
bool NameEqualsOrDefault(char* const* holder, const char* text);

// ---- 8-bit texts ----
int IsBlankString(const char* text, int blankValue);
// Pads text (of capacity bytes, terminator included) to width with fill, in front or behind,
// optionally aligned on the decimal point. Never writes beyond capacity. Returns the length before
// the final cut.
std::size_t PadString(char* text, std::size_t capacity, int width, char fill, bool inFront, bool alignOnPoint,
                      bool noRefusal);
const char* FindLastChar(const char* text, char c);
void StripTrailingControlChars(char* text);
int StrCmpNoCase(const char* a, const char* b);
int StrNCmpNoCase(const char* a, const char* b, std::size_t count);
const char* StrStrNoCase(const char* text, const char* pattern);
int CompareNatural(const char* a, const char* b);
void TrimCharString(char* text, bool left, bool right, bool blankHighBytes, std::size_t count);
void StripTrailingNewline(char* text);
int DigitOfNumber(int position, long number, int maximum);
long JoinNumbers(long a, long b, long c);
int HexPairToByte(wchar_t high, wchar_t low);
// Adds or subtracts the digits of value at the right end of digits, in place, carrying leftwards.
// A carry out of the leftmost digit widens the text by one digit when capacity allows; false (and
// digits unchanged) when the result does not fit, a text is not all digits, value is longer than
// digits, or a subtraction would go below zero.
bool DecimalTextAddSub(char* digits, std::size_t capacity, const char* value, bool add);
void ReplaceSeparatorsWithUnderscore(char* text);

// ---- wide and 8-bit texts ----
// At most size - 1 bytes and always a terminator (size 0 writes nothing).
void CStringToChars(const String& text, char* buffer, int size);
void CharsToCString(String& out, const char* text);
int CopyLeftOfChar(const String& text, char* buffer, wchar_t c, int size);
int CopyAfterChar(const String& text, char* buffer, wchar_t c, int size, int count);
int TrimTrailingNewline(String& text, int kind);
int SplitFirstWord(String& rest, String& first);
bool IsSingleDigitText(const String& text);
bool IsAllowedFileNameChar(const String& text);
void ResourceKeyText(String& out, unsigned id, int second);
void ExpandResourceKeys(String& out, const char* text);
void EncodeQuotedUtf8(String& out, const wchar_t* text);
void EncodeQuotedUtf8ToChars(const String& text, char* buffer, int size);
void DecodeQuotedUtf8(String& out, const wchar_t* text);
// Heap text ownership handed on: the holder forgets its text without freeing it.
struct OwnedText
{
    char* text = nullptr;
    char* Release();
};
// The special entries of the selection lists: entry 0 texts 3569/14920, 1 11716/14921, 2 9743/14919
// (short/long forms).
bool DiffersFromAll(const String& text, const String& a, const String& b, const String& c, const String& d,
                    const String& e, const String& f);
bool EqualsResourceString(unsigned firstId, const String& text, unsigned secondId);
bool IsListEntryText0(const String& text);
bool IsListEntryText1(const String& text);
bool IsListEntryText2(const String& text);
void LoadListEntryText0(String& out, bool longForm);
void LoadListEntryText1(String& out, bool longForm);
void LoadListEntryText2(String& out, bool longForm);
void LoadListEntryTexts(String& short0, String& short1, String& short2, String& long0, String& long1,
                        String& long2);
// The two texts of list entry 2, loaded once for the process.
struct SpecialTextPair
{
    String shortText;
    String longText;
    static const SpecialTextPair& Instance();
};
bool IsAllPointsText(const String& text, unsigned firstId, unsigned secondId);
bool IsPointListText(const String& text);

// ---- paths and files ----
String GetFileBaseName(const String& path);
String GetFileNameWithExtension(const String& path);
String GetFileExtension(const String& path);
String GetFolderOfPath(const String& path);
int GetFolderPart(const char* path, char* buffer, int size);
// Replaces what follows the last "." of the file name (byName: the last separator) by part, into
// buffer of size bytes; "" when there is no such separator or the result does not fit (false).
bool ReplaceFileExtension(const char* source, const char* part, char* buffer, std::size_t size, bool byName);
bool FileExists(const String& path);
bool IsFolder(const char* path);
// Length of the file; an empty file gives 10 with empty set; 0 when it cannot be opened.
long GetFileLength(const char* path, bool* empty);
bool DeleteFileAnsi(const char* path);
bool IsNotDotsName(const String& name);
// Checks on a found-file record of a folder listing.
namespace FindData
{
// True when none of the mask's attribute bits is set on the entry.
bool LacksAttributes(const WIN32_FIND_DATAW& found, DWORD mask);
// True when the entry is not a folder.
bool IsNotDirectory(const WIN32_FIND_DATAW& found);
} // namespace FindData
