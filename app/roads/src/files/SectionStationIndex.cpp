// The station index of a road's section files: for every distinct station of all files (stations
// equal to four decimals are one), which files hold a section there.

#include "roads/design/RoadDesign.h"

#include <algorithm>
#include <basekit/PrecisionField.h>
#include <cmath>
#include <new>

StationSlots* GetOrCreateStationSlots(int fileCount, double station,
                                      std::map<std::string, StationSlots*>& keys, std::uint8_t* created)
{
    *created = 0;
    char key[256];
    if (!PreciseRoundValue(station, 4, key, sizeof key))
        return nullptr;
    const auto found = keys.find(key);
    if (found != keys.end())
        return found->second;
    auto* record = new (std::nothrow) StationSlots{};
    std::int32_t* slots = fileCount > 0 ? new (std::nothrow) std::int32_t[fileCount] : nullptr;
    if (!record || (fileCount > 0 && !slots))
    {
        delete record;
        delete[] slots;
        return nullptr;
    }
    std::fill(slots, slots + fileCount, -1);
    record->station = station;
    record->count = fileCount;
    record->slots = slots;
    keys.emplace(key, record);
    *created = 1;
    return record;
}

void ClearSectionStationIndex(RoadDesign* design, int keepFiles)
{
    delete[] design->m_section_file_table;
    design->m_section_file_table = nullptr;
    for (SectionStationIndexEntry& e : design->m_section_station_index)
    {
        if (e.slots)
            delete[] e.slots->slots;
        delete e.slots;
        e.slots = nullptr;
    }
    design->m_section_station_index.clear();
    if (!keepFiles)
    {
        while (design->m_section_files)
        {
            SectionFileEntry* next = design->m_section_files->next;
            FreeSectionFileEntry(design->m_section_files);
            design->m_section_files = next;
        }
    }
}

void RoadDesign::AppendSectionFile(SectionFileEntry* entry)
{
    if (!entry)
        return;
    entry->next = nullptr;
    SectionFileEntry** link = &m_section_files;
    while (*link)
        link = &(*link)->next;
    *link = entry;
}

void RoadDesign::RemoveSectionFile(SectionFileEntry* entry)
{
    for (SectionFileEntry** link = &m_section_files; *link; link = &(*link)->next)
        if (*link == entry)
        {
            *link = entry->next;
            entry->next = nullptr;
            FreeSectionFileEntry(entry);
            return;
        }
}

void BuildSectionStationIndex(RoadDesign* design, int* status, int fileCount)
{
    *status = -1;
    ClearSectionStationIndex(design, 1);
    if (fileCount < 0)
        fileCount = 0;
    design->m_section_file_table = new (std::nothrow) SectionFileEntry*[fileCount > 0 ? fileCount : 1]();
    if (!design->m_section_file_table)
    {
        *status = 1;
        return;
    }
    if (!design->m_section_files)
        return;

    bool differ = false;
    std::int32_t reference = 0;
    int j = 0;
    const SectionFileEntry* previous = nullptr;
    for (SectionFileEntry* e = design->m_section_files; e; e = e->next, ++j)
    {
        if (j < fileCount)
            design->m_section_file_table[j] = e;
        if (previous)
            for (int k : {1, 2, 0})
                if (std::fabs(e->doubles[k] - previous->doubles[k]) > 0.0009)
                    differ = true;
        if (e->station_count > 0)
        {
            if (reference == 0)
                reference = e->station_count;
            else if (e->station_count != reference)
                differ = true;
        }
        previous = e;
    }
    if (!differ)
        return;

    *status = 0;
    std::map<std::string, StationSlots*> keys;
    j = 0;
    for (const SectionFileEntry* e = design->m_section_files; e && j < fileCount; e = e->next, ++j)
        for (const RoadListNode* s = static_cast<const RoadListNode*>(e->section_data); s; s = s->next)
        {
            std::uint8_t created = 0;
            StationSlots* record = GetOrCreateStationSlots(fileCount, s->station, keys, &created);
            if (!record)
            {
                *status = 1;
                break;
            }
            if (created)
                design->m_section_station_index.push_back({s->station, record});
            record->slots[j] = j;
        }
    if (*status == 1)
    {
        ClearSectionStationIndex(design, 1);
        return;
    }
    std::sort(design->m_section_station_index.begin(), design->m_section_station_index.end(),
              [](const SectionStationIndexEntry& a, const SectionStationIndexEntry& b)
              { return a.station < b.station; });
}
