#pragma once
// The on-screen status report that blocking driver calls receive: a
// modeless status window over the disabled screen, with a status line, a
// progress bar and a cancel button, made on the screen's stack around one
// blocking operation. While the driver call blocks the user-interface
// thread, the report lets messages through at most every 100 ms, so the
// window stays painted and its cancel button can be pressed.
//
// The progress bar shows the latest range a driver announces; a position
// beyond a smaller new range is brought back inside it.
#include <cstdint>
#include <devcore/drivers/NoUIStatusReport.h>
#include <platform/framework/String.h>
#include <platform/framework/Wnd.h>

class StatusWindowDlg;

class DialogStatusReport : public NoUIStatusReport
{
public:
    DialogStatusReport(CWnd* parent, UINT captionId = 0, bool lazy = false);
    DialogStatusReport(CWnd* parent, const CString& caption, bool lazy = false);
    ~DialogStatusReport() override;

    // ---- StatusReport ----
    bool UserCancelled() override { return IsCancelled(); }
    bool PulseUserCancelled() override { return PollCancel(); }
    // The time-out of a wait, in seconds, becomes the progress range.
    bool ShowProgress(int seconds) override;
    bool ShowProgress(int percent, const String& text) override;
    bool ShowStatus(const String& text) override;
    void Refresh() override;

    // ---- The status window's operations ----
    virtual bool SetProgress(int percent, const wchar_t* text);
    virtual bool SetStatusText(const wchar_t* text);
    virtual bool IsCancelled();
    virtual void AllowCancel(bool) {}
    virtual void Reserved() {}
    virtual void ResetCancel();
    virtual bool PollCancel();
    virtual bool SetPosition(int position);
    // 0 hides the bar; another value becomes the range.
    virtual void SetProgressRange(int range);
    virtual void Hide();
    virtual void Show();
    virtual void SetWrap(bool wrap) { m_bWrap = wrap; }
    virtual void SetCaption(const CString& caption);
    virtual void SetCaptionFromResource(UINT id);
    virtual void SetCancelButtonText(const CString& label);
    virtual void Step();

    CWnd* GetWindow() const;
    void CreateStatusWindow();

    int16_t GetPosition() const { return m_nPosition; }
    int16_t GetRange() const { return m_nRange; }
    HWND GetDisabledParent() const { return m_hDisabledParent; }

private:
    void Initialize();
    bool CreateWhenDue();
    HWND ProgressBar() const;

    StatusWindowDlg* m_pStatusWindow = nullptr;
    uint32_t m_nLastPumpTime = 0;
    HWND m_hPumpWindow = nullptr;
    CWnd* m_pParent = nullptr;
    bool m_bWrap = false;
    int16_t m_nPosition = 0;
    int16_t m_nRange = 15;
    HWND m_hDisabledParent = nullptr;
    UINT m_nCaptionId = 0;
    CString m_strCaption;
    bool m_bLazy = false;
    bool m_bHidden = false;
};
