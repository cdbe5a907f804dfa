#include <cmath>
#include <platform/controls/Button.h>
#include <platform/controls/Edit.h>
#include <ui/calculator/CalcAux.h>
#include <ui/calculator/CalcAuxConversions.h>
#include <ui/core/DialogDataFile.h>

IMPLEMENT_DYNCREATE(CalcAux, CSimplePropertyPage)

namespace
{
constexpr int kSavedFile = 8;
constexpr int kSavedLayout = 433;
constexpr int kDistanceType = 30;
constexpr int kAzimuthType = 12;
} // namespace

CalcAux::CalcAux() : CSimplePropertyPage() {}

CalcAux::CalcAux(UINT templateId) : CSimplePropertyPage(templateId, 0)
{
    AddControlObject(kDistanceId, &m_distance);
    AddControlObject(kDirectionId, &m_direction);
    AddControlObject(kEastId, &m_east);
    AddControlObject(kNorthId, &m_north);
}

BOOL CalcAux::OnInitDialog()
{
    const BOOL result = CSimplePropertyPage::OnInitDialog();
    m_distance.Setup(this, kDistanceId, kDistanceType, 3, nullptr, 1, 0);
    m_direction.Setup(this, kDirectionId, kAzimuthType, 6, nullptr, 1, 0);
    m_east.Setup(this, kEastId, kDistanceType, 3, nullptr, 1, 0);
    m_north.Setup(this, kNorthId, kDistanceType, 3, nullptr, 1, 0);
    LoadChoiceState();
    return result;
}

void CalcAux::SelectChoice(int type)
{
    const int chosen = (type >= 1 && type <= 4) ? kChoiceIds[type] : kChoiceIds[0];
    for (int id : kChoiceIds)
        CheckDlgButton(id, id == chosen ? BST_CHECKED : BST_UNCHECKED);
}

int CalcAux::GetChoice() const
{
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(kChoiceIds[i]) == BST_CHECKED)
            return i;
    return 0;
}

void CalcAux::SaveChoiceState()
{
    if (m_hWnd == nullptr)
        return;
    DialogDataFile saved(GetDialogDataFolder().c_str(), kSavedFile, kSavedFile, kSavedLayout, false);
    const int32_t values[3] = {GetChoice(), IsDlgButtonChecked(1116) == BST_CHECKED ? 1 : 0,
                               IsDlgButtonChecked(1118) == BST_CHECKED ? 1 : 0};
    saved.Write(values, 4, 3);
    const double zeros[2] = {0.0, 0.0};
    saved.Write(zeros, 8, 2);
    saved.Close();
}

void CalcAux::LoadChoiceState()
{
    DialogDataFile saved(GetDialogDataFolder().c_str(), kSavedFile, kSavedFile, kSavedLayout, true);
    int32_t values[3] = {0, 0, 0};
    if (saved.Read(values, 4, 3, 2) != 3)
        return;
    SelectChoice(values[0] >= 0 && values[0] <= 4 ? values[0] : 0);
    CheckDlgButton(1116, values[1] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1118, values[2] ? BST_CHECKED : BST_UNCHECKED);
}

void CalcAux::ShowIds(std::initializer_list<int> ids, BOOL show)
{
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CalcAux::UpdateGroupA()
{
    const int choice = GetChoice();
    ShowIds({1006}, choice == 0 || choice == 3 || choice == 4);
}

void CalcAux::UpdateGroupB()
{
    const int choice = GetChoice();
    if (choice == 0)
    {
        ShowIds({1060, 1126}, TRUE);
        ShowIds({1062, 1089}, FALSE);
    }
    else
        ShowIds({1060, 1126, 1062, 1089}, choice != 3);
}

void CalcAux::ShowGroupC(BOOL show)
{
    ShowIds({1014, 1015, 1016, 1017, 1069, 1021}, show);
}

void CalcAux::ShowGroupD(BOOL show)
{
    ShowIds({1128, 1129}, show);
}

void CalcAux::ShowGroupE(BOOL show)
{
    ShowIds({1066, 1001, 1116, 1118, 1022, 1076, 1002, 1004}, show);
}

void CalcAux::FocusWhole(UINT id)
{
    if (CWnd* field = GetDlgItem(static_cast<int>(id)))
    {
        field->SetFocus();
        field->SendMessage(EM_SETSEL, 0, -1);
    }
}

void CalcAux::PolarToRectangular(UINT caller)
{
    double distance = 0.0, azimuth = 0.0;
    bool empty = false;
    if (!m_distance.GetValue(&distance, &empty) || empty)
    {
        FocusWhole(kDistanceId);
        return;
    }
    if (!m_direction.GetValue(&azimuth, &empty) || empty)
    {
        FocusWhole(kDirectionId);
        return;
    }
    // Both components keep their signs: a direction into the south-west
    // gives negative east and north components.
    double east = 0.0, north = 0.0;
    CalcAuxConversions::PolarToRectangular(distance, azimuth, east, north);
    m_east.SetValue(east, 0);
    m_north.SetValue(north, 0);
    FocusWhole(caller == kDistanceId ? kDirectionId : caller == kDirectionId ? kEastId : kDistanceId);
}

void CalcAux::RectangularToPolar(UINT caller)
{
    double east = 0.0, north = 0.0;
    bool empty = false;
    if (!m_east.GetValue(&east, &empty) || empty)
    {
        FocusWhole(kEastId);
        return;
    }
    if (!m_north.GetValue(&north, &empty) || empty)
    {
        FocusWhole(kNorthId);
        return;
    }
    // Only a zero vector has no direction; due north and due south convert.
    if (std::fabs(east) < 1e-6 && std::fabs(north) < 1e-6)
    {
        m_east.SetValue(0.0, 0);
        FocusWhole(kEastId);
        return;
    }
    double distance = 0.0, azimuth = 0.0;
    CalcAuxConversions::RectangularToPolar(east, north, distance, azimuth);
    m_distance.SetValue(distance, 0);
    m_direction.SetValue(azimuth, 0);
    FocusWhole(caller == kEastId ? kNorthId : caller == kNorthId ? kDistanceId : kEastId);
}
