#include <basekit/BufferSearch.h>
#include <basekit/DebugLog.h>
#include <basekit/FileName.h>
#include <basekit/Md5.h>
#include <basekit/Thread.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/ports/TrafficMasking.h>
#include <devcore/rtk/NTRIPNetwork.h>
#include <new>
#include <platform/Files.h>
#include <random>

namespace
{
constexpr unsigned kChunk = 1023;
constexpr unsigned long kFirstAnswerWait = 20000;
constexpr unsigned long kAnswerLimit = 60000;
constexpr unsigned long kTableHeaderLimit = 120000;
constexpr size_t kChallengeValueMax = 127;

// A receive that failed because the connection is gone: waiting longer
// cannot bring an answer.
bool IsLinkLost(ErrorID r)
{
    return r == 84 || r == 262 || r == 263 || r == 280;
}

bool Contains(const char* data, unsigned length, const char* text)
{
    return length > 0 && findmem(data, length, text) != nullptr;
}

// Text that may stand inside a request line or header: no control
// characters (so no CR or LF), and for a path no blank either.
bool IsRequestSafe(const char* text, bool path)
{
    if (text == nullptr)
        return true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        if (*p < 0x20 || *p == 0x7F || (path && *p == ' '))
            return false;
    return true;
}

unsigned long Elapsed(unsigned long start)
{
    const unsigned long now = Uclock();
    return now >= start ? now - start : start - now;
}

std::string Md5Hex(const std::string& text)
{
    char out[33];
    Md5CharBuffer_lc(text.c_str(), out);
    return out;
}

// A value inside a quoted-string: '"' and '\' get a backslash.
std::string Quoted(const std::string& value)
{
    std::string out = "\"";
    for (const char c : value)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

bool DebugOn(DebugFilter filter)
{
    return g_debug->IsDebugLoggingOn(filter);
}
} // namespace

// ---------------------------------------------------------------------------
// Request texts

std::string NTRIPBase64(std::string_view data)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3)
    {
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) |
                           static_cast<unsigned char>(data[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i < data.size())
    {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size())
            v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

ErrorID MakeNTRIPRequest(char* buffer, int size, const char* mountpoint, const char* user,
                         const char* password)
{
    if (buffer == nullptr || size <= 0)
        return ErrorString(20);
    buffer[0] = '\0';
    if (!IsRequestSafe(mountpoint, true))
        return ErrorString(20, "mount point");
    std::string authorization;
    if (user != nullptr && password != nullptr && user[0] != '\0')
        authorization = "Authorization: Basic " + NTRIPBase64(std::string(user) + ':' + password) + "\r\n";
    const std::string request = std::string("GET /") + OrEmpty(mountpoint) +
                                " HTTP/1.1\r\nUser-Agent: NTRIP Korvane\r\n" + authorization +
                                "Accept: */*\r\nConnection: close\r\n\r\n";
    if (request.size() >= static_cast<size_t>(size))
        return ErrorString(20);
    std::memcpy(buffer, request.c_str(), request.size() + 1);
    return 0;
}

std::string NewNTRIPClientNonce()
{
    std::random_device device;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", static_cast<unsigned>(device()),
                  static_cast<unsigned>(device()));
    return text;
}

ErrorID MakeNTRIPDigestRequest(std::string& request, const char* mountpoint, const char* user,
                               const char* password, const char* host, int port,
                               const NTRIPDigestChallenge& challenge, const std::string& cnonce)
{
    request.clear();
    if (!IsRequestSafe(mountpoint, true) || !IsRequestSafe(host, true) || !IsRequestSafe(user, false) ||
        !IsRequestSafe(challenge.realm.c_str(), false) || !IsRequestSafe(challenge.nonce.c_str(), false) ||
        !IsRequestSafe(challenge.opaque.c_str(), false) || !IsRequestSafe(cnonce.c_str(), true))
        return ErrorString(20, "NTRIP request");
    const std::string mp = OrEmpty(mountpoint);
    request = "GET /" + mp + " HTTP/1.1\r\n";
    request += "Host: " + std::string(OrEmpty(host));
    if (port > 0)
        request += ':' + std::to_string(port);
    request += "\r\n";
    if (user != nullptr && password != nullptr && user[0] != '\0')
    {
        const std::string uri = "/" + mp;
        const std::string ha1 = Md5Hex(std::string(user) + ':' + challenge.realm + ':' + password);
        const std::string ha2 = Md5Hex("GET:" + uri);
        std::string response;
        request += "Authorization: Digest username=" + Quoted(user) + ", realm=" + Quoted(challenge.realm) +
                   ", nonce=" + Quoted(challenge.nonce);
        if (!challenge.opaque.empty())
            request += ", opaque=" + Quoted(challenge.opaque);
        request += ", uri=" + Quoted(uri);
        if (challenge.qop_auth)
        {
            response = Md5Hex(ha1 + ':' + challenge.nonce + ":00000001:" + cnonce + ":auth:" + ha2);
            request += ", cnonce=" + Quoted(cnonce) + ", nc=00000001, qop=\"auth\"";
        }
        else
            response = Md5Hex(ha1 + ':' + challenge.nonce + ':' + ha2);
        request += ", response=" + Quoted(response) + ", algorithm=\"MD5\"\r\n";
        if (DebugOn(DCI_SOCKET))
            g_debug->WriteDebugComment(DCI_SOCKET, "%s", "NTRIPNetwork digest authorization for user ****");
    }
    request += "User-Agent: RUVIV Korvane SW\r\nAccept: */*\r\n\r\n";
    return 0;
}

