#pragma once

// Records of computed and stored cross sections: the sections of a road list (a station with its
// points in increasing offset), the item list handed to callers of a computed section, and the
// shape list the section screens draw.

#include "roads/design/RoadRecords.h"
#include "roads/design/TemplateRecords.h"

#include <cstdint>
#include <cstdio>
#include <string>

// One point of a section: offset negative to the left of the centerline.
struct SectionPoint
{
    double offset = 0.0;
    double elevation = 0.0;
    char code[36] = {};
    double value = 0.0; // pipe size
    std::int32_t kind = 0;
    std::int32_t matched = 0; // set while two sections are matched point by point
    SectionPoint* next = nullptr;
    SectionPoint* previous = nullptr;
};

// One section of a station-sorted section list.
struct SectionItem;

// The stretch a median takes across a computed section: from where its step starts to where its
// top line ends.
struct MedianSpan
{
    std::int32_t kind = 1;
    double values[2] = {0.0, 0.0};
    double start_offset = 0.0;
    double end_offset = 0.0;
    MedianSpan* next = nullptr;
};

// The stretch a curb's footprint takes across a computed section.
struct CurbSpan
{
    std::int32_t kind = 1;
    double start_offset = 0.0;
    double end_offset = 0.0;
    const Curb* curb = nullptr;
    CurbSpan* next = nullptr;
};

// One point of the outline of a section being built, from left to right. Blocks come from the
// design's point pool and are never freed one by one.
struct OutlinePoint
{
    double offset = 0.0;
    double elevation = 0.0;
    double value = 0.0;
    std::int32_t mark = 0;
    OutlinePoint* next = nullptr;
    OutlinePoint* pool_next = nullptr;
};

struct RoadListNode
{
    double station = 0.0;
    std::int32_t source = 0; // 1 for a section to be written
    std::int32_t has_pipes = 0;
    std::int32_t closed_sides = 0;
    std::int32_t all_coded = 0;          // 1 when every point of a section read from a file has a code
    SectionItem* start_record = nullptr; // point items whose offsets and elevations sum to the start line
    SectionPoint* points = nullptr;
    RoadListNode* next = nullptr;
    MedianSpan* median_spans = nullptr; // newest first, owned
    CurbSpan* left_curbs = nullptr;     // newest first, owned
    CurbSpan* right_curbs = nullptr;    // newest first, owned
    // Subgrade layers under each side, in layer order (owned): area, 0, start and end offset.
    MedianSpan* left_layers = nullptr;
    MedianSpan* right_layers = nullptr;
};

// A station record of the plain section listing: the two sides' points as they are written.
struct SectionStationRecord
{
    double station = 0.0;
    SectionPoint* left = nullptr;
    SectionPoint* right = nullptr;
    SectionStationRecord* next = nullptr;
};

// The end of a side slope: the catch point or a tie point (offset, elevation).
struct SlopeResult
{
    double offset = 0.0;
    double elevation = 0.0;
    std::int32_t values[2] = {0, 0};
    std::int32_t flag = 0;
};

// A further alignment of the road, by its index (kind): -1 the left right-of-way line, -2 the
// right one. Its elements as read, and the point chain the caller computes from them.
struct AlignmentSet
{
    std::int32_t kind = 0;
    AlignmentPoint* points = nullptr;
    CenterlineElement* elements = nullptr;
    AlignmentSet* next = nullptr;
};

constexpr std::int16_t kSectionPointItem = 5002;
constexpr std::int16_t kSectionCodeItem = 5005;

// One item of a computed section: a point item (offset positive to the left of the centerline)
// followed by the code item of the same point.
struct SectionItem
{
    SectionItem* next = nullptr;
    std::int16_t kind = kSectionPointItem;
    double offset = 0.0;  // point item
    char* text = nullptr; // code item: owned copy of the code
    double elevation = 0.0;
    double value = 0.0;
};

