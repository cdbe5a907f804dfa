#pragma once

// The measured content of one total-station observation: horizontal angle,
// zenith angle and slope distance, with the instrument state of the
// measurement.
//
// A plain record that the total-station drivers, Devcore and the main program
// copy whole between each other: the order, widths and defaults of its fields
// are shared by all of them and must not change. Angles are in radians,
// distances in metres.

#include <cstdint>

struct TotalStationReading
{
    double m_horizontal_angle;
    double m_vertical_angle; // zenith angle
    double m_slope_distance;
    // The instrument state of the measurement (for example the EDM mode), set
    // by the drivers.
    int32_t m_measurement_words[3];
    uint8_t m_measurement_byte;
    // Values the drivers add; 98765432.1 when they have none.
    double m_first_extra_value;
    double m_second_extra_value;
};

// Angles, distance and state zero, the two extra values unset (98765432.1).
void Initialize(TotalStationReading& reading);
