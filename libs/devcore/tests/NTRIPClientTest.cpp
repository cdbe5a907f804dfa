#include "DevcoreTestSupport.h"

#include <arpa/inet.h>
#include <atomic>
#include <basekit/Checksum.h>
#include <basekit/Md5.h>
#include <chrono>
#include <csignal>
#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/ports/SocketPort.h>
#include <devcore/rtk/NTRIPNetwork.h>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <platform/SecretStore.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// A radio whose IP link is a socket port: what a modem driver offers the
// correction networks, without a modem.
class SocketTestRadio : public IRadioDriver
{
public:
    ~SocketTestRadio() { m_port.Close(); }
    ErrorID StartSession(IConnection*, StatusReport*) override { return 0; }
    ErrorID EndSession(bool, StatusReport*) override { return 0; }
    void Release() override {}
    ErrorID Assign(IConnection*&) override { return 0; }
    ErrorID EstablishLink(StatusReport*) override { return 0; }
    ErrorID Ping(StatusReport*) override { return 0; }
    String GetName() override { return String(L"SocketTestRadio"); }
    String GetType() override { return String(L"Radio"); }
    ErrorID Initialize(StatusReport*) override { return 0; }
    bool AcceptsCommand(CommandType) override { return false; }
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override
    {
        CommandArgumentReader args(list);
        if (type == CMD_CONNECT_IP)
        {
            args.Skip();
            const char* host = args.Next<const char*>();
            const int port = args.Next<int>();
            StatusReport* report = args.Next<StatusReport*>();
            ++m_connects;
            m_port.Close();
            m_port.SetIP(String(host), static_cast<unsigned short>(port));
            return m_port.Open(report);
        }
        if (type == CMD_DISCONNECT_IP)
            return m_port.Close();
        return 29;
    }
    ErrorID Send(const void* data, unsigned int length, unsigned long timeout, StatusReport* report) override
    {
        return m_port.Send(data, length, timeout, report);
    }
    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override
    {
        const ErrorID r = m_port.Receive(buffer, size, timeout, report);
        received = r == 0 ? m_port.GetReadCount() : 0;
        return r;
    }
    ErrorID GetPassThruData(void*, unsigned int, unsigned int& received, unsigned long,
                            StatusReport*) override
    {
        received = 0;
        return 0;
    }
    ErrorID SendPassThruData(const void*, unsigned int, unsigned long, StatusReport*) override { return 0; }
    ErrorID InitPassThru(StatusReport*) override { return 0; }
    ErrorID StopPassThru(StatusReport*) override { return 0; }
    ErrorID ClearPassThru() override { return 0; }

    int m_connects = 0;
    SocketPort m_port;
};

// Reaches the steps of the client that the tests drive one by one.
class TestNTRIPNetwork : public NTRIPNetwork
{
public:
    using NTRIPNetwork::NTRIPNetwork;
    using NTRIPNetwork::RequestBaseData;
};

