#pragma once
// What a GNSS driver needs to know about correction formats and correction
// radios, and how its correction relay is made.
//
// The format predicates group the RtkType values by family (RTCM 2 DGPS and
// RTK messages, RTCM 3 and its 3.1 and 3.2 editions, CMR, NCT, ATOM); a base
// identifier is checked against the range its family carries (RTCM 10403:
// 12 bits; RTCM 10402: 10 bits; CMR: 5 bits).
//
// The relay that copies corrections between the data collector's correction
// port and the receiver is made by the port layer. That layer installs its
// functions here once at start-up (SetRTKRelayFunctions); until it has, a
// driver makes no relay and CreateExternalPortThread answers 20.

#include <devcore/GPSOptionTexts.h>
#include <devcore/drivers/IDriver.h>

class GPSDriver;
class IPort;
class RTKPortConnectorThread;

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

// The port-layer functions behind a driver's correction relay. Every member
// may be null; then the part it makes is missing.
struct RTKRelayFunctions
{
    // A port whose writes go to the driver's receiver (SendRTKToRover) and
    // whose reads yield the receiver's GGA sentence when send_gga is set.
    IPort* (*new_rtk_port)(GPSDriver* driver, bool send_gga) = nullptr;
    // The relay between the two ports, which it owns from then on; null when
    // it cannot be made (the ports are then still the caller's).
    RTKPortConnectorThread* (*new_connector)(IPort* dc_rtk_port, IPort* gps_rtk_port) = nullptr;
    // Stops and destroys a relay and its ports.
    void (*delete_connector)(RTKPortConnectorThread* connector) = nullptr;
    // The callbacks that see the bytes flowing from the first port to the
    // second, and from the second to the first; they reach the copying
    // threads when the relay next starts.
    void (*set_first_port_callback)(RTKPortConnectorThread* connector, PortDataCallback callback,
                                    unsigned long interval) = nullptr;
    void (*set_second_port_callback)(RTKPortConnectorThread* connector, PortDataCallback callback,
                                     unsigned long interval) = nullptr;
};

// Installs the port layer's functions (a copy is kept); drivers use them from
// their next CreateExternalPortThread on.
void SetRTKRelayFunctions(const RTKRelayFunctions& functions);
RTKRelayFunctions GetRTKRelayFunctions();
