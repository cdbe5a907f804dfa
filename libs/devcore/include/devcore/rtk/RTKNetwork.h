#pragma once
// Correction networks: how a receiver's correction link (a radio or modem
// driver) reaches its correction source. A network is made for the network
// type the user chose (CreateRTKNetwork), bound to one driver, and connected
// to a base record of its kind or to the selected record of its own base
// list. The network only tells the driver what to do (connect to an IP
// address, dial, start a stream); the driver and its ports carry the bytes.
//
//   type  network                 Connect
//      2  TCPDirectNetwork        IP connect
//      4  UDPDirectNetwork        IP connect
//      8  NTRIPNetwork            NTRIP client (NTRIPNetwork.h)
//     16  SpiderNetwork           Spider stream, else IP connect and $GPUID
//     32  DirectDialNetwork       dial
//     64  TCPNetworkNetwork       IP connect
//    128  UDPNetworkNetwork       IP connect
//   1024  RTXNetwork              NTRIP client of the RTX service
//   2048  LocalRTKNetwork         local RTK server log-in
//   4096  DynDNSNetwork           dynamic-DNS connect
//   8192  KorvaneConnectNetwork   IP connect
//
// A network holds no lock; Connect and Disconnect block for as long as the
// driver's command takes.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/GPSOptionTexts.h>
#include <string>

class IRadioDriver;
class RtkBase;
class RtkBaseList;

class IRTKNetwork
{
public:
    // Deletes the network.
    virtual void Release() = 0;
    // The driver that carries the link (not owned).
    virtual ErrorID Assign(IRadioDriver* radio) = 0;
    // Connects to the record (null: the network's current base).
    virtual ErrorID Connect(RtkBase* base, StatusReport* report) = 0;
    virtual ErrorID Disconnect() = 0;
    // The selected record of the network's list (loaded on the first call);
    // null when there is none.
    virtual RtkBase* GetCurrentBase() = 0;
    virtual ErrorID SetAsBase();
    virtual ErrorID SetAsRover();

    bool IsBase() const { return m_base; }

protected:
    IRTKNetwork() = default;
    IRTKNetwork(const IRTKNetwork&) = delete;
    IRTKNetwork& operator=(const IRTKNetwork&) = delete;
    ~IRTKNetwork() = default;

    // True when the network serves a base station, false for a rover.
    bool m_base = false;
};

// The networks that reach their source by address, number or account, with
// a base list of their own kind kept in the network's folder.
class IPNetwork : public IRTKNetwork
{
public:
    void Release() override;
    // A null radio is stored too and gives 20.
    ErrorID Assign(IRadioDriver* radio) override;
    // IP connect: the record's address and port (488 for an empty address
    // or port 0) through the driver's CMD_CONNECT_IP.
    ErrorID Connect(RtkBase* base, StatusReport* report) override;
    // CMD_DISCONNECT_IP without a status report; 20 without a radio.
    ErrorID Disconnect() override;
    RtkBase* GetCurrentBase() override;
    // Deletes the base list; does not disconnect.
    virtual ~IPNetwork();

    NetworkType GetType() const { return m_network_type; }

protected:
    IPNetwork(NetworkType type, const String& folder);
    // Shows "address:port" and a line end on the report.
    virtual void SetStatusDuringConnection(RtkBase* base, StatusReport* report);
    // A new, empty base list of the network's kind.
    virtual RtkBaseList* NewBaseList() = 0;

    // 0 and the record to connect to: the given one (32 when it belongs to
    // another network type) or the current base (20 when there is none).
    ErrorID FindBase(RtkBase*& base);
    ErrorID IPConnect(RtkBase* base, StatusReport* report);

    NetworkType m_network_type;
    IRadioDriver* m_radio;
    RtkBaseList* m_base_list;
    String m_folder;
};

class TCPDirectNetwork : public IPNetwork
{
public:
    explicit TCPDirectNetwork(const String& folder);

protected:
    RtkBaseList* NewBaseList() override;
};

class UDPDirectNetwork : public IPNetwork
{
public:
    explicit UDPDirectNetwork(const String& folder);

protected:
    RtkBaseList* NewBaseList() override;
};

class TCPNetworkNetwork : public IPNetwork
{
public:
    explicit TCPNetworkNetwork(const String& folder);

protected:
    RtkBaseList* NewBaseList() override;
};

class UDPNetworkNetwork : public IPNetwork
{
public:
    explicit UDPNetworkNetwork(const String& folder);

protected:
    RtkBaseList* NewBaseList() override;
};

// A SpiderNET account: a driver that streams Spider data itself gets the
// account; any other connects by IP and logs in with the $GPUID sentence.
class SpiderNetwork : public IPNetwork
{
public:
    explicit SpiderNetwork(const String& folder);
    ErrorID Connect(RtkBase* base, StatusReport* report) override;
    // "$GPUID,user,password,*" and its NMEA checksum (no CR LF) through the
    // driver's Send (500 ms); the result of the Send.
    ErrorID SendGPUID(const char* user, const char* password);

protected:
    RtkBaseList* NewBaseList() override;
};

class DirectDialNetwork : public IPNetwork
{
public:
    explicit DirectDialNetwork(const String& folder);
    // Dials the record's phone number.
    ErrorID Connect(RtkBase* base, StatusReport* report) override;
    ErrorID Disconnect() override;

protected:
    RtkBaseList* NewBaseList() override;
};

class LocalRTKNetwork : public IPNetwork
{
public:
    explicit LocalRTKNetwork(const String& folder);
    // Logs in to the local RTK server with the record's area and station.
    ErrorID Connect(RtkBase* base, StatusReport* report) override;

protected:
    RtkBaseList* NewBaseList() override;
};

class DynDNSNetwork : public IPNetwork
{
public:
    explicit DynDNSNetwork(const String& folder);
    ErrorID Connect(RtkBase* base, StatusReport* report) override;

protected:
    RtkBaseList* NewBaseList() override;
};

// The maker's connection service; its list depends on the base flag.
class KorvaneConnectNetwork : public IPNetwork
{
public:
    explicit KorvaneConnectNetwork(const String& folder);

protected:
    // Shows "Opening port <port>" and a line end.
    void SetStatusDuringConnection(RtkBase* base, StatusReport* report) override;
    RtkBaseList* NewBaseList() override;
};

// The $GPUID log-in sentence for the account (no CR LF).
std::string MakeGPUIDSentence(const char* user, const char* password);

// Makes the network for the type, sets it as base or rover and binds the
// radio. 20 for a null radio (checked first), 32 for a type without a
// network, 77 when the radio is refused; the network is null then.
ErrorID CreateRTKNetwork(IRTKNetwork*& network, NetworkType type, IRadioDriver* radio, const String& folder,
                         unsigned long extra_wait, bool base);
