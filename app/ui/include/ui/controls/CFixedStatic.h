#pragma once
// The screens' fitted label: scaled margins, the caption-text colour while
// highlighted, and its presses and clicks passed on, with its control id,
// to the screen or page that holds it.
#include <ui/controls/QXCoreFixedStatic.h>

class CFixedStatic : public QXCoreFixedStatic
{
    DECLARE_DYNAMIC(CFixedStatic)

public:
    CFixedStatic();
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The host's press hook; -1 without a host.
    int OnStaticPressed(int down, int cookie) override;
    void OnStaticClicked() override;
    void PreSubclassWindow() override;
};
