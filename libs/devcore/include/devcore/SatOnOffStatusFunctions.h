#pragma once
// Reads and changes a satellite on/off table (SatOnOffStatus) in place. The
// object refers to a record that the caller owns; copies refer to the same
// record.

#include <basekit/SatType.h>
#include <devcore/SatOnOffStatus.h>

class SatOnOffStatusFunctions
{
public:
    explicit SatOnOffStatusFunctions(SatOnOffStatus* status);
    SatOnOffStatusFunctions(const SatOnOffStatusFunctions& other) = default;
    SatOnOffStatusFunctions& operator=(const SatOnOffStatusFunctions& other) = default;
    virtual ~SatOnOffStatusFunctions();

    // The mask word of the satellite's constellation inside the record, and
    // index = number - the constellation's base - 1. No range check: an index
    // outside 0 to 31 names no bit. Null when the object refers to no record.
    unsigned int* GetIndexAndOnOff(int number, SatType type, int& index) const;
    // Whether the satellite's bit is set; false for a satellite without a bit.
    bool IsOn(int number, SatType type) const;
    // Sets or clears the satellite's bit; a satellite without a bit changes
    // nothing.
    void SetSatStatus(int number, SatType type, bool on) const;
    // Every satellite of the type's mask on.
    void SetConstellationOn(SatType type) const;

private:
    SatOnOffStatusFunctions();

    SatOnOffStatus* m_status;
};
