#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <platform/DebugOutput.h>
#include <platform/Files.h>
#include <platform/Http.h>
#include <platform/SystemError.h>
#include <unistd.h>

namespace
{
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyHandle
{
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle()
    {
        curl_slist_free_all(headers);
        if (handle != nullptr)
            curl_easy_cleanup(handle);
    }
};

// What the callbacks share during one transfer.
struct Transfer
{
    const HttpOptions* options = nullptr;
    const HttpProgress* progress = nullptr;
    std::string* body = nullptr; // the body in memory, or
    FILE* file = nullptr;        // the body into a file
    uint64_t received = 0;
    bool tooLarge = false;
    bool cancelled = false;
    bool writeFailed = false;
    HttpResponse* response = nullptr;
};

bool Cancelled(Transfer& transfer, uint64_t done, uint64_t total)
{
    if (transfer.options->cancel != nullptr && transfer.options->cancel->load())
        transfer.cancelled = true;
    else if (transfer.progress != nullptr && *transfer.progress && !(*transfer.progress)(done, total))
        transfer.cancelled = true;
    return transfer.cancelled;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.received + bytes > transfer.options->maxBodyBytes)
    {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.received += bytes;
    if (transfer.file != nullptr)
    {
        if (std::fwrite(data, 1, bytes, transfer.file) != bytes)
        {
            transfer.writeFailed = true;
            return 0;
        }
    }
    else if (transfer.body != nullptr)
        transfer.body->append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.response == nullptr)
        return bytes;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0)
        transfer.response->headers.clear(); // a new answer after a redirect
    else if (size_t colon = line.find(':'); colon != std::string::npos)
    {
        std::string value = line.substr(colon + 1);
        size_t start = value.find_first_not_of(" \t");
        value = start == std::string::npos ? std::string() : value.substr(start);
        transfer.response->headers.emplace_back(line.substr(0, colon), value);
    }
    return bytes;
}

int OnTransferInfo(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(user);
    if (downloadTotal > 0 && static_cast<uint64_t>(downloadTotal) > transfer.options->maxBodyBytes)
    {
        transfer.tooLarge = true;
        return 1;
    }
    return Cancelled(transfer, static_cast<uint64_t>(downloaded),
                     downloadTotal > 0 ? static_cast<uint64_t>(downloadTotal) : 0)
               ? 1
               : 0;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos;
}

// The scheme and host of an address, for the debug output.
std::string LoggableAddress(const std::string& url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return "(address)";
    size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // No user name or password before the host.
    if (size_t at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);
    return url.substr(0, start) + host;
}

