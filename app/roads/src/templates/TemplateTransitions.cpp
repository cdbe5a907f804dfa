// Template transitions: "**TRANS" blocks of a template companion file, each a station range over
// which the side slopes, ditches, berms, medians and slope series take other values.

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
std::vector<std::string> SplitFields(std::string line)
{
    // An empty field reads as a blank.
    for (std::size_t at; (at = line.find(",,")) != std::string::npos;)
        line.replace(at, 2, ", ,");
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

double Num(const std::string& v)
{
    const double d = std::strtod(v.c_str(), nullptr);
    return std::isfinite(d) ? d : 0.0;
}

void AppendStep(TemplateStep** chain, TemplateStep* step)
{
    while (*chain)
        chain = &(*chain)->next;
    *chain = step;
}

void ToGradients(double* slopes, int ratio)
{
    for (int i = 0; i < 5; ++i)
    {
        if (slopes[i] == -kRoadUnset)
            continue;
        double v = slopes[i];
        if (std::fabs(v) <= 0.000001)
            v = 0.000001;
        slopes[i] = ratio == 1 ? 1.0 / v : v * 0.01;
    }
}
} // namespace

TemplateTransition* FreeTemplateTransitions(RoadDesign* design, TemplateTransition* list)
{
    while (list)
    {
        TemplateTransition* next = list->next;
        for (TemplateStep** c : {&list->left_side_steps, &list->right_side_steps, &list->left_ditch_steps,
                                 &list->right_ditch_steps, &list->left_berm_steps, &list->right_berm_steps})
            FreeTemplateSteps(design, c);
        FreeMedians(design, &list->medians);
        delete list;
        list = next;
    }
    return nullptr;
}