bool ParseNTRIPDigestChallenge(const char* answer, unsigned length, NTRIPDigestChallenge& challenge)
{
    challenge = NTRIPDigestChallenge();
    if (answer == nullptr)
        return false;
    const std::string text(answer, strnlen(answer, length));
    // Header names ignore case.
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = lower.find("www-authenticate:");
    while (at != std::string::npos)
    {
        size_t p = at + 17;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
            ++p;
        if (lower.compare(p, 6, "digest") == 0)
        {
            p += 6;
            break;
        }
        at = lower.find("www-authenticate:", p);
    }
    if (at == std::string::npos)
        return false;
    size_t p = lower.find_first_not_of(" \t", at + 17) + 6;
    const size_t end = text.find_first_of("\r\n", p);
    const size_t stop = end == std::string::npos ? text.size() : end;
    bool have_nonce = false;
    while (p < stop)
    {
        while (p < stop && (text[p] == ' ' || text[p] == '\t' || text[p] == ','))
            ++p;
        const size_t eq = text.find('=', p);
        if (eq == std::string::npos || eq >= stop)
            break;
        std::string name = lower.substr(p, eq - p);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        p = eq + 1;
        std::string value;
        if (p < stop && text[p] == '"')
        {
            ++p;
            bool closed = false;
            while (p < stop)
            {
                char c = text[p++];
                if (c == '\\' && p < stop)
                    c = text[p++];
                else if (c == '"')
                {
                    closed = true;
                    break;
                }
                value += c;
            }
            if (!closed)
                return false;
        }
        else
        {
            const size_t comma = text.find(',', p);
            const size_t v_end = comma == std::string::npos || comma > stop ? stop : comma;
            value = text.substr(p, v_end - p);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.pop_back();
            p = v_end;
        }
        if (value.size() > kChallengeValueMax || !IsRequestSafe(value.c_str(), false))
            return false;
        if (name == "realm")
            challenge.realm = value;
        else if (name == "nonce")
        {
            challenge.nonce = value;
            have_nonce = true;
        }
        else if (name == "opaque")
            challenge.opaque = value;
        else if (name == "qop")
        {
            std::string q = value;
            for (char& c : q)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            size_t k = 0;
            while (k < q.size())
            {
                size_t e = q.find(',', k);
                if (e == std::string::npos)
                    e = q.size();
                std::string token = q.substr(k, e - k);
                token.erase(0, token.find_first_not_of(" \t"));
                token.erase(token.find_last_not_of(" \t") + 1);
                if (token == "auth")
                    challenge.qop_auth = true;
                k = e + 1;
            }
        }
        else if (name == "algorithm")
        {
            std::string a = value;
            for (char& c : a)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            challenge.md5 = a == "MD5";
        }
    }
    return have_nonce && challenge.md5;
}

std::string MaskCorrectionSecrets(std::string_view traffic)
{
    return MaskTrafficSecrets(traffic);
}

// ---------------------------------------------------------------------------
// NTRIPNetwork

NTRIPNetwork::NTRIPNetwork(const String& folder, unsigned long extra_wait)
    : m_casters(nullptr), m_radio(nullptr), m_receive_timeout(2000), m_folder(folder),
      m_extra_wait(extra_wait)
{
}

NTRIPNetwork::~NTRIPNetwork()
{
    delete m_casters;
}

void NTRIPNetwork::Release()
{
    delete this;
}

