// Stored cross sections: per station up to five characteristic points (outer points, edges of
// pavement, centreline) read from and written to section files, with the road's section codes.

#include "core/util/TextHelpers.h"
#include "design/RoadFileWriter.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace
{
const char* const kStandard[7] = {"LDitch", "LCurb", "LEOP", "CL", "REOP", "RCurb", "RDitch"};
const char* const kNoCode = "abcdeedcba";

const SectionCodeList* NodeOf(const SectionCodeList* codes, const char* standard)
{
    for (; codes; codes = codes->next)
        if (codes->standard_code && StrCmpNoCase(codes->standard_code, standard) == 0)
            return codes;
    return nullptr;
}

int IndexOf(const SectionCodeList* codes, const char* standard)
{
    int i = 0;
    for (; codes; codes = codes->next, ++i)
        if (codes->standard_code && StrCmpNoCase(codes->standard_code, standard) == 0)
            return i;
    return -2;
}

// The point takes the user code of a standard code, when the list holds that code.
void TakeCode(StoredSectionPoint* p, const SectionCodeList* codes, const char* standard)
{
    const SectionCodeList* node = NodeOf(codes, standard);
    if (!node)
        return;
    FreeHeapString(&p->code);
    if (node->user_code)
        SetHeapString(&p->code, node->user_code, false);
}

void FreePoint(StoredSectionPoint*& p)
{
    if (p)
    {
        FreeHeapString(&p->code);
        delete p;
        p = nullptr;
    }
}

double Number(const std::string& t)
{
    const double v = std::strtod(t.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}
} // namespace

const SectionCodeList* FindSectionCode(const SectionCodeList* codes, const char* code, int* index)
{
    if (index)
        *index = -2;
    if (!code || !*code)
    {
        if (index)
            *index = -1;
        return nullptr;
    }
    int i = 0;
    for (const SectionCodeList* n = codes; n; n = n->next, ++i)
    {
        if (n->standard_code && StrCmpNoCase(n->standard_code, code) == 0)
        {
            if (index)
                *index = i;
            return n;
        }
        if (n->user_code && StrCmpNoCase(n->user_code, code) == 0)
        {
            if (index)
                *index = -i;
            return n;
        }
    }
    return nullptr;
}

void GetSectionSlotCode(int slot, double left, double right, std::string& text, int standard,
                        const SectionCodeList* codes, const StoredSectionStation* station)
{
    text.clear();
    if (slot < 0 || slot > 4)
        return;
    if (standard)
    {
        const char* s = slot == 0   ? (left < 0.0 ? "LDitch" : "LCurb")
                        : slot == 1 ? "LEOP"
                        : slot == 2 ? "CL"
                        : slot == 3 ? "REOP"
                                    : (right < 0.0 ? "RDitch" : "RCurb");
        const SectionCodeList* node = NodeOf(codes, s);
        if (node && node->user_code)
            text = node->user_code;
        return;
    }
    if (station && station->points[slot] && station->points[slot]->code)
        text = station->points[slot]->code;
}

void RoadDesign::FreeStoredSections()
{
    while (m_stored_sections)
    {
        StoredSectionStation* next = m_stored_sections->next;
        for (StoredSectionPoint*& p : m_stored_sections->points)
            FreePoint(p);
        delete m_stored_sections;
        m_stored_sections = next;
    }
    m_stored_sections_tail = nullptr;
}

void RoadDesign::AddStoredSectionPoint(double station, double offset, double elevation, const char* code,
                                       const SectionCodeList* codes, int* stationCreated, int* pointCreated,
                                       StoredSectionStation** newStation, StoredSectionPoint** point)
{
    if (stationCreated)
        *stationCreated = 0;
    if (pointCreated)
        *pointCreated = 0;
    if (newStation)
        *newStation = nullptr;
    const bool edit = point != nullptr;
    if (point)
        *point = nullptr;

    StoredSectionStation* at = m_stored_sections;
    while (at && std::fabs(at->station - station) >= 0.0009 && at->station < station)
        at = at->next;
    StoredSectionStation* rec = (at && std::fabs(at->station - station) < 0.0009) ? at : nullptr;
    if (!rec)
    {
        rec = new (std::nothrow) StoredSectionStation{};
        if (!rec)
            return;
        rec->station = station;
        if (at)
        {
            rec->next = at;
            rec->previous = at->previous;
            if (at->previous)
                at->previous->next = rec;
            else
                m_stored_sections = rec;
            at->previous = rec;
        }
        else
        {
            rec->previous = m_stored_sections_tail;
            if (m_stored_sections_tail)
                m_stored_sections_tail->next = rec;
            else
                m_stored_sections = rec;
            m_stored_sections_tail = rec;
        }
        if (stationCreated)
            *stationCreated = 1;
        if (newStation)
            *newStation = rec;
    }

    const std::string given = code ? code : "";
    const bool standardMode = given == kNoCode;
    int h = -2;
    // A match on the user code of the third node also gives -2; the node found tells it from no
    // match, so that points coded with the user's own edge code are read as edges.
    bool matched = false;
    if (!standardMode)
        matched = FindSectionCode(codes, given.c_str(), &h) != nullptr;

    StoredSectionPoint* p = nullptr;
    const char* standardCode = nullptr;
    auto newPoint = [&]()
    {
        auto* q = new (std::nothrow) StoredSectionPoint{};
        if (q && pointCreated)
            *pointCreated = 1;
        return q;
    };
    char kind = '7';
    if (offset == 0.0)
    {
        if (rec->points[2])
        {
            if (!edit)
                return;
            p = rec->points[2];
        }
        else
        {
            p = newPoint();
            if (!p)
                return;
            rec->points[2] = p;
        }
        standardCode = "CL";
        if (standardMode)
        {
            h = IndexOf(codes, "CL");
            matched = h >= 0;
        }
        if (h == -1)
            kind = '7';
        else if (!matched)
            kind = given.empty() || standardMode ? '7' : '8';
        else
            kind = '3';
    }
    else
    {
        const bool left = offset < 0.0;
        const int inner = left ? 1 : 3;
        const int outer = left ? 0 : 4;
        StoredSectionPoint*& in = rec->points[inner];
        StoredSectionPoint*& out = rec->points[outer];
        int slot = -1;
        if (in && out)
        {
            if (!edit)
                return;
            p = out;
            slot = outer;
        }
        else
        {
            if (!edit)
                for (StoredSectionPoint* q : {in, out})
                    if (q && q->offset == offset && q->elevation == elevation)
                        return;
            p = newPoint();
            if (!p)
                return;
            slot = in ? outer : inner;
            (slot == inner ? in : out) = p;
        }
        standardCode = slot == inner ? (left ? "LEOP" : "REOP") : (left ? "LCurb" : "RCurb");
        if (standardMode)
        {
            h = IndexOf(codes, standardCode);
            matched = h >= 0;
        }
        if (h == -1)
            kind = '7';
        else if (!matched)
            kind = (!given.empty() && !standardMode) ? '8' : '7';
        else
            kind = static_cast<char>('0' + std::abs(h) % 10);
    }
    p->station = rec->station;
    p->offset = offset;
    p->elevation = elevation;
    p->kind = kind;
    std::string text = standardMode ? std::string() : given;
    if (standardMode)
    {
        const SectionCodeList* node = NodeOf(codes, standardCode);
        if (node && node->user_code)
            text = node->user_code;
    }
    else if (offset == 0.0 && matched && h != 3 && h != -3)
    {
        // Centreline points carry the centreline's own code.
        const SectionCodeList* node = NodeOf(codes, "CL");
        if (node && node->user_code)
            text = node->user_code;
    }
    FreeHeapString(&p->code);
    if (!text.empty())
        SetHeapString(&p->code, text.c_str(), false);
    if (point)
        *point = p;
}

int RoadDesign::LoadSectionFile(const String& path, const SectionCodeList* codes)
{
    FreeStoredSections();
    if (path.IsEmpty())
        return 1;
    RoadTextFile file(path);
    if (!file.IsOpen())
        return 1;
    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, 1023)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("RoadDesign::LoadSectionFile", file.Path(), file.LineNumber(), "line too long");
            continue;
        }
        const std::size_t b = line.find_first_not_of(' ');
        if (b == std::string::npos)
            continue;
        const std::string t = line.substr(b, line.find_last_not_of(' ') - b + 1);
        const std::size_t c1 = t.find(',');
        const std::size_t c2 = c1 == std::string::npos ? c1 : t.find(',', c1 + 1);
        const std::size_t c3 = c2 == std::string::npos ? c2 : t.find(',', c2 + 1);
        if (c3 == std::string::npos)
            continue;
        std::string code = t.substr(c3 + 1);
        code.erase(0, code.find_first_not_of(' '));
        int sc = 0, pc = 0;
        AddStoredSectionPoint(Number(t.substr(0, c1)), Number(t.substr(c1 + 1, c2 - c1 - 1)),
                              Number(t.substr(c2 + 1, c3 - c2 - 1)), code.c_str(), codes, &sc, &pc);
    }
    for (StoredSectionStation* s = m_stored_sections; s; s = s->next)
    {
        StoredSectionPoint** pts = s->points;
        auto special = [](const StoredSectionPoint* p) { return p->kind == '7' || p->kind == '8'; };
        if (pts[0] && pts[1])
        {
            if (pts[0]->offset > pts[1]->offset ||
                (pts[0]->offset == pts[1]->offset && (pts[1]->kind == '0' || pts[1]->kind == '1')))
                std::swap(pts[0], pts[1]);
            if (!special(pts[1]))
            {
                pts[1]->kind = '2';
                TakeCode(pts[1], codes, "LEOP");
            }
            if (!special(pts[0]))
            {
                const bool curb = pts[0]->elevation >= pts[1]->elevation;
                pts[0]->kind = curb ? '1' : '0';
                TakeCode(pts[0], codes, curb ? "LCurb" : "LDitch");
            }
        }
        else if (pts[1] && !pts[0])
        {
            if (pts[1]->kind == '0' || pts[1]->kind == '1')
            {
                std::swap(pts[0], pts[1]);
                TakeCode(pts[0], codes, pts[0]->kind == '0' ? "LDitch" : "LCurb");
            }
            else if (!special(pts[1]))
            {
                pts[1]->kind = '2';
                TakeCode(pts[1], codes, "LEOP");
            }
        }
        if (pts[3] && pts[4])
        {
            if (pts[4]->offset < pts[3]->offset ||
                (pts[4]->offset == pts[3]->offset && (pts[3]->kind == '5' || pts[3]->kind == '6')))
                std::swap(pts[3], pts[4]);
            if (!special(pts[3]))
            {
                pts[3]->kind = '4';
                TakeCode(pts[3], codes, "REOP");
            }
            if (!special(pts[4]))
            {
                const bool curb = pts[4]->elevation >= pts[3]->elevation;
                pts[4]->kind = curb ? '5' : '6';
                TakeCode(pts[4], codes, curb ? "RCurb" : "RDitch");
            }
        }
        else if (pts[3] && !pts[4])
        {
            if (pts[3]->kind == '5' || pts[3]->kind == '6')
            {
                std::swap(pts[3], pts[4]);
                TakeCode(pts[4], codes, pts[4]->kind == '5' ? "RCurb" : "RDitch");
            }
            else if (!special(pts[3]))
            {
                pts[3]->kind = '4';
                TakeCode(pts[3], codes, "REOP");
            }
        }
    }
    return 0;
}

int RoadDesign::SaveSectionFile(const String& path) const
{
    if (path.IsEmpty())
        return 1;
    RoadFileWriter out(path);
    if (!out.IsOpen())
        return 1;
    for (const StoredSectionStation* s = m_stored_sections; s; s = s->next)
        for (const StoredSectionPoint* p : s->points)
        {
            if (!p)
                continue;
            const char* code =
                (p->kind >= '0' && p->kind <= '6') ? kStandard[p->kind - '0'] : (p->code ? p->code : "");
            // A code is one field: its own line ends would forge further points.
            std::string text = code;
            for (char& c : text)
                if (c == '\r' || c == '\n')
                    c = ' ';
            out.Printf("%.8lf,%.8lf,%.8lf,%s\n", p->station, p->offset, p->elevation, text.c_str());
        }
    return out.Commit() ? 0 : 1;
}
