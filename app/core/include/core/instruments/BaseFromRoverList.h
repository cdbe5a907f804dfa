#pragma once
// Control points measured with the rover beside their known positions, for a
// base that stands on a position without exact coordinates. The active pairs
// give an average shift in latitude, longitude and height with its spread;
// the list is kept in an XML file ("base_from_rover.btr" by default).

#include <basekit/Errors.h>
#include <basekit/SimpleList.h>
#include <basekit/String.h>
#include <cstdint>

struct BFR_Record
{
    char Point_ID[64];
    double Known_lat, Known_lon, Known_hgt;          // radians, radians, metres
    double Measured_lat, Measured_lon, Measured_hgt; // radians, radians, metres
    double hdop, zdop, gdop;
    double errh, errz;
    int32_t usat;
    int32_t solution;
    int32_t dgps;
    int32_t time; // UTC seconds since 1970; 0 when not recorded
    uint8_t active;
};

class BaseFromRoverList : public SimpleList
{
public:
    BaseFromRoverList() = default;

    ErrorID Load(const String& fileName);
    // Replaces the file through a temporary file; 24 when that fails.
    ErrorID Save(const String& fileName);
    void Clear() override { SimpleList::Clear(); }
    int CountActive() const;
    ErrorID AddRecord(const BFR_Record& record);
    void RemoveRecord(int index);
    ErrorID GetRecord(int index, BFR_Record& record) const;
    bool IsActive(int index) const;
    ErrorID Activate(int index);
    ErrorID Deactivate(int index);
    void SetEllipsoid(double semiMajorAxis, double inverseFlattening);

    double GetAverageShiftLatitude();
    double GetAverageShiftLongitude();
    double GetAverageShiftHeight();
    double GetSpreadNorth();
    double GetSpreadEast();
    double GetSpreadHeight();
    double GetHorizontalResidual(int index);
    double GetVerticalResidual(int index);
    void GetRadiiOfCurvature(double latitude, double& meridian, double& primeVertical) const;

    const String& GetFileName() const { return m_file_name; }

    // The measured minus the known longitude, taken the short way round.
    static double LongitudeDifference(double measured, double known);

private:
    BFR_Record* RecordAt(int index) const;
    void Recompute();

    String m_file_name;
    double m_shift_lat = 0, m_shift_lon = 0, m_shift_hgt = 0;
    double m_spread_north = 0, m_spread_east = 0, m_spread_hgt = 0;
    double m_a = 6378137.0;
    double m_f = 298.257223563;
    bool m_dirty = true;
};
