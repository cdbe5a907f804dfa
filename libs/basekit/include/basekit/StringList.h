#pragma once
// Lists of strings and the small text tools around String: splitting into
// fields, entity replacement for stored display texts, file-name pieces,
// row clean-up for text files, reference-counted narrow/wide copies, the
// degree sign of East Asian code pages in narrow files, number checks, station
// texts ('12+34.56' for 1234.56) and the narrow tokenisers of receiver replies.
// Nothing here takes a lock; a list is used by one thread at a time.

#include <basekit/String.h>
#include <list>

class StringList : public std::list<String>
{
public:
    static constexpr unsigned int npos = 0xFFFFFFFFu;

    StringList();
    // The fields of text between single separators (empty fields count).
    StringList(const String& text, wchar_t separator);
    StringList(const StringList& other);
    StringList(const std::list<String>& other);
    virtual ~StringList();

    StringList& operator=(const StringList& other);
    StringList& operator=(const std::list<String>& other);

    // The elements joined with separator between them.
    String MakeString(wchar_t separator) const;
    // Index of the first element equal to text (case-sensitive), else npos.
    unsigned FindIndex(const wchar_t* text) const;
    unsigned FindIndex(const String& text) const;
    // Element index into out; false (out unchanged) when there is none.
    bool GetString(unsigned index, String& out) const;
    bool Contains(const wchar_t* text) const;
    bool Contains(const String& text) const;
    // Removes every element equal to one of other's elements.
    void RemoveStrings(const StringList& other);
};

// A String with a line separator (line feed unless given).
class InputByLine : public String
{
public:
    InputByLine(wchar_t separator = 10);
    InputByLine(const InputByLine& other);
    InputByLine& operator=(const InputByLine& other);
    virtual ~InputByLine();

    wchar_t m_separator;
};

// A reference-counted owner of a heap array of T (char or wchar_t) made with
// array new. Copies share the array; the last owner frees it.
template <typename T> class counted_str_ptr
{
public:
    counted_str_ptr() : record_(nullptr) {}
    // Takes ownership of array (null gives an empty pointer).
    explicit counted_str_ptr(T* array) : record_(array ? new Record{array, 1} : nullptr) {}
    counted_str_ptr(const counted_str_ptr& other) : record_(other.record_)
    {
        if (record_)
            ++record_->count;
    }
    counted_str_ptr& operator=(const counted_str_ptr& other)
    {
        if (record_ != other.record_)
        {
            Release();
            record_ = other.record_;
            if (record_)
                ++record_->count;
        }
        return *this;
    }
    virtual ~counted_str_ptr() { Release(); }

    T* get() const { return record_ ? record_->array : nullptr; }
    operator T*() const { return get(); }
    int use_count() const { return record_ ? record_->count : 0; }

private:
    struct Record
    {
        T* array;
        int32_t count;
    };
    void Release()
    {
        if (record_ && --record_->count == 0)
        {
            delete[] record_->array;
            delete record_;
        }
        record_ = nullptr;
    }
    Record* record_;
};

// What the main program shares with the library about its language.
struct Locale_info
{
    uint32_t code_page;
    uint16_t language_id;
};

// Fields. Returns String::npos (field empty) when text has fewer than
// index + 1 fields separated by single separators, otherwise a position.
unsigned GetField(const String& text, wchar_t separator, unsigned index, String& field);

// Stored display texts: "&deg;", "&new;", "&amp;" ... become characters.
String ReplaceSpecial(const wchar_t* text);
String GetTranslation(const wchar_t* text);
String GetTranslation(const wchar_t* text, const wchar_t* unused, unsigned unused_id);
// A copy with < > : " / \ | ? * replaced by "_".
String MakeLegalFilename(const String& name);
String libsymbol(const wchar_t* name);
// Formats like String::Printf and writes the line to the debugger output.
void LogDebug(const wchar_t* format, ...);
// The calling thread's last system error (errno) and its message; false and an empty
// text when the system has no message for it.
bool GetLastOSErrorString(String& text, unsigned long* code);
// encode != 0: "." becomes "^"; encode 0: "^" becomes ".".
void EncodeDecodeCde(String& text, int encode);

// File-name texts; "\" separates folders.
String getNameFromFile(const String& path);
String getNameWithExtFromFile(const String& path);
String getDirFromFile(const String& path);
String getExtFromFile(const String& path);
// Removes ".CRDB" (returns 2) or ".CRD" (returns 1), case-blind; else 0.
int RemCrdExtFileHelper(String& path);
// 1 when a plain file (not hidden, not a folder) of that name exists.
int FindFileHnd(String path);
int IsValidNameFindFile(String& name);
// 1 empty path, 2 cannot be read, 3 empty file, 0 file with data.
int IsFileWithData(const String& path);
// 1 for an empty row; else drops one trailing line feed and trims (mode 0
// both ends, 1 the start, 2 the end) and returns 0.
int cleansRowFromTextFile(String& row, int mode);

// Characters and numbers.
int isCharacterFromStringNumeric(String text);
// -1 null or empty, 0 not a number, 1 real number, 2 integer (value set).
int IsStringNumerical(const char* text, double* value, int option);
void ads_rtos(double value, int decimals, char* out);
// Station text to number; 0 for a text that is not a number.
double sta_to_dec(char* text);
// Number to station text (mode 0: units of 100, 1: units of 1000, 2: a plain
// number). A value that is not finite or has more stations than an int holds
// gives an empty text.
void dec_to_sta(char* out, double value, int mode, int decimals);

// Code pages and the degree sign.
void SetSharedLocaleInfo(Locale_info* info);
int CheckSpecialSupportedCodePages();
// The process-wide code page chosen when the library is loaded (the device's
// OEM code page, 936 for a Chinese user interface on code page 437).
void SetLoadTimeCodePage(unsigned code_page);
unsigned GetLoadTimeCodePage();
// Narrow copy (ANSI code page, whole characters, at most size - 1 bytes and a
// zero) for files and devices; the degree sign of wide text, U+00BA, is
// written as the byte 0xB0.
void StringtoChar(const String& text, char* out, int size);
// Wide copy of a narrow text in which the byte 0xB0 becomes the degree sign of
// wide text (U+00BA; U+00B0 for code page 936 with language 1033). narrow is
// not changed.
void MakeStringSafe(String& text, char* narrow);

// Reference-counted copies: arrays of n + 1 elements ending in 0.
counted_str_ptr<char> ConvertCharToChar(const char* s, unsigned n);
counted_str_ptr<char> CovertWCharToChar(const wchar_t* s, unsigned n);
counted_str_ptr<wchar_t> ConvertCharToWChar(const char* s, unsigned n);
counted_str_ptr<wchar_t> CovertWCharToWChar(const wchar_t* s, unsigned n);
counted_str_ptr<char> StringToChar(const String& s);
counted_str_ptr<wchar_t> StringToWChar(const String& s);

// Narrow tokenisers for comma-separated replies; out holds size bytes.
unsigned library_NewFrontStrtok(const char* text, char* out, char separator, unsigned size);
unsigned library_NewEndStrtok(const char* text, char* out, char separator, unsigned size, unsigned count);
