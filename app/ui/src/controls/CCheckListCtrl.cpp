#include <ui/controls/CCheckListCtrl.h>
#include <ui/layout/DisplayMetrics.h>

IMPLEMENT_DYNAMIC(CCheckListCtrl, CListCtrl)

CCheckListCtrl::CCheckListCtrl()
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    m_size_a = metrics.ScaleX(16);
    m_size_b = metrics.ScaleY(16);
    m_size_c = metrics.ScaleY(16);
}
