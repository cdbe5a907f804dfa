// The template file: sections of "KEY   ,value" lines that describe the typical section of a
// road: curbs, medians, surface, ditch and berm step chains, subgrades, cut and fill slopes,
// right of way and the superelevation control points.

#include "core/util/TextHelpers.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
double Num(const std::string& v)
{
    const double d = std::strtod(v.c_str(), nullptr);
    return std::isfinite(d) ? d : 0.0;
}

int Int(const std::string& v)
{
    return static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
}

// Values of a key of several values: split at commas, the last one runs to the line end.
std::vector<std::string> Values(const std::string& value, std::size_t count)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() + 1 < count)
    {
        const std::size_t c = value.find(',', start);
        if (c == std::string::npos)
            break;
        out.push_back(value.substr(start, c - start));
        start = c + 1;
    }
    out.push_back(value.substr(start));
    while (out.size() < count)
        out.emplace_back();
    return out;
}

std::string TrimBlanks(const std::string& t)
{
    const std::size_t b = t.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    return t.substr(b, t.find_last_not_of(" \t") - b + 1);
}

struct Reader
{
    RoadDesign& d;
    const std::string& path;
    int lineNumber = 0;

    // Copies a text into a fixed field; a longer text is cut to the field and the cut logged.
    template <std::size_t N> void Copy(char (&field)[N], const std::string& text)
    {
        std::size_t n = text.size();
        if (n > N - 1)
        {
            LogRoadFileError("RoadDesign::LoadTemplate", path, lineNumber, "text longer than its field, cut");
            n = N - 1;
        }
        std::memcpy(field, text.data(), n);
        field[n] = '\0';
    }
};

// Parses a step's slope: "2%" percent, "2:1" a ratio, anything else a rise over the width.
void ReadStep(TemplateStep* step, const std::vector<std::string>& v)
{
    step->width = Num(v[0]);
    const std::string& slope = v[1];
    if (slope.find('%') != std::string::npos)
    {
        step->slope = Num(slope.substr(0, slope.find('%')));
        step->slope_kind = 0;
    }
    else if (slope.find(':') != std::string::npos)
    {
        step->slope = Num(slope.substr(0, slope.find(':')));
        step->slope_kind = step->slope == 0.0 ? 0 : 1;
    }
    else
    {
        step->slope = Num(slope);
        step->slope_kind = 2;
    }
}

void Append(TemplateStep*& head, TemplateStep* step)
{
    TemplateStep** link = &head;
    while (*link)
        link = &(*link)->next;
    *link = step;
}

void RepeatSeries(double* slopes, double* heights)
{
    int last = -1;
    for (int i = 0; i < 5; ++i)
        if (heights[i] != 0.0)
            last = i;
    if (last < 1)
        return;
    for (int i = last + 1, k = 0; i < 25; ++i, k = (k + 1) % (last + 1))
    {
        const double step = k == 0 ? heights[0] : heights[k] - heights[k - 1];
        slopes[i] = slopes[k];
        heights[i] = heights[i - 1] + step;
    }
}
} // namespace

Curb* NewCurb()
{
    return new (std::nothrow) Curb{};
}

void FreeCurbs(RoadDesign*, Curb** list)
{
    while (*list)
    {
        Curb* next = (*list)->next;
        delete *list;
        *list = next;
    }
}

Subgrade* NewSubgrade()
{
    return new (std::nothrow) Subgrade{};
}

void FreeSubgrades(RoadDesign*, Subgrade** list)
{
    while (*list)
    {
        Subgrade* next = (*list)->next;
        delete *list;
        *list = next;
    }
}

TemplateStep* NewTemplateStep()
{
    return new (std::nothrow) TemplateStep{};
}

void FreeTemplateSteps(RoadDesign*, TemplateStep** chain)
{
    while (*chain)
    {
        TemplateStep* next = (*chain)->next;
        FreeHeapString(&(*chain)->text);
        delete *chain;
        *chain = next;
    }
}

void FreeMedians(RoadDesign*, Median** list)
{
    while (*list)
    {
        Median* next = (*list)->next;
        while ((*list)->grades)
        {
            MedianGrade* g = (*list)->grades->next;
            delete (*list)->grades;
            (*list)->grades = g;
        }
        delete *list;
        *list = next;
    }
}

