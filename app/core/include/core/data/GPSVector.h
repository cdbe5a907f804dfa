#pragma once
// The baseline vector from the base to the rover that some receivers report
// with each RTK position, with its covariance. One record holds the last
// vector; another accumulates vectors while a point is averaged. Stored
// points carry the vector, or the average, in the raw file as four text lines
// G0 to G3, which are read back when the raw file is processed.

#include <basekit/KorvaneTime.h>
#include <cstddef>
#include <cstdint>
#include <string>

// The base height refers to the antenna reference point.
constexpr int32_t GPS_VECTOR_TYPE_ARP = 0x20001;

class GPSVector
{
public:
    GPSVector() { Clear(); }

    // Empties the vector; the count of an accumulator is left to the caller.
    void Clear();
    void ClearAccumulator()
    {
        Clear();
        count = 0;
    }
    bool HasData() const { return DX != 0.0 || DY != 0.0 || DZ != 0.0; }
    void SetMarker() { marker = 1; }
    // Adds a vector that has data to the sums; false when it has none.
    bool Accumulate(const GPSVector& other);
    void GetCovariance(double m[9]) const;
    // Copies every value out; the base id is cut to the buffer.
    void GetAll(KorvaneTime& timeOut, double& dx, double& dy, double& dz, int32_t& typeOut, double& vx,
                double& vy, double& vz, double& xy, double& xz, double& yz, char* baseId,
                std::size_t baseIdSize) const;
    // The UTC date (a leading four-digit year shortened to two digits) and
    // time; the buffers are left as they are when the time is not valid.
    void GetDateTimeTexts(char* date, std::size_t dateSize, char* time, std::size_t timeSize) const;

    // The four lines of one vector.
    static void WriteG0G1G2G3(const GPSVector& v, char* buffer, std::size_t size, const char* basePoint,
                              const char* point);
    // The average of the accumulated vectors, or the note that the base
    // changed while averaging. networkSolutionType 1 skips the base check.
    static void WriteAverage(const GPSVector& accumulator, char* buffer, std::size_t size,
                             const char* basePoint, const char* point, int32_t networkSolutionType);
    // Reads the four lines (joined by commas) back, with or without the
    // "ARP_ARP" field the writer adds for ARP-referred vectors. False when the
    // text is not such a record.
    static bool ParseG0G1G2G3(GPSVector& v, const char* text, std::string& basePoint, std::string& point);

    KorvaneTime time;
    double DX, DY, DZ;
    int32_t type;
    double VX, VY, VZ;
    double XY, XZ, YZ;
    int32_t count = 0;
    uint8_t marker = 0;
    char base_id[32];
};