int ListenLoopback(unsigned short& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// A free loopback port chosen by the system, for a server started by the test.
unsigned short FreePort()
{
    unsigned short port = 0;
    const int fd = ListenLoopback(port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// A caster that answers each connection with the next scripted answer and
// records the requests it was sent. Every wait is bounded.
class ScriptedCaster
{
public:
    struct Answer
    {
        std::string bytes;
        bool close_after = true;
        // A caster that trickles: one byte every that many ms.
        int trickle_ms = 0;
    };

    explicit ScriptedCaster(std::vector<Answer> answers) : m_answers(std::move(answers))
    {
        m_listener = ListenLoopback(m_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~ScriptedCaster()
    {
        m_stop = true;
        m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    unsigned short Port() const { return m_port; }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }

private:
    void Run()
    {
        for (const Answer& answer : m_answers)
        {
            const int fd = Accept();
            if (fd < 0)
                return;
            std::string request;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!m_stop && request.find("\r\n\r\n") == std::string::npos && request.size() < 8192 &&
                   std::chrono::steady_clock::now() < until)
            {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 100) <= 0)
                    continue;
                char chunk[1024];
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0)
                    break;
                request.append(chunk, static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_requests.push_back(request);
            }
            if (answer.trickle_ms > 0)
            {
                for (size_t i = 0; i < answer.bytes.size() && !m_stop; ++i)
                {
                    ::send(fd, answer.bytes.data() + i, 1, MSG_NOSIGNAL);
                    std::this_thread::sleep_for(std::chrono::milliseconds(answer.trickle_ms));
                }
            }
            else
                ::send(fd, answer.bytes.data(), answer.bytes.size(), MSG_NOSIGNAL);
            if (!answer.close_after)
                while (!m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::close(fd);
        }
    }
    int Accept()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_stop && std::chrono::steady_clock::now() < until)
        {
            pollfd p{m_listener, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0)
                return ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        return -1;
    }

    std::vector<Answer> m_answers;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

class NTRIPClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SecretStore::SetKeyFile(m_folder.File("keys/secret.key"));
        m_saved_config = g_environment->ConfigPath();
        g_environment->SetConfigPath(String((m_folder.File("config") + "/").c_str()));
        std::filesystem::create_directories(m_folder.File("config"));
    }
    void TearDown() override
    {
        g_environment->SetConfigPath(m_saved_config);
        SecretStore::SetKeyFile("");
    }

    // A caster list with one selected caster on 127.0.0.1 and one mount point.
    Caster* AddCaster(CasterList& list, unsigned short port, const char* mountpoint,
                      char authentication = 'B', const char* user = "", const char* password = "")
    {
        Caster* caster = new Caster();
        caster->SetHost(String("127.0.0.1"));
        caster->SetHostPort(std::to_string(port).c_str());
        caster->SetUserName(user);
        caster->SetPassword(password);
        list.Add(caster);
        list.Select(caster);
        NTRIPBase* point = new NTRIPBase();
        point->SetMountpoint(mountpoint);
        point->SetAuthentication(authentication);
        point->SetCaster(caster);
        caster->MountPoints().Add(point);
        return caster;
    }
    static NTRIPBase* Point(Caster* caster) { return static_cast<NTRIPBase*>(caster->MountPoints().Get(0)); }

    ScratchFolder m_folder;
    String m_saved_config;
};

std::string HeaderValue(const std::string& request, const std::string& name)
{
    const size_t at = request.find(name + "=");
    if (at == std::string::npos)
        return std::string();
    size_t start = at + name.size() + 1;
    const bool quoted = request[start] == '"';
    if (quoted)
        ++start;
    const size_t end = request.find_first_of(quoted ? "\"" : ",\r", start);
    return request.substr(start, end - start);
}

std::string Md5(const std::string& text)
{
    char out[33];
    Md5CharBuffer_lc(text.c_str(), out);
    return out;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

namespace
{
// Keeps every text shown, in order.
class RecordingReport : public NoUIStatusReport
{
public:
    bool ShowStatus(const String& text) override
    {
        m_texts.push_back(text.c_char_str());
        return NoUIStatusReport::ShowStatus(text);
    }
    std::vector<std::string> m_texts;
};
} // namespace

TEST_F(NTRIPClientTest, BasicRequestText)
{
    char buffer[1024];
    ASSERT_EQ(MakeNTRIPRequest(buffer, sizeof buffer, "MP", nullptr, nullptr), 0);
    EXPECT_STREQ(buffer,
                 "GET /MP HTTP/1.1\r\nUser-Agent: NTRIP Korvane\r\nAccept: */*\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(MakeNTRIPRequest(buffer, sizeof buffer, "MP", "user", ""), 0);
    EXPECT_NE(std::string(buffer).find("Authorization: Basic dXNlcjo=\r\n"), std::string::npos);

    // Nothing can add a line to the request; a request that does not fit is
    // not cut.
    for (const char* bad : {"MP\r\nX-Evil: 1", "MP\n", "M P", "MP\x7f"})
    {
        EXPECT_EQ(MakeNTRIPRequest(buffer, sizeof buffer, bad, "u", "p"), 20) << bad;
        EXPECT_STREQ(buffer, "");
    }
    EXPECT_EQ(MakeNTRIPRequest(buffer, 40, "MP", nullptr, nullptr), 20);

    // HTTP/1.1 needs the Host header; a colon in the user name would make
    // the Basic credentials ambiguous.
    ASSERT_EQ(MakeNTRIPRequest(buffer, sizeof buffer, "MP", nullptr, nullptr, "caster.example", 2101), 0);
    EXPECT_STREQ(buffer, "GET /MP HTTP/1.1\r\nHost: caster.example:2101\r\nUser-Agent: NTRIP Korvane\r\n"
                         "Accept: */*\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(MakeNTRIPRequest(buffer, sizeof buffer, "MP", "us:er", "pw"), 20);
    EXPECT_EQ(MakeNTRIPRequest(buffer, sizeof buffer, "MP", nullptr, nullptr, "evil\r\nX: 1", 2101), 20);

    EXPECT_EQ(NTRIPBase64("abc"), "YWJj");
    EXPECT_EQ(NTRIPBase64("abcd"), "YWJjZA==");
    EXPECT_EQ(NTRIPBase64("abcde"), "YWJjZGU=");
    EXPECT_EQ(NTRIPBase64(""), "");
}

TEST_F(NTRIPClientTest, DigestChallengeAndRequest)
{
    const std::string answer =
        "HTTP/1.1 401 Unauthorized\r\nServer: X\r\nwww-authenticate: Digest realm=\"Caster "
        "Realm\", qop=\"auth,auth-int\", nonce=\"abc123\", opaque=\"op\"\r\n\r\n";
    NTRIPDigestChallenge challenge;
    ASSERT_TRUE(ParseNTRIPDigestChallenge(answer.data(), static_cast<unsigned>(answer.size()), challenge));
    EXPECT_EQ(challenge.realm, "Caster Realm");
    EXPECT_EQ(challenge.nonce, "abc123");
    EXPECT_EQ(challenge.opaque, "op");
    EXPECT_TRUE(challenge.qop_auth);

    for (const char* bad :
         {"HTTP/1.1 401\r\nWWW-Authenticate: Basic realm=\"x\"\r\n\r\n",
          "HTTP/1.1 401\r\nWWW-Authenticate: Digest realm=\"x\", nonce=\"unterminated",
          "HTTP/1.1 401\r\nWWW-Authenticate: Digest realm=\"x\", nonce=\"a\", algorithm=SHA-256\r\n",
          "garbage", ""})
        EXPECT_FALSE(ParseNTRIPDigestChallenge(bad, static_cast<unsigned>(std::strlen(bad)), challenge))
            << bad;

    std::string request;
    ASSERT_EQ(MakeNTRIPDigestRequest(
                  request, "MP", "user", "pw", "caster.example", 2101,
                  []
                  {
                      NTRIPDigestChallenge c;
                      c.realm = "Caster Realm";
                      c.nonce = "abc123";
                      c.opaque = "op";
                      c.qop_auth = true;
                      return c;
                  }(),
                  "0a1b2c3d4e5f6789"),
              0);
    EXPECT_EQ(Count(request, "Host:"), 1u);
    EXPECT_NE(request.find("Host: caster.example:2101\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nUser-Agent: RUVIV Korvane SW\r\n"), std::string::npos);
    const std::string ha1 = Md5("user:Caster Realm:pw");
    const std::string ha2 = Md5("GET:/MP");
    EXPECT_EQ(HeaderValue(request, "response"), Md5(ha1 + ":abc123:00000001:0a1b2c3d4e5f6789:auth:" + ha2));
    EXPECT_EQ(HeaderValue(request, "realm"), "Caster Realm");

    // Without a user name there is no authorization, and no header line
    // starts with a blank.
    ASSERT_EQ(MakeNTRIPDigestRequest(request, "MP", "", "pw", "h", 2101, challenge, "c"), 0);
    EXPECT_EQ(request.find("Authorization"), std::string::npos);
    EXPECT_EQ(request.find("\n "), std::string::npos);
    EXPECT_NE(NewNTRIPClientNonce(), NewNTRIPClientNonce());
}

TEST_F(NTRIPClientTest, LogsMaskSecrets)
{
    const std::string masked =
        MaskCorrectionSecrets("GET /MP HTTP/1.1\r\nAuthorization: Basic dXNlcjpwdw==\r\n"
                              "authorization: Digest username=\"bob\", response=\"x\"\r\n\r\n"
                              "$GPUID,bob,hunter2*5A\r\n");
    EXPECT_EQ(masked.find("dXNlcjpwdw=="), std::string::npos);
    EXPECT_EQ(masked.find("bob"), std::string::npos);
    EXPECT_EQ(masked.find("hunter2"), std::string::npos);
    EXPECT_NE(masked.find("GET /MP HTTP/1.1\r\n"), std::string::npos);
    EXPECT_NE(masked.find("$GPUID,****,****"), std::string::npos);
}

TEST_F(NTRIPClientTest, ConnectChecksItsArguments)
{
    NTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
    EXPECT_EQ(network.Connect(nullptr, nullptr), 21);
    EXPECT_EQ(network.Assign(nullptr), 21);
    SocketTestRadio radio;
    ASSERT_EQ(network.Assign(&radio), 0);
    RtkBase tcp(NETWORK_TCPIP_DIRECT);
    EXPECT_EQ(network.Connect(&tcp, nullptr), 32);
    NTRIPBase orphan;
    EXPECT_EQ(network.Connect(&orphan, nullptr), 21);
    // The default caster file has a caster but no mount point.
    EXPECT_EQ(network.GetCurrentBase(), nullptr);
    EXPECT_EQ(network.Connect(nullptr, nullptr), 21);

    // A mount point with a line break never reaches the caster.
    ScriptedCaster caster({{"ICY 200 OK\r\n", true}});
    CasterList list;
    Caster* c = AddCaster(list, caster.Port(), "MP\r\nX-Injected: 1");
    EXPECT_EQ(network.Connect(Point(c), nullptr), 369);
    EXPECT_EQ(radio.m_connects, 0);
}

// Each answer of a caster maps to its result; a caster that closes or
// answers garbage gives an error at once, and the next connection works.
TEST_F(NTRIPClientTest, CasterAnswers)
{
    struct Case
    {
        std::string answer;
        ErrorID request_result;
        ErrorID connect_result;
    } cases[] = {{"ICY 200 OK\r\n", 0, 0},
                 {"HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r\n\r\n", 0, 0},
                 {"SOURCETABLE 200 OK\r\nContent-Length: 10\r\n\r\n", 379, 369},
                 {"HTTP/1.1 401 Unauthorized\r\n\r\n", 140, 369},
                 {"ICY 2", 84, 369},
                 {std::string("\x01\xff\0garbage\xd3", 11), 84, 369},
                 {"", 84, 369}};
    for (const Case& c : cases)
    {
        ScriptedCaster caster({{c.answer, true}, {"ICY 200 OK\r\n", false}});
        CasterList list;
        Caster* entry = AddCaster(list, caster.Port(), "MP");
        SocketTestRadio radio;
        TestNTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
        network.Assign(&radio);
        ASSERT_EQ(network.Connect(Point(entry), nullptr), c.connect_result) << c.answer;
        if (c.connect_result != 0)
        {
            // A reconnect afterwards reaches the stream.
            EXPECT_EQ(network.Connect(Point(entry), nullptr), 0) << c.answer;
        }
        network.Disconnect();
        const auto requests = caster.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0].rfind("GET /MP HTTP/1.1\r\n", 0), 0u);
    }

    // The step itself reports the caster's answer.
    ScriptedCaster caster({{"HTTP/1.1 401 Unauthorized\r\n\r\n", true}});
    SocketTestRadio radio;
    TestNTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
    network.Assign(&radio);
    ASSERT_EQ(radio.ProcessCommand(CMD_CONNECT_IP, NETWORK_NTRIP, "127.0.0.1",
                                   static_cast<int>(caster.Port()), static_cast<StatusReport*>(nullptr)),
              0);
    EXPECT_EQ(network.RequestBaseData("MP", "u", "p", 'B', "127.0.0.1", caster.Port(), nullptr), 140);
}

// Corrections that the caster sends in the same segment as its answer stay
// on the link for the receiver; the request names the caster, and the user
// sees each step.
TEST_F(NTRIPClientTest, CorrectionsBehindTheAnswerStayOnTheLink)
{
    const std::string rtcm("\xd3\x00\x13\x3e\xd7\xd3\x02\x02\x98\x0e\xde\xef\x34\xb4\xbd\x62\xac\x09\x41"
                           "\x98\x6f\x33\x36\x0b\x98",
                           25);
    for (const std::string& header :
         {std::string("ICY 200 OK\r\n"),
          std::string("HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nContent-Type: gnss/data\r\n\r\n")})
    {
        ScriptedCaster caster({{header + rtcm, false}});
        CasterList list;
        Caster* entry = AddCaster(list, caster.Port(), "MP");
        SocketTestRadio radio;
        NTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
        network.Assign(&radio);
        RecordingReport report;
        ASSERT_EQ(network.Connect(Point(entry), &report), 0) << header;

        std::string stream;
        char chunk[256];
        while (stream.size() < rtcm.size())
        {
            unsigned received = 0;
            if (radio.Receive(chunk, sizeof chunk - 1, received, 2000, nullptr) != 0)
                break;
            stream.append(chunk, received);
        }
        EXPECT_EQ(stream, rtcm) << header;
        network.Disconnect();

        const auto requests = caster.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].rfind("GET /MP HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(caster.Port()) + "\r\n",
                                    0),
                  0u)
            << requests[0];
        const std::vector<std::string> shown = {"Connecting to Server\n",
                                                "127.0.0.1:" + std::to_string(caster.Port()) + " MP\n"};
        EXPECT_EQ(report.m_texts, shown);
    }
}

