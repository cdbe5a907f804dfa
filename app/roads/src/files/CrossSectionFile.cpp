// Cross-section files of station blocks: "STATION", the station, "START a b", "L", the left points
// (offsets written positive, stored negative), "R", the right points. Each point line holds the
// offset, the elevation and the code.

#include "core/util/TextHelpers.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t kMaxLine = 254;

bool Number(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

std::string Trim(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    return text.substr(b, e - b);
}

// The first word and the rest of a line split at blanks; false when the word is not followed by
// a blank.
bool SplitWord(const std::string& text, std::string& word, std::string& rest)
{
    std::size_t b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    std::size_t e = b;
    while (e < text.size() && text[e] != ' ' && text[e] != '\t')
        ++e;
    word = text.substr(b, e - b);
    if (e >= text.size())
        return false;
    rest = text.substr(e);
    return true;
}

void AppendPoint(RoadListNode* station, SectionPoint* point)
{
    SectionPoint* last = station->points;
    while (last && last->next)
        last = last->next;
    point->previous = last;
    if (last)
        last->next = point;
    else
        station->points = point;
}

bool SamePlace(const SectionPoint* a, const SectionPoint* b)
{
    return std::fabs(a->offset - b->offset) <= 0.0001 && std::fabs(a->elevation - b->elevation) <= 0.0001;
}

void ReversePoints(RoadListNode* station)
{
    SectionPoint* p = station->points;
    SectionPoint* last = nullptr;
    while (p)
    {
        SectionPoint* next = p->next;
        p->next = p->previous;
        p->previous = next;
        last = p;
        p = next;
    }
    station->points = last;
}
} // namespace

