#include <core/raw/RawRecord.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
bool StartsWith(const std::string& text, std::size_t from, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    return text.size() >= from + n && text.compare(from, n, prefix) == 0;
}

int ObservationKind(const RawObservation& o)
{
    if (o.m_AB == 1)
        return o.m_CL == 1 ? kRawCLAB : kRawAB;
    if (o.m_CL == 1)
        return kRawCL;
    if (o.m_BD == 1)
        return kRawBD;
    if (o.m_BR == 1)
        return kRawBR;
    if (o.m_FD == 1)
        return kRawFD;
    if (o.m_FR == 1)
        return kRawFR;
    return o.m_SideShot == 1 ? kRawSS : kRawTR;
}
} // namespace

int RawRecord::GetKind(const RawRecord* r)
{
    if (!r)
        return kRawNone;
    if (r->m_Heights)
        return kRawHeights;
    if (r->m_CoordinateErrors)
        return kRawCSE;
    if (r->m_MeasurementErrors)
        return kRawMSE;
    if (r->m_SetupErrors)
        return kRawSSE;
    if (r->m_AzimuthRecord)
        return kRawAzimuth;
    if (r->m_ElevationPoint)
        return kRawElevation;
    if (r->m_Observation)
        return ObservationKind(*r->m_Observation);
    if (r->m_Gps)
        return r->m_Note ? kRawBasePoint : kRawGps;
    if (r->m_GridStorePoint)
        return kRawGridStorePoint;
    if (r->m_StorePoint)
        return kRawStorePoint;
    if (r->m_Occupation)
        return kRawOccupation;
    if (r->m_Backsight)
        return kRawBacksight;
    if (!r->m_Note)
        return kRawNone;
    const std::string& t = r->m_Note->m_Text;
    const std::size_t from = StartsWith(t, 0, "--") ? 2 : 0;
    if (StartsWith(t, from, "JB"))
        return kRawJobNote;
    if (StartsWith(t, from, "MO"))
        return kRawModeNote;
    if (StartsWith(t, from, "Added"))
        return kRawAddedNote;
    if (StartsWith(t, from, "Edited"))
        return kRawEditedNote;
    if (StartsWith(t, from, "Removed"))
        return kRawRemovedNote;
    if (t.size() == from)
        return kRawEmptyNote;
    return kRawNote;
}

int RawRecord::GetObservationType(const RawRecord* r)
{
    if (!r || !r->m_Observation)
        return -1;
    const RawObservation& o = *r->m_Observation;
    if (o.m_CL && o.m_AB)
        return 4;
    if (o.m_AB)
        return 0;
    if (o.m_CL)
        return 3;
    if (o.m_BD)
        return 1;
    if (o.m_BR)
        return 2;
    if (o.m_FD)
        return 5;
    if (o.m_FR)
        return 6;
    if (o.m_SideShot)
        return 7;
    return 8;
}

int RawRecord::SetObservationType(RawRecord* r, int type)
{
    if (!r || !r->m_Observation || type < 0 || type > 8)
        return 0;
    RawObservation& o = *r->m_Observation;
    o.m_SideShot = o.m_CL = o.m_AB = o.m_FD = o.m_FR = o.m_BD = o.m_BR = 0;
    switch (type)
    {
    case 0:
        o.m_AB = 1;
        break;
    case 1:
        o.m_BD = 1;
        break;
    case 2:
        o.m_BR = 1;
        break;
    case 3:
        o.m_CL = 1;
        break;
    case 4:
        o.m_CL = o.m_AB = 1;
        break;
    case 5:
        o.m_FD = 1;
        break;
    case 6:
        o.m_FR = 1;
        break;
    case 7:
        o.m_SideShot = 1;
        break;
    default:
        break;
    }
    return 1;
}

bool RawRecord::IsSameFamily(const RawRecord* a, const RawRecord* b)
{
    if (!a || !b)
        return false;
    auto same = [](const auto& x, const auto& y) { return static_cast<bool>(x) && static_cast<bool>(y); };
    if (same(a->m_Gps, b->m_Gps))
        return static_cast<bool>(a->m_Note) == static_cast<bool>(b->m_Note);
    if (a->m_Gps || b->m_Gps)
        return false;
    return same(a->m_Observation, b->m_Observation) || same(a->m_Heights, b->m_Heights) ||
           same(a->m_Backsight, b->m_Backsight) || same(a->m_StorePoint, b->m_StorePoint) ||
           same(a->m_GridStorePoint, b->m_GridStorePoint) || same(a->m_Occupation, b->m_Occupation) ||
           same(a->m_CoordinateErrors, b->m_CoordinateErrors) || same(a->m_SetupErrors, b->m_SetupErrors) ||
           same(a->m_MeasurementErrors, b->m_MeasurementErrors) ||
           same(a->m_AzimuthRecord, b->m_AzimuthRecord) || same(a->m_ElevationPoint, b->m_ElevationPoint) ||
           (same(a->m_Note, b->m_Note) && !a->m_Observation && !b->m_Observation);
}

RawRecord* RawRecord::CreateBlank()
{
    auto* r = new RawRecord;
    r->m_RunStart = 1;
    return r;
}

void RawRecord::Free(RawRecord* record)
{
    delete record;
}

void RawRecord::FreeList(RawRecord* head)
{
    while (head)
    {
        RawRecord* next = head->m_Next;
        delete head;
        head = next;
    }
}

void RawRecord::AppendToList(RawRecord*& head, RawRecord*& tail, RawRecord* record)
{
    if (!record)
        return;
    record->m_Next = nullptr;
    record->m_Previous = tail;
    if (tail)
        tail->m_Next = record;
    else
        head = record;
    tail = record;
}

void RawRecord::CopyObservation(RawObservation& target, const RawObservation& source)
{
    target = source;
}

void RawRecord::SetEditNote(RawRecord* record, const char* text, int noteKind)
{
    if (!record)
        return;
    std::string joined;
    if (noteKind >= kRawAddedNote && noteKind <= kRawRemovedNote)
    {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char date[32];
        char time[32];
        std::snprintf(date, sizeof date, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        static const char* const kFormats[] = {"Added on DT", "Edited on DT", "Removed on DT"};
        joined = std::string(kFormats[noteKind - kRawAddedNote]) + date + " at TM" + time;
        if (noteKind != kRawAddedNote)
            joined += ": ";
    }
    if (text)
        joined += text;
    if (!joined.empty() && joined.back() == '\n')
        joined.pop_back();
    record->m_Note = std::make_unique<RawNote>();
    record->m_Note->m_Text = std::move(joined);
    record->m_Modified = true;
}

double ParseRawNumber(const char* text)
{
    if (!text || !*text || std::strcmp(text, "*") == 0)
        return -1.0;
    if (std::strcmp(text, "!") == 0)
        return -2.0;
    if (std::strcmp(text, "#") == 0)
        return -3.0;
    return std::strtod(text, nullptr);
}

std::string FormatRawNumber(double value, int decimals)
{
    if (value == -1.0)
        return "*";
    if (value == -2.0)
        return "!";
    if (value == -3.0)
        return "#";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
