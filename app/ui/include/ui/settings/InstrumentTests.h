#pragma once
// The port test and the instrument driver test started from the instrument
// screens' test buttons: the options screen, then the test repeated until it
// fails when asked, with its report written to the data folder.
#include <devcore/GPSOptionTexts.h>

class CWnd;
class IPort;
struct GPSSettings;

// Nothing happens without a port.
void TestPort(CWnd* parent, IPort* port);
// Tests the driver of the current instrument; nothing happens without one.
void TestPositionDriver(CWnd* parent, RadioType radio, InternalRadio internal, GPSSettings* settings);
