#pragma once
// Small list entries and records the measuring screens share: the name of an
// instrument configuration, a text entry with data, a bounded choice list,
// and the model index of a combined model number.

#include <basekit/SimpleList.h>
#include <basekit/String.h>
#include <cstdint>

// An instrument configuration by name; the two values come from the file's
// folder entry (0 for configurations kept in the settings database).
class InstrumentConfigEntry : public SimpleElement
{
public:
    static constexpr int kNameCapacity = 1025;

    InstrumentConfigEntry() = default;
    SimpleElement* NewCopy() const override { return new InstrumentConfigEntry(*this); }
    // The name, cut to 1024 characters.
    void SetName(const wchar_t* name);
    const wchar_t* GetName() const { return m_name; }

    wchar_t m_name[kNameCapacity] = {};
    uint32_t m_value1 = 0;
    uint32_t m_value2 = 0;
};

// Three texts, the entry's data and two flags. A copy leaves the third text
// empty: it belongs to the list that shows the entry.
class TextListEntry : public SimpleElement
{
public:
    TextListEntry() = default;
    SimpleElement* NewCopy() const override;

    String m_text1;
    String m_text2;
    String m_text3;
    void* m_data = nullptr;
    int32_t m_flag1 = 0;
    int32_t m_flag2 = 0;
};

// Up to 24 texts, each with a non-negative value.
class ChoiceList
{
public:
    static constexpr int kCapacity = 24;
    // False when the list is full or the value is negative.
    bool AddItem(const String& text, int value);
    int GetCount() const { return m_count; }
    const String& GetText(int index) const { return m_texts[index]; }
    int GetValue(int index) const { return m_values[index]; }

private:
    int m_count = 0;
    String m_texts[kCapacity];
    int m_values[kCapacity] = {};
};

// The model index of a combined model number (subtype x 1000 + model index).
int ModelNumberIndex(int combinedModelNumber);
// Its subtype.
int ModelNumberSubtype(int combinedModelNumber);
