// Key stations of a road: one sorted list in which sources naming the same station (to the
// millimetre) share an entry whose six-digit kind code records each source.

#include "design/RoadFileWriter.h"
#include "roads/design/RoadDesign.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
double Printed(double station)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3lf", station);
    return std::strtod(text, nullptr);
}
} // namespace

int ComposeStationKindCode(int code, int kind)
{
    int digit = -1;
    int value = 0;
    switch (kind)
    {
    case 0:
        digit = 0;
        value = 1;
        break;
    case 1:
        digit = 0;
        value = 2;
        break;
    case 3:
        digit = 0;
        value = 3;
        break;
    case 4:
        digit = 0;
        value = 4;
        break;
    case 2:
        digit = 0;
        value = 5;
        break;
    case 5:
        digit = 1;
        value = 1;
        break;
    case 6:
        digit = 1;
        value = 2;
        break;
    case 14:
        digit = 3;
        value = 1;
        break;
    case 15:
        digit = 3;
        value = 2;
        break;
    case 16:
        digit = 4;
        value = 1;
        break;
    case 17:
        digit = 5;
        value = 1;
        break;
    default:
        if (kind >= 7 && kind <= 13)
        {
            digit = 2;
            value = kind - 6;
        }
        break;
    }
    if (digit < 0 || code < 0 || code > 999999)
        return code;
    char text[16];
    std::snprintf(text, sizeof text, "%06d", code);
    text[digit] = static_cast<char>('0' + value);
    return std::atoi(text);
}

StationEntry* StationList::Insert(RoadDesign*, StationEntry* head, double station, int kind, double value,
                                  int kindIsNumber)
{
    // Entries stay in order of their value; two stations that print alike to the millimetre are
    // one entry, whichever side of it the new station lies.
    StationEntry* before = nullptr;
    StationEntry* at = head;
    while (at && at->station < station)
    {
        before = at;
        at = at->next;
    }
    const double printed = Printed(station);
    for (StationEntry* near : {at, before})
        if (near && Printed(near->station) == printed)
        {
            near->kind_code = ComposeStationKindCode(near->kind_code, kind);
            return head;
        }
    auto* entry = new (std::nothrow) StationEntry{};
    if (!entry)
        return head;
    entry->station = station;
    entry->value = value;
    entry->kind_code = kindIsNumber ? ComposeStationKindCode(0, kind) : kind;
    entry->next = at;
    if (before)
        before->next = entry;
    else
        head = entry;
    return head;
}

StationEntry* StationList::Free(StationEntry* list)
{
    while (list)
    {
        StationEntry* next = list->next;
        delete list;
        list = next;
    }
    return nullptr;
}

StationEntry* StationList::Copy(const StationEntry* source, StationEntry* oldCopy)
{
    Free(oldCopy);
    StationEntry* head = nullptr;
    StationEntry** link = &head;
    for (; source; source = source->next)
    {
        auto* e = new (std::nothrow) StationEntry(*source);
        if (!e)
            break;
        e->next = nullptr;
        *link = e;
        link = &e->next;
    }
    return head;
}

int StationList::WriteNotes(RoadDesign*, const String& path, const StationNote* notes)
{
    RoadFileWriter out(path);
    if (!out.IsOpen())
        return 0;
    for (; notes; notes = notes->next)
    {
        // A note's own line ends would start forged records: they become blanks.
        std::string text = notes->text ? notes->text : "";
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        out.Printf("%.3lf,%s\n", notes->station, text.c_str());
    }
    return out.Commit() ? 1 : 0;
}

StationNote* StationList::FreeNotes(RoadDesign*, StationNote* notes)
{
    while (notes)
    {
        StationNote* next = notes->next;
        std::free(notes->text);
        delete notes;
        notes = next;
    }
    return nullptr;
}
