#include "roads/design/RoadDesign.h"

#include "core/util/TextHelpers.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <string>

RoadDesign::RoadDesign()
{
    m_reference_code[33] = '0';
    ResetTemplateSettings();
    for (auto*& point : m_work_points)
        point = new (std::nothrow) AlignmentPoint{};
}

RoadDesign::~RoadDesign()
{
    FreeAll();
    FreeHeapString(&m_intersection_step_name);
    for (auto& block : m_point_pool_registry)
        delete block.first;
    m_point_pool_registry.clear();
    for (auto*& point : m_work_points)
    {
        delete point;
        point = nullptr;
    }
}

void RoadDesign::Clear(int freePoints, int keepElements)
{
    if (m_centerline)
    {
        if (!keepElements)
            m_centerline = FreeCenterlineElements(m_centerline);
    }
    else if (!freePoints)
    {
        return;
    }
    FreeStationEquations(&m_station_equations);
    FreeChordTable(&m_chord_table);
    if (freePoints)
    {
        if (m_other_centerline_points == m_centerline_points)
            m_other_centerline_points = nullptr;
        m_centerline_points = FreeAlignmentPoints(m_centerline_points);
    }
}

void RoadDesign::FreeAll()
{
    FreeStationEquations(&m_station_equations);
    FreeChordTable(&m_chord_table);
    m_centerline = FreeCenterlineElements(m_centerline);
    if (m_other_centerline_points != m_centerline_points)
        FreeAlignmentPoints(m_other_centerline_points);
    m_other_centerline_points = nullptr;
    m_centerline_points = FreeAlignmentPoints(m_centerline_points);
    m_profile = FreeProfilePoints(m_profile);
    m_superelevation = FreeSuperelevationCurves(m_superelevation);
    m_station_list = StationList::Free(m_station_list);
    m_position_trail = StationList::Free(m_position_trail);
    FreeStoredSections();
    m_transitions = FreeTemplateTransitions(this, m_transitions);
    for (AlignmentFileEntry** l : {&m_alignment_list, &m_left_edge_alignment, &m_right_edge_alignment})
        *l = FreeAlignmentEntries(*l);
    for (AlignmentFileEntry** l : {&m_profile_list, &m_left_edge_profile, &m_right_edge_profile})
        *l = FreeProfileEntries(*l);
    FreeGradeTable(this, m_grade_table);
    m_grade_table = nullptr;
    ResetTemplateSettings();
    FreeTemplateSeries(); // also lets go of a library entry taken from the series
    FreeTemplateLibrary(this, m_template_library);
    m_template_library = nullptr;
    FreeSavedSteps();
    FreeEditElements(nullptr);
    if (!m_free_all_keep)
        ClearSectionStationIndex(this, 0);
    FreeSectionList(this, m_cross_sections);
    m_cross_sections = nullptr;
    FreeSectionList(this, m_work_section);
    m_work_section = nullptr;
    m_alignment_sets = FreeAlignmentSets(m_alignment_sets);
    for (RoadListNode*& layer : m_layer_sections)
    {
        FreeSectionList(this, layer);
        layer = nullptr;
    }
    FreeAlignmentListSlots();
    FreeProfileListSlots();
    FreeListSlotNames();
    m_section_profile = FreeProfilePoints(m_section_profile);
    ResetCache(true, false, false);
}

void RoadDesign::Reset()
{
    FreeAll();
    m_start_station = 0.0;
    m_points_stationed = '0';
    m_station_limits_on = '0';
    m_station_limit_start = kRoadUnset;
    m_station_limit_end = kRoadUnset;
    m_last_element = nullptr;
    m_keep_last_element = 0;
    m_distance_along = 0.0;
    m_last_station = -kRoadUnset;
    m_station_window_low = -kRoadUnset;
    m_station_window_high = kRoadUnset;
    m_corner_pass_state = -1;
    m_edit_start[0] = m_edit_start[1] = m_edit_start[2] = 0.0;
    m_edit_start_point.ClearName();
    m_spiral_exit[0] = m_spiral_exit[1] = 0.0;
    m_equation_mode = 0;
    m_use_station_equations = 0;
    m_chord_definition = 0;
    SetStationInterval(100.0);
    std::strcpy(m_center_code, "CENTER");
}

