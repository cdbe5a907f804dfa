#include <core/data/ListEntries.h>
#include <cwchar>

void InstrumentConfigEntry::SetName(const wchar_t* name)
{
    std::wcsncpy(m_name, name ? name : L"", kNameCapacity - 1);
    m_name[kNameCapacity - 1] = L'\0';
}

SimpleElement* TextListEntry::NewCopy() const
{
    auto* copy = new TextListEntry;
    copy->m_data = m_data;
    copy->m_flag1 = m_flag1;
    copy->m_text1 = m_text1;
    copy->m_text2 = m_text2;
    copy->m_flag2 = m_flag2;
    return copy;
}

bool ChoiceList::AddItem(const String& text, int value)
{
    if (m_count >= kCapacity || value < 0)
        return false;
    m_texts[m_count] = text;
    m_values[m_count] = value;
    ++m_count;
    return true;
}

int ModelNumberIndex(int combinedModelNumber)
{
    return combinedModelNumber % 1000;
}

int ModelNumberSubtype(int combinedModelNumber)
{
    return combinedModelNumber / 1000;
}
