// Saved-variable files: a fixed set of named values kept in a text file whose
// lines all have a fixed length, so that one value can be rewritten in place
// without reading or rewriting the rest.
//
// Each line is "name=value", padded with spaces and ended by CR LF: 64 bytes
// for a short variable, 512 for a long one. The lines of all short variables
// come first, in the order the variables were registered, then those of the
// long variables. An owner constructs the set, then its variables (short ones
// first), calls Initialize and SetPathName, then ReadAll; later it assigns
// values and writes the changed ones, one, or all.
#pragma once

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdio>
#include <vector>

class SavedVariables;

// One named value of a set, bound to its line of the file.
class SavedVariable
{
public:
    // Registers the variable with owner; name is held by pointer and must
    // outlive the variable.
    SavedVariable(SavedVariables* owner, const char* name);
    virtual ~SavedVariable();
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

    // Writes the value text, terminated, into at most size bytes.
    virtual void GetValueText(char* buf, unsigned int size) const = 0;
    // Parses text into the value; the changed flag is left alone.
    virtual bool SetValueText(const char* text) = 0;
    // Writes this variable's line in place.
    virtual ErrorID Write();

    const char* GetName() const { return m_name; }
    int LineLength() const { return m_lineLength; }
    bool IsShort() const { return m_lineLength == 64; }
    bool IsChanged() const { return m_changed; }
    void SetChanged() { m_changed = true; }
    void ClearChanged() { m_changed = false; }

protected:
    SavedVariables* m_owner;
    const char* m_name;
    bool m_changed = false;
    int32_t m_lineLength = 64;
};

class SavedShortVariable : public SavedVariable
{
public:
    SavedShortVariable(SavedVariables* owner, const char* name);
};

class SavedLongVariable : public SavedVariable
{
public:
    SavedLongVariable(SavedVariables* owner, const char* name);
};

class SavedBool : public SavedShortVariable
{
public:
    // True exactly when initial is 1.
    SavedBool(SavedVariables* owner, const char* name, int initial);
    SavedBool(SavedVariables* owner, const char* name, bool initial);
    operator bool() const { return m_value; }
    operator int() const { return m_value ? 1 : 0; }
    bool operator!() const { return !m_value; }
    SavedBool& operator=(const bool& value);
    // True exactly when value is 1.
    SavedBool& operator=(const int& value);
    void GetValueText(char* buf, unsigned int size) const override;
    bool SetValueText(const char* text) override;

private:
    bool m_value;
};

class SavedInteger : public SavedShortVariable
{
public:
    SavedInteger(SavedVariables* owner, const char* name, int initial);
    operator int() const { return m_value; }
    SavedInteger& operator=(const int& value);
    void GetValueText(char* buf, unsigned int size) const override;
    bool SetValueText(const char* text) override;

private:
    int32_t m_value;
};

class SavedLong : public SavedShortVariable
{
public:
    SavedLong(SavedVariables* owner, const char* name, long initial);
    operator long() const { return m_value; }
    SavedLong& operator=(const long& value);
    void GetValueText(char* buf, unsigned int size) const override;
    bool SetValueText(const char* text) override;

private:
    long m_value;
};

class SavedDouble : public SavedShortVariable
{
public:
    SavedDouble(SavedVariables* owner, const char* name, double initial);
    operator double() const { return m_value; }
    // Compared as doubles, so a NaN always counts as a change.
    SavedDouble& operator=(const double& value);
    void GetValueText(char* buf, unsigned int size) const override;
    bool SetValueText(const char* text) override;

private:
    double m_value;
};

// The 8-bit text held by both string kinds.
class SavedText
{
public:
    explicit SavedText(const char* initial);
    ~SavedText();
    SavedText(const SavedText&) = delete;
    SavedText& operator=(const SavedText&) = delete;
    const char* Get() const { return m_text; }
    char* Get() { return m_text; }
    // Takes a copy of text; true when it differs from the held text.
    bool Set(const char* text);
    void Value(char* buf, unsigned int size) const;

private:
    char* m_text = nullptr;
};

