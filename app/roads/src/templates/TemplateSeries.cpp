// Ownership of template lists: the design's current template, the template series and library
// snapshots, the saved steps of a filtered library chain, the numbered alignment and profile
// lists, and the template values that applying transitions changes for a while.

#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"
#include "templates/TemplateSnapshot.h"

#include <basekit/DebugLog.h>
#include <cstring>
#include <new>

namespace
{
constexpr int kSavedSteps = 128;

void FreeLibraryEntry(RoadDesign* design, TemplateLibraryEntry* e)
{
    FreeCurbs(design, &e->curbs);
    FreeMedians(design, &e->medians);
    for (TemplateStep** chain : {&e->right_surface, &e->left_surface, &e->left_ditch, &e->right_ditch,
                                 &e->left_berm, &e->right_berm})
        FreeTemplateSteps(design, chain);
    FreeSubgrades(design, &e->right_subgrades);
    FreeSubgrades(design, &e->left_subgrades);
    for (TemplateStep*& chain : e->own_chains)
        FreeTemplateSteps(design, &chain);
    delete[] e->text;
    FreeHeapString(&e->path);
    delete e->settings;
    delete e;
}

// Moves a chain into the saved array (1), or leaves it whole when it does not fit (0).
int SaveChain(TemplateStep** chain, TemplateStep** saved)
{
    int count = 0;
    for (const TemplateStep* s = *chain; s; s = s->next)
        ++count;
    if (count > kSavedSteps)
        return 0;
    int i = 0;
    for (TemplateStep* s = *chain; s; s = s->next)
        saved[i++] = s;
    for (; i < kSavedSteps; ++i)
        saved[i] = nullptr;
    *chain = nullptr;
    return 1;
}

void RestoreChain(TemplateStep** chain, TemplateStep** saved)
{
    // An empty array means the chain was never taken apart (or was empty): leave it as it is.
    if (!saved || !saved[0])
        return;
    TemplateStep** link = chain;
    for (int i = 0; i < kSavedSteps && saved[i]; ++i)
    {
        saved[i]->next = nullptr;
        *link = saved[i];
        link = &saved[i]->next;
        saved[i] = nullptr;
    }
}

AlignmentFileEntry** AllocateSlots(int count)
{
    return count < 1 ? nullptr : new (std::nothrow) AlignmentFileEntry*[count]();
}

void FreeSlots(AlignmentFileEntry**& table, int count)
{
    if (!table)
        return;
    for (int i = 0; i < count; ++i)
        table[i] = FreeAlignmentEntries(table[i]);
    delete[] table;
    table = nullptr;
}
} // namespace

void FreeTemplateLibrary(RoadDesign* design, TemplateLibraryEntry* first)
{
    while (first)
    {
        TemplateLibraryEntry* next = first->next;
        FreeLibraryEntry(design, first);
        first = next;
    }
}

void RoadDesign::FreeTemplate()
{
    if (m_template_borrowed)
    {
        // The lists belong to a series entry: let go of them, keeping only surfaces of our own.
        if (m_surface_steps_owned & 1)
            FreeTemplateSteps(this, &m_left_surface);
        if (m_surface_steps_owned & 2)
            FreeTemplateSteps(this, &m_right_surface);
        m_curbs = nullptr;
        m_medians = nullptr;
        m_left_surface = m_right_surface = nullptr;
        m_left_subgrades = m_right_subgrades = nullptr;
        m_left_ditch_elements = m_right_ditch_elements = nullptr;
        m_left_berm_elements = m_right_berm_elements = nullptr;
        m_surface_steps_owned = 0;
        m_template_borrowed = 0;
        return;
    }
    FreeCurbs(this, &m_curbs);
    FreeMedians(this, &m_medians);
    m_medians = nullptr;
    FreeTemplateSteps(this, &m_right_surface);
    FreeTemplateSteps(this, &m_left_surface);
    m_surface_steps_owned = 0;
    FreeSubgrades(this, &m_right_subgrades);
    FreeSubgrades(this, &m_left_subgrades);
    for (TemplateStep** chain :
         {&m_left_ditch_elements, &m_right_ditch_elements, &m_left_berm_elements, &m_right_berm_elements})
        FreeTemplateSteps(this, chain);
}

void RoadDesign::FreeTemplateSeries()
{
    // The current template may be one of the series' templates: let go of it first.
    FreeTemplate();
    for (const TemplateLibraryEntry* e = m_template_series; e; e = e->next)
        if (e == m_template_library)
        {
            // The library entry in use was one of the series: it goes with them.
            RestoreLibrarySteps();
            m_template_library = nullptr;
        }
    FreeTemplateLibrary(this, m_template_series);
    m_template_series = nullptr;
}