ErrorID NTRIPNetwork::Assign(IRadioDriver* radio)
{
    if (radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::Assign.");
    m_radio = radio;
    return 0;
}

RtkBase* NTRIPNetwork::CurrentBaseFrom(CasterList* fresh_list)
{
    if (m_casters == nullptr)
    {
        if (fresh_list == nullptr)
            return nullptr;
        m_casters = fresh_list;
        m_casters->Load(m_folder, String(L"caster"), String(L"txt"), false, nullptr);
    }
    else
        delete fresh_list;
    Caster* caster = m_casters->SelectedCaster();
    if (caster == nullptr)
        return nullptr;
    return caster->MountPoints().SelectedBase();
}

RtkBase* NTRIPNetwork::GetCurrentBase()
{
    return CurrentBaseFrom(m_casters == nullptr ? new (std::nothrow) CasterList() : nullptr);
}

ErrorID NTRIPNetwork::Disconnect()
{
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::Disconnect.");
    return m_radio->ProcessCommand(CMD_DISCONNECT_IP, static_cast<StatusReport*>(nullptr));
}

ErrorID NTRIPNetwork::ConnectToServer(const char* host, int port, const char*, const char*,
                                      StatusReport* report)
{
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::ConnectToServer.");
    return m_radio->ProcessCommand(CMD_CONNECT_IP, NETWORK_NTRIP, host, port, report);
}

ErrorID NTRIPNetwork::GetNonce(NTRIPDigestChallenge& challenge, const char* mountpoint, const char* host,
                               int port, StatusReport* report)
{
    challenge = NTRIPDigestChallenge();
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::GetNonce.");
    if (!IsRequestSafe(mountpoint, true) || !IsRequestSafe(host, true))
        return ErrorString(20, "NTRIP request");
    if (DebugOn(DCI_SOCKET))
        g_debug->WriteDebugComment(DCI_SOCKET, "%s", "NTRIPNetwork::GetNonce Nonce Query");
    std::string query = std::string("GET /") + OrEmpty(mountpoint) + " HTTP/1.1\r\nHost: " + OrEmpty(host);
    if (port > 0)
        query += ':' + std::to_string(port);
    query += "\r\nUser-Agent: NTRIP Korvane\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    ErrorID r = m_radio->Send(query.data(), static_cast<unsigned>(query.size()), 1000, report);
    if (r != 0)
        return r;
    // Collect the answer's header (bounded in size and time).
    std::string answer;
    const unsigned long start = Uclock();
    char chunk[kChunk + 1];
    while (answer.size() < 8 * kChunk && answer.find("\r\n\r\n") == std::string::npos)
    {
        unsigned received = 0;
        r = m_radio->Receive(chunk, kChunk, received, answer.empty() ? kFirstAnswerWait : m_receive_timeout,
                             report);
        if (r == 234)
            return r;
        if (r != 0 || received == 0 || Elapsed(start) > kFirstAnswerWait)
            break;
        answer.append(chunk, std::min<unsigned>(received, kChunk));
    }
    if (!ParseNTRIPDigestChallenge(answer.data(), static_cast<unsigned>(answer.size()), challenge))
        return ErrorString(140);
    return 0;
}

ErrorID NTRIPNetwork::SendRequest(const char* mountpoint, const char* user, const char* password,
                                  char authentication, const char* host, int port, StatusReport* report)
{
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::SendRequest.");
    std::string request;
    if (authentication == 'D')
    {
        NTRIPDigestChallenge challenge;
        ErrorID r = GetNonce(challenge, mountpoint, host, port, report);
        if (r != 0)
            return r;
        // The caster closes the connection after its challenge.
        r = m_radio->ProcessCommand(CMD_CONNECT_IP, NETWORK_NTRIP, host, port, report);
        if (r != 0)
            return r;
        r = MakeNTRIPDigestRequest(request, mountpoint, user, password, host, port, challenge,
                                   NewNTRIPClientNonce());
        if (r != 0)
            return r;
    }
    else
    {
        char buffer[1024];
        const ErrorID r = MakeNTRIPRequest(buffer, sizeof buffer, mountpoint, user, password);
        if (r != 0)
            return r;
        request = buffer;
    }
    return m_radio->Send(request.data(), static_cast<unsigned>(request.size()), 1000, nullptr);
}

ErrorID NTRIPNetwork::RequestBaseData(const char* mountpoint, const char* user, const char* password,
                                      char authentication, const char* host, int port, StatusReport* report)
{
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::RequestBaseData.");
    ErrorID r = m_radio->ClearPassThru();
    if (r != 0)
        return r;
    r = SendRequest(mountpoint, user, password, authentication, host, port, report);
    if (r != 0)
        return r;

    char buffer[kChunk + 1];
    unsigned received = 0;
    const unsigned long start = Uclock();
    r = m_radio->Receive(buffer, kChunk, received, m_extra_wait + kFirstAnswerWait, report);
    if (r == 234)
        return r;
    if (r != 0)
        return ErrorString(41);
    for (;;)
    {
        const unsigned n = std::min(received, kChunk);
        buffer[n] = '\0';
        if (Contains(buffer, n, "SOURCETABLE 200 OK"))
            return ErrorString(379);
        if (Contains(buffer, n, "200 OK"))
            return 0;
        if (Elapsed(start) > m_extra_wait + kAnswerLimit)
            return ErrorString(4);
        if (Contains(buffer, n, "401 Unauthorized") || Contains(buffer, n, "WWW-Authenticate: Basic"))
            return ErrorString(140);
        if (Contains(buffer, n, "DISCONNECT") || Contains(buffer, n, "NO CARRIER"))
            return ErrorString(84);
        received = 0;
        r = m_radio->Receive(buffer, kChunk, received, m_receive_timeout, report);
        if (r == 234)
            return r;
        if (IsLinkLost(r))
            return ErrorString(84);
        if (r != 0)
            received = 0;
    }
}

ErrorID NTRIPNetwork::Connect(RtkBase* base, StatusReport* report)
{
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::Connect.");
    if (base == nullptr)
    {
        base = GetCurrentBase();
        if (base == nullptr)
            return ErrorString(21, "rtk_base in NTRIPNetwork::Connect.");
    }
    NTRIPBase* point = dynamic_cast<NTRIPBase*>(base);
    if (base->GetNetworkType() != NETWORK_NTRIP || point == nullptr)
        return ErrorString(32);
    Caster* caster = point->GetCaster();
    if (caster == nullptr)
        return ErrorString(21, "caster in NTRIPNetwork::Connect.");

    char host[256];
    char port_text[64];
    char mountpoint[RTK_TEXT_FIELD_MAX + 1];
    char user[RTK_TEXT_FIELD_MAX + 1];
    char password[RTK_TEXT_FIELD_MAX + 1];
    caster->GetHost(host, sizeof host);
    caster->GetHostPort(port_text, sizeof port_text);
    const int port = std::atoi(port_text);
    point->GetMountpoint(mountpoint, sizeof mountpoint);
    point->GetUserName(user, sizeof user);
    point->GetPassword(password, sizeof password);
    const char authentication = point->GetAuthentication();

    ErrorID r;
    // Nothing from a caster file or a source table may add a line to what
    // goes to the caster or to a driver that builds the request itself.
    if (!IsRequestSafe(mountpoint, true) || !IsRequestSafe(host, true) || !IsRequestSafe(user, false) ||
        !IsRequestSafe(password, false))
        r = ErrorString(20, "NTRIP request");
    else if (m_radio->AcceptsCommand(CMD_START_NTRIP_STREAM))
        r = m_radio->ProcessCommand(CMD_START_NTRIP_STREAM, static_cast<const char*>(host), port,
                                    static_cast<const char*>(mountpoint), static_cast<const char*>(user),
                                    static_cast<const char*>(password), point->WantsNMEAGGA() ? 1 : 0,
                                    point->CorrectionType(), report);
    else
    {
        if (ConnectToServer(host, port, user, password, report) != 0)
            return ErrorString(282);
        r = RequestBaseData(mountpoint, user, password, authentication, host, port, report);
    }
    if (r == 0)
        return 0;
    if (r == 500)
        return ErrorString(500);
    return ErrorString(369);
}

ErrorID NTRIPNetwork::GetSourcetable(const String& path, StatusReport* report)
{
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::GetSourceTable.");
    ErrorID r = SendRequest("", nullptr, nullptr, 'B', "", 0, report);
    if (r != 0)
        return r;
    char buffer[kChunk + 1];
    unsigned received = 0;
    r = m_radio->Receive(buffer, kChunk, received, kFirstAnswerWait, report);
    if (r != 0)
        return r;
    const unsigned long start = Uclock();
    unsigned n = std::min(received, kChunk);
    while (!Contains(buffer, n, "Content-Length:") && !Contains(buffer, n, "STR;"))
    {
        if (Elapsed(start) > kTableHeaderLimit)
            return ErrorString(4);
        if (Contains(buffer, n, "401 Unauthorized"))
            return ErrorString(140);
        if (Contains(buffer, n, "DISCONNECT"))
            return ErrorString(84);
        received = 0;
        r = m_radio->Receive(buffer, kChunk, received, m_receive_timeout, report);
        if (r == 234)
            return r;
        if (IsLinkLost(r))
            return ErrorString(84);
        n = r == 0 ? std::min(received, kChunk) : 0;
    }

    const std::string system_path = Files::ToSystemPath(std::wstring_view(path.c_str()));
    FILE* file = Files::Open(system_path, "wb");
    if (file == nullptr)
        return ErrorString(24, path);

    // The table starts at its first record; the header before it is dropped.
    const char* begin = findmem(buffer, n, "STR");
    if (begin == nullptr)
        begin = findmem(buffer, n, "CAS");
    unsigned offset = begin != nullptr ? static_cast<unsigned>(begin - buffer) : n;
    // The end marker may straddle two receives: keep the last bytes to search.
    std::string tail;
    bool complete = false;
    bool written = true;
    r = 0;
    for (;;)
    {
        const unsigned count = n - offset;
        if (count > 0 && std::fwrite(buffer + offset, 1, count, file) != count)
            written = false;
        tail.append(buffer + offset, count);
        if (tail.find("ENDSOURCETABLE") != std::string::npos)
        {
            complete = true;
            break;
        }
        if (tail.size() > 16)
            tail.erase(0, tail.size() - 16);
        received = 0;
        r = m_radio->Receive(buffer, kChunk, received, m_receive_timeout, report);
        if (r != 0)
            break;
        n = std::min(received, kChunk);
        offset = 0;
    }
    const bool closed = std::fclose(file) == 0;
    if (r == 234 || !complete || !written || !closed)
    {
        // A table that did not arrive whole is not kept as if it had.
        Files::RemoveFile(system_path);
        if (r == 234)
            return r;
        if (!written || !closed)
            return ErrorString(24, path);
        return ErrorString(IsLinkLost(r) ? 84 : 41);
    }
    return 0;
}

ErrorID NTRIPNetwork::UpdateCasterList(CasterList* casters, StatusReport* report)
{
    if (casters == nullptr)
        return ErrorString(21, "casters in NTRIPNetwork::UpdateCasterList.");
    Caster* caster = casters->SelectedCaster();
    if (caster == nullptr)
        return ErrorString(21, "caster in NTRIPNetwork::UpdateCasterList.");
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::UpdateCasterList.");

    char host[256];
    char port_text[64];
    char user[64];
    char password[64];
    caster->GetHost(host, sizeof host);
    caster->GetHostPort(port_text, sizeof port_text);
    const int port = std::atoi(port_text);
    caster->GetUserName(user, sizeof user);
    caster->GetPassword(password, sizeof password);
    if (!IsRequestSafe(host, true))
        return ErrorString(368);

    const String folder = g_environment->ConfigPath();
    const String path = CombinePath(folder, String(L"tmp_sourcetable"), String(L"txt"));
    const std::string system_path = Files::ToSystemPath(std::wstring_view(path.c_str()));
    if (Files::FileExists(system_path))
        Files::RemoveFile(system_path);

    ErrorID r;
    if (m_radio->AcceptsCommand(CMD_GET_SOURCETABLE))
    {
        r = m_radio->ProcessCommand(CMD_GET_SOURCETABLE, static_cast<const char*>(system_path.c_str()),
                                    static_cast<const char*>(host), port, static_cast<const char*>(user),
                                    static_cast<const char*>(password), report);
    }
    else
    {
        r = ConnectToServer(host, port, user, password, report);
        if (r != 0)
            r = ErrorString(282);
        else
        {
            r = GetSourcetable(path, report);
            Disconnect();
        }
    }
    if (r != 0)
        return ErrorString(368);
    casters->Load(folder, String(L"tmp_sourcetable"), String(L"txt"), true, caster);
    return 0;
}

// ---------------------------------------------------------------------------
// RTXNetwork

RTXNetwork::RTXNetwork(const String& folder, unsigned long extra_wait) : NTRIPNetwork(folder, extra_wait) {}

RtkBase* RTXNetwork::GetCurrentBase()
{
    // The RTX list reads "rtxcaster" where the client names "caster".
    return CurrentBaseFrom(m_casters == nullptr ? new (std::nothrow) RTXCasterList() : nullptr);
}
