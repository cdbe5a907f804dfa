#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <shell/PendingServices.h>
#include <shell/UrlDownloader.h>
#include <ui/status/DialogStatusReport.h>

namespace
{
class DownloadProgress : public IBindStatusCallback
{
public:
    explicit DownloadProgress(DialogStatusReport* status) : m_status(status) {}
    HRESULT OnProgress(unsigned long progress, unsigned long progressMax, unsigned long statusCode,
                       LPCWSTR) override
    {
        switch (statusCode)
        {
        case BINDSTATUS_CONNECTING:
            m_status->SetStatusText(String::FromResource(7141).c_str());
            break;
        case BINDSTATUS_BEGINDOWNLOADDATA:
            m_status->SetStatusText(String::FromResource(12929).c_str());
            m_status->SetProgressRange(100);
            m_status->SetPosition(0);
            m_step = progressMax / 100;
            m_next = m_step;
            m_total = progressMax;
            break;
        case BINDSTATUS_DOWNLOADINGDATA:
            if (m_total)
                m_status->SetPosition(static_cast<int>(static_cast<uint64_t>(progress) * 100 / m_total));
            if (m_status->PollCancel())
                return E_ABORT;
            if (progress > m_next)
            {
                m_next += m_step;
                m_status->PulseUserCancelled();
            }
            break;
        case BINDSTATUS_ENDDOWNLOADDATA:
            m_status->SetStatusText(String::FromResource(12932).c_str());
            m_final = progress;
            break;
        default:
            break;
        }
        return S_OK;
    }

private:
    DialogStatusReport* m_status;
    unsigned long m_step = 0;
    unsigned long m_next = 0;
    unsigned long m_total = 0;
    unsigned long m_final = 0;
};
} // namespace

int QXPingInternet(CWnd* parent, bool showStatus, int retries, const wchar_t* address)
{
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "QXPingInternet");
    std::unique_ptr<DialogStatusReport> status;
    if (showStatus)
        status = std::make_unique<DialogStatusReport>(parent, 14785);
    String target = address && *address ? String(address) : String(L"https://www.debian.org/");
    int result = PingForInternet(target, retries, status.get()) ? 1 : 0;
    status.reset();
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "QXPingInternet done");
    return result;
}

UrlDownloader::UrlDownloader(CWnd* parent) : m_parent(parent)
{
    m_status = std::make_unique<DialogStatusReport>(parent, 0);
}

UrlDownloader::~UrlDownloader() = default;

HRESULT UrlDownloader::Download(const wchar_t* url, const wchar_t* file)
{
    DownloadProgress progress(m_status.get());
    return URLDownloadToFileW(nullptr, url, file, 0, &progress);
}

void UrlDownloader::SetStatusText(const wchar_t* text)
{
    m_status->SetStatusText(text);
}

CWnd* UrlDownloader::GetStatusControl(int id)
{
    CWnd* window = m_status->GetWindow();
    if (!window || id == 0)
        return window;
    return window->GetDlgItem(id);
}
