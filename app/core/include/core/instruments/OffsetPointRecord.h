#pragma once
// One point of an offset measurement: its coordinates, the total-station shot
// to it and where the coordinates came from. A plain value record.

#include <cstdint>

struct OffsetPointRecord
{
    // The empty marker of a coordinate that is not set.
    static constexpr double kUnset = 9999999999.0;

    // Where the coordinates came from.
    enum Source : int32_t
    {
        SOURCE_NONE = 0,
        SOURCE_TYPED = 1,     // typed, or computed and handed over by a sheet
        SOURCE_JOB_POINT = 2, // a job point chosen by its id
        SOURCE_SHOT = 3,      // computed from the shot values
    };

    double east = kUnset;
    double north = kUnset;
    double elevation = kUnset;
    double horizontal_angle = 0; // radians
    double zenith_angle = 0;     // radians
    double vertical_angle = 0;   // π/2 minus the zenith angle
    double slope_distance = 0;
    double horizontal_distance = 0; // slope distance · sin(zenith)
    double vertical_distance = 0;   // slope distance · cos(zenith)
    int32_t source = SOURCE_NONE;

    // Sets the shot values from the horizontal angle, the zenith angle
    // (radians) and the slope distance, with the angle and distances that
    // follow from them.
    static OffsetPointRecord& SetShot(OffsetPointRecord& record, double horizontal_angle, double zenith_angle,
                                      double slope_distance);
    // Unsets the coordinates; the shot and the source stay.
    static OffsetPointRecord& ClearCoordinates(OffsetPointRecord& record);
    // Unsets the coordinates and clears the shot and the source.
    static OffsetPointRecord& Reset(OffsetPointRecord& record);
};