void RoadDesign::ResetTemplateSettings()
{
    // The design owns its current template lists; series and library entries own their own
    // snapshots, so freeing one never touches the other.
    FreeTemplate();
    FreeSlopeLists();
    m_slope_lists_state = 0;
    ResetSlopeTables();
    ClearSlopeWorkArrays();
    m_left_retaining_wall = m_right_retaining_wall = 0;
    m_left_row_offset = m_right_row_offset = 0.0;
    m_super_max_difference = 7.0;
    m_super_low_adjust = m_super_edge_spec = 0;
    m_super_high_point[0] = m_super_low_point[0] = m_super_high_point2[0] = m_super_low_point2[0] = '\0';
    m_fill_ratio = m_fill_smooth = 1;
    m_fill_series = m_fill_pivot = m_fill_tie_extension = m_fill_repeat = 0;
    m_fill_extension_desc[0] = '\0';
    m_left_fill_ditch_on = m_right_fill_ditch_on = 0;
    m_left_fill_ditch_depth = m_right_fill_ditch_depth = 1.0;
    m_left_fill_ditch_ground = m_right_fill_ditch_ground = 0;
    m_left_guard_rail_on = m_right_guard_rail_on = 0;
    m_left_guard_rail_height = m_right_guard_rail_height = 10.0;
    m_left_guard_rail_width = m_right_guard_rail_width = 2.0;
    m_left_rock_slope = m_right_rock_slope = 1.0;
    m_left_rock_order = m_right_rock_order = 0;
    m_cut_ratio = m_cut_smooth = m_cut_depth = 1;
    m_cut_series = m_cut_pivot = m_cut_tie_extension = m_cut_repeat = 0;
    m_bench_mode = 0;
    m_bench_value2 = 10.0;
    m_bench_value3 = 1.0;
    m_cut_extension_desc[0] = '\0';
    m_left_berm_on = m_right_berm_on = 0;
    m_left_berm_depth = m_right_berm_depth = 10.0;
}

