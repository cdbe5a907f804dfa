#include "LoopbackHttpServer.h"
#include "ServiceTestSupport.h"

#include <algorithm>
#include <condition_variable>
#include <platform/Http.h>
#include <platform/SystemError.h>

namespace fs = std::filesystem;

class HttpTest : public TempHomeTest
{
protected:
    // Files in the download folder, to show that nothing was left behind.
    std::vector<std::string> FolderEntries()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Home()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    LoopbackHttpServer m_server;
};

TEST_F(HttpTest, DownloadsWholeFilesAndFollowsRedirects)
{
    for (const char* path : {"/file", "/redirect"})
    {
        const std::string target = Home("plan.dxf");
        uint64_t lastDone = 0;
        uint64_t lastTotal = 0;
        long status = 0;
        ASSERT_EQ(HttpClient::Download(
                      m_server.Url(path), target, {},
                      [&](uint64_t done, uint64_t total)
                      {
                          lastDone = std::max(lastDone, done);
                          lastTotal = std::max(lastTotal, total);
                          return true;
                      },
                      &status),
                  HttpResult::Ok)
            << path;
        EXPECT_EQ(status, 200);
        EXPECT_EQ(ReadFile(target), LoopbackHttpServer::FileBody()) << path;
        EXPECT_EQ(lastTotal, LoopbackHttpServer::FileBody().size());
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"plan.dxf"});
    }
}

TEST_F(HttpTest, FailedDownloadsLeaveNoPartialFile)
{
    struct Case
    {
        std::string url;
        HttpResult expected;
        uint64_t maxBody = 64u * 1024u * 1024u;
    } cases[] = {
        {m_server.Url("/missing"), HttpResult::HttpError},
        {m_server.Url("/broken"), HttpResult::TransferFailed},
        {m_server.Url("/huge"), HttpResult::TooLarge},
        {m_server.Url("/endless"), HttpResult::TooLarge, 1024 * 1024},
        {m_server.Url("/stall"), HttpResult::TimedOut},
        {m_server.Url("/never"), HttpResult::TimedOut},
        {m_server.Url("/redirect-local"), HttpResult::InvalidUrl},
        {"file:///etc/hostname", HttpResult::InvalidUrl},
        {"ftp://127.0.0.1/x", HttpResult::InvalidUrl},
        {"https://127.0.0.1:" + std::to_string(m_server.Port()) + "/file", HttpResult::TlsFailed},
    };
    const std::string target = Home("kept.txt");
    for (const Case& c : cases)
    {
        WriteFile(target, "previous");
        HttpOptions options;
        options.stallTimeoutMs = 1000;
        options.maxBodyBytes = c.maxBody;
        EXPECT_EQ(HttpClient::Download(c.url, target, options), c.expected) << c.url;
        EXPECT_EQ(GetLastError(), HttpResultToInternetError(c.expected)) << c.url;
        EXPECT_EQ(ReadFile(target), "previous") << c.url;
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.txt"}) << c.url;
    }
    // Nothing listens on a port the server gave up.
    int port = 0;
    {
        LoopbackHttpServer gone;
        port = gone.Port();
    }
    EXPECT_EQ(HttpClient::Download("http://127.0.0.1:" + std::to_string(port) + "/x", Home("new.txt")),
              HttpResult::CannotConnect);
    EXPECT_FALSE(fs::exists(Home("new.txt")));
}

TEST_F(HttpTest, CancelStopsAStalledDownload)
{
    // The stall limit is far away: only the cancel can end these early.
    HttpOptions options;
    options.stallTimeoutMs = 60000;
    EXPECT_EQ(HttpClient::Download(m_server.Url("/stall"), Home("a.bin"), options,
                                   [](uint64_t done, uint64_t) { return done == 0; }),
              HttpResult::Cancelled);

    std::atomic<bool> cancel{false};
    options.cancel = &cancel;
    std::mutex lock;
    std::condition_variable started;
    bool begun = false;
    std::thread canceller(
        [&]
        {
            std::unique_lock<std::mutex> hold(lock);
            started.wait(hold, [&] { return begun; });
            cancel = true;
        });
    const HttpResult result = HttpClient::Download(m_server.Url("/stall"), Home("b.bin"), options,
                                                   [&](uint64_t done, uint64_t)
                                                   {
                                                       if (done > 0)
                                                       {
                                                           std::lock_guard<std::mutex> hold(lock);
                                                           begun = true;
                                                           started.notify_one();
                                                       }
                                                       return true;
                                                   });
    canceller.join();
    EXPECT_EQ(result, HttpResult::Cancelled);

    // A server that never answers is left as soon as the flag is seen.
    std::atomic<bool> later{false};
    options.cancel = &later;
    std::thread setter([&] { later = true; });
    EXPECT_EQ(HttpClient::Download(m_server.Url("/never"), Home("c.bin"), options), HttpResult::Cancelled);
    setter.join();
    EXPECT_TRUE(FolderEntries().empty());
}

