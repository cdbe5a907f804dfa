#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <platform/Window.h>
#include <platform/controls/Button.h>
#include <platform/controls/Edit.h>
#include <ui/core/DialogDataFile.h>
#include <view/SlopeStakeStoreDlg.h>

namespace
{
constexpr UINT kTemplate = 445;
constexpr double kUnset = -98765432.1;
constexpr int kSavedFile = 26;

// "%.3f" with the trailing zeros (and a bare point) trimmed.
std::wstring Trimmed(double value)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%.3f", value);
    std::wstring out = text;
    while (!out.empty() && out.back() == L'0')
        out.pop_back();
    if (!out.empty() && out.back() == L'.')
        out.pop_back();
    return out;
}

std::wstring Number(double value, int decimals)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", std::clamp(decimals, 0, 9), value);
    return text;
}

bool ReadNumber(HWND dialog, int id, double& value)
{
    wchar_t text[64] = L"";
    ::GetDlgItemTextW(dialog, id, text, 64);
    wchar_t* end = nullptr;
    value = std::wcstod(text, &end);
    return text[0] != L'\0' && end != text && std::isfinite(value);
}

std::string ReadText(HWND dialog, int id)
{
    wchar_t text[256] = L"";
    ::GetDlgItemTextW(dialog, id, text, 256);
    return String(text).c_char_str();
}
} // namespace

SlopeStakeStoreDlg::SlopeStakeStoreDlg(CWnd* parent, Job* job) : CSimpleDialog(kTemplate, parent), m_job(job)
{
}

String SlopeStakeStoreDlg::FormatCutFill(double a, double b, bool groundMode, int decimals)
{
    std::wstring text = String::FromResource(a > b ? 5903 : 5904).c_str();
    text += String::FromResource(groundMode ? 5909 : 5908).c_str();
    text += Number(std::fabs(a - b), decimals);
    return String(text.c_str());
}

void SlopeStakeStoreDlg::FormatSlope(double horizontal, double vertical, String& percent, String& ratio)
{
    double h = std::fabs(horizontal);
    if (h == 0.0)
        h = 0.0001;
    double u = std::fabs(vertical) / h;
    if (u == 0.0)
        u = 0.0001;
    double p = u * 100.0;
    double r = 1.0 / u;
    if (p > 1000.0)
        p = 999.9;
    if (r > 1000.0)
        r = 999.9;
    percent = String((Trimmed(p) + L"%").c_str());
    ratio = String((L"@ " + Trimmed(r) + L":1").c_str());
}

double SlopeStakeStoreDlg::ElevationFromHeight(double height) const
{
    return (groundMode ? groundElevation : catchElevation) + height;
}

double SlopeStakeStoreDlg::HeightFromElevation(double elevation) const
{
    return elevation - (groundMode ? groundElevation : catchElevation);
}

void SlopeStakeStoreDlg::ShowHeight(bool fromHeight)
{
    // Each field keeps the other in step; the guard stops the update from
    // setting itself off.
    if (m_updating)
        return;
    m_updating = true;
    double value = 0.0;
    const int source = fromHeight ? 1003 : 1004;
    const int target = fromHeight ? 1004 : 1003;
    if (!ReadNumber(m_hWnd, source, value))
    {
        ::SetDlgItemTextW(m_hWnd, target, L"");
        ::SetDlgItemTextW(m_hWnd, 576, L"");
    }
    else
    {
        const double elevation = fromHeight ? ElevationFromHeight(value) : value;
        const double height = fromHeight ? value : HeightFromElevation(value);
        ::SetDlgItemTextW(m_hWnd, target, Number(fromHeight ? elevation : height, 3).c_str());
        const String cutFill = groundMode ? FormatCutFill(readingElevation, elevation, true, decimals)
                                          : FormatCutFill(elevation, hingeElevation, false, decimals);
        ::SetDlgItemTextW(m_hWnd, 576, cutFill.c_str());
    }
    m_updating = false;
}

double SlopeStakeStoreDlg::CatchDistance(double side, double catchOffset)
{
    if (side * catchOffset >= 0.0 || catchOffset >= side)
        return std::fabs(side) - std::fabs(catchOffset);
    return std::fabs(side) + std::fabs(catchOffset);
}

void SlopeStakeStoreDlg::UpdateOffsetDisplay()
{
    auto show = [&](int id, double value)
    { ::SetDlgItemTextW(m_hWnd, id, value == kUnset ? L"" : Number(value, 3).c_str()); };
    const int group[] = {1193, 1185, 1194, 1182, 577};
    const bool catchReference = ::SendMessageW(::GetDlgItem(m_hWnd, 1015), BM_GETCHECK, 0, 0) == BST_CHECKED;
    bool groupShown = false;
    if (catchReference)
    {
        show(1028, catchOffset);
        show(1033, catchElevation);
        show(1026,
             catchOffset == kUnset || sideOffset == kUnset ? kUnset : CatchDistance(sideOffset, catchOffset));
    }
    else
    {
        show(1028, sideOffset);
        show(1033, designElevation);
        if (onSlope)
        {
            groupShown = true;
            show(1193, designHingeDifference);
            show(1185, hingeHorizontalDistance);
            // A point on the slope shows the slope of the stored offset as 0.
            ::SetDlgItemTextW(m_hWnd, 1194, L"0%");
            ::SetDlgItemTextW(m_hWnd, 1182, L"@ 0:1");
            show(577, designElevation == kUnset || readingElevation == kUnset
                          ? kUnset
                          : designElevation - readingElevation);
        }
        show(1026, kUnset);
    }
    for (int id : group)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), groupShown ? SW_SHOW : SW_HIDE);
}

