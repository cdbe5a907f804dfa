// Further alignments and profiles of a road: the list files that name them, the edges of a
// divided road, and loading each entry's computed points or profile.

#include "core/util/TextHelpers.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"
#include "roads/design/RoadDesignFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
std::string Utf8(const String& s)
{
    return String(s).c_utf8_str();
}

String FromUtf8(const std::string& s)
{
    String out;
    out.AssignUTF8(s.c_str());
    return out;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t c = line.find(',', start);
        out.push_back(line.substr(start, c == std::string::npos ? std::string::npos : c - start));
        if (c == std::string::npos)
            return out;
        start = c + 1;
    }
}

bool IsWholeNumber(const std::string& t)
{
    if (t.empty())
        return false;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i >= t.size())
        return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i])))
            return false;
    return true;
}

AlignmentFileEntry* MakeEntry(const std::string& path, int side, const std::string& name)
{
    AlignmentFileEntry* e = NewAlignmentFileEntry();
    if (!e)
        return nullptr;
    e->side = side;
    if (!SetHeapString(&e->name, Upper(name).c_str(), false) || !SetHeapString(&e->path, path.c_str(), false))
    {
        FreeAlignmentEntries(e);
        return nullptr;
    }
    return e;
}

// Reads a list file: entries in file order; 1 read or not opened, 0 out of memory.
int ReadList(const String& path, AlignmentFileEntry** out, bool profiles)
{
    RoadTextFile file(path);
    if (!file.IsOpen())
        return 1;
    const std::string listPath = file.Path();
    const std::size_t slash = listPath.rfind('/');
    const String folder = FromUtf8(slash == std::string::npos ? std::string(".") : listPath.substr(0, slash));
    AlignmentFileEntry* head = nullptr;
    AlignmentFileEntry** link = &head;
    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, 253)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError(profiles ? "RoadDesign::ReadProfileListFile"
                                      : "RoadDesign::ReadAlignmentListFile",
                             listPath, file.LineNumber(), "line too long");
            continue;
        }
        if (line.size() + 1 < 4)
            continue;
        AlignmentFileEntry* e = NewAlignmentFileEntry();
        if (!e)
        {
            FreeAlignmentEntries(head);
            return 0;
        }
        *link = e;
        link = &e->next;
        const std::vector<std::string> f = Fields(line);
        SetHeapString(&e->name, Upper(f[0]).c_str(), false);
        if (f.size() < 2)
            continue;
        // The named file is taken relative to the list and only inside its folder.
        const String resolved = ResolveRoadPath(FromUtf8(f[1]), folder, folder);
        if (resolved.IsEmpty())
            LogRoadFileError("RoadDesign::ReadAlignmentListFile", listPath, file.LineNumber(),
                             "named file not found inside the list's folder");
        else
            SetHeapString(&e->path, Utf8(resolved).c_str(), false);
        if (f.size() < 3)
            continue;
        e->side = std::atoi(f[2].c_str());
        if (!profiles)
        {
            e->integers[1] = e->side;
            if (f.size() < 4)
                continue;
            e->integers[2] = std::atoi(f[3].c_str());
            if (f.size() < 5)
                continue;
            SetHeapString(&e->description, f[4].c_str(), false);
            continue;
        }
        if (f.size() < 4)
            continue;
        e->integers[0] = std::atoi(f[3].c_str());
        std::size_t k = 4;
        if (k < f.size() && IsWholeNumber(f[k]) && (f[k] == "1" || f[k] == "0"))
            ++k;
        if (k < f.size())
            e->doubles[0] = std::atof(f[k].c_str());
        if (k + 1 < f.size())
            e->doubles[1] = std::atof(f[k + 1].c_str());
    }
    *out = head;
    return 1;
}
} // namespace

AlignmentFileEntry* NewAlignmentFileEntry()
{
    return new (std::nothrow) AlignmentFileEntry{};
}

