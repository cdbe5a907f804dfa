#pragma once
// Saving and restoring plain settings records by key name. A VariableList
// describes the members of one or more records at run time: each element
// binds one member (by address, not owned) to one key and turns it into text
// and back. The same list writes and reads instrument configuration-file
// lines ("key=value") and one group of the settings database.

#include <basekit/SettingsDB.h>
#include <basekit/SimpleList.h>
#include <basekit/String.h>
#include <cstdint>
#include <cstdio>
#include <devcore/DatumShift7Parameter.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSOptionTexts.h>
#include <devcore/PortSettings.h>
#include <devcore/TSOptionTexts.h>
#include <string>

class Variable : public SimpleElement
{
public:
    Variable(const char* name, void* member) : m_name(name ? name : ""), m_variable(member) {}
    ~Variable() override = default;

    // Writes "name=value\n"; true.
    virtual bool Write(FILE* file) const;
    // Sets the member when key is this element's name (exact, case-sensitive).
    virtual bool ParseLine(const char* key, const char* value);
    const char* GetName() const { return m_name.c_str(); }
    virtual std::string ToString() const = 0;
    virtual bool FromString(const char* text) = 0;

protected:
    std::string m_name;
    void* m_variable;
};

#define ZYVANT_VARIABLE_KIND(Kind, Member)                                                                   \
    class Kind : public Variable                                                                             \
    {                                                                                                        \
    public:                                                                                                  \
        Kind(const char* name, Member* member) : Variable(name, member) {}                                   \
        SimpleElement* NewCopy() const override                                                              \
        {                                                                                                    \
            return new Kind(m_name.c_str(), static_cast<Member*>(m_variable));                               \
        }                                                                                                    \
        std::string ToString() const override;                                                               \
        bool FromString(const char* text) override;                                                          \
    };

ZYVANT_VARIABLE_KIND(unsignedVariable, uint32_t)
ZYVANT_VARIABLE_KIND(intVariable, int32_t)
ZYVANT_VARIABLE_KIND(boolVariable, bool)
ZYVANT_VARIABLE_KIND(doubleVariable, double)
ZYVANT_VARIABLE_KIND(StringVariable, String)
ZYVANT_VARIABLE_KIND(RadioTypeVariable, RadioType)
ZYVANT_VARIABLE_KIND(NetworkTypeVariable, NetworkType)
ZYVANT_VARIABLE_KIND(NetworkSolutionTypeVariable, int32_t)
ZYVANT_VARIABLE_KIND(PortSettingsVariable, PortSettings)
ZYVANT_VARIABLE_KIND(DatumShift14ParameterVariable, DatumShift14Parameter)
ZYVANT_VARIABLE_KIND(GPSAntennaHeightVariable, GPSAntennaHeight)
ZYVANT_VARIABLE_KIND(PrismOffsetVariable, PrismOffset)
#undef ZYVANT_VARIABLE_KIND

// An enumeration held in 32 bits, written as its number.
class enumVariable : public Variable
{
public:
    template <typename Enum> enumVariable(const char* name, Enum* member) : Variable(name, member)
    {
        static_assert(sizeof(Enum) == sizeof(int32_t), "an enumeration held in 32 bits");
    }
    SimpleElement* NewCopy() const override
    {
        return new enumVariable(m_name.c_str(), static_cast<int32_t*>(m_variable));
    }
    std::string ToString() const override;
    bool FromString(const char* text) override;
};

// A narrow character buffer of capacity bytes (terminator included).
class charArrayVariable : public Variable
{
public:
    charArrayVariable(const char* name, char* member, unsigned capacity)
        : Variable(name, member), m_capacity(capacity)
    {
    }
    SimpleElement* NewCopy() const override
    {
        return new charArrayVariable(m_name.c_str(), static_cast<char*>(m_variable), m_capacity);
    }
    std::string ToString() const override;
    bool FromString(const char* text) override;

private:
    unsigned m_capacity;
};

// A wide character buffer of capacity bytes (capacity/2 characters with the
// terminator, as the stored records count them).
class wcharArrayVariable : public Variable
{
public:
    wcharArrayVariable(const char* name, wchar_t* member, unsigned capacity)
        : Variable(name, member), m_capacity(capacity)
    {
    }
    SimpleElement* NewCopy() const override
    {
        return new wcharArrayVariable(m_name.c_str(), static_cast<wchar_t*>(m_variable), m_capacity);
    }
    std::string ToString() const override;
    bool FromString(const char* text) override;

private:
    unsigned m_capacity;
};

// An array of NMEA output rates, written "{rate,rate,...}".
class NMEAOutputRateArrayVariable : public Variable
{
public:
    NMEAOutputRateArrayVariable(const char* name, NMEAOutputRate* member, unsigned count)
        : Variable(name, member), m_count(count)
    {
    }
    SimpleElement* NewCopy() const override
    {
        return new NMEAOutputRateArrayVariable(m_name.c_str(), static_cast<NMEAOutputRate*>(m_variable),
                                               m_count);
    }
    std::string ToString() const override;
    bool FromString(const char* text) override;

private:
    unsigned m_count;
};

class VariableList : public SimpleList
{
public:
    // Writes one line per element, in list order; false for a null file.
    bool SaveToFile(FILE* file) const;
    // Offers the pair to the elements in order; true when one took it.
    bool ParseLine(const char* key, const char* value);
    // Reads every element from the instrument group; a key the group does not
    // hold keeps the member's value. False for an empty group name.
    bool Read(SettingsManagement::SettingsDB& db, const String& group);
    // Writes every element into the instrument group in one transaction.
    // False for an empty group name or when the database refused the write.
    bool Write(SettingsManagement::SettingsDB& db, const String& group);
};
