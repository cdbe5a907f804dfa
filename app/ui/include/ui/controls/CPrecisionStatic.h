#pragma once
// The screens' value read-out, in the job's unit system at construction.
#include <ui/controls/QXCorePrecisionStatic.h>

class CPrecisionStatic : public QXCorePrecisionStatic
{
    DECLARE_DYNAMIC(CPrecisionStatic)

public:
    CPrecisionStatic();
    int m_nWord = 0;
    void* m_pStationTable = nullptr;
    int m_nMetric = 0;
};
