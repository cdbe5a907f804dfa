#pragma once
// A modal notice that shows one message in a large bold font and, given a
// delay, closes itself after it; otherwise a tap, Enter or Escape closes it.
#include <platform/framework/GdiObject.h>
#include <string>
#include <ui/framework/CSimpleDialog.h>

class TimedNoticeDlg : public CSimpleDialog
{
public:
    static constexpr UINT_PTR kCloseTimer = 16;

    // delay in milliseconds (0: no automatic close); captionId 0: no caption.
    TimedNoticeDlg(CWnd* parent, int delay, UINT captionId, int fontHeight);
    ~TimedNoticeDlg() override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUpHook(UINT flags, int x, int y, BOOL before) override;

    std::wstring m_message; // control 1020, set by the caller

private:
    int m_delay;
    UINT m_captionId;
    HFONT m_font = nullptr;
};

// Text 4580, a line break and the file's name without folder and extension
// (either separator).
std::wstring FileNoticeText(const std::wstring& path);
// Plays alert sound 1 and shows the notice for the file.
void ShowFileNotice(CWnd* parent, const std::wstring& path);