void RoadDesign::FreeAllAndReset()
{
    m_free_all_keep = 1;
    Reset();
    m_free_all_keep = 0;
}

void RoadDesign::FreeCenterline()
{
    m_centerline = FreeCenterlineElements(m_centerline);
    if (m_other_centerline_points == m_centerline_points)
        m_other_centerline_points = nullptr;
    m_centerline_points = FreeAlignmentPoints(m_centerline_points);
}

void RoadDesign::FreeGeometry(int keepRest)
{
    m_section_profile = FreeProfilePoints(m_section_profile);
    m_position_trail = StationList::Free(m_position_trail);
    Clear(0, 0);
    if (m_other_centerline_points != m_centerline_points)
        FreeAlignmentPoints(m_other_centerline_points);
    m_other_centerline_points = nullptr;
    m_centerline_points = FreeAlignmentPoints(m_centerline_points);
    if (!keepRest)
        Reset();
}

void RoadDesign::SetIntersectionFromName(const String* fileName)
{
    m_intersection_side = 0;
    m_is_intersection = 0;
    if (!fileName || fileName->IsEmpty())
        return;
    String upper = GetFileBaseName(*fileName);
    upper.MakeUpper();
    const std::wstring name(upper.c_str());
    static const struct
    {
        const wchar_t* prefix;
        std::int32_t side;
    } kPrefixes[] = {{L"CDS_S-", 2},       {L"CDS_E-", 2},      {L"FRONT_L_INT-", 1},
                     {L"FRONT_R_INT-", 2}, {L"BACK_L_INT-", 1}, {L"BACK_R_INT-", 2}};
    for (const auto& p : kPrefixes)
    {
        if (name.compare(0, std::wcslen(p.prefix), p.prefix) == 0)
        {
            m_intersection_side = p.side;
            break;
        }
    }
    m_is_intersection = m_intersection_side != 0 ? 1 : 0;
}

void RoadDesign::ResetCache(bool candidates, bool preferredStation, bool window)
{
    if (candidates)
    {
        while (m_projection_candidates)
        {
            ProjectionCandidate* next = m_projection_candidates->next;
            delete m_projection_candidates;
            m_projection_candidates = next;
        }
        m_projection_candidates_tail = nullptr;
    }
    if (preferredStation)
        m_last_station = -kRoadUnset;
    if (window)
    {
        m_station_window_low = -kRoadUnset;
        m_station_window_high = kRoadUnset;
    }
}

void RoadDesign::AddProjectionCandidate(AlignmentPoint* element, double distanceAlong, double offset,
                                        double elementIndex, double side)
{
    auto* candidate =
        new (std::nothrow) ProjectionCandidate{element, distanceAlong, offset, elementIndex, side};
    if (!candidate)
    {
        ResetCache(true, true, true);
        return;
    }
    if (m_projection_candidates_tail)
        m_projection_candidates_tail->next = candidate;
    else
        m_projection_candidates = candidate;
    m_projection_candidates_tail = candidate;
}

CenterlineElement* RoadDesign::NewCenterlineElement(int* status)
{
    auto* element = new (std::nothrow) CenterlineElement{};
    if (!element && status)
        *status = 9;
    return element;
}

CenterlineElement* RoadDesign::FreeCenterlineElements(CenterlineElement* list)
{
    while (list)
    {
        CenterlineElement* next = list->next;
        delete list;
        list = next;
    }
    return nullptr;
}

ProfilePoint* RoadDesign::FreeProfilePoints(ProfilePoint* list)
{
    while (list)
    {
        ProfilePoint* next = list->next;
        delete list;
        list = next;
    }
    return nullptr;
}

ProfileEditPoint* FreeProfileEditPoints(ProfileEditPoint* list)
{
    while (list)
    {
        ProfileEditPoint* next = list->next;
        delete list;
        list = next;
    }
    return nullptr;
}

double Centerline::GetStartStation(const RoadDesign& design, double value)
{
    if (!design.m_centerline)
        return 0.0;
    const double x = design.m_centerline->station + value;
    return (x > -0.0001 && x < 0.0001) ? 0.0 : x;
}