class SavedShortString : public SavedShortVariable
{
public:
    SavedShortString(SavedVariables* owner, const char* name, const char* initial);
    operator char*() { return m_text.Get(); }
    operator const char*() const { return m_text.Get(); }
    operator String() const { return String(m_text.Get()); }
    bool IsEmpty() const { return m_text.Get()[0] == 0; }
    SavedShortString& operator=(const char* value);
    // The text in the ANSI code page.
    SavedShortString& operator=(const String& value);
    void GetValueText(char* buf, unsigned int size) const override;
    bool SetValueText(const char* text) override;

private:
    SavedText m_text;
};

class SavedLongString : public SavedLongVariable
{
public:
    SavedLongString(SavedVariables* owner, const char* name, const char* initial);
    operator char*() { return m_text.Get(); }
    operator const char*() const { return m_text.Get(); }
    operator String() const { return String(m_text.Get()); }
    bool IsEmpty() const { return m_text.Get()[0] == 0; }
    SavedLongString& operator=(const char* value);
    // The text in the ANSI code page.
    SavedLongString& operator=(const String& value);
    void GetValueText(char* buf, unsigned int size) const override;
    bool SetValueText(const char* text) override;

private:
    SavedText m_text;
};

// A wide text, kept in the file in the ANSI code page.
class SavedLongTString : public SavedLongVariable
{
public:
    SavedLongTString(SavedVariables* owner, const char* name, const wchar_t* initial);
    ~SavedLongTString() override;
    operator wchar_t*() { return m_text; }
    operator const wchar_t*() const { return m_text; }
    operator String() const { return String(m_text); }
    SavedLongTString& operator=(const wchar_t* value);
    SavedLongTString& operator=(const String& value);
    void GetValueText(char* buf, unsigned int size) const override;
    bool SetValueText(const char* text) override;

private:
    bool Set(const wchar_t* text);
    wchar_t* m_text = nullptr;
};

// The set of variables kept in one file. It does not own its variables.
class SavedVariables
{
public:
    SavedVariables();
    virtual ~SavedVariables();
    SavedVariables(const SavedVariables&) = delete;
    SavedVariables& operator=(const SavedVariables&) = delete;

    // Counts v as short or long and appends it (for a variable registered by
    // hand; variables register themselves when constructed).
    virtual void Add(SavedVariable* v);
    // Writes the changed variables in place; a file of the wrong size is
    // rewritten whole. A missing file is not created (25).
    virtual ErrorID WriteChanged();
    // Rewrites the whole file from the current values.
    virtual ErrorID WriteAll();
    // Reads every line whose name matches a variable. 25 when the file cannot
    // be opened, 23 when its size does not match the set.
    virtual ErrorID ReadAll();

    void SetPathName(const String& path) { m_pathName = path; }
    const String& GetPathName() const { return m_pathName; }
    // Counts the registered variables; runs after the last one was built.
    void Initialize();

    long FileOffsetFromIndex(int index) const;
    long FindFileOffset(SavedVariable* v) const { return FileOffsetFromIndex(FindIndex(v)); }

protected:
    friend class SavedVariable;

    // Writes one line at offset (negative: the variable's own line) into file,
    // or into the file at the path when file is null.
    virtual ErrorID Write(FILE* file, SavedVariable* v, long offset);
    virtual int FindIndex(SavedVariable* v) const;
    virtual SavedVariable* Find(const char* name) const;
    virtual bool VerifyFileIntegrity(FILE* file) const;
    virtual bool VerifyFileIntegrity(const char* path) const;

    // Appends v without counting it (what a variable's constructor does).
    void Register(SavedVariable* v) { m_variables.push_back(v); }
    long ExpectedFileSize() const;

    std::vector<SavedVariable*> m_variables;
    String m_pathName;
    int m_numShort = 0;
    int m_numLong = 0;
};