bool IsWebAddress(const std::string& url)
{
    auto startsWith = [&](const char* prefix)
    {
        const size_t length = std::strlen(prefix);
        if (url.size() <= length)
            return false;
        for (size_t i = 0; i < length; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    return (startsWith("http://") || startsWith("https://")) && !HasLineBreak(url);
}

HttpResult Classify(CURLcode code, const Transfer& transfer)
{
    if (transfer.cancelled)
        return HttpResult::Cancelled;
    if (transfer.tooLarge)
        return HttpResult::TooLarge;
    if (transfer.writeFailed)
        return HttpResult::WriteFailed;
    switch (code)
    {
    case CURLE_OK:
        return HttpResult::Ok;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpResult::InvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpResult::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpResult::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpResult::TooLarge;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpResult::Cancelled;
    case CURLE_HTTP_RETURNED_ERROR:
        return HttpResult::HttpError;
    case CURLE_WRITE_ERROR:
        return HttpResult::WriteFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return HttpResult::TlsFailed;
    default:
        return HttpResult::TransferFailed;
    }
}

// Sets the options every transfer shares.
void Prepare(CURL* handle, const std::string& url, const HttpOptions& options, Transfer& transfer)
{
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    if (options.totalTimeoutMs > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // A stall: under one byte a second for the stall time.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, (options.stallTimeoutMs + 999) / 1000));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
}
} // namespace

HttpResult HttpClient::Send(const HttpRequest& request, HttpResponse& response, const HttpOptions& options,
                            const HttpProgress& progress)
{
    response = HttpResponse{};
    if (!IsWebAddress(request.url) || request.method.empty() || HasLineBreak(request.method) ||
        request.method.find(' ') != std::string::npos)
    {
        SetLastError(ERROR_INTERNET_INVALID_URL);
        return HttpResult::InvalidUrl;
    }
    for (const auto& [name, value] : request.headers)
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return HttpResult::InvalidUrl;
        }
    GlobalInit();
    EasyHandle easy;
    if (easy.handle == nullptr)
        return HttpResult::TransferFailed;
    Transfer transfer;
    transfer.options = &options;
    transfer.progress = &progress;
    transfer.body = &response.body;
    transfer.response = &response;
    Prepare(easy.handle, request.url, options, transfer);

    for (const auto& [name, value] : request.headers)
    {
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        easy.headers = curl_slist_append(easy.headers, line.c_str());
    }
    if (easy.headers != nullptr)
        curl_easy_setopt(easy.handle, CURLOPT_HTTPHEADER, easy.headers);
    if (request.method == "GET")
        curl_easy_setopt(easy.handle, CURLOPT_HTTPGET, 1L);
    else if (request.method == "HEAD")
        curl_easy_setopt(easy.handle, CURLOPT_NOBODY, 1L);
    else
        curl_easy_setopt(easy.handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT")
    {
        curl_easy_setopt(easy.handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy.handle, CURLOPT_POSTFIELDS, request.body.c_str());
    }

    OutputDebugText(
        ("HttpClient::Send " + request.method + " " + LoggableAddress(request.url) + "\n").c_str());
    const CURLcode code = curl_easy_perform(easy.handle);
    curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &response.status);
    const HttpResult result = Classify(code, transfer);
    if (result != HttpResult::Ok)
    {
        SetLastError(HttpResultToInternetError(result));
        response.body.clear();
        OutputDebugText((std::string("HttpClient::Send failed: ") + ResultText(result) + "\n").c_str());
    }
    return result;
}

HttpResult HttpClient::SendJson(const std::string& method, const std::string& url, const std::string& json,
                                const std::vector<std::pair<std::string, std::string>>& headers,
                                HttpResponse& response, const HttpOptions& options)
{
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = headers;
    request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("Accept", "application/json");
    request.body = json;
    return Send(request, response, options);
}

HttpResult HttpClient::Download(const std::string& url, const std::string& path, const HttpOptions& options,
                                const HttpProgress& progress, long* status)
{
    if (status != nullptr)
        *status = 0;
    if (!IsWebAddress(url))
    {
        SetLastError(ERROR_INTERNET_INVALID_URL);
        return HttpResult::InvalidUrl;
    }
    GlobalInit();
    std::string temp;
    if (path.empty() || !Files::CreateTempBeside(path, temp))
    {
        SetLastErrorFromErrno(errno);
        return HttpResult::WriteFailed;
    }
    FILE* file = Files::Open(temp, "wb");
    if (file == nullptr)
    {
        SetLastErrorFromErrno(errno);
        Files::RemoveFile(temp);
        return HttpResult::WriteFailed;
    }
    EasyHandle easy;
    Transfer transfer;
    transfer.options = &options;
    transfer.progress = &progress;
    transfer.file = file;
    HttpResult result = HttpResult::TransferFailed;
    if (easy.handle != nullptr)
    {
        Prepare(easy.handle, url, options, transfer);
        curl_easy_setopt(easy.handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy.handle, CURLOPT_FAILONERROR, 1L);
        OutputDebugText(("HttpClient::Download " + LoggableAddress(url) + "\n").c_str());
        const CURLcode code = curl_easy_perform(easy.handle);
        long answer = 0;
        curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &answer);
        if (status != nullptr)
            *status = answer;
        result = Classify(code, transfer);
    }
    const bool flushed = Files::Flush(file);
    const bool closed = std::fclose(file) == 0;
    if (result == HttpResult::Ok && !(flushed && closed && Files::Rename(temp, Files::ReplaceTarget(path))))
        result = HttpResult::WriteFailed;
    if (result != HttpResult::Ok)
    {
        SetLastError(HttpResultToInternetError(result));
        Files::RemoveFile(temp);
        OutputDebugText((std::string("HttpClient::Download failed: ") + ResultText(result) + "\n").c_str());
    }
    return result;
}

