#pragma once
// Dialog data exchange: moving values between a screen's members and its
// controls.
//
// UpdateData(FALSE) runs the window's DoDataExchange with
// m_bSaveAndValidate FALSE, so that each DDX_ call shows a member in its
// control; UpdateData(TRUE) runs it with TRUE, so that each call reads the
// control back into the member. A text that is not a number of the
// member's kind fails the exchange: the member keeps its value, the control
// gets the focus with its text selected, the remaining calls do nothing
// and UpdateData returns FALSE.
//
// DDX_Radio names the first button of a group (the one with WS_GROUP); the
// group runs over the following sibling buttons up to the next WS_GROUP.
// Its value is the index of the checked radio button in the group, -1 for
// none.
#include <platform/framework/Wnd.h>
#include <string>

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;
    HWND m_hWndLastControl = nullptr;

    // The control with that id (remembered for Fail); null when missing.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Marks the exchange failed and gives the last prepared control the
    // focus.
    void Fail();
};

void DDX_Text(CDataExchange* pDX, int nIDC, std::wstring& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// The selected row of a combo box, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Subclasses the control with the object the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);
