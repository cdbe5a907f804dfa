#include <core/util/DisplayFormatting.h>
#include <ui/controls/CPrecisionStatic.h>

IMPLEMENT_DYNAMIC(CPrecisionStatic, CStatic)

CPrecisionStatic::CPrecisionStatic()
{
    m_nMetric = DisplayUnitSystem();
}
