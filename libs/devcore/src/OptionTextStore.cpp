#include "OptionListStore.h"

#include <array>
#include <devcore/OptionTextStore.h>

struct OptionTextStore
{
    std::array<OptionStringMap, OPTION_LIST_COUNT> lists;
};

// Null while no store exists (at load and after ClearAllLists).
static OptionTextStore* s_store = nullptr;

static OptionStringMap& StoreList(OptionListSlot slot)
{
    if (s_store == nullptr)
        s_store = new OptionTextStore;
    return s_store->lists[slot];
}

void ClearAllLists()
{
    delete s_store;
    s_store = nullptr;
}

void AssignOptionTexts(OptionStringMap& list, const OptionText* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        list[entries[i].key] = entries[i].text;
}

OptionStringMap& PairOptionList(bool ui, OptionListSlot ui_slot, OptionListSlot ini_slot,
                                const OptionText* ui_entries, size_t ui_count, const OptionText* ini_entries,
                                size_t ini_count)
{
    OptionStringMap& list = StoreList(ui ? ui_slot : ini_slot);
    if (list.empty())
    {
        if (ui)
            AssignOptionTexts(list, ui_entries, ui_count);
        else
            AssignOptionTexts(list, ini_entries, ini_count);
    }
    return list;
}

OptionStringMap& SharedOptionList(OptionListSlot slot, const OptionText* entries, size_t count)
{
    OptionStringMap& list = StoreList(slot);
    if (list.empty())
        AssignOptionTexts(list, entries, count);
    return list;
}

OptionStringMap& RefilledOptionList(OptionListSlot slot, const OptionText* entries, size_t count)
{
    OptionStringMap& list = StoreList(slot);
    AssignOptionTexts(list, entries, count);
    return list;
}

String OptionTextOf(const OptionStringMap& list, int key)
{
    auto it = list.find(key);
    return it == list.end() ? String() : it->second;
}

int OptionValueOf(const OptionStringMap& list, const String& text, int fallback, bool& found)
{
    for (const auto& [key, entry] : list)
    {
        if (entry.IsSameNoCase(text))
        {
            found = true;
            return key;
        }
    }
    found = false;
    return fallback;
}

int OptionValueOf(const OptionStringMap& list, const String& text, int fallback)
{
    bool found = false;
    return OptionValueOf(list, text, fallback, found);
}
