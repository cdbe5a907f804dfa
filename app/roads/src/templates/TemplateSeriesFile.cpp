// Template series files: a station and a template file per line, every template read in turn and
// kept with its settings; the template in force at a station made current, blended between two
// different templates.

#include "core/util/TextHelpers.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"
#include "roads/design/RoadDesignFile.h"
#include "templates/TemplateSnapshot.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace
{
String FromUtf8(const std::string& s)
{
    String out;
    out.AssignUTF8(s.c_str());
    return out;
}

int ChainLength(const TemplateStep* s)
{
    int n = 0;
    for (; s; s = s->next)
        ++n;
    return n;
}

const TemplateStep* FindStep(const TemplateStep* chain, const char* text)
{
    for (; chain; chain = chain->next)
        if (chain->text && std::strcmp(chain->text, text) == 0)
            return chain;
    return nullptr;
}

bool SameStation(double a, double b)
{
    return a == b;
}
} // namespace

TemplateLibraryEntry* RoadDesign::LoadTemplateSeries(int* status, const String& path)
{
    *status = 4;
    RoadTextFile file(path);
    if (!file.IsOpen())
        return nullptr;
    *status = 0;
    const std::string seriesPath = file.Path();
    const std::size_t slash = seriesPath.rfind('/');
    const String folder =
        FromUtf8(slash == std::string::npos ? std::string(".") : seriesPath.substr(0, slash));

    TemplateLibraryEntry* list = nullptr;
    char separator = 0;
    std::string line;
    RoadTextFile::Result r;
    auto fail = [&](int code)
    {
        *status = code;
        FreeTemplateLibrary(this, list);
        return nullptr;
    };
    while ((r = file.ReadLine(line, 1023)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("RoadDesign::LoadTemplateSeries", seriesPath, file.LineNumber(),
                             "line too long");
            continue;
        }
        if (!separator)
            separator = line.find('|') != std::string::npos ? '|' : ',';
        const std::size_t cut = line.find(separator);
        if (cut == std::string::npos || cut + 1 >= line.size())
            continue;
        char* end = nullptr;
        const std::string stationText = line.substr(0, cut);
        const double station = std::strtod(stationText.c_str(), &end);
        if (end == stationText.c_str() || !std::isfinite(station))
        {
            LogRoadFileError("RoadDesign::LoadTemplateSeries", seriesPath, file.LineNumber(), "bad station");
            continue;
        }
        const std::string named = line.substr(cut + 1);
        // Template files are taken relative to the series and only inside its folder.
        const String resolved = ResolveRoadPath(FromUtf8(named), folder, folder);
        if (resolved.IsEmpty())
        {
            LogRoadFileError("RoadDesign::LoadTemplateSeries", seriesPath, file.LineNumber(),
                             "named template not found inside the series' folder");
            return fail(3);
        }

        ResetTemplateSettings();
        const int read = LoadTemplate(resolved);
        if (read != 0)
            return fail(read);
        *status = read;
        ConvertSlopeTables();

        auto* e = new (std::nothrow) TemplateLibraryEntry{};
        auto* settings = new (std::nothrow) TemplateSnapshot{};
        if (!e || !settings || !SetHeapString(&e->path, named.c_str(), false))
        {
            delete settings;
            if (e)
                FreeTemplateLibrary(this, e);
            return fail(9);
        }
        e->station = station;
        e->settings = settings;
        TemplateLibraryEntry** link = &list;
        while (*link && (*link)->station < station)
            link = &(*link)->next;
        e->next = *link;
        *link = e;

        if (m_extend_intersections == '1')
            e->count =
                (ChainLength(m_left_surface) >= 2 ? 1 : 0) + (ChainLength(m_right_surface) >= 2 ? 1 : 0);
        SaveTemplateSettings(*this, *settings);
        int failure = 0;
        const TemplateStep* chains[6] = {m_left_surface,        m_right_surface,
                                         m_left_berm_elements,  m_right_berm_elements,
                                         m_left_ditch_elements, m_right_ditch_elements};
        for (int k = 0; k < 6; ++k)
            e->own_chains[k] = CopyTemplateSteps(this, chains[k], &failure);
        // The entry takes the template's lists over from the design.
        e->curbs = m_curbs;
        e->medians = m_medians;
        e->left_surface = m_left_surface;
        e->right_surface = m_right_surface;
        e->left_subgrades = m_left_subgrades;
        e->right_subgrades = m_right_subgrades;
        e->left_ditch = m_left_ditch_elements;
        e->right_ditch = m_right_ditch_elements;
        e->left_berm = m_left_berm_elements;
        e->right_berm = m_right_berm_elements;
        m_curbs = nullptr;
        m_medians = nullptr;
        m_left_surface = m_right_surface = nullptr;
        m_left_subgrades = m_right_subgrades = nullptr;
        m_left_ditch_elements = m_right_ditch_elements = nullptr;
        m_left_berm_elements = m_right_berm_elements = nullptr;
        if (failure)
            return fail(9);
    }
    return list;
}