int RoadDesign::AlignmentNameStatus(const char* name) const
{
    if (!m_alignment_list_slots || !name || !*name)
        return 0;
    for (const AlignmentFileEntry* e = CurrentAlignmentSlot(); e; e = e->next)
        if (e->name && StrCmpNoCase(e->name, name) == 0)
            return 2;
    return 1;
}

void RoadDesign::FilterLibrarySteps()
{
    if (!m_template_library)
        return;
    if (!m_saved_steps_first || !m_saved_steps_second)
        if (!AllocateSavedSteps())
            return;
    struct
    {
        TemplateStep** chain;
        TemplateStep** saved;
    } chains[] = {{&m_template_library->own_chains[0], m_saved_steps_first},
                  {&m_template_library->own_chains[1], m_saved_steps_second}};
    for (auto& c : chains)
    {
        if (!SaveChain(c.chain, c.saved))
        {
            LogAndOutputDebugString(
                "RoadDesign::FilterLibrarySteps: a step chain of more than 128 steps is left unfiltered");
            continue;
        }
        TemplateStep** link = c.chain;
        for (int i = 0; i < kSavedSteps && c.saved[i]; ++i)
        {
            TemplateStep* s = c.saved[i];
            if (AlignmentNameStatus(s->text) == 1)
                continue;
            s->next = nullptr;
            *link = s;
            link = &s->next;
        }
    }
}

void RoadDesign::RestoreLibrarySteps()
{
    if (!m_template_library)
        return;
    RestoreChain(&m_template_library->own_chains[0], m_saved_steps_first);
    RestoreChain(&m_template_library->own_chains[1], m_saved_steps_second);
}

int RoadDesign::AllocateSavedSteps()
{
    FreeSavedSteps();
    m_saved_steps_first = new (std::nothrow) TemplateStep*[kSavedSteps]();
    m_saved_steps_second = new (std::nothrow) TemplateStep*[kSavedSteps]();
    if (m_saved_steps_first && m_saved_steps_second)
        return 1;
    FreeSavedSteps();
    return 0;
}

void RoadDesign::FreeSavedSteps()
{
    delete[] m_saved_steps_first;
    delete[] m_saved_steps_second;
    m_saved_steps_first = m_saved_steps_second = nullptr;
}

void RoadDesign::RestoreTemplateValues()
{
    for (TemplateStep* chain : {m_left_surface, m_right_surface, m_left_ditch_elements,
                                m_right_ditch_elements, m_left_berm_elements, m_right_berm_elements})
        for (TemplateStep* s = chain; s; s = s->next)
        {
            s->width = s->saved_width;
            s->slope = s->saved_slope;
        }
    for (Median* m = m_medians; m; m = m->next)
        for (MedianGrade* g = m->grades; g; g = g->next)
        {
            g->width = g->saved_width;
            g->value = g->saved_value;
        }
    double* series[8] = {m_left_cut_slopes,  m_left_cut_heights,  m_right_cut_slopes,  m_right_cut_heights,
                         m_left_fill_slopes, m_left_fill_heights, m_right_fill_slopes, m_right_fill_heights};
    const double* work = m_slope_work_arrays;
    for (double* t : series)
        for (int i = 1; i <= 5; ++i)
            t[i] = *work++;
}

void RoadDesign::UseDefaultSideSlopes()
{
    m_left_cut_slopes[0] = m_right_cut_slopes[0] = m_default_cut_ratio;
    m_left_fill_slopes[0] = m_right_fill_slopes[0] = m_default_fill_ratio;
    m_cut_ratio = m_fill_ratio = 1;
}

void RoadDesign::PrepareSlopeTables()
{
    ResetSlopeTables();
    if (m_section_mode != 0)
        UseDefaultSideSlopes();
    ConvertSlopeTables();
}

int RoadDesign::AllocateAlignmentListSlots(int count)
{
    FreeSlots(m_alignment_list_slots, m_list_slot_count);
    m_alignment_list_slots = AllocateSlots(count);
    if (m_alignment_list_slots)
        m_list_slot_count = count;
    return m_alignment_list_slots ? 1 : 0;
}

int RoadDesign::AllocateProfileListSlots(int count)
{
    FreeSlots(m_profile_list_slots, m_list_slot_count);
    m_profile_list_slots = AllocateSlots(count);
    if (m_profile_list_slots)
        m_list_slot_count = count;
    return m_profile_list_slots ? 1 : 0;
}

int RoadDesign::AllocateListSlotNames(int count)
{
    if (count < 1)
        return 0;
    FreeListSlotNames();
    m_list_slot_names = new (std::nothrow) char*[count]();
    if (!m_list_slot_names)
        return 0;
    m_list_slot_flags = new (std::nothrow) std::int32_t[count]();
    if (!m_list_slot_flags)
    {
        delete[] m_list_slot_names;
        m_list_slot_names = nullptr;
        return 0;
    }
    m_list_slot_count = count;
    return 1;
}

