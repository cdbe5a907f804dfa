#include <algorithm>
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
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/ports/TrafficMasking.h>
#include <devcore/rtk/NTRIPNetwork.h>
#include <new>
#include <platform/Files.h>
#include <random>

namespace
{
constexpr unsigned kChunk = 1023;
constexpr unsigned long kFirstAnswerWait = 20000;
constexpr unsigned long kTableHeaderLimit = 120000;
constexpr size_t kChallengeValueMax = 127;
// Bounds of what a caster may send before its answer is judged: the header
// of a stream answer, the header of a source table, a whole source table
// and one of its lines (real tables hold lines of a few hundred bytes and
// total well under a megabyte).
constexpr size_t kMaxAnswerHeader = 8192;
constexpr size_t kMaxTableHeader = 65536;
constexpr size_t kMaxTableBytes = 16u * 1024u * 1024u;
constexpr size_t kMaxTableLine = 4096;

// A receive that failed because the connection is gone: waiting longer
// cannot bring an answer.
bool IsLinkLost(ErrorID r)
{
    return r == 84 || r == 262 || r == 263 || r == 280;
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

void ShowStatusText(StatusReport* report, const std::string& text)
{
    if (auto* shown = dynamic_cast<NoUIStatusReport*>(report))
    {
        String wide;
        wide.AssignUTF8(text.c_str());
        shown->ShowStatus(wide);
    }
}

// Basic authorization joins user name and password with a colon, so a user
// name that holds one cannot be sent unambiguously.
bool IsUserNameSafe(const char* user)
{
    return IsRequestSafe(user, false) && (user == nullptr || std::strchr(user, ':') == nullptr);
}

// What is left of a deadline of limit ms that started at start, 0 once it
// has passed.
unsigned long Remaining(unsigned long start, unsigned long limit)
{
    const unsigned long elapsed = Elapsed(start);
    return elapsed >= limit ? 0 : limit - elapsed;
}

// The verdict on one line of a caster's answer to a stream request.
enum class AnswerLine
{
    Other,        // not a status line (modem chatter): read on
    Stream,       // "ICY 200 OK": the corrections follow at once
    HeaderFollows, // "HTTP/1.x 200": header lines follow up to an empty line
    SourceTable,  // the caster sent its table instead of the stream
    Unauthorized, // status 401
    Refused,      // any other status
    Disconnected  // the link reported its end
};

AnswerLine JudgeAnswerLine(const std::string& line)
{
    if (line.find("DISCONNECT") != std::string::npos || line.find("NO CARRIER") != std::string::npos)
        return AnswerLine::Disconnected;
    const size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return AnswerLine::Other;
    const std::string protocol = line.substr(0, blank);
    const bool icy = protocol == "ICY";
    const bool http = protocol.rfind("HTTP/", 0) == 0;
    const bool table = protocol == "SOURCETABLE";
    if (!icy && !http && !table)
        return AnswerLine::Other;
    const std::string code = line.substr(blank + 1, 3);
    if (code == "200")
        return table ? AnswerLine::SourceTable : icy ? AnswerLine::Stream : AnswerLine::HeaderFollows;
    if (code == "401")
        return AnswerLine::Unauthorized;
    return AnswerLine::Refused;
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
                         const char* password, const char* host, int port)
{
    if (buffer == nullptr || size <= 0)
        return ErrorString(20);
    buffer[0] = '\0';
    if (!IsRequestSafe(mountpoint, true))
        return ErrorString(20, "mount point");
    if (!IsRequestSafe(host, true))
        return ErrorString(20, "host");
    std::string authorization;
    if (user != nullptr && password != nullptr && user[0] != '\0')
    {
        if (!IsUserNameSafe(user))
            return ErrorString(20, "user name");
        authorization = "Authorization: Basic " + NTRIPBase64(std::string(user) + ':' + password) + "\r\n";
    }
    // HTTP/1.1 requires the Host header; strict casters refuse a request
    // without it.
    std::string host_line;
    if (host != nullptr && host[0] != '\0')
    {
        host_line = "Host: " + std::string(host);
        if (port > 0)
            host_line += ':' + std::to_string(port);
        host_line += "\r\n";
    }
    const std::string request = std::string("GET /") + OrEmpty(mountpoint) + " HTTP/1.1\r\n" + host_line +
                                "User-Agent: NTRIP Korvane\r\n" + authorization +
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
    ShowStatusText(report, "Connecting to Server\n");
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
        const ErrorID r = MakeNTRIPRequest(buffer, sizeof buffer, mountpoint, user, password, host, port);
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

    // The answer's header is read a byte at a time: the corrections that a
    // caster sends right behind it (often in the same segment) then stay on
    // the link, and the driver hands them to the receiver like every later
    // byte. Only the status line decides; the whole header has one deadline.
    const unsigned long start = Uclock();
    const unsigned long limit = m_extra_wait + m_answer_limit;
    const unsigned long first_wait = std::min(m_extra_wait + kFirstAnswerWait, limit);
    std::string line;
    size_t header_bytes = 0;
    bool first = true;
    bool header_follows = false;
    for (;;)
    {
        const unsigned long left = Remaining(start, limit);
        if (left == 0)
            return ErrorString(4);
        char c = 0;
        unsigned received = 0;
        r = m_radio->Receive(&c, 1, received, std::min(first ? first_wait : m_receive_timeout, left), report);
        if (r == 234)
            return r;
        if (first && r != 0)
            return ErrorString(41);
        if (IsLinkLost(r))
            return ErrorString(84);
        if (r != 0 || received == 0)
            continue;
        first = false;
        if (++header_bytes > kMaxAnswerHeader)
            return ErrorString(41);
        if (c != '\n')
        {
            if (c != '\r')
                line += c;
            continue;
        }
        if (header_follows)
        {
            if (line.empty())
                return 0;
            line.clear();
            continue;
        }
        switch (JudgeAnswerLine(line))
        {
        case AnswerLine::Stream:
            return 0;
        case AnswerLine::HeaderFollows:
            header_follows = true;
            break;
        case AnswerLine::SourceTable:
            return ErrorString(379);
        case AnswerLine::Unauthorized:
            return ErrorString(140);
        case AnswerLine::Refused:
            return ErrorString(41);
        case AnswerLine::Disconnected:
            return ErrorString(84);
        case AnswerLine::Other:
            break;
        }
        line.clear();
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
    const std::string where = std::string(host) + ":" + port_text + " " + mountpoint + "\n";
    // Nothing from a caster file or a source table may add a line to what
    // goes to the caster or to a driver that builds the request itself.
    if (!IsRequestSafe(mountpoint, true) || !IsRequestSafe(host, true) || !IsUserNameSafe(user) ||
        !IsRequestSafe(password, false))
        r = ErrorString(20, "NTRIP request");
    else if (m_radio->AcceptsCommand(CMD_START_NTRIP_STREAM))
    {
        ShowStatusText(report, where);
        r = m_radio->ProcessCommand(CMD_START_NTRIP_STREAM, static_cast<const char*>(host), port,
                                    static_cast<const char*>(mountpoint), static_cast<const char*>(user),
                                    static_cast<const char*>(password), point->WantsNMEAGGA() ? 1 : 0,
                                    point->CorrectionType(), report);
    }
    else
    {
        if (ConnectToServer(host, port, user, password, report) != 0)
            return ErrorString(282);
        ShowStatusText(report, where);
        r = RequestBaseData(mountpoint, user, password, authentication, host, port, report);
    }
    if (r == 0)
        return 0;
    if (r == 500)
        return ErrorString(500);
    return ErrorString(369);
}

ErrorID NTRIPNetwork::GetSourcetable(const String& path, StatusReport* report, const char* host, int port,
                                     const char* user, const char* password)
{
    if (m_radio == nullptr)
        return ErrorString(21, "m_radio in NTRIPNetwork::GetSourceTable.");
    // One deadline and one byte cap hold for the whole download, so that a
    // caster trickling bytes or sending without end cannot hold the client.
    const unsigned long start = Uclock();
    ErrorID r = SendRequest("", user, password, 'B', host, port, report);
    if (r != 0)
        return r;
    char buffer[kChunk + 1];
    unsigned received = 0;
    size_t total = 0;
    auto receive = [&](unsigned long timeout) -> ErrorID
    {
        received = 0;
        const unsigned long left = Remaining(start, m_table_limit);
        if (left == 0)
            return 4;
        const ErrorID e = m_radio->Receive(buffer, kChunk, received, std::min(timeout, left), report);
        if (e != 0)
            received = 0;
        received = std::min(received, kChunk);
        total += received;
        return e;
    };
    r = receive(kFirstAnswerWait);
    if (r != 0)
        return r;

    // The header: everything up to the first sign of the table.
    std::string header(buffer, received);
    auto table_seen = [&header]
    { return header.find("Content-Length:") != std::string::npos || header.find("STR;") != std::string::npos; };
    while (!table_seen())
    {
        if (Remaining(start, std::min(m_table_limit, kTableHeaderLimit)) == 0)
            return ErrorString(4);
        if (header.find("401 Unauthorized") != std::string::npos)
            return ErrorString(140);
        if (header.find("DISCONNECT") != std::string::npos)
            return ErrorString(84);
        if (header.size() > kMaxTableHeader)
            return ErrorString(41);
        r = receive(m_receive_timeout);
        if (r == 234)
            return r;
        if (IsLinkLost(r))
            return ErrorString(84);
        header.append(buffer, received);
    }

    const std::string system_path = Files::ToSystemPath(std::wstring_view(path.c_str()));
    FILE* file = Files::Open(system_path, "wb");
    if (file == nullptr)
        return ErrorString(24, path);

    // The table starts at its first record; the header before it is dropped.
    size_t begin = header.find("STR");
    if (begin == std::string::npos)
        begin = header.find("CAS");
    std::string pending = begin != std::string::npos ? header.substr(begin) : std::string();
    header.clear();

    // The table goes to the file line by line; a line longer than any real
    // record is skipped whole, so it never fills memory nor becomes a mount
    // point.
    std::string line;
    bool skipping = false;
    bool complete = false;
    bool written = true;
    r = 0;
    auto take = [&](const char* bytes, size_t count)
    {
        for (size_t k = 0; k < count && !complete; ++k)
        {
            const char c = bytes[k];
            if (!skipping)
                line += c;
            if (c != '\n')
            {
                if (!skipping && line.size() > kMaxTableLine)
                {
                    skipping = true;
                    line.clear();
                }
                if (!skipping && line.size() == 14 && line == "ENDSOURCETABLE")
                    complete = true;
                else
                    continue;
            }
            if (!skipping && std::fwrite(line.data(), 1, line.size(), file) != line.size())
                written = false;
            line.clear();
            skipping = false;
        }
    };
    take(pending.data(), pending.size());
    pending.clear();
    while (!complete)
    {
        if (total > kMaxTableBytes)
        {
            r = 41;
            break;
        }
        r = receive(m_receive_timeout);
        if (r != 0)
            break;
        take(buffer, received);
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
        if (r == 4)
            return ErrorString(4);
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
    if (!IsRequestSafe(host, true) || !IsUserNameSafe(user) || !IsRequestSafe(password, false))
        return ErrorString(368);
    ShowStatusText(report, "Connecting to broadcaster\n");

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
            // Casters that guard their table want the caster's credentials.
            r = GetSourcetable(path, report, host, port, user, password);
            Disconnect();
        }
    }
    if (r != 0)
        return ErrorString(368);
    ShowStatusText(report, "Loading bases\n");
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