// Only the status line decides, and the whole answer has one deadline.
TEST_F(NTRIPClientTest, AnswerIsJudgedByItsStatusLineWithinADeadline)
{
    struct Case
    {
        const char* name;
        ScriptedCaster::Answer answer;
        ErrorID result;
    } cases[] = {
        {"200 OK in a header of a refusal", {"HTTP/1.1 404 Not Found\r\nX-Note: 200 OK\r\n\r\n", false}, 41},
        {"unauthorized", {"ICY 401 Unauthorized\r\n", false}, 140},
        {"modem chatter before the answer", {"\r\nCONNECT\r\nICY 200 OK\r\n", false}, 0},
        {"trickling caster", {"HTTP/1.1 200 OK\r\nServer: slow\r\n\r\n", false, 150}, 4},
        {"header without end", {std::string(9000, 'x'), false}, 41},
    };
    for (const Case& c : cases)
    {
        ScriptedCaster caster({c.answer});
        SocketTestRadio radio;
        TestNTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
        network.Assign(&radio);
        network.SetDeadlines(600, 600);
        ASSERT_EQ(radio.ProcessCommand(CMD_CONNECT_IP, NETWORK_NTRIP, "127.0.0.1", static_cast<int>(caster.Port()),
                                       static_cast<StatusReport*>(nullptr)),
                  0);
        EXPECT_EQ(network.RequestBaseData("MP", "", "", 'B', "127.0.0.1", caster.Port(), nullptr), c.result)
            << c.name;
        network.Disconnect();
    }
}