std::string HttpClient::UrlEncode(const std::string& text)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~')
            out.push_back(static_cast<char>(c));
        else
        {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

const char* HttpClient::ResultText(HttpResult result)
{
    switch (result)
    {
    case HttpResult::Ok:
        return "done";
    case HttpResult::InvalidUrl:
        return "not a web address or request";
    case HttpResult::CannotConnect:
        return "cannot connect";
    case HttpResult::TimedOut:
        return "timed out";
    case HttpResult::TooLarge:
        return "answer too large";
    case HttpResult::Cancelled:
        return "cancelled";
    case HttpResult::TransferFailed:
        return "transfer broke off";
    case HttpResult::TlsFailed:
        return "secure connection failed";
    case HttpResult::HttpError:
        return "server refused";
    case HttpResult::WriteFailed:
        return "cannot write the file";
    }
    return "unknown";
}

HRESULT HttpResultToHresult(HttpResult result, long status)
{
    switch (result)
    {
    case HttpResult::Ok:
        return S_OK;
    case HttpResult::Cancelled:
        return E_ABORT;
    case HttpResult::InvalidUrl:
        return INET_E_INVALID_URL;
    case HttpResult::CannotConnect:
        return INET_E_CANNOT_CONNECT;
    case HttpResult::TimedOut:
        return INET_E_CONNECTION_TIMEOUT;
    case HttpResult::TlsFailed:
        return INET_E_SECURITY_PROBLEM;
    case HttpResult::HttpError:
        return status == 404 || status == 410 ? INET_E_RESOURCE_NOT_FOUND : INET_E_DOWNLOAD_FAILURE;
    case HttpResult::WriteFailed:
        return INET_E_CANNOT_REPLACE_FILE;
    case HttpResult::TooLarge:
    case HttpResult::TransferFailed:
        return INET_E_DOWNLOAD_FAILURE;
    }
    return E_FAIL;
}

HRESULT URLDownloadToFileW(void*, LPCWSTR url, LPCWSTR file, DWORD, IBindStatusCallback* callback)
{
    if (url == nullptr || file == nullptr || *file == L'\0')
        return INET_E_INVALID_URL;
    const std::string address = Files::ToSystemPath(std::wstring_view(url));
    const std::string path = Files::ToSystemPath(std::wstring_view(file));
    HttpOptions options;
    options.maxBodyBytes = 1024ull * 1024ull * 1024ull;
    bool begun = false;
    uint64_t expected = 0;
    uint64_t last = 0;
    auto clamp = [](uint64_t value)
    { return static_cast<unsigned long>(std::min<uint64_t>(value, 0xFFFFFFFFu)); };
    HttpProgress progress = [&](uint64_t done, uint64_t total) -> bool
    {
        if (callback == nullptr)
            return true;
        if (!begun)
        {
            // The body begins with its first byte (or when its size is known).
            if (done == 0 && total == 0)
                return true;
            begun = true;
            expected = total;
            if (callback->OnProgress(0, clamp(total), BINDSTATUS_BEGINDOWNLOADDATA, L"") == E_ABORT)
                return false;
        }
        last = done;
        return callback->OnProgress(clamp(done), clamp(total), BINDSTATUS_DOWNLOADINGDATA, L"") != E_ABORT;
    };
    if (callback != nullptr && callback->OnProgress(0, 0, BINDSTATUS_CONNECTING, L"") == E_ABORT)
        return E_ABORT;
    long status = 0;
    const HttpResult result = HttpClient::Download(address, path, options, progress, &status);
    if (result == HttpResult::Ok && callback != nullptr)
    {
        int64_t size = 0;
        Files::GetSize(path, size);
        callback->OnProgress(clamp(static_cast<uint64_t>(size)), clamp(expected ? expected : last),
                             BINDSTATUS_ENDDOWNLOADDATA, L"");
    }
    return HttpResultToHresult(result, status);
}

DWORD HttpResultToInternetError(HttpResult result)
{
    switch (result)
    {
    case HttpResult::Ok:
        return ERROR_SUCCESS;
    case HttpResult::InvalidUrl:
        return ERROR_INTERNET_INVALID_URL;
    case HttpResult::CannotConnect:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case HttpResult::TimedOut:
        return ERROR_INTERNET_TIMEOUT;
    case HttpResult::Cancelled:
        return ERROR_INTERNET_OPERATION_CANCELLED;
    case HttpResult::TlsFailed:
        return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case HttpResult::TooLarge:
    case HttpResult::TransferFailed:
        return ERROR_INTERNET_CONNECTION_ABORTED;
    case HttpResult::HttpError:
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case HttpResult::WriteFailed:
        return ERROR_WRITE_FAULT;
    }
    return ERROR_INVALID_FUNCTION;
}
