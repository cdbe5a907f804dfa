#pragma once

#include <cstdint>

// The satellite system of a satellite. In searches SatNone (10) stands for any
// system.
enum SatType : int32_t
{
    SatGPS = 0,
    SatGLONASS = 1,
    SatSBAS = 2,
    SatGalileo = 3,
    SatQZSS = 4,
    SatStarFire = 5,
    SatBeiDou = 6,
    SatNone = 10,
};