RoadListNode* RoadDesign::ReadCrossSectionFile(const String& path, int includeSubgrade, RoadListNode* list,
                                               const String& centerlinePath, int* contentKind, int* allCoded,
                                               int* stationCount, double* outDouble, int* status)
{
    if (contentKind)
        *contentKind = 0;
    if (allCoded)
        *allCoded = 0;
    if (stationCount)
        *stationCount = 0;
    if (outDouble)
        *outDouble = 0.0;
    if (status)
        *status = 0;
    RoadTextFile file(path);
    if (!file.IsOpen())
        return list;

    // The blocks are read apart first, so that a damaged file leaves the list as it was.
    struct Block
    {
        double station = 0.0;
        bool hasStart = false;
        double start[2] = {0.0, 0.0};
        std::vector<SectionPoint*> left;
        std::vector<SectionPoint*> right;
    };
    std::vector<Block> blocks;
    auto freeBlocks = [&]()
    {
        for (Block& b : blocks)
        {
            for (SectionPoint* p : b.left)
                delete p;
            for (SectionPoint* p : b.right)
                delete p;
        }
        blocks.clear();
    };
    auto refuse = [&](const char* what)
    {
        LogRoadFileError("RoadDesign::ReadCrossSectionFile", file.Path(), file.LineNumber(), what);
        freeBlocks();
        if (status)
            *status = 6;
        return list;
    };

    enum class State
    {
        BeforeHeader,
        StationValue,
        AfterStation,
        LeftMarker,
        Left,
        Right,
    };
    State state = State::BeforeHeader;
    bool anyPoint = false;
    bool everyCoded = true;
    bool anyPipe = false;
    std::string raw;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(raw, kMaxLine)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
            return refuse("line too long");
        const bool header = raw.size() > 3 && raw[3] == 'T';
        if (header)
        {
            blocks.emplace_back();
            state = State::StationValue;
            continue;
        }
        switch (state)
        {
        case State::BeforeHeader:
            continue;
        case State::StationValue:
            if (!Number(Trim(raw), blocks.back().station))
                return refuse("station is not a number");
            state = State::AfterStation;
            continue;
        case State::AfterStation:
        {
            if (!(raw.size() > 3 && raw[3] == 'R'))
                return refuse("start line missing after the station");
            std::string word, rest, first, second;
            std::string line = raw;
            if (!SplitWord(line, word, rest) || !SplitWord(rest, first, second))
                return refuse("start line without its two values");
            Block& b = blocks.back();
            if (!Number(first, b.start[0]) || !Number(Trim(second), b.start[1]))
                return refuse("start values are not numbers");
            b.hasStart = true;
            state = State::LeftMarker;
            continue;
        }
        case State::LeftMarker:
            if (!raw.empty() && (raw[0] == 'R' || raw[0] == 'S'))
                state = State::Right;
            else
                state = State::Left;
            continue;
        case State::Left:
            if (!raw.empty() && (raw[0] == 'R' || raw[0] == 'S'))
            {
                state = State::Right;
                continue;
            }
            break;
        case State::Right:
            break;
        }

        // A point line: offset, elevation, code.
        std::string offsetText, rest, elevationText, codeText;
        if (!SplitWord(raw, offsetText, rest))
            continue;
        if (!SplitWord(rest, elevationText, codeText))
        {
            elevationText = Trim(rest);
            codeText.clear();
        }
        double offset = 0.0, elevation = 0.0;
        if (!Number(offsetText, offset) || !Number(elevationText, elevation))
            return refuse("offset or elevation is not a number");
        std::string code = Trim(codeText);
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        std::vector<char> buffer(code.begin(), code.end());
        buffer.push_back('\0');
        double size = 0.0;
        const bool pipe = std::strstr(buffer.data(), "POINT-PIPE-") != nullptr;
        const int sized = ParsePipePointCode(buffer.data(), &size);
        if (std::strlen(buffer.data()) > 32)
            buffer[32] = '\0';
        if (!includeSubgrade && std::strstr(buffer.data(), "SUBGRADE"))
            continue;
        SectionPoint* p = NewSectionPoint(state == State::Left ? -offset : offset, elevation, buffer.data());
        if (!p)
            break; // out of memory: the stations read so far are kept
        p->kind = 0;
        if (pipe)
        {
            anyPipe = true;
            if (sized == 1 && size > 0.000001)
                p->value = size;
        }
        anyPoint = true;
        if (buffer[0] == '\0')
            everyCoded = false;
        (state == State::Left ? blocks.back().left : blocks.back().right).push_back(p);
    }

    // Merge the blocks into the list by station.
    for (Block& b : blocks)
    {
        RoadListNode** link = &list;
        while (*link && (*link)->station < b.station)
            link = &(*link)->next;
        RoadListNode* station = *link;
        if (!station || station->station != b.station)
        {
            station = NewRoadListNode(b.station);
            if (!station)
                break;
            station->source = 1;
            station->all_coded = 1;
            station->next = *link;
            *link = station;
        }
        if (b.hasStart)
        {
            FreeSectionItems(&station->start_record);
            auto* start = new (std::nothrow) SectionItem{};
            if (start)
            {
                start->offset = b.start[0];
                start->elevation = b.start[1];
            }
            station->start_record = start;
        }
        for (std::vector<SectionPoint*>* side : {&b.left, &b.right})
        {
            for (SectionPoint* p : *side)
            {
                if (p->code[0] == '\0')
                    station->all_coded = 0;
                if (p->value > 0.000001)
                    station->has_pipes = 1;
                AppendPoint(station, p);
            }
        }
        auto closed = [](const std::vector<SectionPoint*>& side)
        { return side.size() >= 2 && SamePlace(side.front(), side.back()); };
        if (closed(b.left) && station->closed_sides == 0)
            station->closed_sides = -1;
        if (closed(b.right))
            station->closed_sides =
                station->closed_sides == 0 ? 1 : (station->closed_sides == -1 ? 2 : station->closed_sides);
        b.left.clear();
        b.right.clear();
    }
    freeBlocks();

    int count = 0;
    for (RoadListNode* s = list; s; s = s->next)
    {
        ++count;
        const SectionPoint* first = s->points;
        const SectionPoint* last = first;
        while (last && last->next)
            last = last->next;
        if (first && last->offset < first->offset - 1.0)
            ReversePoints(s);
    }
    if (anyPipe)
        ClearUnsizedPipeFlags(list);
    if (count > 0)
    {
        if (contentKind)
            *contentKind = anyPoint ? 1 : 2;
        if (allCoded)
            *allCoded = everyCoded ? 1 : 0;
        if (stationCount)
            *stationCount = count;
    }

    if (!centerlinePath.IsEmpty())
    {
        StationEquation* equations = ReadStationEquations(centerlinePath);
        if (equations)
        {
            const std::uint8_t saved = m_use_station_equations;
            m_use_station_equations = 1;
            double previous = -kRoadUnset;
            bool first = true;
            for (RoadListNode* s = list; s; s = s->next)
            {
                SlopeValueNode* candidates = InternalStationsOf(s->station, equations, m_equation_mode);
                for (SlopeValueNode* c = candidates; c; c = c->next)
                    if (first || c->value >= previous)
                    {
                        s->station = c->value;
                        break;
                    }
                FreeNodeList(nullptr, &candidates);
                previous = s->station;
                first = false;
            }
            m_use_station_equations = saved;
            FreeStationEquations(&equations);
        }
    }
    return list;
}

int RoadDesign::AddSectionStations()
{
    if (m_station_limits_on == '1' || m_use_station_index != 1 || !m_section_file_table ||
        m_section_station_index.empty())
        return 0;
    for (const SectionStationIndexEntry& e : m_section_station_index)
        if (e.slots)
            m_station_list = StationList::Insert(this, m_station_list, e.slots->station, 16, 0.0, 1);
    return 1;
}

int RoadDesign::LoadAlignmentListSlot(int index, const String& path)
{
    if (!m_alignment_list_slots || index < 0 || index >= m_list_slot_count || path.IsEmpty() ||
        m_alignment_list_slots[index])
        return 0;
    return LoadAlignmentList(path, &m_alignment_list_slots[index]);
}

int RoadDesign::LoadProfileListSlot(int index, const String& path, const String& centerlinePath)
{
    if (!m_profile_list_slots || index < 0 || index >= m_list_slot_count || path.IsEmpty() ||
        m_profile_list_slots[index])
        return 0;
    return LoadProfileList(path, centerlinePath, &m_profile_list_slots[index]);
}