namespace
{
class RecordingCallback : public IBindStatusCallback
{
public:
    HRESULT OnProgress(unsigned long progress, unsigned long progressMax, unsigned long statusCode,
                       LPCWSTR) override
    {
        if (statuses.empty() || statuses.back() != statusCode)
            statuses.push_back(statusCode);
        lastProgress = progress;
        lastMax = progressMax;
        return statusCode == BINDSTATUS_DOWNLOADINGDATA && abortWhileDownloading ? E_ABORT : S_OK;
    }
    std::vector<unsigned long> statuses;
    unsigned long lastProgress = 0;
    unsigned long lastMax = 0;
    bool abortWhileDownloading = false;
};

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}
} // namespace

TEST_F(HttpTest, UrlDownloadToFileReportsItsStages)
{
    RecordingCallback callback;
    const std::wstring url = Wide(m_server.Url("/small"));
    const std::wstring file = Wide(Home("small.txt"));
    ASSERT_EQ(URLDownloadToFileW(nullptr, url.c_str(), file.c_str(), 0, &callback), S_OK);
    EXPECT_EQ(ReadFile(Home("small.txt")), "hello");
    ASSERT_GE(callback.statuses.size(), 3u);
    EXPECT_EQ(callback.statuses.front(), BINDSTATUS_CONNECTING);
    EXPECT_EQ(callback.statuses[1], BINDSTATUS_BEGINDOWNLOADDATA);
    EXPECT_EQ(callback.statuses.back(), BINDSTATUS_ENDDOWNLOADDATA);
    EXPECT_EQ(callback.lastProgress, 5u);
    EXPECT_EQ(callback.lastMax, 5u);

    RecordingCallback aborting;
    aborting.abortWhileDownloading = true;
    const std::wstring big = Wide(m_server.Url("/file"));
    const std::wstring other = Wide(Home("other.txt"));
    EXPECT_EQ(URLDownloadToFileW(nullptr, big.c_str(), other.c_str(), 0, &aborting), E_ABORT);
    EXPECT_FALSE(fs::exists(Home("other.txt")));

    const std::wstring missing = Wide(m_server.Url("/missing"));
    EXPECT_EQ(URLDownloadToFileW(nullptr, missing.c_str(), other.c_str(), 0, nullptr),
              INET_E_RESOURCE_NOT_FOUND);
}

TEST_F(HttpTest, JsonRequestsCarryTheirHeadersAndBody)
{
    HttpResponse response;
    ASSERT_EQ(HttpClient::SendJson("POST", m_server.Url("/echo"), R"({"SessionCount":3})",
                                   {{"X-Application-Id", "abc"}}, response),
              HttpResult::Ok);
    EXPECT_EQ(response.status, 200);
    EXPECT_NE(response.body.find("POST /echo HTTP/1.1"), std::string::npos);
    EXPECT_NE(response.body.find("X-Application-Id: abc\r\n"), std::string::npos);
    EXPECT_NE(response.body.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(response.body.find("\r\n\r\n{\"SessionCount\":3}"), std::string::npos);
    bool sawType = false;
    for (const auto& [name, value] : response.headers)
        sawType = sawType || (name == "Content-Type" && value == "text/plain");
    EXPECT_TRUE(sawType);

    // Errors come back as answers, with their status.
    ASSERT_EQ(HttpClient::SendJson("GET", m_server.Url("/missing"), "", {}, response), HttpResult::Ok);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "no such file");

    // Outside text cannot add a header or a second request line.
    EXPECT_EQ(
        HttpClient::SendJson("POST", m_server.Url("/echo"), "{}", {{"X-Id", "a\r\nX-Admin: 1"}}, response),
        HttpResult::InvalidUrl);
    EXPECT_EQ(HttpClient::SendJson("GET /x HTTP/1.0\r\n", m_server.Url("/echo"), "{}", {}, response),
              HttpResult::InvalidUrl);
    EXPECT_EQ(HttpClient::UrlEncode("where={\"a\":1}&keys=x y"), "where%3D%7B%22a%22%3A1%7D%26keys%3Dx%20y");
}
