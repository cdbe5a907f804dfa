// The NTRIP client: corrections from an NTRIP caster (NTRIP 1.0 and the
// HTTP/1.1 form of NTRIP 2.0, RTCM 10410) over the IP link of a radio or modem
// driver.
//
// The client picks the caster and mount point from the caster list, has the
// driver open a TCP connection to the caster, sends the request with HTTP
// Basic (RFC 7617) or Digest (RFC 7616, MD5 with qop "auth") authorization
// and waits for the caster's answer; once the caster answers "200 OK" the
// driver carries the correction stream. A driver that speaks NTRIP itself gets
// one stream command instead. The same client downloads a caster's source
// table and merges it into the caster list.
//
// Texts that go into a request (mount point, host, user name) are checked:
// none may carry a control character, so nothing from a source table or a
// caster file can add a line to a request. Credentials never reach the debug
// log; MaskCorrectionSecrets gives the form of request bytes that a traffic
// log may show.
#pragma once

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/rtk/Caster.h>
#include <devcore/rtk/RTKNetwork.h>
#include <string>
#include <string_view>

// The parameters of a caster's Digest challenge (WWW-Authenticate: Digest).
struct NTRIPDigestChallenge
{
    std::string realm;
    std::string nonce;
    std::string opaque;
    // True when the caster offers qop "auth".
    bool qop_auth = false;
    // False when the caster asks for another algorithm than MD5.
    bool md5 = true;
};

// The NTRIP request with Basic authorization (when a user name is given) in
// buffer, NUL-terminated; with a host, the request names it (and the port
// when above 0) in its Host header. ErrorID 20 when a text holds a control
// character (the mount point or host a blank, the user name a colon) or the
// request does not fit the buffer; the buffer is then empty.
ErrorID MakeNTRIPRequest(char* buffer, int size, const char* mountpoint, const char* user,
                         const char* password, const char* host = nullptr, int port = 0);

// The NTRIP request with Digest authorization answering challenge. host and
// port form the one Host header; cnonce is the client nonce (fresh for each
// request: NewNTRIPClientNonce). Errors as MakeNTRIPRequest.
ErrorID MakeNTRIPDigestRequest(std::string& request, const char* mountpoint, const char* user,
                               const char* password, const char* host, int port,
                               const NTRIPDigestChallenge& challenge, const std::string& cnonce);

// Reads the Digest challenge of a caster's answer; false when it holds none
// or a value is malformed.
bool ParseNTRIPDigestChallenge(const char* answer, unsigned length, NTRIPDigestChallenge& challenge);

// A random client nonce of 16 hexadecimal digits.
std::string NewNTRIPClientNonce();

// Base64 (RFC 4648 alphabet, padded with '=').
std::string NTRIPBase64(std::string_view data);

// The bytes of a request or log-in with their secrets replaced by "****":
// the value of every "Authorization:" header and the user and password
// fields of "$GPUID" log-in sentences.
std::string MaskCorrectionSecrets(std::string_view traffic);

class NTRIPNetwork : public IRTKNetwork
{
public:
    NTRIPNetwork(const String& folder, unsigned long extra_wait);
    NTRIPNetwork(const NTRIPNetwork&) = delete;
    NTRIPNetwork& operator=(const NTRIPNetwork&) = delete;

    // Deletes the network.
    void Release() override;
    // The driver that carries the correction link; ErrorID 21 for null.
    ErrorID Assign(IRadioDriver* radio) override;
    // Connects to the mount point (null: the current base) and waits for the
    // caster's answer.
    ErrorID Connect(RtkBase* base, StatusReport* report) override;
    ErrorID Disconnect() override;
    // The selected mount point of the selected caster of the caster file
    // (loaded on the first call); null when there is none.
    RtkBase* GetCurrentBase() override;
    virtual ~NTRIPNetwork();

    // Downloads the source table of the list's selected caster and merges it
    // into that caster's mount points.
    ErrorID UpdateCasterList(CasterList* casters, StatusReport* report);

    // The time-out of the receives that follow the first one (ms).
    void SetReceiveTimeout(unsigned long timeout) { m_receive_timeout = timeout; }
    // The deadlines of a caster's whole answer header to a stream request
    // (beyond the extra wait; 60000 ms) and of a whole source-table
    // download (120000 ms).
    void SetDeadlines(unsigned long answer, unsigned long table)
    {
        m_answer_limit = answer;
        m_table_limit = table;
    }

protected:
    ErrorID ConnectToServer(const char* host, int port, const char* user, const char* password,
                            StatusReport* report);
    ErrorID SendRequest(const char* mountpoint, const char* user, const char* password, char authentication,
                        const char* host, int port, StatusReport* report);
    ErrorID RequestBaseData(const char* mountpoint, const char* user, const char* password,
                            char authentication, const char* host, int port, StatusReport* report);
    // Writes the source table of the connected caster to path; host, port
    // and the caster's credentials go into the request.
    ErrorID GetSourcetable(const String& path, StatusReport* report, const char* host = "", int port = 0,
                           const char* user = nullptr, const char* password = nullptr);
    // Asks the caster for its Digest challenge on the mount point.
    ErrorID GetNonce(NTRIPDigestChallenge& challenge, const char* mountpoint, const char* host, int port,
                     StatusReport* report);
    // Loads the caster list from the file name in the network's folder.
    RtkBase* CurrentBaseFrom(CasterList* fresh_list);

    CasterList* m_casters;
    IRadioDriver* m_radio;
    unsigned long m_receive_timeout;
    String m_folder;
    unsigned long m_extra_wait;
    unsigned long m_answer_limit = 60000;
    unsigned long m_table_limit = 120000;
};

// The client for the RTX service, with its own caster file "rtxcaster".
class RTXNetwork : public NTRIPNetwork
{
public:
    RTXNetwork(const String& folder, unsigned long extra_wait);
    RtkBase* GetCurrentBase() override;
};
