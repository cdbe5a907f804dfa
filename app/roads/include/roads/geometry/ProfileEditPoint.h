#pragma once

// The profile point of the road screens' profile lists, singly linked in ascending station. The
// design engine evaluates these lists by the same rules as its own profile (RoadDesign).

struct ProfileEditPoint
{
    double station = 0.0;
    double elevation = 0.0;
    double length_before = 0.0; // parabola: length before the VPI; circle: centre station
    double length_after = 0.0;  // parabola: length after the VPI; circle: centre elevation
    double grade_in = 0.0;      // shown by the screens only
    double grade_out = 0.0;     // shown by the screens only
    double radius = 0.0;        // circular vertical curve; 0 for none
    int selected = 0;           // screen state only
    ProfileEditPoint* next = nullptr;
};

// Frees a whole list; returns none.
ProfileEditPoint* FreeProfileEditPoints(ProfileEditPoint* list);
