#pragma once
// The screen shown before a slope-stake catch point is stored: the station
// and offset of the point, the hinge and centerline values with their slopes,
// and the height of the stake (or its elevation) with the cut or fill that
// results. The user also sets the point id and description, whether the
// point goes into the coordinate file and whether a cut-sheet record is
// written.
#include <basekit/String.h>
#include <string>
#include <ui/framework/CSimpleDialog.h>

class Job;

class SlopeStakeStoreDlg : public CSimpleDialog
{
public:
    SlopeStakeStoreDlg(CWnd* parent, Job* job);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // "CUT"/"FILL" (5903 when a is above b, else 5904), the reference
    // (5908, or 5909 in ground mode) and |a - b| with the decimals.
    static String FormatCutFill(double a, double b, bool groundMode, int decimals);
    // The slope of a horizontal and a vertical difference as a percentage
    // ("12.5%") and a ratio ("@ 8:1"); each above 1000 shows 999.9.
    static void FormatSlope(double horizontal, double vertical, String& percent, String& ratio);
    // The offset read-outs by the chosen reference: the catch point's offset
    // and elevation with its distance from the point (1015), or the point's
    // own offset and design elevation with the slope from the hinge (1014).
    void UpdateOffsetDisplay();
    // The distance the offset read-out shows for the catch reference.
    static double CatchDistance(double sideOffset, double catchOffset);
    // The stake's elevation from its height and back, by the mode.
    double ElevationFromHeight(double height) const;
    double HeightFromElevation(double elevation) const;

    // Filled in by the caller; -98765432.1 is unset.
    bool groundMode = false;
    double groundElevation = -98765432.1;
    double stakeHeight = -98765432.1;
    double catchElevation = -98765432.1;
    double hingeElevation = 0.0;
    double readingElevation = -98765432.1;
    double station = -98765432.1;
    double sideOffset = -98765432.1;
    bool hingePresent = false;
    double hingeDistance = 0.0;
    double hingeHeightDifference = 0.0;
    bool centerlinePresent = false;
    double centerlineDistance = 0.0;
    double centerlineHeightDifference = 0.0;
    std::string pointId;
    std::string description;
    bool storeSwitch = true;
    bool cutSheetSwitch = true;
    bool noCutSheetFile = false;
    int decimals = 3;
    double catchOffset = -98765432.1;
    double designElevation = -98765432.1;
    double designHingeDifference = 0.0;
    double hingeHorizontalDistance = 0.0;
    // The stored point lies on the design slope.
    bool onSlope = false;
    // Results: the height difference of the stake above or below its
    // reference (both -1.0 until the user confirms with an elevation).
    double aboveDifference = -1.0;
    double belowDifference = -1.0;

private:
    void ShowHeight(bool fromHeight);
    void EnableEntry();
    void SaveChoices();
    Job* m_job;
    bool m_updating = false;
};
