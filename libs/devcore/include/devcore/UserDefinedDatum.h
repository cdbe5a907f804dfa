#pragma once
// A datum that the user defines for a receiver: its name and a 14-parameter
// (time-dependent Helmert) shift to WGS 84 at a reference epoch.

struct UserDefinedDatum
{
    char m_name[64];
    double m_reserved[2];
    // Reference epoch, decimal year.
    double m_epoch;
    // Translations (metres), rotations (radians), scale (ppm), then their
    // yearly rates.
    double m_dx, m_dy, m_dz;
    double m_rx, m_ry, m_rz;
    double m_scale;
    double m_dx_rate, m_dy_rate, m_dz_rate;
    double m_rx_rate, m_ry_rate, m_rz_rate;
    double m_scale_rate;
};

// Name "WGS84", epoch 2000.0, every other value 0.
void Initialize(UserDefinedDatum& datum);
