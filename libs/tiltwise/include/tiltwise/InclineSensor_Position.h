#pragma once

// CInclineSensor_Position: from one pole sensor sample (tilt and two
// magnetometers) and the pole length, the offset from the antenna phase
// centre to the pole tip, with the magnetic headings, the stationary flag and
// the magnetic interference flag; the magnetometer calibration it applies, and
// its parameter file. Angles in degrees, lengths in metres, magnetometer
// values in raw sensor counts; results 1 for success, 0 for failure.

#include "tiltwise/PoseSensorData.h"

#include <cstdint>
#include <string>

// x along azimuth 0, y along azimuth 90, h up; metres.
struct xyhCoordinate
{
    double x = 0.0;
    double y = 0.0;
    double h = 0.0;
};

// Hard-iron offsets and the lower-triangular soft-iron map with rows
// (1, 0, 0), (a, b, 0), (c, d, e). The default is the identity.
struct Incline_MagneticCorrectParameter
{
    double x0 = 0.0;
    double y0 = 0.0;
    double z0 = 0.0;
    double a = 0.0;
    double c = 0.0;
    double d = 0.0;
    double b = 1.0;
    double e = 1.0;
};

// Expected difference between the corrected vectors of magnetometer B and A.
struct Incline_MagneticTranslationParameter
{
    double dX = 0.0;
    double dY = 0.0;
    double dZ = 0.0;
};

// Seconds from the second time of day to the first, across midnight when the
// first time is within twelve hours after the second: 00:00:05 against
// 23:59:59 gives 6.
int32_t TimeDifferenceSeconds(int32_t h1, int32_t m1, int32_t s1, int32_t h2, int32_t m2, int32_t s2);

class CInclineSensor_Position
{
public:
    CInclineSensor_Position() = default;
    virtual ~CInclineSensor_Position() = default;
    CInclineSensor_Position(const CInclineSensor_Position&) = default;
    CInclineSensor_Position& operator=(const CInclineSensor_Position&) = default;

    void SetMagneticCorrectPar_A(Incline_MagneticCorrectParameter p);
    void SetMagneticCorrectPar_B(Incline_MagneticCorrectParameter p);
    Incline_MagneticCorrectParameter GetMagneticCorrectPar_A() const { return m_correctA; }
    Incline_MagneticCorrectParameter GetMagneticCorrectPar_B() const { return m_correctB; }
    void SetMagneticTranslationPar(Incline_MagneticTranslationParameter p) { m_translation = p; }
    Incline_MagneticTranslationParameter GetMagneticTranslationPar() const { return m_translation; }
    void SetMagneticBiasAngle_A(double degrees) { m_biasA = degrees; }
    void SetMagneticBiasAngle_B(double degrees) { m_biasB = degrees; }
    double GetMagneticBiasAngle_A() const { return m_biasA; }
    double GetMagneticBiasAngle_B() const { return m_biasB; }
    int IsStationary() const { return m_stationary; }
    int IsMagneticInterference() const { return m_interference; }

    // The offset from the antenna phase centre to the pole tip; fills the
    // sample's corrected magnetometer vectors and headings.
    int Position(PoseSensorData& data, double length, xyhCoordinate& offset);
    int Position_Geometry_A(xyhCoordinate origin, PoseSensorData data, double length, xyhCoordinate& tip);
    int Position_Geometry_B(xyhCoordinate origin, PoseSensorData data, double length, xyhCoordinate& tip);
    // Tip from three spheres around the phase centre and two points 2 m along
    // the sensor axes; 1 found, 0 none (tip unchanged).
    int Position_Math(xyhCoordinate origin, PoseSensorData data, double length, xyhCoordinate& tip);
    double GetAngleofPoletoHorizontal(double pitch, double roll) const;
    double GetAngleofPoleProject(double pitch, double roll, double yaw) const;
    double ConverseYaw_True(double x, double y) const;

    // The calibration in the position parameter file.
    int ConfigSave(const std::wstring& path) const;
    int ConfigRead(const std::wstring& path);

protected:
    int CalculateYaw_A(PoseSensorData& data);
    int CalculateYaw_B(PoseSensorData& data);
    xyhCoordinate GetInclinePoint(xyhCoordinate base, double distance, double elevation,
                                  double azimuth) const;
    double GetDistance(xyhCoordinate p, xyhCoordinate q) const;
    int GetSolvePoint(xyhCoordinate c1, xyhCoordinate c2, xyhCoordinate c3, double r1, double r2, double r3,
                      xyhCoordinate& result) const;

private:
    double poleAzimuth(double pitch, double roll, double yaw, bool clampAll) const;

    Incline_MagneticCorrectParameter m_correctA;
    Incline_MagneticCorrectParameter m_correctB;
    Incline_MagneticTranslationParameter m_translation;
    double m_prevMagX = 0.0;
    double m_prevMagY = 0.0;
    double m_prevMagZ = 0.0;
    double m_prevPitch = 0.0;
    double m_prevRoll = 0.0;
    double m_biasA = 0.0;
    double m_biasB = 0.0;
    int32_t m_stationary = 0;
    int32_t m_interference = 0;
};
