#pragma once

// Records of a road template: curbs, medians with their grades, the steps of the surface, ditch
// and berm chains, and subgrade layers. Texts are fixed-size, NUL-terminated; longer texts from
// a file are cut to the field and the cut is logged.

#include <cstdint>

struct Curb
{
    double top = 0.0;
    double taper = 0.0;
    double height1 = 0.0;
    double height2 = 0.0;
    double drop = 0.0;
    double base = 0.0;
    double width = 0.0;
    char material[80] = {};
    char name[36] = {};
    std::int32_t left = 1;
    std::int32_t type = 1;
    std::int32_t unit = 1;
    std::int32_t rounded = 0;
    std::int32_t integral = 1;
    std::int32_t reserved = 1;
    std::int32_t slope_kind = 1; // 1 flat, 2 match, 3 given
    double slope = 0.0;
    Curb* next = nullptr;
};

struct MedianGrade
{
    double width = 0.0;
    double value = 0.0;
    double saved_width = 0.0;
    double saved_value = 0.0;
    std::int32_t kind = 0;
    std::int32_t end_flag = 0;
    MedianGrade* next = nullptr;
    MedianGrade* previous = nullptr;
};

struct Median
{
    char name[116] = {};
    MedianGrade* grades = nullptr;
    std::int32_t side = 0;
    Median* next = nullptr;
};

struct TemplateStep
{
    double offset1 = 0.0;
    double offset2 = 0.0;
    Curb* curb = nullptr;
    Median* median = nullptr;
    std::int32_t pivot_state = 0;
    char* text = nullptr;
    double width = 0.0;
    double slope = 0.0;
    double saved_width = 0.0;
    double saved_slope = 0.0;
    std::int32_t slope_kind = 0; // 0 percent, 1 ratio, 2 rise over the width
    TemplateStep* next = nullptr;
};

struct Subgrade
{
    char offset_name[33] = {};
    char move_name[33] = {};
    char material[160] = {};
    char low_pivot[33] = {};
    char high_pivot[33] = {};
    std::int32_t reserved1 = 0;
    std::int32_t low_type = 0;
    std::int32_t high_type = 0;
    double wrap_height = 0.0;
    double reserved2 = 0.0;
    double low_slope = 0.0;
    double high_slope = 0.0;
    double low_slope3 = 0.0;
    double high_slope3 = 0.0;
    double low_slope2 = 0.0;
    double high_slope2 = 0.0;
    std::int32_t move_kind = 1; // 1 match, 2 given
    std::int32_t reserved3 = 0;
    double move_value = 0.0;
    double offset_value = 0.0;
    std::int32_t move_direction = 0; // 1 up, 2 wrap
    std::int32_t direction = 1;
    Subgrade* next = nullptr;
};

// A change of the template over a station range: side slopes, ditches, berms, medians and the
// cut and fill slope series (slopes as gradients after reading).
struct TemplateTransition
{
    std::int32_t series = 1;
    double sta1 = 0.0;
    double sta2 = 0.0;
    double sta3 = 0.0;
    double sta4 = 0.0;
    double cut_left_slopes[5] = {};
    double cut_left_heights[5] = {};
    double cut_right_slopes[5] = {};
    double cut_right_heights[5] = {};
    double fill_left_slopes[5] = {};
    double fill_left_heights[5] = {};
    double fill_right_slopes[5] = {};
    double fill_right_heights[5] = {};
    std::int32_t is_link = 0;
    std::int32_t side = 0;
    TemplateStep* left_side_steps = nullptr;
    TemplateStep* right_side_steps = nullptr;
    TemplateStep* left_ditch_steps = nullptr;
    TemplateStep* right_ditch_steps = nullptr;
    TemplateStep* left_berm_steps = nullptr;
    TemplateStep* right_berm_steps = nullptr;
    Median* medians = nullptr;
    TemplateTransition* next = nullptr;
};

// The grade and width of a named surface step at one station.
struct GradeTableStation
{
    double station = 0.0;
    double grade = 0.0; // percent
    double width = 0.0;
    GradeTableStation* next = nullptr;
};

// The stations of one named step on one side (0 left, other values right).
struct GradeTableEntry
{
    char* name = nullptr;
    std::int32_t side = 0;
    std::int32_t reserved = 0;
    GradeTableStation* stations = nullptr;
    GradeTableEntry* next = nullptr;
};

class RoadDesign;

GradeTableStation* NewGradeTableStation();
GradeTableEntry* NewGradeTableEntry();
void FreeGradeTableStations(RoadDesign* design, GradeTableStation* list);
void FreeGradeTable(RoadDesign* design, GradeTableEntry* list);
// A copy of a chain (texts duplicated, curbs and medians shared), or none; failure set to 1 when
// memory ran out.
TemplateStep* CopyTemplateSteps(RoadDesign* design, const TemplateStep* chain, int* failure);

TemplateTransition* FreeTemplateTransitions(RoadDesign* design, TemplateTransition* list);

Curb* NewCurb();
void FreeCurbs(RoadDesign* design, Curb** list);
Subgrade* NewSubgrade();
void FreeSubgrades(RoadDesign* design, Subgrade** list);
TemplateStep* NewTemplateStep();
void FreeTemplateSteps(RoadDesign* design, TemplateStep** chain);
void FreeMedians(RoadDesign* design, Median** list);

// A template snapshot kept for a station range (template series and library): its own copies of
// the ten template lists, six further step chains, a text buffer.
struct TemplateSnapshot;

struct TemplateLibraryEntry
{
    double station = 0.0;
    TemplateSnapshot* settings = nullptr; // the entry's template settings, owned
    std::int32_t count = 0;               // surface chains of two steps or more
    char* path = nullptr;                 // the template file, owned
    Curb* curbs = nullptr;
    Median* medians = nullptr;
    TemplateStep* right_surface = nullptr;
    TemplateStep* left_surface = nullptr;
    Subgrade* right_subgrades = nullptr;
    Subgrade* left_subgrades = nullptr;
    TemplateStep* left_ditch = nullptr;
    TemplateStep* right_ditch = nullptr;
    TemplateStep* left_berm = nullptr;
    TemplateStep* right_berm = nullptr;
    // The entry's own chains: left and right surface, left and right berm, left and right ditch.
    TemplateStep* own_chains[6] = {};
    char* text = nullptr;
    TemplateLibraryEntry* next = nullptr;
};

// Frees every entry of a template library or series with its snapshot, chains and text.
void FreeTemplateLibrary(RoadDesign* design, TemplateLibraryEntry* first);

// A node owning two buffers: a text and a second block.
struct TextPairNode
{
    char* text = nullptr;
    char* block = nullptr;
    TextPairNode* next = nullptr;
};
void FreeTextPairList(TextPairNode* list);
