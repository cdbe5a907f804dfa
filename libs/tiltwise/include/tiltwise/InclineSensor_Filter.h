#pragma once

// The calibration spin sample filters. While the receiver is spun, the
// samples of magnetometer A trace a circle in one plane: X-Y for the
// horizontal spin (CInclineSensor_Filter_XY), X-Z for the vertical spin
// (CInclineSensor_Filter_XZ). The filter keeps the circle's centre and each
// sample's azimuth around it, reports how much of the circle is covered, and at
// the end drops repeated, off-circle and crowded samples and thins the rest.
//
// The filter owns the samples it is given. The arrays its operations return
// are the caller's; their elements are borrowed and valid until Clear or the
// filter's destruction.

#include "tiltwise/PoseSensorData.h"

#include <cstdint>
#include <memory>
#include <vector>

struct PoseSensorCenterParameter
{
    int32_t valid = 0;
    double centerX = 0.0;
    double centerY = 0.0;
    double centerZ = 0.0;
    double radius = 0.0;
};

using PoseSensorArray = std::vector<PoseSensorData*>;
using PoseSensorArrayPtr = std::unique_ptr<PoseSensorArray>;

class CInclineSensor_SpinFilter
{
public:
    virtual ~CInclineSensor_SpinFilter();
    CInclineSensor_SpinFilter(const CInclineSensor_SpinFilter&) = delete;
    CInclineSensor_SpinFilter& operator=(const CInclineSensor_SpinFilter&) = delete;

    // Takes ownership of a sample allocated with new; null is ignored.
    void Add(PoseSensorData* sample);
    void Clear();
    PoseSensorCenterParameter GetCenterPar() const { return m_centerPar; }
    // The whole chain; null when nothing is left.
    PoseSensorArrayPtr Filter();
    PoseSensorArrayPtr Select(const PoseSensorArray* array, int32_t count) const;
    void Sort_ByAzimuth(PoseSensorArray* array) const;
    int32_t IsComplete(const PoseSensorArray* array);
    int32_t IsRecordOK() const;
    int32_t GetRecordRate() const;
    size_t Count() const { return m_records.size(); }

protected:
    struct Plane
    {
        double PoseSensorData::*second; // the plane's second axis
        double PoseSensorData::*across; // the axis across the plane
        double ringLimit;               // distance from the mean circle
        double acrossLimit;             // distance across the plane
        bool clearForgetsCentre;
    };
    explicit CInclineSensor_SpinFilter(const Plane& plane) : m_plane(plane) {}

    int32_t Calculate_CenterPar(const PoseSensorArray* array);
    int32_t Calculate_Azimuth(const PoseSensorArray* array);
    int32_t Calculate_Azimuth_One(PoseSensorData* sample);
    PoseSensorArrayPtr Filter_ByTime(const PoseSensorArray* array) const;
    PoseSensorArrayPtr Filter_ByDistance(const PoseSensorArray* array) const;
    PoseSensorArrayPtr Filter_ByAzimuth(const PoseSensorArray* array) const;

    double second(const PoseSensorData& d) const { return d.*m_plane.second; }
    double across(const PoseSensorData& d) const { return d.*m_plane.across; }
    double centreSecond() const;
    double centreAcross() const;

    Plane m_plane;
    PoseSensorArray m_records;
    PoseSensorCenterParameter m_centerPar;
    PoseSensorData* m_lastRecord = nullptr;
    int32_t m_sectorWidth = 5;
};

// Horizontal spin: the X-Y plane; Clear forgets the centre.
class CInclineSensor_Filter_XY : public CInclineSensor_SpinFilter
{
public:
    CInclineSensor_Filter_XY();
};

// Vertical spin: the X-Z plane; Clear keeps the centre.
class CInclineSensor_Filter_XZ : public CInclineSensor_SpinFilter
{
public:
    CInclineSensor_Filter_XZ();
};
