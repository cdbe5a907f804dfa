#include <cstring>
#include <devcore/LBandInfo.h>

void Initialize(LBandInfo& info)
{
    std::memset(&info, 0, sizeof info);
}
