#include <basekit/DebugLog.h>
#include <basekit/Json.h>
#include <chrono>
#include <cstdio>
#include <platform/Files.h>
#include <shell/FeatureUsageTracking.h>

namespace
{
constexpr const char* kClassPath = "/1/classes/UsageTracker";
// The feature-usage category of the debug log.
constexpr unsigned kUsageLog = 8192;

cJSON* Increment()
{
    cJSON* op = cJSON_CreateObject();
    cJSON_AddStringToObject(op, "__op", "Increment");
    cJSON_AddNumberToObject(op, "amount", 1);
    return op;
}

std::string PrintJson(cJSON* object)
{
    char* text = cJSON_PrintUnformatted(object);
    std::string result = text ? text : "";
    cJSON_free(text);
    cJSON_Delete(object);
    return result;
}

void Log(const char* format, const std::string& a = {}, const std::string& b = {})
{
    if (g_debug->IsDebugLoggingOn(kUsageLog))
        g_debug->WriteDebugComment(static_cast<DebugFilter>(kUsageLog), format, a.c_str(), b.c_str());
}
} // namespace

const char* const g_featureNames1[32] = {"Store Point", "Stakeout",     "Map",    "Roads",
                                         "COGO",        "Localization", "Export", "Import"};
const char* const g_featureNames2[32] = {"Correct Tilt"};

FeatureUsageTracking::FeatureUsageTracking(std::string fileName, std::string serviceUrl)
    : m_fileName(std::move(fileName)), m_serviceUrl(std::move(serviceUrl))
{
    m_transport = [](const HttpRequest& request, HttpResponse& response)
    {
        HttpOptions options;
        options.totalTimeoutMs = 60000;
        options.maxBodyBytes = 1024 * 1024;
        return HttpClient::SendJson(request.method, request.url, request.body, {}, response, options) ==
               HttpResult::Ok;
    };
}

FeatureUsageTracking::~FeatureUsageTracking()
{
    EndSession();
    WaitForSender();
    if (m_sender.joinable())
        m_sender.detach(); // a sender stuck in a request finishes on its own copy
}

void FeatureUsageTracking::MarkUsed(uint32_t bit)
{
    bool fresh = (m_featureMask1 & bit) != bit;
    m_featureMask1 |= bit;
    if (fresh)
        Save();
}

void FeatureUsageTracking::MarkUsed2(uint32_t bit)
{
    bool fresh = (m_featureMask2 & bit) != bit;
    m_featureMask2 |= bit;
    if (fresh)
        Save();
}

void FeatureUsageTracking::Save()
{
    if (!m_writeAllowed)
        return;
    std::string text = m_softwareName + "\n" + m_softwareVersion + "\n" + std::to_string(m_featureMask1) +
                       "\n" + std::to_string(m_featureMask2) + "\n" + (m_running ? "true\n" : "false\n");
    Files::ReplaceFileContents(m_fileName, text);
}

bool FeatureUsageTracking::Load()
{
    FILE* file = std::fopen(m_fileName.c_str(), "r");
    if (!file)
        return false;
    char line[1024];
    std::string lines[5];
    for (std::string& l : lines)
    {
        if (!std::fgets(line, sizeof line, file))
            break;
        l = line;
        if (!l.empty() && l.back() == '\n')
            l.pop_back();
    }
    std::fclose(file);
    if (m_softwareName.empty())
        m_softwareName = lines[0];
    if (m_softwareVersion.empty())
        m_softwareVersion = lines[1];
    unsigned mask = 0;
    m_featureMask1 = std::sscanf(lines[2].c_str(), "%u", &mask) == 1 ? mask : 0;
    mask = 0;
    m_featureMask2 = std::sscanf(lines[3].c_str(), "%u", &mask) == 1 ? mask : 0;
    m_running = lines[4] == "true";
    return true;
}

void FeatureUsageTracking::StartSession()
{
    if (Load())
    {
        StartSender(*this);
        m_featureMask1 = 0;
        m_featureMask2 = 0;
    }
    else
    {
        m_featureMask1 = 0;
        m_featureMask2 = 0;
        m_writeAllowed = true;
    }
    m_running = true;
    Save();
}

void FeatureUsageTracking::EndSession()
{
    m_running = false;
    std::lock_guard<std::mutex> lock(m_state->lock);
    m_state->stop = true;
    m_state->changed.notify_all();
}

