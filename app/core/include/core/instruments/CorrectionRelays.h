#pragma once
// When the data collector itself fetches corrections (over the internet, a
// telephone call or a Bluetooth radio), a relay copies them to the GNSS
// receiver's correction input and reports every transfer to
// RTKCorrectionCallback. Two program-wide relays exist: the one of internet,
// telephone and Bluetooth-radio corrections and the one of StarFire over IP.
// Both are created and ended on the user-interface thread; each runs its own
// copying threads.

#include <basekit/Errors.h>
#include <platform/Window.h>

class CEPortConnectorThread;
class Data;
class IPort;
class PositionDriverController;
class StatusReport;

// The port towards the receiver's correction input; false (port null) when
// there is none, after telling the user why.
bool CreateDCToReceiverPort(Data* hub, HWND parent, IPort*& port);
// The port towards the correction source; null only when a telephone port
// cannot be made.
IPort* CreateDCInternetThread(Data* hub, StatusReport* report);
// 0 relay ready; 1 no relay; 9 no port towards the receiver; 46 the
// correction device is not attached to the data collector; 494 no GNSS
// driver; 511 the Bluetooth radio port failed. A relay that is replaced is
// ended first.
ErrorID CreateDCInternetRelayIfNeeded(Data* hub, HWND parent, StatusReport* report);
bool CreateRUVIVInternetRelayIfNeeded(Data* hub, HWND parent);
CEPortConnectorThread* GetDCInternetRelay(Data* hub, HWND parent);
CEPortConnectorThread* GetRUVIVRelay(Data* hub, HWND parent);
// Creates the relay when needed and starts it; 0 also when there is
// nothing to relay.
ErrorID ConnectDCInternetRelay(Data* hub, HWND parent, StatusReport* report);
void EndDCInternetRelay();
void ReleasePortConnectorThread();
bool DCInternetRelayExists();
bool HubAndRelayExist(Data* hub);

bool RadioHasOptions(int ignored, HWND parent, PositionDriverController* controller);
bool RadioCanConnect();
bool RadioCanDisconnect();
