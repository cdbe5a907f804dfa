#pragma once
// What a GNSS driver needs to know about correction formats and correction
// radios.
//
// The format predicates group the RtkType values by family (RTCM 2 DGPS and
// RTK messages, RTCM 3 and its 3.1 and 3.2 editions, CMR, NCT, ATOM); a base
// identifier is checked against the range its family carries (RTCM 10403:
// 12 bits; RTCM 10402: 10 bits; CMR: 5 bits).

#include <devcore/GPSOptionTexts.h>
#include <devcore/drivers/IDriver.h>

bool IsRTCM_DGPS(RtkType type);
bool IsRTCM_2(RtkType type);
bool IsRTCM_3(RtkType type);
bool IsRTCM_3_1(RtkType type);
bool IsRTCM_3_2(RtkType type);
bool IsRTCM(RtkType type);
bool IsCMRorCMRPlus(RtkType type);
bool IsNCT(RtkType type);
bool IsAtom(RtkType type);

// Radios through which a driver can also talk to the radio itself.
bool RadioCanBeUsedInPassThrough(RadioType type);
// Correction devices that hang on the data collector rather than on the
// receiver.
bool RTKDeviceConnectedToDC(RadioType type);
