#pragma once

// The plain list records of the road design engine. Each record is allocated singly and linked
// through its next link; the list's owner frees it with the matching free operation.
//
// Plane coordinates: easting first, northing second. Directions are radians from east toward
// north, counter-clockwise. A bulge is tan(Δ/4) of an arc's signed central angle, positive when
// the arc turns counter-clockwise (to the left).

#include "core/entry/PointRecords.h"

#include <cstdint>

// Unset station, distance, value or width; its negative marks an unset elevation and "no result".
constexpr double kRoadUnset = 98765432.1;

// One vertex of a polyline: computed centerline points, edge alignments and section chains.
struct AlignmentPoint
{
    double east = 0.0;
    double north = 0.0;
    double third = 0.0; // station in computed centerline lists, elevation elsewhere
    double bulge = 0.0; // shape of the segment from this vertex to the next
    std::int32_t kind = 1;
    AlignmentPoint* next = nullptr;
};

// One element of a centerline as read from its centerline file.
struct CenterlineElement
{
    double east = 0.0;
    double north = 0.0;
    double station = 0.0;
    double curve_angle = 0.0;
    double radius = 0.0;
    double center_east = 0.0;
    double center_north = 0.0;
    double start_azimuth = 0.0;
    PointId name;
    PointId center_name;
    // 0 ordinary point, 1 spiral group point (TS, SC), 2 inserted back-tangent point (while
    // reading only), 3 end of a general spiral (SP).
    std::int32_t kind = 0;
    CenterlineElement* next = nullptr;
};

// One vertical intersection point of a profile, in ascending station.
struct ProfilePoint
{
    double station = 0.0;
    double elevation = 0.0;
    double length_before = 0.0; // parabola: length before the VPI; circle: centre station
    double length_after = 0.0;  // parabola: length after the VPI; circle: centre elevation
    double radius = 0.0;        // circular vertical curve; 0 for a parabola or none
    ProfilePoint* next = nullptr;
};

// One projection of a point onto an element, kept while a preferred station or a station window
// decides between several.
struct ProjectionCandidate
{
    AlignmentPoint* element = nullptr;
    double distance_along = 0.0;
    double offset = 0.0;
    double element_index = 0.0;
    double side = 1.0;
    ProjectionCandidate* next = nullptr;
};

// One station equation: the back station becomes the ahead station.
struct StationEquation
{
    double back = 0.0;
    double ahead = 0.0;
    StationEquation* next = nullptr;
};

// One circular curve of the centerline in arc and in chord-definition stationing.
struct ChordStationNode
{
    double arc_station = 0.0;
    double chord_station = 0.0;
    double arc_length = 0.0;
    double chord_length = 0.0;
    ChordStationNode* next = nullptr;
};

// A value with an optional reference; lists of slopes and of candidate stations.
struct SlopeValueNode
{
    double value = 0.0;
    const void* reference = nullptr;
    SlopeValueNode* next = nullptr;
};

// The range of a single curve staked on its own (kinds 2 and 3).
struct StationRange
{
    double start = 0.0;
    double end = 0.0;
    std::int32_t kind = 0;
};

// The superelevation of one horizontal curve: the stations of its transition stages and its
// full superelevation slope (a positive gradient; the normal slope is in percent).
struct SuperelevationCurve
{
    std::int32_t spiral = 0;
    double design_speed = 0.0;
    double normal_slope = 2.0;
    double runout_begin = 0.0;
    double runin_flat = 0.0;
    double crown_rate_in = 0.0;
    double full_super_slope = 0.0;
    double full_super_begin = 0.0;
    double full_super_end = 0.0;
    double crown_rate_out = 0.0;
    std::int32_t reverse = 0;
    double runoff_flat = 0.0;
    double runout_end = 0.0;
    std::int32_t second_super = 0;
    double second_super_slope = 0.0;
    double second_super_begin = 0.0;
    double second_super_end = 0.0;
    SuperelevationCurve* next = nullptr;
};

// One entry of a station list: a key station with the kinds of all its sources.
struct StationEntry
{
    double station = 0.0;
    double value = 0.0;
    double third = 0.0;
    double fourth = 0.0;
    std::int32_t kind_code = 0;
    StationEntry* next = nullptr;
    std::int32_t spare = 0;
};

// A station with a note text (owned heap text).
struct StationNote
{
    double station = 0.0;
    char* text = nullptr;
    StationNote* next = nullptr;
};

// A further alignment or profile of a road (the edges of a divided road, named lists): the file
// it stands for and, once loaded, its computed points or its profile.
struct AlignmentFileEntry
{
    std::int32_t side = 0;
    std::int32_t integers[3] = {0, 0, 0};
    char* description = nullptr;
    char* name = nullptr;
    char* path = nullptr;
    double doubles[2] = {98765432.1, 98765432.1};
    ProfilePoint* profile = nullptr;
    AlignmentPoint* centerline_points = nullptr;
    AlignmentFileEntry* next = nullptr;
};

// One section file of a road: its name and path, and what was read from it.
struct SectionFileEntry
{
    char* name = nullptr;
    char* path = nullptr;
    void* layer = nullptr;
    std::int32_t colour = -1;
    std::int32_t content_kind = 0;
    std::int32_t all_coded = 1;
    double doubles[3] = {-98765432.1, -98765432.1, -98765432.1};
    std::int32_t station_count = 0;
    void* section_data = nullptr;
    SectionFileEntry* next = nullptr;
};

// One point of a stored section.
struct StoredSectionPoint
{
    double station = 0.0;
    double offset = 0.0; // negative left, 0 on the centreline
    double elevation = 0.0;
    char kind = '7';
    char* code = nullptr;
};

// One station of the stored sections: slots 0 left outer, 1 left edge of pavement, 2
// centreline, 3 right edge of pavement, 4 right outer.
struct StoredSectionStation
{
    double station = 0.0;
    StoredSectionPoint* points[5] = {};
    StoredSectionStation* next = nullptr;
    StoredSectionStation* previous = nullptr;
};

// The seven section codes in kind order ("LDitch", "LCurb", "LEOP", "CL", "REOP", "RCurb",
// "RDitch"), each with the user's own code for it.
struct SectionCodeList
{
    char* standard_code = nullptr;
    char* user_code = nullptr;
    SectionCodeList* next = nullptr;
};
