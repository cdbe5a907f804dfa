#pragma once
// Port settings as bit-encoded option values.
//
// Every port choice (port, baud rate, data bits, parity, stop bits) is one bit
// of a 32-bit word, so that a driver announces the choices it supports as one
// mask and a screen offers only those. These functions translate between the
// bit form and plain numbers (COM port number, bits per second, data-bit
// count, stop-bit value), find the position of a chosen bit among the allowed
// ones, and give a port its short display name. Also here: the cancellable
// sleep used while waiting for instruments and the names of IGS receiver
// makers.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/PortOptionTexts.h>

enum IGSRecieverName : int32_t
{
    IGS_AUTOMATIC = 1,
    IGS_ASHTECH = 2,
    IGS_NOV = 4,
    IGS_TRIMBLE = 8,
    IGS_SEPT = 16,
    IGS_TPS = 32,
    IGS_JPS = 64,
    IGS_SOK = 128,
    IGS_MAGELLAN = 256,
    IGS_LEICA = 512,
    IGS_NAV = 1024,
    IGS_OTHER = 2048,
    IGS_MANUAL = 4096
};

// -1 for 0; the index of a single bit; the OR of the indices for several bits.
int BitToIndex(unsigned int value);
// 1 << index for 0 to 31; 0 (logged) for any other index.
unsigned int IndexToBit(int index);
// Position of selected among the allowed bits (0 for the lowest allowed bit);
// -1 when allowed and selected share no bit.
int SelectedBitIndex(unsigned int allowed, unsigned int selected);
int SelectedBitIndexWithDefault(unsigned int allowed, unsigned int selected, int fallback);
int IndexToSubsetIndex(unsigned int allowed, unsigned int first, int index);

// COM 1-9 -> 1-9, "A"-"F" -> 0-5, numbered ports -> their number, "Data" 0,
// "1 (serial)" 1, "ClipOn" 2, "3 (Bluetooth)" 3, anything else -1.
int MapComBitEncodedIntToComNum(unsigned int port);
// 1-9 -> the bits 1-256; 10 and above -> number | 0x80000000; 0 or less -> 0.
unsigned int MapComNumToComBitEncodedInt(int number);
PortNames GetPortNamesFromInt(int number);
String GetPortNameAsString(PortNames port, bool ui);

unsigned long MapBaudBitEncodedIntToBaudNum(unsigned int value);
unsigned int MapBaudNumToBaudBitEncodedInt(unsigned long rate);
unsigned int MapDataBitsNumToDataBitsBitEncodedInt(int count);
int MapDataBitsBitEncodedIntToDataBitsNum(unsigned int value);
Parities MapParityBitEncodedIntToParityEnum(unsigned int value);
StopBits MapStopBitsBitEncodedIntToStopBitsEnum(unsigned int value);
double GetStopValue(StopBits value);

const char* GetIGSRecieverName(IGSRecieverName value);

// Sleeps ms milliseconds. With a report, asks it every 500 ms whether the user
// cancelled (keeping its progress display alive) and returns true at once when
// so; false when the whole time passed.
bool UsleepAndCheckForCancel(unsigned long ms, StatusReport* report);
