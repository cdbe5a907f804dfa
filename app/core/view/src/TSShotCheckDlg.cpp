#include <basekit/Format.h>
#include <basekit/String.h>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <platform/Window.h>
#include <view/TSShotCheckDlg.h>

namespace
{
constexpr UINT kTemplate = 195;

std::wstring AngleText(double radians)
{
    int deg = 0, min = 0, sec = 0, frac = 0;
    Format::r2dms(radians, deg, min, sec, frac, 1);
    wchar_t text[64];
    std::swprintf(text, 64, L"%d\u00B0%02d'%02d.%d\"", deg, min, sec, frac);
    return text;
}

std::wstring DistanceText(double value, int decimals)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", decimals, value);
    return text;
}
} // namespace

TSShotCheckDlg::TSShotCheckDlg(CWnd* parent, Job* job) : CSimpleDialog(kTemplate, parent), m_job(job) {}

BOOL TSShotCheckDlg::OnInitDialog()
{
    SetDlgItemTextW(m_hWnd, 1023,
                    String::FromResource(verticalKind == 0 ? 361 : (verticalKind == 1 ? 362 : 1107)).c_str());
    SetDlgItemTextW(m_hWnd, 1020, String::FromResource(359).c_str());
    CSimpleDialog::InitDialogWithTitle(1095);
    SetDlgItemTextW(m_hWnd, 1024, DistanceText(slopeDistance, 3).c_str());
    SetDlgItemTextW(m_hWnd, 1022, AngleText(horizontalAngle).c_str());
    SetDlgItemTextW(
        m_hWnd, 1021,
        (verticalKind == 0 || verticalKind == 1 ? AngleText(verticalValue) : DistanceText(verticalValue, 3))
            .c_str());
    if (cancelMode != 1)
        ::ShowWindow(::GetDlgItem(m_hWnd, 5013), SW_HIDE);
    SetDlgItemTextW(m_hWnd, 1001, DistanceText(rodHeight, 4).c_str());
    const std::wstring note = L"(" + std::wstring(String::FromResource(4088).c_str()) + L")";
    SetDlgItemTextW(m_hWnd, 1070, note.c_str());
    ::ShowWindow(::GetDlgItem(m_hWnd, 1070), reflectorless ? SW_SHOW : SW_HIDE);
    FinishInitDialog();
    return TRUE;
}

void TSShotCheckDlg::ReadRodHeight()
{
    wchar_t text[64] = L"";
    ::GetDlgItemTextW(m_hWnd, 1001, text, 64);
    wchar_t* end = nullptr;
    const double value = std::wcstod(text, &end);
    // An emptied field is a rod height of 0; text that is not a number
    // keeps the height it had.
    if (text[0] == L'\0')
        rodHeight = 0.0;
    else if (end != text && std::isfinite(value))
        rodHeight = value;
}

BOOL TSShotCheckDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == IDOK)
    {
        ReadRodHeight();
        EndDialog(IDOK);
        return TRUE;
    }
    if (id == 5013)
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (id == IDCANCEL)
    {
        if (cancelMode == 1)
        {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        ReadRodHeight();
        EndDialog(IDOK);
        return TRUE;
    }
    return CSimpleDialog::OnCommand(wParam, lParam);
}
