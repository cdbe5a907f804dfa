// The session record and the usage counters: what the file holds through a
// run, and what the service receives for the previous run.
#include "ShellTestSupport.h"

#include <basekit/Json.h>
#include <mutex>
#include <shell/FeatureUsageTracking.h>

namespace
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct FakeService
{
    std::mutex lock;
    std::vector<HttpRequest> requests;
    std::string existingId; // the service's record of this version, if any

    FeatureUsageTracking::Transport Transport()
    {
        return [this](const HttpRequest& request, HttpResponse& response)
        {
            std::lock_guard<std::mutex> guard(lock);
            requests.push_back(request);
            response.status = 200;
            if (request.method == "GET")
                response.body = existingId.empty() ? R"({"results":[]})"
                                                   : R"({"results":[{"objectId":")" + existingId + R"("}]})";
            else
                response.body = "{}";
            return true;
        };
    }
};

// The body's keys, each an increment by one unless it is the name or version.
std::map<std::string, std::string> BodyFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    cJSON* json = ParseJson(body);
    EXPECT_NE(nullptr, json) << body;
    for (cJSON* item = json ? json->child : nullptr; item; item = item->next)
    {
        if (cJSON_IsString(item))
            fields[item->string] = item->valuestring;
        else
        {
            cJSON* op = cJSON_GetObjectItemCaseSensitive(item, "__op");
            cJSON* amount = cJSON_GetObjectItemCaseSensitive(item, "amount");
            EXPECT_TRUE(cJSON_IsString(op) && std::string(op->valuestring) == "Increment" &&
                        cJSON_IsNumber(amount) && amount->valuedouble == 1)
                << item->string;
            fields[item->string] = "+1";
        }
    }
    cJSON_Delete(json);
    return fields;
}
} // namespace

using UsageTracking = ShellHome;

TEST_F(UsageTracking, FirstRunSendsNothingAndTheFileFollowsTheRun)
{
    std::string file = home_ + "/Session.stats";
    FakeService service;
    FeatureUsageTracking record(file, "http://127.0.0.1:9");
    record.SetTransport(service.Transport());
    record.StartSession();
    EXPECT_EQ("Zyvant\n6.08.11\n0\n0\ntrue\n", ReadAll(file));
    record.MarkUsed(2);
    record.MarkUsed2(1);
    EXPECT_EQ("Zyvant\n6.08.11\n2\n1\ntrue\n", ReadAll(file));
    record.EndSession();
    record.Save();
    EXPECT_EQ("Zyvant\n6.08.11\n2\n1\nfalse\n", ReadAll(file));
    record.WaitForSender();
    EXPECT_TRUE(service.requests.empty());
}

TEST_F(UsageTracking, PreviousRunIsCreatedThenUpdatedWithItsEndAndFeatures)
{
    std::string file = home_ + "/Session.stats";
    struct Case
    {
        const char* previous;
        std::string existingId;
        const char* method;
        std::map<std::string, std::string> fields;
    };
    const Case cases[] = {
        {"Zyvant\n6.08.11\n5\n3\ntrue\n",
         "",
         "POST",
         {{"SoftwareName", "Zyvant"},
          {"SoftwareVersion", "6.08.11"},
          {"SessionCount", "+1"},
          {"AbnormalTerminations", "+1"},
          {"Store Point", "+1"},
          {"Map", "+1"},
          {"Correct Tilt", "+1"}}},
        // Bit 31 has no name and is not reported.
        {"Zyvant\n6.08.11\n2147483648\n0\nfalse\n",
         "abc123",
         "PUT",
         {{"SessionCount", "+1"}, {"NormalTerminations", "+1"}}},
    };
    for (const Case& c : cases)
    {
        WriteFile(file, c.previous);
        FakeService service;
        service.existingId = c.existingId;
        {
            FeatureUsageTracking record(file, "http://127.0.0.1:9");
            record.SetTransport(service.Transport());
            record.StartSession();
            record.WaitForSender();
        }
        std::lock_guard<std::mutex> guard(service.lock);
        ASSERT_EQ(2u, service.requests.size()) << c.method;
        EXPECT_EQ("GET", service.requests[0].method);
        EXPECT_NE(std::string::npos, service.requests[0].url.find("/1/classes/UsageTracker?where="));
        EXPECT_EQ(c.method, service.requests[1].method);
        std::string path = "/1/classes/UsageTracker" + (c.existingId.empty() ? "" : "/" + c.existingId);
        EXPECT_EQ("http://127.0.0.1:9" + path, service.requests[1].url);
        EXPECT_EQ(c.fields, BodyFields(service.requests[1].body)) << service.requests[1].body;
    }
}

TEST_F(UsageTracking, WithoutAServiceNothingIsSent)
{
    std::string file = home_ + "/Session.stats";
    WriteFile(file, "Zyvant\n6.08.11\n1\n0\ntrue\n");
    FakeService service;
    FeatureUsageTracking record(file, "");
    record.SetTransport(service.Transport());
    record.StartSession();
    record.WaitForSender();
    EXPECT_TRUE(service.requests.empty());
    EXPECT_EQ("Zyvant\n6.08.11\n0\n0\ntrue\n", ReadAll(file));
}
