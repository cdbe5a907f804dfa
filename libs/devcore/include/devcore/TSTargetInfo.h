#pragma once
// One total-station target (a prism with its constant, a reflective sheet or
// tape, or reflectorless measuring) as a class around the plain TSTarget
// record that the settings and drivers carry, with its section of the target
// file "targetinfo.txt".

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/TSOptionTexts.h>
#include <devcore/TSTarget.h>

class TSTargetInfo
{
public:
    // The name is cut to 63 characters of its 8-bit form.
    TSTargetInfo(const String& name, TargetType type, PrismOffset id, double offset, double aperture,
                 int channel, int min_channel, int max_channel);
    TSTargetInfo(const TSTarget& target);
    TSTargetInfo(const TSTargetInfo& other);
    TSTargetInfo& operator=(const TSTargetInfo& other);
    virtual ~TSTargetInfo();

    // Same name, blind to case.
    bool operator==(const TSTargetInfo& other) const;
    bool operator!=(const TSTargetInfo& other) const;
    // Same name blind to case, and every other field equal.
    bool IsExactMatch(const TSTargetInfo& other) const;

    void Clear();
    bool IsTargetTypeValid() const;
    bool IsIDValid() const;
    bool IsApertureValid() const;
    bool IsChannelValid() const;
    bool IsChannelSupported() const;

    String GetName() const;
    // 235 when the name was longer than 63 characters and had to be cut.
    ErrorID SetName(const String& name);

    // One section of the target file. The handle is a FILE*; a null handle
    // reads and writes nothing. Reading at the end of the file gives 0 and
    // leaves the record and the file position as they were.
    ErrorID ReadTargetInfoSection(void*& file);
    void WriteTargetInfoSection(void*& file) const;

    TSTarget m_target;

private:
    ErrorID ReadTargetName(void*& file);
    void WriteTargetName(void*& file) const;
    ErrorID ReadAndParseInfoItem(void*& file, const wchar_t* key, String& value);
    ErrorID ReadAndParseInfoItem(void*& file, const wchar_t* key, double& value);
    ErrorID ReadAndParseInfoItem(void*& file, const wchar_t* key, int& value);
    ErrorID ReadAndParseInfoItem(void*& file, const wchar_t* key, TargetType& value);
    ErrorID ReadAndParseInfoItem(void*& file, const wchar_t* key, PrismOffset& value);
    void WriteInfoItem(void*& file, const wchar_t* key, const String& value) const;
    void WriteInfoItem(void*& file, const wchar_t* key, double value) const;
    void WriteInfoItem(void*& file, const wchar_t* key, int value) const;
};
