#pragma once

// The template settings a template file fills, kept per entry of a template series so that the
// entry's template can be made current again.

#include "roads/design/RoadDesign.h"

#include <cstring>
#include <type_traits>

#define ZYVANT_TEMPLATE_SETTINGS(X)                                                                          \
    X(m_left_retaining_wall)                                                                                 \
    X(m_right_retaining_wall)                                                                                \
    X(m_left_row_offset) X(m_right_row_offset) X(m_super_max_difference) X(m_super_low_adjust)               \
        X(m_super_edge_spec) X(m_super_high_point) X(m_super_low_point) X(m_super_high_point2)               \
            X(m_super_low_point2) X(m_fill_ratio) X(m_fill_smooth) X(m_fill_series) X(m_fill_pivot)          \
                X(m_fill_tie_extension) X(m_fill_extension_desc) X(m_fill_repeat) X(m_left_fill_ditch_on)    \
                    X(m_right_fill_ditch_on) X(m_left_fill_ditch_depth) X(m_right_fill_ditch_depth)          \
                        X(m_left_fill_ditch_ground) X(m_right_fill_ditch_ground) X(m_left_guard_rail_on)     \
                            X(m_right_guard_rail_on) X(m_left_guard_rail_height)                             \
                                X(m_right_guard_rail_height) X(m_left_guard_rail_width)                      \
                                    X(m_right_guard_rail_width) X(m_left_rock_slope) X(m_right_rock_slope)   \
                                        X(m_left_rock_order) X(m_right_rock_order) X(m_cut_ratio)            \
                                            X(m_cut_smooth) X(m_cut_series) X(m_cut_depth) X(m_bench_mode)   \
                                                X(m_bench_value2) X(m_bench_value3) X(m_cut_pivot)           \
                                                    X(m_cut_tie_extension) X(m_cut_extension_desc)           \
                                                        X(m_cut_repeat) X(m_left_berm_on) X(m_right_berm_on) \
                                                            X(m_left_berm_depth) X(m_right_berm_depth)

#define ZYVANT_TEMPLATE_SLOPE_TABLES(X)                                                                      \
    X(m_left_cut_slopes)                                                                                     \
    X(m_left_cut_heights)                                                                                    \
    X(m_right_cut_slopes) X(m_right_cut_heights) X(m_left_fill_slopes) X(m_left_fill_heights)                \
        X(m_right_fill_slopes) X(m_right_fill_heights)

struct TemplateSnapshot
{
#define ZYVANT_DECLARE(name) std::remove_reference_t<decltype(std::declval<RoadDesign&>().name)> name;
    ZYVANT_TEMPLATE_SETTINGS(ZYVANT_DECLARE)
    ZYVANT_TEMPLATE_SLOPE_TABLES(ZYVANT_DECLARE)
#undef ZYVANT_DECLARE
};

template <class T> void CopySetting(T& to, const T& from)
{
    if constexpr (std::is_array_v<T>)
        std::memcpy(&to, &from, sizeof(T));
    else
        to = from;
}

inline void SaveTemplateSettings(const RoadDesign& design, TemplateSnapshot& settings)
{
#define ZYVANT_SAVE(name) CopySetting(settings.name, design.name);
    ZYVANT_TEMPLATE_SETTINGS(ZYVANT_SAVE)
    ZYVANT_TEMPLATE_SLOPE_TABLES(ZYVANT_SAVE)
#undef ZYVANT_SAVE
}

inline void RestoreTemplateSettings(RoadDesign& design, const TemplateSnapshot& settings, bool slopeTables)
{
#define ZYVANT_RESTORE(name) CopySetting(design.name, settings.name);
    ZYVANT_TEMPLATE_SETTINGS(ZYVANT_RESTORE)
    if (slopeTables)
    {
        ZYVANT_TEMPLATE_SLOPE_TABLES(ZYVANT_RESTORE)
    }
#undef ZYVANT_RESTORE
}
