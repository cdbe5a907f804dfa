#pragma once

// Satellites in view: one satellite (VisibleSat over its plain record
// VisibleSatStruct) and the list of satellites in view with its counts,
// pruning and dilution-of-precision values (VisibleSatList). Angles are in
// radians; azimuth is clockwise from north. An elevation of 98765432.1, the
// missing-value marker, means the elevation is unknown.

#include <basekit/SatType.h>
#include <cstdint>
#include <list>

struct VisibleSatStruct
{
    int32_t prn;              // satellite number as the receiver reports it
    double azimuth;           // radians, clockwise from north
    int32_t status;           // receiver status value
    double elevation;         // radians; the missing-value marker when unknown
    int32_t channelStatus[3]; // per-signal channel status
    int32_t signalToNoise[3]; // per-signal signal-to-noise ratio, dB-Hz; -1 unknown
    int32_t use;              // 0 not used, 1 used, 4 excluded (below a mask)
    SatType system;           // satellite system
    uint16_t reserved1;       // carried and copied, not interpreted here
    uint16_t reserved2;
    uint32_t updated; // Uclock tick of the last refresh
};

// Writes the empty values and stamps the record with the current tick.
void Initialize(VisibleSatStruct& sat);

class VisibleSat : public VisibleSatStruct
{
public:
    VisibleSat();
    VisibleSat(const VisibleSat& other);
    VisibleSat(const VisibleSatStruct& other);
    virtual ~VisibleSat();

    VisibleSat& operator=(const VisibleSat& other) { return Copy(other); }
    VisibleSat& operator=(const VisibleSatStruct& other) { return Copy(other); }
    // Copies every field, the tick included.
    VisibleSat& Copy(const VisibleSatStruct& other);

    // Satellites are the same satellite when their numbers match.
    bool operator==(const VisibleSat& other) const { return prn == other.prn; }
    // Higher elevation first in an ascending sort.
    bool operator<(const VisibleSat& other) const { return elevation > other.elevation; }
};

class VisibleSatList : public std::list<VisibleSat>
{
public:
    unsigned char flag = 0;     // carried and copied for the drivers
    double elevationMask = 0.0; // radians
    int32_t countValue = 0;     // carried and copied for the drivers
    double gdop = 0.0;
    double pdop = 0.0;
    double hdop = 0.0;
    double vdop = 0.0;

    VisibleSatList() = default;
    VisibleSatList(const VisibleSatList& other) = default;
    VisibleSatList& operator=(const VisibleSatList& other) = default;
    virtual ~VisibleSatList();

    // Satellites with a known elevation of 0 or more.
    virtual int NumVisible() const;
    // Satellites in use whose elevation is at least the elevation mask.
    virtual int NumUsed() const;
    // Satellites of other systems than GPS with a known elevation of 0 or more.
    virtual int NumOther() const;

    // The first satellite with this number and system (SatNone: any system),
    // or null.
    VisibleSat* FindSatPtr(int32_t prn, SatType system);
    // As FindSatPtr, appending an empty satellite when none is found; stamps
    // the satellite's tick with the current tick.
    VisibleSat* GetSatPtr(int32_t prn, SatType system);
    // Removes the satellites refreshed more than maxAge milliseconds ago (a
    // tick of 0 is never removed); returns how many were removed.
    int RemoveOldSats(uint32_t maxAge);
    // Removes the first satellite with exactly this number and system.
    void RemoveInvalidSat(int32_t prn, SatType system);
};