// The source table is asked for with the caster's credentials and its Host;
// over-long lines are skipped; a trickling caster meets the deadline.
TEST_F(NTRIPClientTest, SourceTableDownloadIsBounded)
{
    const std::string good = "STR;GOOD;Good;RTCM 3.2;;2;GPS;N;DEU;50.0;8.0;0;0;G;none;B;N;0;\r\n";
    const std::string huge = "STR;HUGE;" + std::string(20000, 'h') + "\r\n";
    ScriptedCaster caster({{"SOURCETABLE 200 OK\r\nContent-Type: text/plain\r\n\r\n" + good + huge +
                                "ENDSOURCETABLE\r\n",
                            true},
                           {"SOURCETABLE 200 OK\r\n\r\n" + good + "ENDSOURCETABLE\r\n", true, 100}});
    CasterList list;
    Caster* entry = AddCaster(list, caster.Port(), "KEEP", 'B', "alice", "secret");
    SocketTestRadio radio;
    NTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
    network.Assign(&radio);
    RecordingReport report;
    ASSERT_EQ(network.UpdateCasterList(&list, &report), 0);
    std::vector<std::string> names;
    for (int i = 0; i < entry->MountPoints().Count(); ++i)
    {
        char name[64];
        static_cast<NTRIPBase*>(entry->MountPoints().Get(i))->GetMountpoint(name, sizeof name);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"KEEP", "GOOD"}));
    const std::vector<std::string> shown = {"Connecting to broadcaster\n", "Connecting to Server\n",
                                            "Loading bases\n"};
    EXPECT_EQ(report.m_texts, shown);

    // The second answer trickles: the download ends at its deadline.
    network.SetDeadlines(60000, 500);
    EXPECT_EQ(network.UpdateCasterList(&list, nullptr), 368);

    const auto requests = caster.Requests();
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(caster.Port()) + "\r\n", 0),
              0u)
        << requests[0];
    EXPECT_NE(requests[0].find("Authorization: Basic " + NTRIPBase64("alice:secret") + "\r\n"), std::string::npos);

    // A user name with a colon is never sent.
    entry->SetUserName("al:ice");
    EXPECT_EQ(network.UpdateCasterList(&list, nullptr), 368);
    SocketTestRadio other;
    NTRIPNetwork refusing(String(m_folder.Path().string().c_str()), 0);
    refusing.Assign(&other);
    CasterList second;
    Caster* colon = AddCaster(second, caster.Port(), "MP", 'B', "al:ice", "pw");
    EXPECT_EQ(refusing.Connect(Point(colon), nullptr), 369);
    EXPECT_EQ(other.m_connects, 0);
}

