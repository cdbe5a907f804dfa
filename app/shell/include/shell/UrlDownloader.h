#pragma once
// Internet reachability and downloads for screens that need the internet.
// A download shows its progress in a status window over the calling screen
// and stops when the user cancels there.
#include <memory>
#include <platform/Http.h>
#include <platform/framework/Wnd.h>

class DialogStatusReport;

// 1 when the address (by default a well-known public site) answers, else 0.
int QXPingInternet(CWnd* parent, bool showStatus, int retries, const wchar_t* address);

class UrlDownloader
{
public:
    explicit UrlDownloader(CWnd* parent);
    ~UrlDownloader();
    // 0 (S_OK) when the file arrived whole, E_ABORT when cancelled, else the
    // download's error.
    HRESULT Download(const wchar_t* url, const wchar_t* file);
    void SetStatusText(const wchar_t* text);
    // The status window's control (the window itself for 0).
    CWnd* GetStatusControl(int id);
    DialogStatusReport* StatusReport() { return m_status.get(); }

private:
    CWnd* m_parent;
    std::unique_ptr<DialogStatusReport> m_status;
};