void RoadDesign::SetListSlotName(int index, const char* name)
{
    if (!m_list_slot_names || index < 0 || index >= m_list_slot_count || !name || !*name ||
        m_list_slot_names[index])
        return;
    char* copy = new (std::nothrow) char[std::strlen(name) + 1];
    if (!copy)
        return;
    std::strcpy(copy, name);
    m_list_slot_names[index] = copy;
}

AlignmentFileEntry* RoadDesign::CurrentAlignmentSlot() const
{
    if (!m_alignment_list_slots || m_current_list_slot < 0 || m_current_list_slot >= m_list_slot_count)
        return nullptr;
    return m_alignment_list_slots[m_current_list_slot];
}

AlignmentFileEntry* RoadDesign::CurrentProfileSlot() const
{
    if (!m_profile_list_slots || m_current_list_slot < 0 || m_current_list_slot >= m_list_slot_count)
        return nullptr;
    return m_profile_list_slots[m_current_list_slot];
}

void RoadDesign::FreeAlignmentListSlots()
{
    FreeSlots(m_alignment_list_slots, m_list_slot_count);
}

void RoadDesign::FreeProfileListSlots()
{
    FreeSlots(m_profile_list_slots, m_list_slot_count);
}

void RoadDesign::FreeListSlotNames()
{
    if (m_list_slot_names)
        for (int i = 0; i < m_list_slot_count; ++i)
            delete[] m_list_slot_names[i];
    delete[] m_list_slot_names;
    delete[] m_list_slot_flags;
    m_list_slot_names = nullptr;
    m_list_slot_flags = nullptr;
}

RoadDesign* RoadDesign::SetEquationSwitches(std::uint8_t sections, std::uint8_t profile)
{
    m_sections_use_equations = sections;
    m_profile_uses_equations = profile;
    return this;
}

namespace
{
double PlainStepGradient(const TemplateStep* s)
{
    if (s->slope_kind == 2)
        return s->width == 0.0 ? 0.0 : s->slope / s->width;
    if (s->slope_kind == 1)
        return s->slope == 0.0 ? 0.0 : 1.0 / s->slope;
    return s->slope * 0.01;
}
} // namespace

double RoadDesign::GetStepCrossSlope(const TemplateStep* step, const TemplateStep* first, int hold,
                                     int applySuper, int raisedSide, const TemplateStep* held,
                                     const TemplateStep* released, double station) const
{
    if (!step)
        return 0.0;
    bool isHeld = hold != 0;
    if (step == released && hold == -1)
        isHeld = false;
    if (step == held)
        isHeld = true;
    const bool super = applySuper == 1 && !isHeld;
    if (step->curb)
    {
        const Curb* curb = step->curb;
        if (curb->slope_kind == 1)
            return 0.0;
        double slope = 0.0;
        if (curb->slope_kind == 3)
            slope = curb->slope * 0.01;
        else if (curb->slope_kind == 2)
        {
            const TemplateStep* neighbour = nullptr;
            if (curb->left == 1)
            {
                for (const TemplateStep* s = first; s && s->next; s = s->next)
                    if (s->next == step)
                        neighbour = s;
            }
            else
                neighbour = step->next;
            if (neighbour && !neighbour->curb && neighbour->slope != 0.0)
            {
                slope = PlainStepGradient(neighbour);
                if (neighbour == step->next)
                    slope = -slope;
            }
        }
        return super ? GetSuperelevationSlope(station, slope, raisedSide) : slope;
    }
    if (step->median)
        return super ? GetSuperelevationSlope(station, 0.0, raisedSide) : 0.0;
    const double slope = step->slope_kind == 2 ? 0.0 : PlainStepGradient(step);
    return super ? GetSuperelevationSlope(station, slope, raisedSide) : slope;
}

void RoadDesign::SaveSlopeTables(TemplateLibraryEntry* entry) const
{
    if (!entry)
        return;
    if (!entry->settings)
        entry->settings = new (std::nothrow) TemplateSnapshot{};
    if (!entry->settings)
        return;
#define ZYVANT_SAVE_TABLE(name) CopySetting(entry->settings->name, name);
    ZYVANT_TEMPLATE_SLOPE_TABLES(ZYVANT_SAVE_TABLE)
#undef ZYVANT_SAVE_TABLE
}

void RoadDesign::RestoreSlopeTables(const TemplateLibraryEntry* entry)
{
    if (!entry || !entry->settings)
        return;
#define ZYVANT_RESTORE_TABLE(name) CopySetting(name, entry->settings->name);
    ZYVANT_TEMPLATE_SLOPE_TABLES(ZYVANT_RESTORE_TABLE)
#undef ZYVANT_RESTORE_TABLE
}

void FreeTextPairList(TextPairNode* list)
{
    while (list)
    {
        TextPairNode* next = list->next;
        delete[] list->text;
        delete[] list->block;
        delete list;
        list = next;
    }
}
