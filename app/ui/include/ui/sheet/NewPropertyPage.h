#pragma once
// The base page of the sheet pages that work on two points: two point-name
// fields, a value field and the names they last resolved to.
#include <ui/controls/CPointIDEdit.h>
#include <ui/controls/CPrecisionEdit.h>
#include <ui/framework/CSimplePropertyPage.h>

class Job;

class NewPropertyPage : public CSimplePropertyPage
{
    DECLARE_DYNCREATE(NewPropertyPage)

public:
    NewPropertyPage();
    explicit NewPropertyPage(UINT templateId);

    CString m_strFirstName;
    CString m_strSecondName;
    CPointIDEdit m_firstPoint;
    CPointIDEdit m_secondPoint;
    CPrecisionEdit m_value;
    int m_nMode = 0;
    Job* m_pJob = nullptr;
    void* m_pSecond = nullptr;
    int m_nFirstIndex = -1;
    int m_nSecondIndex = -1;
};
