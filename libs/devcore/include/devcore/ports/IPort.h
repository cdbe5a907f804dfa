#pragma once
// The byte stream behind every instrument connection: serial, Bluetooth,
// socket, pass-through and the port that does nothing. Drivers, protocols,
// connections and port threads hold an IPort pointer and never know which
// kind of port they use.
//
// The interface holds no data. A port is destroyed only through Release,
// never by delete through this interface.
//
// Time-outs are milliseconds, rates bits per second. Every operation that
// returns a result returns an ErrorID (0 on success, recorded on the error
// stack otherwise) unless another type is named. A report may be null.
//
// Receive, ReceiveUntilTimeout and ReceiveExact set the read count
// (GetReadCount) to the bytes that call delivered; Send sets the send count.
// The counters describe the last operation only. An operation on a port that
// is not open records and returns 6; an operation the port does not support
// records and returns 29.

#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/PortOptionTexts.h>
#include <devcore/PortSettings.h>

class BluetoothList;
class PingBase;

class IPort
{
public:
    // Destroys the port object; the caller's pointer is dead afterwards.
    virtual void Release() = 0;
    // Category of the current settings.
    virtual PortCategory GetPortCategory() = 0;
    // The port's name: its port class ("Socket Port", "Null Port" ...).
    virtual String GetName() = 0;
    // Name of the local end, such as the device name "COM1".
    virtual String GetLocalName() = 0;
    // Name of the far end.
    virtual String GetRemoteName() = 0;
    // Blocks until received bytes are waiting (0), or returns an error when
    // the wait was aborted or failed.
    virtual ErrorID WaitForReadEvent() = 0;
    // Makes a pending WaitForReadEvent on another thread return.
    virtual void AbortReadEvent() = 0;
    // Opens the port with its current settings.
    virtual ErrorID Open(StatusReport* report) = 0;
    virtual ErrorID Close() = 0;
    // Adopts a settings record.
    virtual ErrorID SetSettings(const PortSettings& settings) = 0;
    // Adopts settings given as text.
    virtual ErrorID SetSettings(const String& settings) = 0;
    virtual const PortSettings& GetCurrentSettings() = 0;
    virtual bool IsOpen() const = 0;
    // Finds the rate at which the instrument answers the link test: bauds
    // is a zero-terminated list of rates to try.
    virtual ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) = 0;
    // For a listening port: waits for an incoming connection and hands out
    // a new port for it.
    virtual ErrorID AcceptNewPort(IPort*& port, unsigned long timeout) = 0;
    // One read of what arrives within the time-out, at most count bytes.
    virtual ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout,
                            StatusReport* report) = 0;
    virtual ErrorID Send(const void* data, unsigned int count, unsigned long timeout,
                         StatusReport* report) = 0;
    // Reads exactly count bytes within the time-out in all; gap is the
    // longest wait between two bytes.
    virtual ErrorID ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                                 StatusReport* report) = 0;
    // Reads until the buffer is full or no byte arrives in time: first for
    // the first byte, gap after each byte.
    virtual ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first,
                                        unsigned long gap, StatusReport* report) = 0;
    // Bytes written by the last send.
    virtual unsigned int GetSendCount() const = 0;
    // Bytes delivered by the last receive operation.
    virtual unsigned int GetReadCount() const = 0;
    // Filter bits of the port's debug output; 0 silences it.
    virtual void UseGlobalDebugLog(DebugFilter filter) = 0;
    // Bytes waiting to be read; -1 when the port is not open or cannot tell.
    virtual int PeekReceiveBuffer() = 0;
    // Sends a line break for duration milliseconds.
    virtual ErrorID BreakXmit(unsigned long duration) = 0;
    virtual ErrorID ClearErrs() = 0;
    // Discards bytes not yet sent.
    virtual ErrorID ClearXmit() = 0;
    // Discards bytes received and not yet read.
    virtual ErrorID ClearRcvr() = 0;
    virtual ErrorID Flush() = 0;
    virtual ErrorID GetReceiveTimeout(unsigned long& timeout) const = 0;
    virtual ErrorID GetSendTimeout(unsigned long& timeout) const = 0;
    virtual ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval,
                                      unsigned long multiplier) = 0;
    virtual ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) = 0;
    // The current rate; 29 from a port without a rate.
    virtual ErrorID GetBaud(unsigned long& baud) = 0;
    virtual ErrorID SetBaud(unsigned long baud) = 0;
    virtual bool CheckDSR() const = 0;
    virtual bool CheckCTS() const = 0;
    virtual ErrorID SetDTRState(bool on) = 0;
    // Whether the hardware behind the port is present.
    virtual bool IsHardwareAvailable() const = 0;
    virtual bool IsBluetooth() const = 0;
    // Fills the list with the devices in reach.
    virtual ErrorID SearchForDevices(BluetoothList* list, StatusReport* report) = 0;
    // Asks the port to pass bytes through without a queue of its own.
    virtual void NoQueue() = 0;

protected:
    IPort() = default;
    IPort(const IPort&) = default;
    IPort& operator=(const IPort&) = default;
    ~IPort() = default;
};