// Digest: the answer uses the caster's realm and nonce, a fresh client nonce
// and one Host header.
TEST_F(NTRIPClientTest, DigestLogInAgainstCasterChallenge)
{
    const std::string challenge =
        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"R-17\", "
        "nonce=\"n0nce\", opaque=\"0pq\", qop=\"auth\"\r\nConnection: close\r\n\r\n";
    ScriptedCaster caster(
        {{challenge, true}, {"ICY 200 OK\r\n", true}, {challenge, true}, {"ICY 200 OK\r\n", true}});
    CasterList list;
    Caster* entry = AddCaster(list, caster.Port(), "MP", 'D', "alice", "wonder;land");
    SocketTestRadio radio;
    NTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
    network.Assign(&radio);
    ASSERT_EQ(network.Connect(Point(entry), nullptr), 0);
    ASSERT_EQ(network.Connect(Point(entry), nullptr), 0);
    const auto requests = caster.Requests();
    ASSERT_EQ(requests.size(), 4u);
    std::string cnonces[2];
    for (int i = 0; i < 2; ++i)
    {
        const std::string& r = requests[2 * i + 1];
        EXPECT_EQ(Count(r, "Host:"), 1u) << r;
        EXPECT_EQ(HeaderValue(r, "realm"), "R-17");
        EXPECT_EQ(HeaderValue(r, "nonce"), "n0nce");
        EXPECT_EQ(HeaderValue(r, "opaque"), "0pq");
        cnonces[i] = HeaderValue(r, "cnonce");
        const std::string ha1 = Md5("alice:R-17:wonder;land");
        const std::string ha2 = Md5("GET:/MP");
        EXPECT_EQ(HeaderValue(r, "response"), Md5(ha1 + ":n0nce:00000001:" + cnonces[i] + ":auth:" + ha2));
    }
    EXPECT_NE(cnonces[0], cnonces[1]);
}