AlignmentFileEntry* FreeAlignmentEntries(AlignmentFileEntry* list)
{
    while (list)
    {
        AlignmentFileEntry* next = list->next;
        FreeHeapString(&list->description);
        FreeHeapString(&list->name);
        FreeHeapString(&list->path);
        RoadDesign::FreeProfilePoints(list->profile);
        FreeAlignmentPoints(list->centerline_points);
        delete list;
        list = next;
    }
    return nullptr;
}

int RoadDesign::NewAlignmentEntry(const String& path, int side, const String& name,
                                  AlignmentFileEntry** entry)
{
    *entry = MakeEntry(Utf8(path), side, Utf8(name));
    return *entry ? 1 : 0;
}

int RoadDesign::NewProfileEntry(const String& path, int side, const String& name, AlignmentFileEntry** entry)
{
    return NewAlignmentEntry(path, side, name, entry);
}

int RoadDesign::ReadAlignmentListFile(const String& path, AlignmentFileEntry** list)
{
    return ReadList(path, list, false);
}

int RoadDesign::ReadProfileListFile(const String& path, AlignmentFileEntry** list)
{
    return ReadList(path, list, true);
}

int RoadDesign::LoadEntryAlignments(AlignmentFileEntry** list)
{
    if (!list)
        return 0;
    CenterlineElement* own = m_centerline;
    AlignmentPoint* ownPoints = m_centerline_points;
    AlignmentPoint* ownOther = m_other_centerline_points;
    const double ownStart = m_start_station;
    const char limits = m_station_limits_on;
    m_station_limits_on = '0';
    int status = 0;
    for (AlignmentFileEntry* e = *list; e; e = e->next)
    {
        status = 0;
        e->centerline_points = FreeAlignmentPoints(e->centerline_points);
        m_centerline = LoadCenterline(&status, FromUtf8(e->path ? e->path : ""), 0);
        if (m_centerline)
        {
            m_start_station = m_centerline->station;
            int built = 0;
            e->centerline_points = ComputeCenterlinePoints(&built, 0);
        }
        m_centerline = FreeCenterlineElements(m_centerline);
    }
    m_centerline = own;
    m_centerline_points = ownPoints;
    m_other_centerline_points = ownOther;
    m_start_station = ownStart;
    m_station_limits_on = limits;
    return status;
}

int RoadDesign::LoadEntryProfiles(AlignmentFileEntry** list, const String& centerlinePath)
{
    if (!list)
        return 12;
    int status = 0;
    for (AlignmentFileEntry* e = *list; e; e = e->next)
    {
        e->profile = FreeProfilePoints(e->profile);
        e->profile = ReadProfileFile(&status, FromUtf8(e->path ? e->path : ""), m_profile_uses_equations,
                                     centerlinePath);
    }
    return status;
}

int RoadDesign::LoadAlignmentList(const String& path, AlignmentFileEntry** list)
{
    if (path.IsEmpty())
        return 0;
    if (!ReadAlignmentListFile(path, list))
        return 9;
    return LoadEntryAlignments(list);
}

int RoadDesign::LoadProfileList(const String& path, const String& centerlinePath, AlignmentFileEntry** list)
{
    if (path.IsEmpty())
        return 0;
    if (!ReadProfileListFile(path, list))
        return 9;
    return LoadEntryProfiles(list, centerlinePath);
}

int RoadDesign::LoadEdgeAlignment(const String& path, int side, AlignmentFileEntry** entry)
{
    if (path.IsEmpty())
        return 0;
    if (!NewAlignmentEntry(path, side, FromUtf8(side == 1 ? "HWYDIVR" : "HWYDIVL"), entry))
        return 9;
    return LoadEntryAlignments(entry);
}

int RoadDesign::LoadEdgeProfile(const String& path, int side, const String& centerlinePath,
                                AlignmentFileEntry** entry)
{
    if (path.IsEmpty())
        return 0;
    if (!NewProfileEntry(path, side, FromUtf8(side == 1 ? "HWYDIVR" : "HWYDIVL"), entry))
        return 9;
    return LoadEntryProfiles(entry, centerlinePath);
}
