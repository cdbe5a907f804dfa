#pragma once
// Offsets of an inertial unit, applied by drivers with inertial sensors:
// from the unit to the first and to the second antenna, and the standard
// deviation of these offsets. Metres.

struct INSSettings
{
    double m_antenna1_x;
    double m_antenna1_y;
    double m_antenna1_z;
    double m_antenna2_x;
    double m_antenna2_y;
    double m_antenna2_z;
    double m_std_dev;
};

// Offsets 0, standard deviation 0.02 m.
void InitializeINSSettings(INSSettings& settings);
