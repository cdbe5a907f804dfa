#pragma once

// The pop-up that a fitted label opens while it is pressed to show its whole text: a borderless
// window with the text centred in the info-text colour inside a 3-pixel black frame. It deletes its
// own object once its window is destroyed, so the owner forgets it after DestroyWindow.

#include <platform/framework/GdiObject.h>
#include <platform/framework/Wnd.h>

class FullTextPopup : public CWnd
{
public:
    // The font is the owner's (not owned); none draws only the background and the frame.
    explicit FullTextPopup(CFont* font);
    ~FullTextPopup() override;

    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT_PTR creationParameter = 0);
    void Refresh();

protected:
    void PostNcDestroy() override;
    int OnCreate(CREATESTRUCT* createStruct);
    BOOL OnEraseBkgnd(HDC hdc);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CPen pen_;
    CFont* font_;
};