int RoadDesign::LoadTransitions(const String& path)
{
    if (path.IsEmpty())
        return 1;
    m_transitions = FreeTemplateTransitions(this, m_transitions);
    RoadTextFile file(path);
    if (!file.IsOpen())
        return 5;
    std::vector<std::string> lines;
    {
        std::string line;
        RoadTextFile::Result r;
        while ((r = file.ReadLine(line, 1 << 20)) != RoadTextFile::kEnd)
            lines.push_back(r == RoadTextFile::kTooLong ? std::string() : line);
    }
    TemplateTransition** tail = &m_transitions;
    std::size_t i = 1; // the first line is passed over
    while (i < lines.size())
    {
        if (lines[i].find("**TRANS") == std::string::npos)
        {
            ++i;
            continue;
        }
        ++i;
        auto* t = new (std::nothrow) TemplateTransition{};
        if (!t)
            return 9;
        for (double* s :
             {t->cut_left_slopes, t->cut_left_heights, t->cut_right_slopes, t->cut_right_heights,
              t->fill_left_slopes, t->fill_left_heights, t->fill_right_slopes, t->fill_right_heights})
            for (int k = 0; k < 5; ++k)
                s[k] = -kRoadUnset;
        *tail = t;
        tail = &t->next;
        Median* median = nullptr;
        for (; i < lines.size() && (lines[i].empty() || lines[i][0] != '*'); ++i)
        {
            const std::string& line = lines[i];
            if (median && !line.empty() && line[0] == 'M')
            {
                if (line.rfind("MNAME ,", 0) == 0)
                {
                    std::string name = line.substr(7);
                    if (name.size() > sizeof(median->name) - 1)
                    {
                        LogRoadFileError("RoadDesign::LoadTransitions", file.Path(), static_cast<int>(i + 1),
                                         "median name longer than its field, cut");
                        name.resize(sizeof(median->name) - 1);
                    }
                    std::memcpy(median->name, name.c_str(), name.size() + 1);
                }
                else if (line.rfind("MSIDE ,", 0) == 0)
                    median->side = static_cast<std::int32_t>(std::strtol(line.c_str() + 7, nullptr, 10));
                else if (line.rfind("MGRADE,", 0) == 0)
                {
                    const auto f = SplitFields(line);
                    auto* g = new (std::nothrow) MedianGrade{};
                    if (!g)
                        return 9;
                    g->width = f.size() > 1 ? Num(f[1]) : 0.0;
                    g->value = f.size() > 2 ? Num(f[2]) : 0.0;
                    MedianGrade** link = &median->grades;
                    while (*link)
                        link = &(*link)->next;
                    *link = g;
                }
                continue;
            }
            median = nullptr;
            const auto f = SplitFields(line);
            const std::string& key = f[0];
            if (key == "SERIES" && f.size() > 1)
                t->series = static_cast<std::int32_t>(std::strtol(f[1].c_str(), nullptr, 10));
            else if (key == "STA1" && f.size() > 1)
                t->sta1 = Num(f[1]);
            else if (key == "STA2" && f.size() > 1)
                t->sta2 = Num(f[1]);
            else if (key == "STA3" && f.size() > 1)
                t->sta3 = Num(f[1]);
            else if (key == "STA4" && f.size() > 1)
                t->sta4 = Num(f[1]);
            else if (key == "IS_LINK" && f.size() > 1)
                t->is_link = static_cast<std::int32_t>(std::strtol(f[1].c_str(), nullptr, 10));
            else if (key == "SIDE" && f.size() > 1)
                t->side = static_cast<std::int32_t>(std::strtol(f[1].c_str(), nullptr, 10));
            else if (key == "CUTL" || key == "CUTR" || key == "FILLL" || key == "FILLR")
            {
                double* slopes = key == "CUTL"    ? t->cut_left_slopes
                                 : key == "CUTR"  ? t->cut_right_slopes
                                 : key == "FILLL" ? t->fill_left_slopes
                                                  : t->fill_right_slopes;
                double* heights = key == "CUTL"    ? t->cut_left_heights
                                  : key == "CUTR"  ? t->cut_right_heights
                                  : key == "FILLL" ? t->fill_left_heights
                                                   : t->fill_right_heights;
                for (std::size_t k = 0; k < 5; ++k)
                {
                    if (1 + 2 * k < f.size())
                        slopes[k] = Num(f[1 + 2 * k]);
                    if (2 + 2 * k < f.size())
                        heights[k] = Num(f[2 + 2 * k]);
                }
            }
            else if (key == "LSIDE" || key == "RSIDE" || key == "LDITCH" || key == "RDITCH" ||
                     key == "LBERM" || key == "RBERM")
            {
                TemplateStep* step = NewTemplateStep();
                if (!step)
                    return 9;
                if (f.size() > 1 && !f[1].empty() && f[1] != " ")
                    SetHeapString(&step->text, f[1].c_str(), false);
                step->width = f.size() > 2 ? Num(f[2]) : 0.0;
                std::string rest;
                for (std::size_t k = 3; k < f.size(); ++k)
                    rest += (k > 3 ? "," : "") + f[k];
                step->slope = Num(rest);
                step->slope_kind = rest.find('%') != std::string::npos   ? 0
                                   : rest.find(':') != std::string::npos ? 1
                                                                         : 2;
                TemplateStep** chain = key == "LSIDE"    ? &t->left_side_steps
                                       : key == "RSIDE"  ? &t->right_side_steps
                                       : key == "LDITCH" ? &t->left_ditch_steps
                                       : key == "RDITCH" ? &t->right_ditch_steps
                                       : key == "LBERM"  ? &t->left_berm_steps
                                                         : &t->right_berm_steps;
                AppendStep(chain, step);
            }
            else if (key == "MEDIAN")
            {
                median = new (std::nothrow) Median{};
                if (!median)
                    return 9;
                median->next = t->medians;
                t->medians = median;
            }
        }
        ToGradients(t->fill_left_slopes, m_fill_ratio);
        ToGradients(t->fill_right_slopes, m_fill_ratio);
        ToGradients(t->cut_left_slopes, m_cut_ratio);
        ToGradients(t->cut_right_slopes, m_cut_ratio);
    }
    for (TemplateTransition* t = m_transitions; t; t = t->next)
    {
        if (t->is_link != 1)
            continue;
        t->sta3 = t->sta4 = 0.0;
        if (t->next && (t->next->side == t->side || t->side == 0 || t->next->side == 0))
            t->sta3 = t->sta4 = t->next->sta1;
    }
    return 0;
}
