#pragma once

// CInclineSensor_MagneticAdjust: magnetometer calibration from two spins.
// While the sensor turns about its z axis (horizontal spin) and its y axis
// (vertical spin), a magnetometer traces ellipses; Adjust finds for each of
// the two magnetometers the hard-iron offsets and the lower-triangular
// soft-iron map that make both spins circles (iterated conic and line fits by
// linear least squares), and the mean offset between the two corrected
// magnetometers. Failures show their "Warning" texts and return 0.

#include "tiltwise/InclineSensor_Position.h"
#include "tiltwise/KFilter.h"
#include "tiltwise/PoseSensorData.h"
#include "tiltwise/SZMatrix.h"

#include <cstdint>
#include <vector>

class CInclineSensor_MagneticAdjust
{
public:
    CInclineSensor_MagneticAdjust() = default;
    virtual ~CInclineSensor_MagneticAdjust() = default;

    void Horizontal_Add(const PoseSensorData* sample);
    int32_t Horizontal_Get(int32_t index, PoseSensorData& sample) const;
    void Horizontal_Clear();
    void Vertical_Add(const PoseSensorData* sample);
    int32_t Vertical_Get(int32_t index, PoseSensorData& sample) const;
    void Vertical_Clear();

    int32_t Adjust();
    Incline_MagneticCorrectParameter GetCorrectPar_A() const { return m_CorrectPar_A; }
    Incline_MagneticCorrectParameter GetCorrectPar_B() const { return m_CorrectPar_B; }
    Incline_MagneticTranslationParameter GetCoorTrans() const { return m_CoorTrans; }

    // Smoothing (six-state Kalman filter, each column by itself) and
    // smoothing with thinning of a six-column sample matrix, in place.
    void DataFilter(CSZMatrix& m);
    void MatrixFilter(CSZMatrix& m);

protected:
    // Conic P0 u^2 + P1 uv + (1 - P0) v^2 + P2 u + P3 v + P4 = 0 in a plane
    // (2: x-y, 1: x-z, 0: y-z); 1 when it is an ellipse.
    int32_t EllipseFit(const CSZMatrix& data, int32_t plane, CSZMatrix& P);
    // Slopes of two single-regressor line fits (mode 0: x on y, x on z;
    // 1: y on x, y on z; 2: z on x, z on y).
    CSZMatrix LineFit(const CSZMatrix& data, int32_t mode);
    CSZMatrix OverDeterminedEquationSolution(CSZMatrix A, CSZMatrix b);
    int32_t MagCorrPara(CSZMatrix H, CSZMatrix V, Incline_MagneticCorrectParameter& par);
    int32_t MagCorrPara(CSZMatrix P, CSZMatrix Q, CSZMatrix R, Incline_MagneticCorrectParameter& par);
    int32_t MagneticCoordinateOffset(CSZMatrix A, CSZMatrix B, Incline_MagneticTranslationParameter& T);

private:
    std::vector<PoseSensorData> m_HorizontalData;
    std::vector<PoseSensorData> m_VerticalData;
    Incline_MagneticCorrectParameter m_CorrectPar_A;
    Incline_MagneticCorrectParameter m_CorrectPar_B;
    Incline_MagneticTranslationParameter m_CoorTrans;
    CKFilter m_KFilter;
};
