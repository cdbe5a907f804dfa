#pragma once

// The alignment edit list: a horizontal alignment as the road screens build it element by
// element (tangents by azimuth and length, arcs by radius and central angle, spiral groups and
// general spirals), each element with its computed points.

#include "core/entry/PointRecords.h"

#include <cstdint>

struct EditPoint
{
    double east = 0.0;
    double north = 0.0;
    double station = 0.0;
    PointId id;
    EditPoint* next = nullptr;
};

struct EditLine
{
    EditPoint* start = nullptr;
    EditPoint* end = nullptr;
    double azimuth = 0.0; // radians, counter-clockwise from east
    double length = 0.0;
    std::int32_t fixed_azimuth = 1;
    EditLine* next = nullptr;
};

struct EditArc
{
    EditPoint* start = nullptr;
    EditPoint* end = nullptr;
    EditPoint* centre = nullptr;
    EditPoint* extra1 = nullptr;
    EditPoint* extra2 = nullptr;
    std::int32_t fixed_azimuth = 0;
    double radius = 0.0;
    double central_angle = 0.0; // negative turning right
    double end_azimuth = 0.0;
    double start_azimuth = 0.0;
    EditArc* next = nullptr;
};

struct AlignmentEditElement
{
    EditLine* lines[2] = {};
    EditArc* arcs = nullptr;
    double correction = 0.0; // chord length less arc length
    EditPoint* first_point = nullptr;
    EditPoint* second_point = nullptr;
    std::int32_t kind = 1; // 1 tangent, 2 circular curve, 3 spiral group, 4 general spiral
    double turn_direction = 0.0;
    double end_azimuth = 0.0;
    double spiral_length = 0.0;
    double end_radius = 0.0;
    double start_azimuth = 0.0;
    // Spiral groups: a third of each spiral angle and the two tangent lengths (PI to TS, ST to PI).
    double entry_third_angle = 0.0;
    double exit_third_angle = 0.0;
    double entry_tangent_length = 0.0;
    double exit_tangent_length = 0.0;
    AlignmentEditElement* previous = nullptr;
    AlignmentEditElement* next = nullptr;
};

class RoadDesign;

EditPoint* NewEditPoint();
EditLine* NewEditLine();
EditArc* NewEditArc();
AlignmentEditElement* NewAlignmentEditElement();
void FreeEditPoints(EditPoint* list);
void FreeEditLines(EditLine* list);
void FreeEditArcs(EditArc* list);
void CopyEditPoint(const EditPoint* source, EditPoint* destination);
// A line's points from the running position and azimuth (radians; -98765432.1 unset), which
// then move to its end.
void ComputeEditLine(EditLine* line, double* east, double* north, double* station, double* azimuth,
                     int useStored);
void ComputeEditArc(EditArc* arc, double* east, double* north, double* station, double* azimuth);
void CopyEditLine(const EditLine* source, EditLine* destination);
void CopyEditArc(const EditArc* source, EditArc* destination);
int HasEditArcElement(const AlignmentEditElement* list);
void UpdateEditLineFromPoints(RoadDesign* design, EditLine* line);
void UpdateEditArcFromStations(RoadDesign* design, EditArc* arc, int angleFlag);
void CopyPointNameIfAccepted(RoadDesign* design, const PointId* source, PointId* destination, int option);
// The points of a spiral group (entry tangent, entry spiral, curve, exit spiral, exit tangent) from
// its spiral lengths, radius and total deflection, from the running position and azimuth, which
// then move to its end: 1 done, -1 no positive radius, -3 no positive spiral length.
int ComputeEditSpiralGroup(RoadDesign* design, AlignmentEditElement* element, double* east, double* north,
                           double* station, double* azimuth);
