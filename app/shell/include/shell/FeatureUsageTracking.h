#pragma once
// The session record and the feature-usage counters.
//
// Each run marks which features it used and whether it is still running in
// a small record ("Session.stats", five text lines in the data root). At
// the next start the previous run's record is sent in the background to
// the usage service, which keeps one record per software name and version
// and counts sessions, normal and abnormal ends and each feature used.
// The service address comes from the program settings ("UsageServiceUrl");
// without one nothing is ever sent. Sending never blocks the program: it
// runs on its own thread on a copy, retries every five minutes, and stops
// as soon as the program exits.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <platform/Http.h>
#include <string>
#include <thread>

class FeatureUsageTracking
{
public:
    // Sends one request; true when an answer came (its text in response).
    using Transport = std::function<bool(const HttpRequest& request, HttpResponse& response)>;

    FeatureUsageTracking(std::string fileName, std::string serviceUrl);
    ~FeatureUsageTracking();
    FeatureUsageTracking(const FeatureUsageTracking&) = delete;
    FeatureUsageTracking& operator=(const FeatureUsageTracking&) = delete;

    void MarkUsed(uint32_t bit);
    void MarkUsed2(uint32_t bit);
    void StartSession();
    void EndSession();
    void Save();
    bool Load();
    // One attempt to send this record; true on success.
    bool SendSessionData();
    // Fills objectId with the service's record of this name and version
    // (empty when there is none); 0, or an error code when no answer came.
    int FindExistingObject(std::string& objectId);
    // Waits at most 5000 ms for the sender.
    void WaitForSender();

    void SetTransport(Transport transport) { m_transport = std::move(transport); }
    // The record as the service receives it (name and version only when the
    // record is created).
    std::string BuildUsageBody(bool create) const;

    std::string m_fileName;
    std::string m_softwareName = "Zyvant";
    std::string m_softwareVersion = "6.08.11";
    uint32_t m_featureMask1 = 0;
    uint32_t m_featureMask2 = 0;
    bool m_running = true;

private:
    void StartSender(const FeatureUsageTracking& previous);

    std::string m_serviceUrl;
    Transport m_transport;
    bool m_writeAllowed = false;
    // Shared with the sender, which may outlive the record when a request
    // hangs past the exit's wait.
    struct SenderState
    {
        std::mutex lock;
        std::condition_variable changed;
        bool stop = false;
        std::atomic<bool> done{true};
    };
    std::shared_ptr<SenderState> m_state = std::make_shared<SenderState>();
    std::thread m_sender;
};

// Feature names of the two tables; an empty name is never reported.
extern const char* const g_featureNames1[32];
extern const char* const g_featureNames2[32];
