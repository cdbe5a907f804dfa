#pragma once
// The shot check screen of a total-station reading: the horizontal angle, the
// vertical value and the slope distance of the shot, with the rod height the
// point is computed with, which the user may correct before it is used.
#include <ui/framework/CSimpleDialog.h>

class Job;

class TSShotCheckDlg : public CSimpleDialog
{
public:
    TSShotCheckDlg(CWnd* parent, Job* job);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Job units; editable in control 1001. An emptied field gives 0.0.
    double rodHeight = 0.0;
    // The zenith angle (radians) for the vertical kinds 0 and 1, else the
    // horizontal distance.
    double verticalValue = 0.0;
    double slopeDistance = 0.0;
    double horizontalAngle = 0.0;
    // 0 zenith, 1 vertical angle, any other a horizontal distance.
    int verticalKind = 0;
    bool reflectorless = false;
    // 1: Cancel ends the reading; otherwise Cancel accepts the shot like OK.
    int cancelMode = 0;

private:
    void ReadRodHeight();
    Job* m_job;
};