void FeatureUsageTracking::StartSender(const FeatureUsageTracking& previous)
{
    m_writeAllowed = true;
    if (m_serviceUrl.empty())
        return; // no service configured: the record stays on this device
    if (m_sender.joinable())
    {
        for (int i = 0; i < 10 && !m_state->done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!m_state->done)
            return;
        m_sender.join();
    }
    struct Copy
    {
        std::string name, version, url;
        uint32_t mask1, mask2;
        bool running;
        Transport transport;
    };
    Copy copy{previous.m_softwareName, previous.m_softwareVersion, m_serviceUrl, previous.m_featureMask1,
              previous.m_featureMask2, previous.m_running,         m_transport};
    m_state->done = false;
    std::shared_ptr<SenderState> state = m_state;
    m_sender = std::thread(
        [state, copy]()
        {
            FeatureUsageTracking record("", copy.url);
            record.m_softwareName = copy.name;
            record.m_softwareVersion = copy.version;
            record.m_featureMask1 = copy.mask1;
            record.m_featureMask2 = copy.mask2;
            record.m_running = copy.running;
            record.m_transport = copy.transport;
            for (;;)
            {
                if (record.SendSessionData())
                    break;
                std::unique_lock<std::mutex> lock(state->lock);
                if (state->changed.wait_for(lock, std::chrono::seconds(300),
                                            [&state] { return state->stop; }))
                    break;
            }
            state->done = true;
        });
}

void FeatureUsageTracking::WaitForSender()
{
    if (!m_sender.joinable())
        return;
    for (int i = 0; i < 500 && !m_state->done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_state->done)
        m_sender.join();
}

std::string FeatureUsageTracking::BuildUsageBody(bool create) const
{
    cJSON* body = cJSON_CreateObject();
    if (create)
    {
        cJSON_AddStringToObject(body, "SoftwareName", m_softwareName.c_str());
        cJSON_AddStringToObject(body, "SoftwareVersion", m_softwareVersion.c_str());
    }
    cJSON_AddItemToObject(body, "SessionCount", Increment());
    cJSON_AddItemToObject(body, m_running ? "AbnormalTerminations" : "NormalTerminations", Increment());
    for (int table = 0; table < 2; ++table)
    {
        uint32_t mask = table == 0 ? m_featureMask1 : m_featureMask2;
        const char* const* names = table == 0 ? g_featureNames1 : g_featureNames2;
        for (int i = 0; i < 32; ++i)
            if ((mask & (1u << i)) && names[i] && *names[i] && !cJSON_HasObjectItem(body, names[i]))
                cJSON_AddItemToObject(body, names[i], Increment());
    }
    return PrintJson(body);
}

int FeatureUsageTracking::FindExistingObject(std::string& objectId)
{
    objectId.clear();
    cJSON* where = cJSON_CreateObject();
    cJSON_AddStringToObject(where, "SoftwareName", m_softwareName.c_str());
    cJSON_AddStringToObject(where, "SoftwareVersion", m_softwareVersion.c_str());
    std::string whereText = PrintJson(where);
    Log("FeatureUsageTracking::FindExistingObject");
    HttpRequest request;
    request.method = "GET";
    request.url = m_serviceUrl + kClassPath + "?where=" + HttpClient::UrlEncode(whereText) +
                  "&keys=" + HttpClient::UrlEncode("\"objectId\"");
    HttpResponse response;
    if (!m_transport(request, response))
        return 1;
    cJSON* answer = ParseJson(response.body);
    cJSON* results = answer ? cJSON_GetObjectItemCaseSensitive(answer, "results") : nullptr;
    if (cJSON_IsArray(results) && cJSON_GetArraySize(results) > 0)
    {
        cJSON* id = cJSON_GetObjectItemCaseSensitive(cJSON_GetArrayItem(results, 0), "objectId");
        if (cJSON_IsString(id))
            objectId = id->valuestring;
    }
    else if (cJSON_IsArray(results))
        Log("No entry for %s %s", m_softwareName, m_softwareVersion);
    else
        Log("FindExistingObject: %s", response.body.substr(0, 512));
    cJSON_Delete(answer);
    return 0;
}

bool FeatureUsageTracking::SendSessionData()
{
    Log("FeatureUsageTracking::SendSessionData");
    if (m_serviceUrl.empty())
        return false;
    std::string objectId;
    if (FindExistingObject(objectId) != 0)
        return false;
    HttpRequest request;
    bool create = objectId.empty();
    request.method = create ? "POST" : "PUT";
    request.url = m_serviceUrl + kClassPath + (create ? "" : "/" + HttpClient::UrlEncode(objectId));
    request.body = BuildUsageBody(create);
    HttpResponse response;
    if (!m_transport(request, response))
    {
        Log("SendSessionData failed.");
        return false;
    }
    Log("Attempt to update/create feature use entry: %s", response.body.substr(0, 512));
    return response.status < 400;
}
