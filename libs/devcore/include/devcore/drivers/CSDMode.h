#pragma once
// The bearer service of a circuit-switched data call (3GPP TS 27.007 +CBST):
// one bit per mode.

#include <cstdint>

enum CSDMode : int32_t
{
    CSD_MODE_ANALOG = 1,
    CSD_MODE_DIGITAL = 2,
    CSD_MODE_ISDN_V110 = 4,
    CSD_MODE_ISDN_V120 = 8,
    CSD_MODE_AUTO = 16,
    CSD_MODE_V32_AUTO = 32,
    CSD_MODE_V34_9600 = 64,
    CSD_MODE_V34_14400 = 128,
    CSD_MODE_V110_AUTO = 256,
    CSD_MODE_V110_14400 = 512,
    CSD_MODE_V120_AUTO = 1024,
    CSD_MODE_V120_14400 = 2048
};