int RoadDesign::LoadTemplate(const String& path)
{
    if (path.IsEmpty())
        return 12;
    m_fill_tie_extension = m_cut_tie_extension = 0;
    m_fill_extension_desc[0] = m_cut_extension_desc[0] = '\0';
    RoadTextFile file(path);
    if (!file.IsOpen())
        return 3;
    Reader rd{*this, file.Path()};

    // Lines are read whole, the last one also without its line end.
    std::vector<std::string> lines;
    {
        std::string line;
        RoadTextFile::Result r;
        while ((r = file.ReadLine(line, 1 << 20)) != RoadTextFile::kEnd)
            lines.push_back(r == RoadTextFile::kTooLong ? std::string() : line);
    }
    static const char* const kSections[] = {"**CURB", "**MEDIAN",  "*ROW",     "*SUPER", "*FILL",
                                            "*CUT",   "*SUBGRADE", "*SURFACE", "*BERM",  "*DITCH"};
    Median* currentMedian = nullptr;
    std::size_t i = 0;
    while (i < lines.size())
    {
        const std::string& header = lines[i];
        rd.lineNumber = static_cast<int>(i + 1);
        int section = -1;
        std::size_t at = std::string::npos;
        for (int k = 0; k < 10 && section < 0; ++k)
            if ((at = header.find(kSections[k])) != std::string::npos)
                section = k;
        ++i;
        if (section < 0)
            continue;
        const std::size_t after = at + std::strlen(kSections[section]);
        const char sideNext = after < header.size() ? header[after] : '\0';
        const char sideSecond = after + 1 < header.size() ? header[after + 1] : '\0';
        const bool leftNext = sideNext == 'L';
        const bool rightSecond = sideSecond == 'R';

        Curb* curb = nullptr;
        Median* median = nullptr;
        Subgrade* subgrade = nullptr;
        TemplateStep* chain = nullptr;
        TemplateStep* surfaceHead = nullptr;
        int tableIndex = 0;
        switch (section)
        {
        case 0:
            curb = NewCurb();
            if (!curb)
                return 9;
            curb->left = leftNext ? 1 : 0;
            rd.Copy(curb->name, after + 1 < header.size() ? header.substr(after + 1) : std::string());
            curb->next = m_curbs;
            m_curbs = curb;
            break;
        case 1:
            median = new (std::nothrow) Median{};
            if (!median)
                return 9;
            median->next = m_medians;
            m_medians = median;
            currentMedian = median;
            break;
        case 6:
            subgrade = NewSubgrade();
            if (!subgrade)
                return 9;
            {
                Subgrade** link = rightSecond ? &m_right_subgrades : &m_left_subgrades;
                while (*link)
                    link = &(*link)->next;
                *link = subgrade;
            }
            break;
        case 7:
            surfaceHead = NewTemplateStep();
            if (!surfaceHead)
                return 9;
            {
                // A later section of the same side replaces the chain; the old one is freed.
                TemplateStep** side = leftNext ? &m_left_surface : &m_right_surface;
                FreeTemplateSteps(this, side);
                *side = surfaceHead;
            }
            break;
        case 8:
            (leftNext ? m_left_berm_on : m_right_berm_on) = 1;
            break;
        default:
            break;
        }

        for (; i < lines.size() && (lines[i].empty() || lines[i][0] != '*'); ++i)
        {
            rd.lineNumber = static_cast<int>(i + 1);
            const std::string& line = lines[i];
            const std::size_t comma = line.find(',');
            if (comma == std::string::npos)
                continue;
            const std::string key = line.substr(0, comma);
            const std::string value = line.substr(comma + 1);
            if (value.empty())
                continue;
            auto is = [&key](const char* k) { return key == k; };
            switch (section)
            {
            case 0:
                if (is("CBTOP "))
                    curb->top = Num(value);
                else if (is("CBBASE"))
                    curb->base = Num(value);
                else if (is("SLOPE "))
                {
                    const std::string t = TrimBlanks(value);
                    curb->slope = 0.0;
                    curb->slope_kind = t.rfind("FLAT", 0) == 0 ? 1 : t.rfind("MATCH", 0) == 0 ? 2 : 3;
                    if (curb->slope_kind == 3)
                        curb->slope = Num(value);
                }
                else if (is("CBTAPR"))
                    curb->taper = Num(value);
                else if (is("CBHGT1"))
                    curb->height1 = Num(value);
                else if (is("CBHGT2"))
                    curb->height2 = Num(value);
                else if (is("CBDROP"))
                    curb->drop = Num(value);
                else if (is("CBWIDE"))
                    curb->width = Num(value);
                else if (is("CBUNIT"))
                    curb->unit = Int(value);
                else if (is("CBTYPE"))
                    curb->type = Int(value);
                else if (is("MATERL"))
                    rd.Copy(curb->material, value);
                else if (is("INTGRL"))
                    curb->integral = value[0] == 'N' ? 0 : 1;
                else if (is("ROUND "))
                    curb->rounded = value[0] == 'N' ? 0 : 1;
                break;
            case 1:
                if (is("MNAME "))
                    rd.Copy(median->name, value);
                else if (is("MGRADE"))
                {
                    const auto v = Values(value, 4);
                    auto* g = new (std::nothrow) MedianGrade{};
                    if (!g)
                        return 9;
                    g->width = Num(v[0]);
                    g->value = Num(v[1]);
                    g->kind = Int(v[2]);
                    g->end_flag = Int(v[3]);
                    MedianGrade** link = &median->grades;
                    while (*link)
                        link = &(*link)->next;
                    *link = g;
                }
                break;
            case 2:
                if (is("RTAINL"))
                    m_left_retaining_wall = Int(value);
                else if (is("RTAINR"))
                    m_right_retaining_wall = Int(value);
                else if (is("ROWL  "))
                    m_left_row_offset = Num(value);
                else if (is("ROWR  "))
                    m_right_row_offset = Num(value);
                break;
            case 3:
                if (is("MAXDIF"))
                    m_super_max_difference = Num(value);
                else if (is("LOWADJ"))
                    m_super_low_adjust = Int(value);
                else if (is("EDGESP"))
                    m_super_edge_spec = Int(value);
                else if (is("HIGHPT"))
                    rd.Copy(m_super_high_point, value);
                else if (is("LOWPT "))
                    rd.Copy(m_super_low_point, value);
                else if (is("HIGHP2"))
                    rd.Copy(m_super_high_point2, value);
                else if (is("LOWPT2"))
                    rd.Copy(m_super_low_point2, value);
                break;
            case 4:
            case 5:
            {
                const bool fill = section == 4;
                const bool right = rightSecond;
                if (is(fill ? "FILDSL" : "CUTUSL"))
                {
                    const auto v = Values(value, 2);
                    double* slopes = fill ? (right ? m_right_fill_slopes : m_left_fill_slopes)
                                          : (right ? m_right_cut_slopes : m_left_cut_slopes);
                    double* heights = fill ? (right ? m_right_fill_heights : m_left_fill_heights)
                                           : (right ? m_right_cut_heights : m_left_cut_heights);
                    const int n = tableIndex < 5 ? tableIndex : 4;
                    slopes[n] = Num(v[0]);
                    heights[n] = Num(v[1]);
                    ++tableIndex;
                }
                else if (is("RATIO "))
                    (fill ? m_fill_ratio : m_cut_ratio) = Int(value);
                else if (is("SMOOTH"))
                    (fill ? m_fill_smooth : m_cut_smooth) = Int(value);
                else if (is("SERIES"))
                    (fill ? m_fill_series : m_cut_series) = Int(value);
                else if (is("PIVOT "))
                    (fill ? m_fill_pivot : m_cut_pivot) = Int(value);
                else if (is("TIE_EX"))
                    (fill ? m_fill_tie_extension : m_cut_tie_extension) = Int(value);
                else if (is("EXDESC"))
                    rd.Copy(fill ? m_fill_extension_desc : m_cut_extension_desc, value);
                else if (is("REPEAT"))
                    (fill ? m_fill_repeat : m_cut_repeat) = Int(value);
                else if (fill && is("FDITCH"))
                {
                    const auto v = Values(value, 2);
                    (right ? m_right_fill_ditch_on : m_left_fill_ditch_on) = 1;
                    (right ? m_right_fill_ditch_depth : m_left_fill_ditch_depth) = Num(v[0]);
                    (right ? m_right_fill_ditch_ground : m_left_fill_ditch_ground) = Int(v[1]);
                }
                else if (fill && is("GUARDV"))
                {
                    (right ? m_right_guard_rail_on : m_left_guard_rail_on) = 1;
                    (right ? m_right_guard_rail_height : m_left_guard_rail_height) = Num(value);
                }
                else if (fill && is("GUARDH"))
                    (right ? m_right_guard_rail_width : m_left_guard_rail_width) = Num(value);
                else if (!fill && is("ROCKSL"))
                    (right ? m_right_rock_slope : m_left_rock_slope) = Num(value);
                else if (!fill && is("RORDER"))
                    (right ? m_right_rock_order : m_left_rock_order) = Int(value);
                else if (!fill && is("DEPTH "))
                    m_cut_depth = Int(value);
                else if (!fill && is("BENCH1"))
                    m_bench_mode = Int(value);
                else if (!fill && is("BENCH2"))
                    m_bench_value2 = Num(value);
                else if (!fill && is("BENCH3"))
                    m_bench_value3 = Num(value);
                break;
            }
            case 6:
                if (is("HPIVOT"))
                    rd.Copy(subgrade->high_pivot, value);
                else if (is("LPIVOT"))
                    rd.Copy(subgrade->low_pivot, value);
                else if (is("MATERL"))
                    rd.Copy(subgrade->material, value);
                else if (is("HSTYPE"))
                    subgrade->high_type = Int(value);
                else if (is("LSTYPE"))
                    subgrade->low_type = Int(value);
                else if (is("SUBDIR"))
                    subgrade->direction = Int(value);
                else if (is("HSLOPE"))
                    subgrade->high_slope = Num(value);
                else if (is("HSLOP2"))
                    subgrade->high_slope2 = Num(value);
                else if (is("HSLOP3"))
                    subgrade->high_slope3 = Num(value);
                else if (is("LSLOPE"))
                    subgrade->low_slope = Num(value);
                else if (is("LSLOP2"))
                    subgrade->low_slope2 = Num(value);
                else if (is("LSLOP3"))
                    subgrade->low_slope3 = Num(value);
                else if (is("WRAPHT"))
                    subgrade->wrap_height = Num(value);
                else if (is("OFFSET"))
                {
                    const auto v = Values(value, 2);
                    rd.Copy(subgrade->offset_name, v[0]);
                    subgrade->offset_value = Num(v[1]);
                }
                else if (is("MOVESL"))
                {
                    const auto v = Values(value, 3);
                    rd.Copy(subgrade->move_name, v[0]);
                    if (TrimBlanks(v[1]).rfind("MATCH", 0) == 0)
                    {
                        subgrade->move_kind = 1;
                        subgrade->move_value = 0.0;
                    }
                    else
                    {
                        subgrade->move_kind = 2;
                        subgrade->move_value = Num(v[1]);
                    }
                    const std::string dir = TrimBlanks(v[2]);
                    subgrade->move_direction = dir.rfind("UP", 0) == 0     ? 1
                                               : dir.rfind("WRAP", 0) == 0 ? 2
                                                                           : 0;
                }
                break;
            case 7:
            case 8:
            case 9:
                if (is("OFFSET") && section == 7)
                {
                    const auto v = Values(value, 2);
                    surfaceHead->offset1 = Num(v[0]);
                    surfaceHead->offset2 = Num(v[1]);
                }
                else if (is("DEPTH ") && section == 8)
                    (leftNext ? m_left_berm_depth : m_right_berm_depth) = Num(value);
                else if (is("MOVESL"))
                {
                    const auto v = Values(value, 3);
                    TemplateStep* step = NewTemplateStep();
                    if (!step)
                        return 9;
                    ReadStep(step, v);
                    const bool keep =
                        section == 7 ? !(step->width == 0.0 && step->slope_kind != 2) : step->width != 0.0;
                    if (!keep)
                    {
                        delete step;
                        break;
                    }
                    if (!v[2].empty())
                        SetHeapString(&step->text, v[2].c_str(), false);
                    Append(section == 7 ? surfaceHead : chain, step);
                }
                else if (is("INSERT") && section == 7)
                {
                    TemplateStep* step = nullptr;
                    if (value.find("CURB") != std::string::npos)
                    {
                        const std::string name = value.size() > 5 ? value.substr(5) : std::string();
                        for (Curb* c = m_curbs; c; c = c->next)
                            if (name == c->name)
                            {
                                step = NewTemplateStep();
                                if (!step)
                                    return 9;
                                step->curb = c;
                                break;
                            }
                    }
                    if (!step)
                    {
                        if (value.find("MEDIAN") != std::string::npos)
                        {
                            const std::string name = value.size() > 7 ? value.substr(7) : std::string();
                            currentMedian = nullptr;
                            for (Median* m = m_medians; m; m = m->next)
                                if (name == m->name)
                                {
                                    currentMedian = m;
                                    break;
                                }
                        }
                        if (currentMedian)
                        {
                            step = NewTemplateStep();
                            if (!step)
                                return 9;
                            step->median = currentMedian;
                        }
                    }
                    if (step)
                        Append(surfaceHead, step);
                }
                break;
            default:
                break;
            }
        }
        if (curb && curb->taper == 0.0)
            curb->taper = 0.011;
        if (section == 8 || section == 9)
        {
            TemplateStep** side = section == 8
                                      ? (leftNext ? &m_left_berm_elements : &m_right_berm_elements)
                                      : (leftNext ? &m_left_ditch_elements : &m_right_ditch_elements);
            FreeTemplateSteps(this, side);
            *side = chain;
        }
    }
    if (m_cut_series == 1 && m_cut_repeat == 1)
    {
        RepeatSeries(m_left_cut_slopes, m_left_cut_heights);
        RepeatSeries(m_right_cut_slopes, m_right_cut_heights);
    }
    if (m_fill_series == 1 && m_fill_repeat == 1)
    {
        RepeatSeries(m_left_fill_slopes, m_left_fill_heights);
        RepeatSeries(m_right_fill_slopes, m_right_fill_heights);
    }
    return 0;
}