// One point of a section shape list: offset negative to the left of the centerline.
struct SectionShapePoint
{
    double offset = 0.0;
    double elevation = 0.0;
    double value = 0.0;
    char* code = nullptr; // owned
    SectionShapePoint* next = nullptr;
};

// Which section files hold one station: slot j is j when file j has a section there, else -1.
struct StationSlots
{
    double station = 0.0;
    std::int32_t count = 0;
    std::int32_t* slots = nullptr;
};

struct SectionStationIndexEntry
{
    double station = 0.0;
    StationSlots* slots = nullptr; // owned by the index
};

class RoadDesign;

int StationKindOfCode(int code);
// 1 when the text holds a pipe point code with a size; the text becomes the plain code.
int ParsePipePointCode(char* code, double* size);
void ClearUnsizedPipeFlags(RoadListNode* sections);
void SectionItemsToShapePoints(SectionShapePoint** head, SectionShapePoint** tail, const SectionItem* items);
void ShiftSectionItemElevations(SectionItem* items, double height);
void ApplySectionItemElevations(SectionPoint* first, SectionPoint* last, const SectionItem* items);
void FreeSectionShapePoints(SectionShapePoint* list);
int FreeMedianGrades(RoadDesign* design, MedianGrade* grades);
// 1 and the centre (easting, northing) of the circle of the radius tangent to B->A and B->C
// inside the angle ABC; 0 when there is none.
int FilletCentre(RoadDesign* design, double centre[2], const double a[2], const double b[2],
                 const double c[2], double radius);

// Lookups in a computed section.
const SectionShapePoint* FindSectionShapePoint(RoadDesign* design, const SectionShapePoint* list, double side,
                                               double elevation, const char* code, char matchMode,
                                               char elevationMatch);
double ShapeElevationAtOffset(RoadDesign* design, const SectionShapePoint* list, double offset,
                              const SectionShapePoint** before, const SectionShapePoint** after, int* status,
                              int skip, int skipSegment);
double ItemElevationAtOffset(RoadDesign* design, const SectionItem* items, double offset, int* status);

// The caller's texts of a slope stake, each at most 20 characters.
struct SlopeStakeLabels
{
    const char* cut = "";
    const char* fill = "";
    const char* slope = "";
    const char* distance = "";
    const char* elevation = "";
};

// The texts of a slope stake at a position (offset, elevation) against the outer slope of a
// section: the signed ratio of the outer slope (negative cut, positive fill), or 98765432.1 when
// the section has fewer than two points.
double SlopeStakeTexts(RoadDesign* design, std::string& slopeText, std::string& distanceText,
                       const SlopeStakeLabels& labels, const SectionItem* items, double offset,
                       double elevation, std::string* shortText, int shortFlag, char* side);

// Section lists and their point lists.
SectionPoint* NewSectionPoint(double offset, double elevation, const char* code);
RoadListNode* NewRoadListNode(double station);
void WritePlainSectionListing(std::FILE* file, const SectionStationRecord* stations);
int WriteSectionListing(std::FILE* file, const RoadListNode* sections, int sideMode);
RoadListNode* NewSymmetricSection(RoadDesign* design, double station, double offset, double elevation,
                                  const char* code, SectionPoint** left, SectionPoint** right);
SectionPoint* InsertPointByOffset(RoadDesign* design, SectionPoint* list, SectionPoint* point);
SectionPoint* AppendPoint(RoadDesign* design, SectionPoint* list, SectionPoint* point);
SectionPoint* ReversePoints(RoadDesign* design, SectionPoint* list);
SectionPoint* CopySectionPoints(RoadDesign* design, const SectionPoint* list);
void FreeSectionPoints(SectionPoint* list);
void FreeSectionList(RoadDesign* design, RoadListNode* sections);
double ElevationAtOffset(RoadDesign* design, const SectionPoint* list, double offset);
const SectionPoint* FindSidePoint(RoadDesign* design, const SectionPoint* list, double offset, int mode,
                                  const char* code, double out[2]);
void FreeSectionFileEntry(SectionFileEntry* entry);
