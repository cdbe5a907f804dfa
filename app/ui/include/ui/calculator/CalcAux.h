#pragma once
// The calculator's conversion page: five choices (one checked at a time),
// the control groups each choice shows, and the conversion between a
// distance with a direction and its east and north components. The chosen
// button and two check boxes are remembered between uses.
#include <ui/controls/CPrecisionEdit.h>
#include <ui/framework/CSimplePropertyPage.h>

class CalcAux : public CSimplePropertyPage
{
    DECLARE_DYNCREATE(CalcAux)

public:
    static constexpr int kChoiceIds[5] = {1117, 1101, 1102, 1139, 1103};
    static constexpr int kDistanceId = 1085;
    static constexpr int kDirectionId = 1126;
    static constexpr int kEastId = 1087;
    static constexpr int kNorthId = 1089;

    CalcAux();
    explicit CalcAux(UINT templateId);

    BOOL OnInitDialog() override;
    void OnScreenDestroy() override { SaveChoiceState(); }

    // Checks 1101, 1102, 1139 or 1103 for types 1 to 4, else 1117.
    void SelectChoice(int type);
    // 0 to 4 by the checked button, 0 when none is.
    int GetChoice() const;
    void SaveChoiceState();
    // The saved choice and check boxes, applied to the page.
    void LoadChoiceState();
    void UpdateGroupA();
    void UpdateGroupB();
    void ShowGroupC(BOOL show);
    void ShowGroupD(BOOL show);
    void ShowGroupE(BOOL show);
    // The east and north components of the distance along the direction,
    // both with their signs; the focus moves on from the calling field.
    void PolarToRectangular(UINT caller);
    // The distance and the direction of the two components, in the right
    // quadrant; a zero vector is cleared and keeps the focus.
    void RectangularToPolar(UINT caller);

    CPrecisionEdit m_distance;
    CPrecisionEdit m_direction;
    CPrecisionEdit m_east;
    CPrecisionEdit m_north;

private:
    void ShowIds(std::initializer_list<int> ids, BOOL show);
    void FocusWhole(UINT id);
};
