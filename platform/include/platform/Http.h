// Http: HTTP and HTTPS requests and downloads through libcurl.
//
// Certificates and host names are always checked. Only "http" and "https"
// addresses are fetched, also after a redirect (at most five), so an address
// from outside can never make the program read a local file or speak another
// protocol. Every transfer has limits: a time to connect, a longest stall
// (no byte moved), an optional total time, and a largest body; a transfer
// over a limit fails and keeps nothing. A transfer is cancelled within about
// a second of the cancel flag being set or the progress callback saying so.
//
// Downloads write into a temporary file beside the target and rename it onto
// the target only when the whole body arrived and was flushed to the disk:
// no partial file ever stands under the target's name, and an existing
// target is kept when the download fails.
//
// Header values may hold credentials: the debug output shows only the method
// and the scheme and host of the address, never headers, query or bodies.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <platform/WindowMessages.h>
#include <string>
#include <utility>
#include <vector>

struct HttpOptions
{
    long connectTimeoutMs = 15000;
    // Fails when no byte moved for this long.
    long stallTimeoutMs = 30000;
    // 0: no limit on the whole transfer.
    long totalTimeoutMs = 0;
    // Largest body accepted (announced or received).
    uint64_t maxBodyBytes = 64u * 1024u * 1024u;
    // Set from any thread to cancel.
    const std::atomic<bool>* cancel = nullptr;
    // A file of extra trusted certificate authorities (PEM); empty: the
    // system's.
    std::string caFile;
};

enum class HttpResult
{
    Ok,
    InvalidUrl,     // not an http or https address
    CannotConnect,  // name lookup or connection failed
    TimedOut,       // a time limit was reached
    TooLarge,       // the body is larger than allowed
    Cancelled,      // the caller cancelled
    TransferFailed, // the answer broke off or was malformed
    TlsFailed,      // the certificate or the secure channel failed
    HttpError,      // (downloads) the server answered with a status of 400 or above
    WriteFailed,    // the file could not be written
};

struct HttpRequest
{
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // sent when not empty (or the method is POST or PUT)
};

struct HttpResponse
{
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// Progress: bytes so far and the expected total (0 when unknown); return
// false to cancel.
using HttpProgress = std::function<bool(uint64_t done, uint64_t total)>;

class HttpClient
{
public:
    // Sends one request and reads its answer, whatever its status. A header
    // name or value holding a line break is refused (InvalidUrl), so outside
    // text cannot add headers.
    static HttpResult Send(const HttpRequest& request, HttpResponse& response,
                           const HttpOptions& options = {}, const HttpProgress& progress = {});
    // A JSON request: the body is sent with "Content-Type: application/json"
    // and "Accept: application/json".
    static HttpResult SendJson(const std::string& method, const std::string& url, const std::string& json,
                               const std::vector<std::pair<std::string, std::string>>& headers,
                               HttpResponse& response, const HttpOptions& options = {});
    // Fetches url into the file at path (see above). status receives the HTTP
    // status when the server answered.
    static HttpResult Download(const std::string& url, const std::string& path,
                               const HttpOptions& options = {}, const HttpProgress& progress = {},
                               long* status = nullptr);
    // Percent-encodes text for a query or path component (RFC 3986
    // unreserved characters stay).
    static std::string UrlEncode(const std::string& text);
    // A short English text of a result.
    static const char* ResultText(HttpResult result);
};

// ---- The URL-to-file download shape --------------------------------------------

typedef LONG HRESULT;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT INET_E_INVALID_URL = static_cast<HRESULT>(0x800C0002u);
constexpr HRESULT INET_E_CANNOT_CONNECT = static_cast<HRESULT>(0x800C0004u);
constexpr HRESULT INET_E_RESOURCE_NOT_FOUND = static_cast<HRESULT>(0x800C0005u);
constexpr HRESULT INET_E_DOWNLOAD_FAILURE = static_cast<HRESULT>(0x800C0008u);
constexpr HRESULT INET_E_CONNECTION_TIMEOUT = static_cast<HRESULT>(0x800C000Bu);
constexpr HRESULT INET_E_SECURITY_PROBLEM = static_cast<HRESULT>(0x800C000Eu);
constexpr HRESULT INET_E_CANNOT_REPLACE_FILE = static_cast<HRESULT>(0x800C0013u);
constexpr HRESULT INET_E_DATA_NOT_AVAILABLE = static_cast<HRESULT>(0x800C0007u);

constexpr ULONG_PTR BINDSTATUS_FINDINGRESOURCE = 1;
constexpr ULONG_PTR BINDSTATUS_CONNECTING = 2;
constexpr ULONG_PTR BINDSTATUS_REDIRECTING = 3;
constexpr ULONG_PTR BINDSTATUS_BEGINDOWNLOADDATA = 4;
constexpr ULONG_PTR BINDSTATUS_DOWNLOADINGDATA = 5;
constexpr ULONG_PTR BINDSTATUS_ENDDOWNLOADDATA = 6;

// The download's progress receiver. OnProgress is called on the downloading
// thread with a status above: 2 before connecting, 4 when the body begins
// (with its expected size), 5 as bytes arrive (and about once a second while
// none do), 6 at the end. Returning E_ABORT cancels the download.
class IBindStatusCallback
{
public:
    virtual ~IBindStatusCallback() = default;
    virtual HRESULT OnProgress(unsigned long progress, unsigned long progressMax, unsigned long statusCode,
                               LPCWSTR statusText) = 0;
};

// Downloads url into file with the default limits of HttpOptions (the body
// up to 1 GiB). S_OK, E_ABORT when cancelled, or an INET_E_ result.
HRESULT URLDownloadToFileW(void* caller, LPCWSTR url, LPCWSTR file, DWORD reserved,
                           IBindStatusCallback* callback);
inline HRESULT URLDownloadToFile(void* caller, LPCWSTR url, LPCWSTR file, DWORD reserved,
                                 IBindStatusCallback* callback)
{
    return URLDownloadToFileW(caller, url, file, reserved, callback);
}
// The HRESULT of an HttpResult and HTTP status.
HRESULT HttpResultToHresult(HttpResult result, long status);

// The system's internet error numbers. HttpClient::Send and Download set the
// calling thread's last error (SystemError.h) to one of them when they fail.
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
DWORD HttpResultToInternetError(HttpResult result);
