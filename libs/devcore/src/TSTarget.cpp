#include <cstring>
#include <devcore/TSTarget.h>

void Initialize(TSTarget& target)
{
    std::memset(&target, 0, sizeof target);
    target.m_aperture = -1.0;
    target.m_channel = -1;
    target.m_min_channel = -1;
    target.m_max_channel = -1;
}