TEST_F(NTRIPClientTest, FailedSourceTableIsReported)
{
    ScriptedCaster caster(
        {{"SOURCETABLE 200 OK\r\nContent-Length: 500\r\n\r\nSTR;A;a;RTCM 3.2;;2;GPS;N;DEU;1;2;0;0;"
          "G;none;N;N;0;m\r\nSTR;B;b;RT",
          true}});
    CasterList list;
    Caster* entry = AddCaster(list, caster.Port(), "KEEP");
    list.SetUnchanged();
    SocketTestRadio radio;
    NTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
    network.Assign(&radio);
    EXPECT_EQ(network.UpdateCasterList(&list, nullptr), 368);
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("config/tmp_sourcetable.txt")));
    EXPECT_EQ(entry->MountPoints().Count(), 1);
    EXPECT_FALSE(list.Changed());
    EXPECT_EQ(network.UpdateCasterList(nullptr, nullptr), 21);
}

namespace
{
// Debian's rtklib str2str as an NTRIP caster on loopback, fed with a recorded
// RTCM 3 stream through its TCP server input.
class Str2StrCaster
{
public:
    static bool Available() { return ::access("/usr/bin/str2str", X_OK) == 0; }

    Str2StrCaster(const std::string& credentials, const std::string& stream_file)
    {
        m_input_port = FreePort();
        m_caster_port = FreePort();
        const std::string in = "tcpsvr://:" + std::to_string(m_input_port);
        const std::string out =
            "ntripc://" + credentials + ":" + std::to_string(m_caster_port) +
            "/MNT:id;RTCM 3.2;1004(1);2;GPS;Test;DEU;52.00;13.00;0;0;rtklib;none;B;N;9600;misc";
        std::vector<std::string> args = {"/usr/bin/str2str", "-in", in, "-out", out};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        m_data = ReadBytes(stream_file);
        m_feeder = std::thread([this] { Feed(); });
    }
    ~Str2StrCaster()
    {
        m_stop = true;
        m_feeder.join();
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (::waitpid(m_pid, &status, WNOHANG) == 0)
            {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
        }
    }
    bool Started() const { return m_pid > 0; }
    unsigned short CasterPort() const { return m_caster_port; }
    // Waits (bounded) until the caster accepts connections.
    bool WaitReady()
    {
        for (int i = 0; i < 100; ++i)
        {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(m_caster_port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            ::close(fd);
            if (ok && m_fed)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    // Sends the recorded stream again and again, as a base would.
    void Feed()
    {
        int fd = -1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_stop && fd < 0 && std::chrono::steady_clock::now() < until)
        {
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(m_input_port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            {
                ::close(fd);
                fd = -1;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        if (fd < 0)
            return;
        m_fed = true;
        size_t at = 0;
        while (!m_stop && !m_data.empty())
        {
            const size_t n = std::min<size_t>(1024, m_data.size() - at);
            if (::send(fd, m_data.data() + at, n, MSG_NOSIGNAL) < 0)
                break;
            at = (at + n) % m_data.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(fd);
    }

    pid_t m_pid = -1;
    unsigned short m_input_port = 0;
    unsigned short m_caster_port = 0;
    std::string m_data;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fed{false};
    std::thread m_feeder;
};

// True once the bytes hold a whole RTCM 3 frame whose CRC-24Q is right.
bool HoldsRTCM3Frame(const std::string& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i + 6 <= bytes.size(); ++i)
    {
        if (b[i] != 0xD3 || (b[i + 1] & 0xFC) != 0)
            continue;
        const size_t length = ((b[i + 1] & 0x03) << 8) | b[i + 2];
        if (i + 3 + length + 3 > bytes.size())
            continue;
        const unsigned long crc = CRC24QCharBuffer(b + i, static_cast<unsigned>(3 + length), 0);
        const unsigned long sent = (b[i + 3 + length] << 16) | (b[i + 4 + length] << 8) | b[i + 5 + length];
        if ((crc & 0xFFFFFF) == sent)
            return true;
    }
    return false;
}

bool ReceiveCorrections(SocketTestRadio& radio)
{
    std::string bytes;
    for (int i = 0; i < 40 && !HoldsRTCM3Frame(bytes); ++i)
    {
        char chunk[1024];
        unsigned received = 0;
        if (radio.Receive(chunk, sizeof chunk, received, 250, nullptr) == 0)
            bytes.append(chunk, received);
    }
    return HoldsRTCM3Frame(bytes);
}
} // namespace

TEST_F(NTRIPClientTest, RealCasterSourceTableAndCorrections)
{
    if (!Str2StrCaster::Available())
        GTEST_SKIP() << "str2str (rtklib) is not installed";
    for (const bool with_password : {false, true})
    {
        Str2StrCaster server(with_password ? "rover:pa55@" : "",
                             std::string(ZYVANT_TEST_DATA) + "/ntrip/rtcm3.2.log");
        ASSERT_TRUE(server.Started());
        ASSERT_TRUE(server.WaitReady());

        CasterList list;
        Caster* caster = AddCaster(list, server.CasterPort(), "OLD");
        caster->SetUserName("rover");
        caster->SetPassword(with_password ? "wrong" : "");
        SocketTestRadio radio;
        NTRIPNetwork network(String(m_folder.Path().string().c_str()), 0);
        network.Assign(&radio);
        ASSERT_EQ(network.UpdateCasterList(&list, nullptr), 0);
        NTRIPBase* point = caster->MountPoints().FindNTRIPBase("MNT");
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->CorrectionType(), 59);
        EXPECT_EQ(point->GetAuthentication(), 'B');

        if (with_password)
        {
            EXPECT_EQ(network.Connect(point, nullptr), 369);
            network.Disconnect();
            caster->SetPassword("pa55");
        }
        ASSERT_EQ(network.Connect(point, nullptr), 0);
        EXPECT_TRUE(ReceiveCorrections(radio));
        ASSERT_EQ(network.Disconnect(), 0);
        // A second connection after the first is closed.
        ASSERT_EQ(network.Connect(point, nullptr), 0);
        EXPECT_TRUE(ReceiveCorrections(radio));
        network.Disconnect();
    }
}

TEST_F(NTRIPClientTest, RandomChallengesAreReadSafely)
{
    std::mt19937 random(4213);
    const char alphabet[] = "WWW-Authenticate: Digest realm=\"nonce\",qop=auth\\\r\n\x01\xff";
    for (int i = 0; i < 3000; ++i)
    {
        std::string answer = i % 2 == 0 ? "HTTP/1.1 401\r\nWWW-Authenticate: Digest " : "";
        const int length = static_cast<int>(random() % 300);
        for (int k = 0; k < length; ++k)
            answer += alphabet[random() % (sizeof alphabet - 1)];
        NTRIPDigestChallenge challenge;
        if (ParseNTRIPDigestChallenge(answer.data(), static_cast<unsigned>(answer.size()), challenge))
        {
            std::string request;
            // A challenge that was accepted never breaks the request apart.
            if (MakeNTRIPDigestRequest(request, "MP", "u", "p", "h", 1, challenge, "c") == 0)
            {
                EXPECT_EQ(Count(request, "\r\n"), 6u) << request;
            }
        }
    }
}
