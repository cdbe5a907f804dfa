// Template checks (symmetry of the two halves), copies of step chains, and the grade table: per
// named surface step and side, its grade and width at stations along the road.

#include "core/util/TextHelpers.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

int Centerline::HasCurves(RoadDesign*, const CenterlineElement* list)
{
    for (; list; list = list->next)
        if (list->curve_angle != 0.0)
            return 1;
    return 0;
}

void RoadDesign::CheckTemplateSymmetry(int kind)
{
    m_template_symmetric = 1;
    auto sameText = [](const char* a, const char* b)
    { return (!a && !b) || (a && b && std::strcmp(a, b) == 0); };
    const TemplateStep* l = m_left_surface;
    const TemplateStep* r = m_right_surface;
    for (; l && r; l = l->next, r = r->next)
        if (l->offset1 != r->offset1 || l->offset2 != r->offset2 || l->curb != r->curb ||
            l->width != r->width || l->slope != r->slope || !sameText(l->text, r->text))
        {
            m_template_symmetric = 0;
            return;
        }
    if (l || r)
    {
        m_template_symmetric = 0;
        return;
    }
    if (kind != 2)
        return;
    const Subgrade* a = m_left_subgrades;
    const Subgrade* b = m_right_subgrades;
    for (; a && b; a = a->next, b = b->next)
        if (std::strcmp(a->offset_name, b->offset_name) != 0 ||
            std::strcmp(a->move_name, b->move_name) != 0 || std::strcmp(a->material, b->material) != 0 ||
            a->move_kind != b->move_kind || a->move_value != b->move_value ||
            a->offset_value != b->offset_value || a->move_direction != b->move_direction)
        {
            m_template_symmetric = 0;
            return;
        }
    if (a || b)
        m_template_symmetric = 0;
}

TemplateStep* CopyTemplateSteps(RoadDesign* design, const TemplateStep* chain, int* failure)
{
    TemplateStep* head = nullptr;
    TemplateStep** link = &head;
    for (; chain; chain = chain->next)
    {
        TemplateStep* copy = NewTemplateStep();
        if (copy)
        {
            *copy = *chain;
            copy->text = nullptr;
            copy->next = nullptr;
            if (chain->text && !SetHeapString(&copy->text, chain->text, false))
            {
                delete copy;
                copy = nullptr;
            }
        }
        if (!copy)
        {
            if (failure)
                *failure = 1;
            FreeTemplateSteps(design, &head);
            return nullptr;
        }
        *link = copy;
        link = &copy->next;
    }
    return head;
}

GradeTableStation* NewGradeTableStation()
{
    return new (std::nothrow) GradeTableStation{};
}

GradeTableEntry* NewGradeTableEntry()
{
    return new (std::nothrow) GradeTableEntry{};
}

void FreeGradeTableStations(RoadDesign*, GradeTableStation* list)
{
    while (list)
    {
        GradeTableStation* next = list->next;
        delete list;
        list = next;
    }
}

void FreeGradeTable(RoadDesign* design, GradeTableEntry* list)
{
    while (list)
    {
        GradeTableEntry* next = list->next;
        FreeHeapString(&list->name);
        FreeGradeTableStations(design, list->stations);
        delete list;
        list = next;
    }
}

GradeTableEntry* RoadDesign::ReadGradeTable(const String& path)
{
    RoadTextFile file(path);
    if (!file.IsOpen())
        return nullptr;
    GradeTableEntry* table = nullptr;
    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, 1023)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("RoadDesign::ReadGradeTable", file.Path(), file.LineNumber(), "line too long");
            continue;
        }
        std::vector<std::string> f;
        std::size_t start = 0;
        for (;;)
        {
            const std::size_t bar = line.find('|', start);
            f.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        if (f.size() < 5 || f[0].empty())
            continue;
        std::string name = f[0];
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int side = std::atoi(f[1].c_str());
        const double station = std::atof(f[2].c_str());
        const double grade = std::atof(f[3].c_str());
        const double width = std::atof(f[4].c_str());
        if (!std::isfinite(station) || !std::isfinite(grade) || !std::isfinite(width))
        {
            LogRoadFileError("RoadDesign::ReadGradeTable", file.Path(), file.LineNumber(),
                             "value is not a number");
            continue;
        }
        GradeTableEntry* entry = table;
        while (entry && !(entry->side == side && StrCmpNoCase(entry->name, name.c_str()) == 0))
            entry = entry->next;
        if (!entry)
        {
            entry = NewGradeTableEntry();
            if (!entry || !SetHeapString(&entry->name, name.c_str(), false))
            {
                delete entry;
                break;
            }
            entry->side = side;
            entry->next = table;
            table = entry;
        }
        GradeTableStation** link = &entry->stations;
        while (*link && (*link)->station < station - 0.000001)
            link = &(*link)->next;
        GradeTableStation* at = *link;
        if (!at || std::fabs(at->station - station) > 0.000001)
        {
            at = NewGradeTableStation();
            if (!at)
                break;
            at->station = station;
            at->next = *link;
            *link = at;
        }
        at->grade = grade;
        at->width = width;
    }
    return table;
}
