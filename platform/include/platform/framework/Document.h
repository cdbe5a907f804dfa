#pragma once
// CDocument: the data of the single-document program, shown by its views.
//
// A document keeps the list of its views and its template. Commands that
// reach a document go through its own message map, then its template's.
#include <platform/framework/CmdTarget.h>
#include <string>
#include <vector>

class CView;
class CDocTemplate;
typedef struct POSITION__* POSITION;

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument();
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    // Records the path; a document that keeps data in files reads it here.
    virtual BOOL OnOpenDocument(LPCWSTR lpszPathName);
    virtual void DeleteContents() {}
    // Closes the views' frames and deletes the document.
    virtual void OnCloseDocument();
    // TRUE when the document may be closed (the default does not ask).
    virtual BOOL SaveModified() { return TRUE; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    const std::wstring& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCWSTR lpszTitle);
    const std::wstring& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCWSTR lpszPathName) { m_strPathName = lpszPathName ? lpszPathName : L""; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bAutoDelete = TRUE;

protected:
    std::wstring m_strTitle;
    std::wstring m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;
    // Called when a view comes or goes; the last view going closes an
    // auto-deleting document.
    virtual void OnChangedViewList();
};