void RoadDesign::ActivateTemplateEntry(TemplateLibraryEntry* e)
{
    if (!e)
        return;
    FreeTemplate();
    m_template_borrowed = 1;
    m_surface_steps_owned = 0;
    m_left_surface = e->own_chains[0];
    m_right_surface = e->own_chains[1];
    m_left_berm_elements = e->own_chains[2];
    m_right_berm_elements = e->own_chains[3];
    m_left_ditch_elements = e->own_chains[4];
    m_right_ditch_elements = e->own_chains[5];
    m_curbs = e->curbs;
    m_medians = e->medians;
    m_left_subgrades = e->left_subgrades;
    m_right_subgrades = e->right_subgrades;
    if (e->settings)
        RestoreTemplateSettings(*this, *e->settings, m_slope_lists_state != 3);
    CheckTemplateSymmetry(2);
}

void RoadDesign::SelectTemplateAtStation(double station)
{
    if (!m_template_series)
        return;
    if (m_extend_intersections == '1')
    {
        TemplateLibraryEntry* e = m_template_series;
        while (TemplateLibraryEntry* n = e->next)
        {
            if (std::fabs(n->station - station) <= 0.005)
            {
                if (e->count == 0)
                    e = n;
                break;
            }
            if (n->station > station + 0.005)
                break;
            e = n;
        }
        if (m_use_list_slots)
        {
            if (m_template_library != e)
            {
                RestoreLibrarySteps();
                m_template_library = e;
            }
            else
                RestoreLibrarySteps();
            FilterLibrarySteps();
        }
        ActivateTemplateEntry(e);
        return;
    }

    TemplateLibraryEntry* n = nullptr;
    TemplateLibraryEntry* c = m_template_series;
    for (; c && c->station < station; c = c->next)
        n = c;
    if (!n)
    {
        ActivateTemplateEntry(c);
        return;
    }
    if (!c)
    {
        ActivateTemplateEntry(n);
        return;
    }
    if ((n->path && c->path && std::strcmp(n->path, c->path) == 0) || SameStation(n->station, c->station))
    {
        ActivateTemplateEntry(n);
        return;
    }

    const double run = c->station - n->station;
    const double wN = (c->station - station) / run;
    const double wC = (station - n->station) / run;
    TemplateLibraryEntry* nearer = wN > wC ? n : c;
    ActivateTemplateEntry(nearer);
    // The blend is written into the nearer entry's own template chains; the values blended from
    // are read from the entries' copies, which nothing writes.
    m_left_surface = nearer->left_surface;
    m_right_surface = nearer->right_surface;
    m_left_ditch_elements = nearer->left_ditch;
    m_right_ditch_elements = nearer->right_ditch;
    m_left_berm_elements = nearer->left_berm;
    m_right_berm_elements = nearer->right_berm;

    if (m_slope_lists_state != 3 && n->settings && c->settings)
    {
#define ZYVANT_BLEND(name)                                                                                   \
    for (int i = 0; i < 5; ++i)                                                                              \
        if (n->settings->name[i] != -kRoadUnset && c->settings->name[i] != -kRoadUnset)                      \
            name[i] = wN * n->settings->name[i] + wC * c->settings->name[i];
        ZYVANT_TEMPLATE_SLOPE_TABLES(ZYVANT_BLEND)
#undef ZYVANT_BLEND
    }
    TemplateStep* design[6] = {m_left_surface,        m_right_surface,       m_left_berm_elements,
                               m_right_berm_elements, m_left_ditch_elements, m_right_ditch_elements};
    for (int k = 0; k < 6; ++k)
        for (TemplateStep* s = design[k]; s; s = s->next)
        {
            if (!s->text || !*s->text)
                continue;
            const TemplateStep* a = FindStep(n->own_chains[k], s->text);
            const TemplateStep* b = FindStep(c->own_chains[k], s->text);
            if (!a || !b)
                continue;
            s->width = wN * a->width + wC * b->width;
            s->slope = wN * a->slope + wC * b->slope;
        }
    CheckTemplateSymmetry(2);
}