void SlopeStakeStoreDlg::EnableEntry()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, 1001), storeSwitch ? TRUE : FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1002), storeSwitch ? TRUE : FALSE);
    ::SetFocus(::GetDlgItem(m_hWnd, storeSwitch ? 1001 : 1002));
}

BOOL SlopeStakeStoreDlg::OnInitDialog()
{
    CSimpleDialog::InitDialogWithTitle(955);
    const std::string folder = GetDialogDataFolder();
    int32_t reference = 1;
    {
        DialogDataFile file(folder.c_str(), kSavedFile, 888, 4, true);
        if (file.Read(&reference, 4, 1, 2) != 1)
            reference = 1;
    }
    ::SendMessageW(::GetDlgItem(m_hWnd, reference == 0 ? 1014 : 1015), BM_SETCHECK, BST_CHECKED, 0);

    auto show = [&](int id, double value)
    { ::SetDlgItemTextW(m_hWnd, id, value == kUnset ? L"" : Number(value, 3).c_str()); };
    show(1021, station);
    show(1024, sideOffset);
    show(1025, readingElevation);
    String percent, ratio;
    const int hinge[] = {1020, 1032, 1195, 1022, 1184};
    for (int id : hinge)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), hingePresent ? SW_SHOW : SW_HIDE);
    if (hingePresent)
    {
        show(1032, hingeDistance);
        show(1195, hingeHeightDifference);
        FormatSlope(hingeDistance, hingeHeightDifference, percent, ratio);
        ::SetDlgItemTextW(m_hWnd, 1022, percent.c_str());
        ::SetDlgItemTextW(m_hWnd, 1184, ratio.c_str());
    }
    const int centerline[] = {1023, 1179, 1076, 1027, 1176};
    for (int id : centerline)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), centerlinePresent ? SW_SHOW : SW_HIDE);
    if (centerlinePresent)
    {
        show(1179, centerlineDistance);
        show(1076, centerlineHeightDifference);
        FormatSlope(centerlineDistance, centerlineHeightDifference, percent, ratio);
        ::SetDlgItemTextW(m_hWnd, 1027, percent.c_str());
        ::SetDlgItemTextW(m_hWnd, 1176, ratio.c_str());
    }
    UpdateOffsetDisplay();
    ::SetDlgItemTextW(m_hWnd, 1001, String(pointId.c_str()).c_str());
    ::SetDlgItemTextW(m_hWnd, 1002, String(description.c_str()).c_str());
    ::SendMessageW(::GetDlgItem(m_hWnd, 1030), BM_SETCHECK, storeSwitch ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(::GetDlgItem(m_hWnd, 1031), BM_SETCHECK, cutSheetSwitch ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!storeSwitch)
    {
        ::EnableWindow(::GetDlgItem(m_hWnd, 1001), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, 1002), FALSE);
    }
    if (noCutSheetFile)
        ::EnableWindow(::GetDlgItem(m_hWnd, 1031), FALSE);
    if (!groundMode)
    {
        ::SetDlgItemTextW(m_hWnd, 575, String::FromResource(5907).c_str());
        DialogDataFile file(folder.c_str(), kSavedFile, 445, 3, true);
        double saved = kUnset;
        if (file.Read(&saved, 8, 1, 4) == 1)
            stakeHeight = saved;
    }
    if (stakeHeight != kUnset && stakeHeight != -765432.1)
    {
        ::SetDlgItemTextW(m_hWnd, 1003, Number(stakeHeight, 3).c_str());
        ShowHeight(true);
    }
    FinishInitDialog();
    return TRUE;
}

void SlopeStakeStoreDlg::SaveChoices()
{
    const std::string folder = GetDialogDataFolder();
    {
        DialogDataFile file(folder.c_str(), kSavedFile, 888, 4, false);
        const int32_t reference =
            ::SendMessageW(::GetDlgItem(m_hWnd, 1014), BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1;
        file.Write(&reference, 4, 1);
        file.Close();
    }
    DialogDataFile file(folder.c_str(), kSavedFile, 445, 3, false);
    file.Write(&stakeHeight, 8, 1);
    file.Close();
}

BOOL SlopeStakeStoreDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id)
    {
    case 1003:
    case 1004:
        if (code == EN_CHANGE)
        {
            ShowHeight(id == 1003);
            return TRUE;
        }
        break;
    case 1030:
        storeSwitch = ::SendMessageW(::GetDlgItem(m_hWnd, 1030), BM_GETCHECK, 0, 0) == BST_CHECKED;
        EnableEntry();
        return TRUE;
    case 1014:
    case 1015:
        ::SendMessageW(::GetDlgItem(m_hWnd, id == 1014 ? 1015 : 1014), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessageW(::GetDlgItem(m_hWnd, id), BM_SETCHECK, BST_CHECKED, 0);
        UpdateOffsetDisplay();
        return TRUE;
    case IDOK:
    {
        pointId = ReadText(m_hWnd, 1001);
        description = ReadText(m_hWnd, 1002);
        cutSheetSwitch = ::SendMessageW(::GetDlgItem(m_hWnd, 1031), BM_GETCHECK, 0, 0) == BST_CHECKED;
        double height = 0.0;
        if (ReadNumber(m_hWnd, 1003, height))
            stakeHeight = height;
        double elevation = 0.0;
        if (ReadNumber(m_hWnd, 1004, elevation))
        {
            groundElevation = elevation;
            const double reference = groundMode ? readingElevation : hingeElevation;
            const double difference =
                groundMode ? std::fabs(readingElevation - elevation) : std::fabs(elevation - hingeElevation);
            if (elevation > reference)
                aboveDifference = difference;
            else
                belowDifference = difference;
        }
        SaveChoices();
        EndDialog(IDOK);
        return TRUE;
    }
    default:
        break;
    }
    return CSimpleDialog::OnCommand(wParam, lParam);
}
